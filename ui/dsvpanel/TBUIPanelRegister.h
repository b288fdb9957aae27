#pragma once
// The plug-in's panel registration hook: when the host sets up its panels, the panels of the
// data source views the workspace keeps are made again.

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/CServiceProvider.h"
#include "ui/IPanelRegister.h"

class TBUIPanelRegister : public CPMUnknown<IPanelRegister> {
public:
    explicit TBUIPanelRegister(IPMUnknown* boss) : CPMUnknown<IPanelRegister>(boss) {}

    bool16 Register(IPanelMgr* panelMgr) override;
};

class TBUIPanelRegisterProvider : public CServiceProvider {
public:
    explicit TBUIPanelRegisterProvider(IPMUnknown* boss) : CServiceProvider(boss) {}

    ServiceID GetServiceID() const override;
};
