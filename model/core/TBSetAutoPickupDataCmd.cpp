#include "TBSetAutoPickupDataCmd.h"

#include "ITBAutoPickupData.h"
#include "TBID.h"

#include "base/UID.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_IMPLEMENTATION(TBSetAutoPickupDataCmd, kTBSetAutoPickupDataCmdImpl)

TBSetAutoPickupDataCmd::TBSetAutoPickupDataCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

void TBSetAutoPickupDataCmd::Do()
{
    const UIDList* items = GetItemList();
    InterfacePtr<ITBAutoPickupData> target(items && items->Length() > 0 ? items->GetRef(0) : UIDRef::gNull,
                                           IID_ITBAUTOPICKUPDATA);
    InterfacePtr<ITBAutoPickupData> wanted(this, IID_ITBAUTOPICKUPDATA);
    if (!target || !wanted) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return;
    }
    target->Clone(wanted);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}
