#include "TBUIPanelRegister.h"

#include "ITBUIPanelUtilities.h"
#include "TBUIID.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "ui/UIIDs.h"

REGISTER_IMPLEMENTATION(TBUIPanelRegister, kTBUIPanelRegisterImpl)
REGISTER_IMPLEMENTATION(TBUIPanelRegisterProvider, kTBUIPanelRegisterProviderImpl)

bool16 TBUIPanelRegister::Register(IPanelMgr*)
{
    Utils<ITBUIPanelUtilities> panels;
    if (!panels) return kTrue;
    panels->RestorePanels();
    // Once the panels are back, views left without one and panels no view claims go.
    InterfacePtr<ICommand> cleanup(CmdUtils::CreateCommand(kTBUICleanupPanelsCmdBoss));
    if (cleanup) CmdUtils::ProcessCommand(cleanup);
    return kTrue;
}

ServiceID TBUIPanelRegisterProvider::GetServiceID() const
{
    return kPanelRegisterService;
}
