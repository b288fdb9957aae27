/*
 * Takes one page and a list of items from the command's own data and adds an entry per item to
 * that page's override list. Both must be set before the command is processed; if either is
 * missing, it adds nothing and still ends in success.
 */
#include "TBOverrideAndDeleteCmd.h"

#include "TBID.h"

#include "base/UID.h"
#include "commands/ErrorUtils.h"
#include "layout/IMasterOverrideList.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_IMPLEMENTATION(TBOverrideAndDeleteCmd, kTBOverrideAndDeleteCmdImpl)

TBOverrideAndDeleteCmd::TBOverrideAndDeleteCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

TBOverrideAndDeleteCmd::~TBOverrideAndDeleteCmd() = default;

void TBOverrideAndDeleteCmd::Do()
{
    InterfacePtr<IUIDData> pageData(this, IID_IUIDDATA);
    const UIDList* items = GetItemList();
    if (pageData && items) {
        InterfacePtr<IMasterOverrideList> overrides(pageData->Get(), IID_IMASTEROVERRIDELIST);
        if (overrides) {
            // Nothing filters the list here: an item listed twice is added twice, and an empty
            // list adds nothing.
            for (int32 i = 0; i < items->Length(); ++i) overrides->AddOverride(items->At(i), kInvalidUID);
        }
    }
    // A page without an override list leaves nothing to hide; the caller's work goes on.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}
