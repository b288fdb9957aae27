/*
 * Asks the first listed item and the command itself for the same interface, and reports success
 * only when both have it.
 */
#include "TBSetTablePopulationDataCmd.h"

#include "ITBTablePopulationData.h"
#include "TBID.h"

#include "commands/ErrorUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_IMPLEMENTATION(TBSetTablePopulationDataCmd, kTBSetTablePopulationDataCmdImpl)

TBSetTablePopulationDataCmd::TBSetTablePopulationDataCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

void TBSetTablePopulationDataCmd::Do()
{
    const UIDList* items = GetItemList();
    // Starting from false makes a nil or empty item list end as kFailure; items after the first
    // are not looked at.
    bool16 carried = kFalse;
    if (items && items->Length() > 0) {
        InterfacePtr<ITBTablePopulationData> target(items->GetRef(0), IID_ITBTABLEPOPULATIONDATA);
        InterfacePtr<ITBTablePopulationData> data(this, IID_ITBTABLEPOPULATIONDATA);
        carried = target && data;
    }
    ErrorUtils::PMSetGlobalErrorCode(carried ? kSuccess : kFailure);
}
