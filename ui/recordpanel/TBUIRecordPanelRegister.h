#pragma once
// Makes the record panel as the host sets up its panels: the palette from its 'VIEW',
// registered with the action that shows it, its item in the Window menu and its flyout.

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/CServiceProvider.h"
#include "ui/IPanelRegister.h"

class TBUIRecordPanelRegister : public CPMUnknown<IPanelRegister> {
public:
    explicit TBUIRecordPanelRegister(IPMUnknown* boss) : CPMUnknown<IPanelRegister>(boss) {}

    bool16 Register(IPanelMgr* panelMgr) override;

    // The menu the panel's flyout shows, and the Window menu holding the panel's item.
    static constexpr const char* kFlyoutMenuName = "TBUIRecordPanelMenu";
    static constexpr const char* kWindowMenuPath = "Main:&Window";
};

class TBUIRecordPanelRegisterProvider : public CServiceProvider {
public:
    explicit TBUIRecordPanelRegisterProvider(IPMUnknown* boss) : CServiceProvider(boss) {}

    ServiceID GetServiceID() const override;
};
