#pragma once
// Makes the computed field palette as the host sets up its panels and registers it with the
// action that shows it.

#include "objectmodel/CPMUnknown.h"
#include "ui/IPanelRegister.h"

class TBUIComputedFieldPanelRegister : public CPMUnknown<IPanelRegister> {
public:
    explicit TBUIComputedFieldPanelRegister(IPMUnknown* boss) : CPMUnknown<IPanelRegister>(boss) {}

    bool16 Register(IPanelMgr* panelMgr) override;
};
