#include "TBUIPanelRegister.h"

#include "ITBUIPanelUtilities.h"
#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/Utils.h"
#include "ui/UIIDs.h"

REGISTER_IMPLEMENTATION(TBUIPanelRegister, kTBUIPanelRegisterImpl)
REGISTER_IMPLEMENTATION(TBUIPanelRegisterProvider, kTBUIPanelRegisterProviderImpl)

bool16 TBUIPanelRegister::Register(IPanelMgr*)
{
    Utils<ITBUIPanelUtilities> panels;
    if (panels) panels->RestorePanels();
    return kTrue;
}

ServiceID TBUIPanelRegisterProvider::GetServiceID() const
{
    return kPanelRegisterService;
}
