#pragma once
// Makes the formatting rules panel as the host sets up its panels: the palette from its
// 'VIEW', registered with the action that shows it and its item in the Window menu.

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/CServiceProvider.h"
#include "ui/IPanelRegister.h"

class TBUIFormattingRulesPanelRegister : public CPMUnknown<IPanelRegister> {
public:
    explicit TBUIFormattingRulesPanelRegister(IPMUnknown* boss) : CPMUnknown<IPanelRegister>(boss) {}

    bool16 Register(IPanelMgr* panelMgr) override;

    static constexpr const char* kWindowMenuPath = "Main:&Window";
};

class TBUIFormattingRulesPanelRegisterProvider : public CServiceProvider {
public:
    explicit TBUIFormattingRulesPanelRegisterProvider(IPMUnknown* boss) : CServiceProvider(boss) {}

    ServiceID GetServiceID() const override;
};
