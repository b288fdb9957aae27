#include "TBUnavailableCmd.h"

#include "TBID.h"

#include "commands/ErrorUtils.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBUnavailableCmd, kTBPreDeletePageItemCmdImpl)

TBUnavailableCmd::TBUnavailableCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

void TBUnavailableCmd::Do()
{
    const PMString message("0x53500kTBCommandNotAvailableKey");
    ErrorUtils::PMSetGlobalErrorCode(kFailure, &message);
}
