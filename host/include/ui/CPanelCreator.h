#pragma once
// Base of panel creators: makes the panel from the creator's plug-in's 'VIEW' resource
// GetPanelRsrcID, in the user interface's locale. A derived creator names the resource.

#include "objectmodel/CPMUnknown.h"
#include "ui/IPanelCreator.h"

class CPanelCreator : public CPMUnknown<IPanelCreator> {
public:
    explicit CPanelCreator(IPMUnknown* boss) : CPMUnknown<IPanelCreator>(boss) {}

    IControlView* CreatePanel() override;
};
