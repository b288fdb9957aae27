#include "TBUnavailableCmd.h"

#include "TBID.h"

#include "commands/ErrorUtils.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBUnavailableCmd, kTBSetRecordsLibraryStatusCmdImpl)
REGISTER_IMPLEMENTATION(TBUnavailableCmd, kTBIncrementPlacedCountCmdImpl)
REGISTER_IMPLEMENTATION(TBUnavailableCmd, kTBDecrementPlacedCountCmdImpl)
REGISTER_IMPLEMENTATION(TBUnavailableCmd, kTBSetAutoPickupDataCmdImpl)
REGISTER_IMPLEMENTATION(TBUnavailableCmd, kTBDeleteFieldMarkerCmdImpl)
REGISTER_IMPLEMENTATION(TBUnavailableCmd, kTBCleanupStoryCmdImpl)
REGISTER_IMPLEMENTATION(TBUnavailableCmd, kTBPlaceFieldCmdImpl)
REGISTER_IMPLEMENTATION(TBUnavailableCmd, kTBSetPageItemDataCmdImpl)
REGISTER_IMPLEMENTATION(TBUnavailableCmd, kTBSetPageItemProjectNameCmdImpl)
REGISTER_IMPLEMENTATION(TBUnavailableCmd, kTBPreDeletePageItemCmdImpl)
REGISTER_IMPLEMENTATION(TBUnavailableCmd, kTBSetPageItemErrorCmdImpl)
REGISTER_IMPLEMENTATION(TBUnavailableCmd, kTBPostInsertRowsCmdImpl)
REGISTER_IMPLEMENTATION(TBUnavailableCmd, kTBSetTablePopulationDataCmdImpl)
REGISTER_IMPLEMENTATION(TBUnavailableCmd, kTBSetFormattingRulesDocDataCmdImpl)

TBUnavailableCmd::TBUnavailableCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

void TBUnavailableCmd::Do()
{
    const PMString message("0x53500kTBCommandNotAvailableKey");
    ErrorUtils::PMSetGlobalErrorCode(kFailure, &message);
}
