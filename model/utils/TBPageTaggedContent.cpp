#include "TBPageTaggedContent.h"

#include "ITBTagUtils.h"

#include "base/UID.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IPageList.h"
#include "layout/ISpread.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

namespace {

// The items on the spread's layers, in layer and z-order, that the page owns.
bool AnyItemOfPageTagged(IHierarchy* spread, UID pagesLayer, UID page)
{
    Utils<ILayoutUtils> layoutUtils;
    if (!layoutUtils) return false;
    Utils<ITBTagUtils> tagUtils;
    for (int32 l = 0; l < spread->GetChildCount(); ++l) {
        if (spread->GetChildUID(l) == pagesLayer) continue;
        InterfacePtr<IHierarchy> layer(spread->QueryChild(l));
        if (!layer) continue;
        for (int32 i = 0; i < layer->GetChildCount(); ++i) {
            InterfacePtr<IHierarchy> item(layer->QueryChild(i));
            if (!item || layoutUtils->GetOwnerPageUID(item) != page) continue;
            if (tagUtils && tagUtils->HasAnyTaggedContent(item)) return true;
        }
    }
    return false;
}

}  // namespace

bool16 TBPageTaggedContent::PageHasTaggedContent(const UIDRef& document, int32 pageIndex)
{
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    if (!pages || pageIndex < 0 || pageIndex >= pages->GetPageCount()) return kFalse;
    const UID page = pages->GetNthPageUID(pageIndex);
    if (page == kInvalidUID) return kFalse;
    InterfacePtr<IHierarchy> pageHierarchy(document.GetDataBase(), page, IID_IHIERARCHY);
    if (!pageHierarchy) return kFalse;
    const UIDRef spreadRef(document.GetDataBase(), pageHierarchy->GetSpreadUID());
    InterfacePtr<ISpread> spread(spreadRef, IID_ISPREAD);
    InterfacePtr<IHierarchy> spreadHierarchy(spreadRef, IID_IHIERARCHY);
    if (!spread || !spreadHierarchy) return kFalse;
    return AnyItemOfPageTagged(spreadHierarchy, spread->GetPagesLayerUID(), page) ? kTrue : kFalse;
}
