#pragma once
// Makes the versions panel as the host sets up its panels: the palette "Versions" from its
// 'VIEW', registered with the action that shows it and its item in the Window menu.

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/CServiceProvider.h"
#include "ui/IPanelRegister.h"

class TBUIVersionsPanelRegister : public CPMUnknown<IPanelRegister> {
public:
    explicit TBUIVersionsPanelRegister(IPMUnknown* boss) : CPMUnknown<IPanelRegister>(boss) {}

    bool16 Register(IPanelMgr* panelMgr) override;
};

class TBUIVersionsPanelRegisterProvider : public CServiceProvider {
public:
    explicit TBUIVersionsPanelRegisterProvider(IPMUnknown* boss) : CServiceProvider(boss) {}

    ServiceID GetServiceID() const override;
};
