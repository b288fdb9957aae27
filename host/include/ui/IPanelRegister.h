#pragma once
// A plug-in's hook that makes and registers its panels: a service provider of
// kPanelRegisterService, called once when the host starts.

#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class IPanelMgr;

class IPanelRegister : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPANELREGISTER;

    virtual bool16 Register(IPanelMgr* panelMgr) = 0;
};
