#include "TBSetPageLevelFormattingCmd.h"

#include "ITBPageLevelFormattingData.h"
#include "TBID.h"

#include "commands/ErrorUtils.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <vector>

REGISTER_IMPLEMENTATION(TBSetPageLevelFormattingCmd, kTBSetPageLevelFormattingCmdImpl)

namespace {

// The item's page data: a page's own, else that of the page the item lies on.
InterfacePtr<ITBPageLevelFormattingData> PageDataOf(const UIDRef& item)
{
    InterfacePtr<ITBPageLevelFormattingData> own(item, IID_ITBPAGELEVELFORMATTINGDATA);
    if (own) return own;
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    Utils<ILayoutUtils> layout;
    const UID page = hierarchy && layout ? layout->GetOwnerPageUID(hierarchy) : kInvalidUID;
    return InterfacePtr<ITBPageLevelFormattingData>(item.GetDataBase(), page, IID_ITBPAGELEVELFORMATTINGDATA);
}

}  // namespace

void TBSetPageLevelFormattingCmd::Do()
{
    InterfacePtr<ITBPageLevelFormattingData> given(this, IID_ITBPAGELEVELFORMATTINGDATA);
    const UIDList& items = GetItemListReference();
    // Every item is checked before any page changes: a list that holds an item without a
    // page is refused whole rather than applied in part and reported as done.
    std::vector<InterfacePtr<ITBPageLevelFormattingData>> pages;
    for (int32 i = 0; given && i < items.Length(); ++i) {
        InterfacePtr<ITBPageLevelFormattingData> page = PageDataOf(items.GetRef(i));
        if (!page) {
            ErrorUtils::PMSetGlobalErrorCode(kFailure);
            return;
        }
        pages.push_back(std::move(page));
    }
    if (!given) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return;
    }
    for (const auto& page : pages) page->Clone(given);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}
