/*
 * Copies the pagination options carried on the command's own boss over those of the first item in
 * its item list, and reports the outcome through the global error code.
 */
#include "TBSetTBPaginationOptionsCmd.h"

#include "ITBPaginationOptions.h"
#include "TBID.h"

#include "commands/ErrorUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_IMPLEMENTATION(TBSetTBPaginationOptionsCmd, kTBSetTBPaginationOptionsCmdImpl)

TBSetTBPaginationOptionsCmd::TBSetTBPaginationOptionsCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

void TBSetTBPaginationOptionsCmd::Do()
{
    const UIDList& items = GetItemListReference();
    // The order matters: the first item is read only once the list is known to have one. Anything
    // unnamed becomes a null reference and ends in the failure branch.
    const bool named = !items.IsEmpty() && items.GetDataBase() && items.At(0) != kInvalidUID;
    InterfacePtr<ITBPaginationOptions> target(named ? items.GetRef(0) : UIDRef::gNull, IID_ITBPAGINATIONOPTIONS);
    InterfacePtr<ITBPaginationOptions> given(this, IID_ITBPAGINATIONOPTIONS);
    if (!target || !given) {
        const PMString message("0x53500kTBSetPaginationOptionsNothingToSetKey");
        ErrorUtils::PMSetGlobalErrorCode(kFailure, &message);
        return;
    }
    target->Clone(given);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}
