/*
 * Walks the item list two entries at a time and rewrites the page's override entry of each master
 * item. The length is tested before the loop, so an odd list never leaves half of its pairs
 * recorded.
 */
#include "TBAddOverrideCmd.h"

#include "TBID.h"

#include "base/UID.h"
#include "commands/ErrorUtils.h"
#include "layout/IMasterOverrideList.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_IMPLEMENTATION(TBAddOverrideCmd, kTBAddOverrideCmdImpl)

TBAddOverrideCmd::TBAddOverrideCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

TBAddOverrideCmd::~TBAddOverrideCmd() = default;

void TBAddOverrideCmd::Do()
{
    InterfacePtr<IUIDData> pageData(this, IID_IUIDDATA);
    const UIDList* items = GetItemList();
    if (pageData && items && items->Length() % 2 == 0) {
        InterfacePtr<IMasterOverrideList> overrides(pageData->Get(), IID_IMASTEROVERRIDELIST);
        for (int32 i = 0; overrides && i + 1 < items->Length(); i += 2) {
            // The master item is the key. If the list names it twice, the later local item is the
            // one that stays.
            overrides->RemoveOverride(items->At(i + 1));
            overrides->AddOverride(items->At(i + 1), items->At(i));
        }
    }
    // A page without an override list, or pairs cut short, leave nothing to record.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}
