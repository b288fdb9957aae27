#include "TBUnavailableCmd.h"

#include "TBID.h"

#include "commands/ErrorUtils.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBUnavailableCmd, kTBSetAutoPickupDataCmdImpl)
REGISTER_IMPLEMENTATION(TBUnavailableCmd, kTBPreDeletePageItemCmdImpl)
REGISTER_IMPLEMENTATION(TBUnavailableCmd, kTBSetFormattingRulesDocDataCmdImpl)
REGISTER_IMPLEMENTATION(TBUnavailableCmd, kTBSetTBPaginationOptionsCmdImpl)
REGISTER_IMPLEMENTATION(TBUnavailableCmd, kTBDSVCopyBossCmdImpl)
REGISTER_IMPLEMENTATION(TBUnavailableCmd, kTBDSVSetPanelFileCmdImpl)
REGISTER_IMPLEMENTATION(TBUnavailableCmd, kTBDSVPopulateCmdImpl)
REGISTER_IMPLEMENTATION(TBUnavailableCmd, kTBDSVSetLockCmdImpl)

TBUnavailableCmd::TBUnavailableCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

void TBUnavailableCmd::Do()
{
    const PMString message("0x53500kTBCommandNotAvailableKey");
    ErrorUtils::PMSetGlobalErrorCode(kFailure, &message);
}
