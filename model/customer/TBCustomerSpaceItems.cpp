/*
 * Finds the items of a spread, the page an item is on and bounds that can be compared within a
 * spread. The functions keep no state of their own: Place works with a page cache the caller
 * passes in, and CollectItems shares one growing list with its recursive helper. Where an
 * interface is missing or a UID is invalid they return early with a neutral result, such as an
 * empty list, a null reference, -1 or kFalse. ReadPrice stands apart and turns price text into a
 * number.
 */
#include "TBCustomerSpaceItems.h"

#include "TBSpaceAnalysisTagProcessor.h"

#include "database/IDataBase.h"
#include "layout/IGeometry.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IPageItemTypeUtils.h"
#include "layout/IPageList.h"
#include "layout/ISpread.h"
#include "layout/ITextFrameColumn.h"
#include "layout/LayoutIDs.h"
#include "layout/SpreadItemIteration.h"
#include "layout/TransformTypes.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/IParcel.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <string>

namespace TBCustomerSpaceItems {

namespace {

// Adds the descendants of an item depth first. The list is both the output and the record of what
// was already met, so an item goes in once.
void SpaceItemsTraverse(const UIDRef& item, std::vector<UID>& items)
{
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    if (!hierarchy) return;
    for (int32 index = 0; index < hierarchy->GetChildCount(); ++index) {
        const UID child = hierarchy->GetChildUID(index);
        if (!child.IsValid() || std::find(items.begin(), items.end(), child) != items.end()) continue;
        const UIDRef childRef(item.GetDataBase(), child);
        // This and the next test skip the child together with everything below it, so text content
        // is not listed as separate items.
        if (InterfacePtr<IPMUnknown>(childRef, IID_ITEXTCONTENTMARKER)) continue;
        if (InterfacePtr<IMultiColumnTextFrame>(childRef, IID_IMULTICOLUMNTEXTFRAME)) continue;
        // Added before the recursion, so a parent stands ahead of its children.
        items.push_back(child);
        SpaceItemsTraverse(childRef, items);
    }
}

}  // namespace

PMRect Bounds(const UIDRef& item)
{
    // Spread coordinates differ from the pasteboard's by the spread's offset alone, which
    // every comparison here cancels (blocks, items and pages of one spread, positions
    // relative to the page); placing the spread on the pasteboard takes every spread before it.
    Utils<IGeometryFacade> geometry;
    return geometry ? geometry->GetItemBounds(item, Transform::SpreadCoordinates(), Geometry::kPathBounds)
                    : PMRect();
}

// Goes from the text position to its parcel, column and multi-column frame, and returns that
// frame's parent in the hierarchy. A position without a parcel passes null down the chain and ends
// as gNull.
UIDRef QueryTextFrameUIDRef(ITextModel* story, int32 index)
{
    InterfacePtr<IParcel> parcel(TBSpaceAnalysisTagProcessor::QueryParcelContaining(story, index));
    InterfacePtr<ITextFrameColumn> column(parcel, IID_ITEXTFRAMECOLUMN);
    InterfacePtr<IMultiColumnTextFrame> frame(column ? column->QueryMultiColumnTextFrame() : nullptr);
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    if (!hierarchy || !hierarchy->GetParentUID().IsValid()) return UIDRef::gNull;
    return UIDRef(::GetDataBase(story), hierarchy->GetParentUID());
}

// Climbs as long as the parent is a group: an item in group A inside group B gives B, and an
// ungrouped item gives itself.
UIDRef OutermostGroup(const UIDRef& item)
{
    Utils<IPageItemTypeUtils> types;
    UIDRef outer = item;
    for (;;) {
        InterfacePtr<IHierarchy> hierarchy(outer, IID_IHIERARCHY);
        const UID parent = hierarchy ? hierarchy->GetParentUID() : kInvalidUID;
        if (!parent.IsValid() || !types || !types->IsGroup(UIDRef(outer.GetDataBase(), parent))) return outer;
        outer = UIDRef(outer.GetDataBase(), parent);
    }
}

// Gives -1 for an item that no page owns as well as for a failed lookup.
int32 GetPageIndex(const UIDRef& item)
{
    IDataBase* db = item.GetDataBase();
    InterfacePtr<IPageList> pages(db ? InterfacePtr<IPageList>(db, db->GetRootUID(), IID_IPAGELIST)
                                     : InterfacePtr<IPageList>());
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    Utils<ILayoutUtils> layout;
    if (!pages || !hierarchy || !layout || !hierarchy->GetSpreadUID().IsValid()) return -1;
    const UID page = layout->GetOwnerPageUID(hierarchy, kFalse);
    return page.IsValid() ? pages->GetPageIndex(page) : -1;
}

// Until a page has been found and checked, placement is left as it was, so a caller must not read
// it after kFalse.
bool16 Place(const UIDRef& frame, Placement& placement, PageCache& known)
{
    IDataBase* db = frame.GetDataBase();
    if (!db || !frame.GetUID().IsValid()) return kFalse;
    InterfacePtr<IPageList> pages(db, db->GetRootUID(), IID_IPAGELIST);
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    Utils<ILayoutUtils> layout;
    if (!pages || !hierarchy || !layout || !hierarchy->GetSpreadUID().IsValid()) return kFalse;
    const UID page = layout->GetOwnerPageUID(hierarchy, kFalse);
    if (!page.IsValid()) return kFalse;
    // Frames on one page share an entry. The key is a bare UID, which is unique within one
    // database, so a cache must not serve two documents.
    if (const auto found = known.find(page); found != known.end()) {
        placement = found->second;
        return kTrue;
    }
    const UIDRef pageRef(db, page);
    if (!InterfacePtr<IHierarchy>(pageRef, IID_IHIERARCHY) || !InterfacePtr<IGeometry>(pageRef, IID_IGEOMETRY))
        return kFalse;
    placement.fPageIndex = pages->GetPageIndex(page);
    placement.fPageName.Clear();
    pages->GetPageString(page, &placement.fPageName, kTrue, kTrue, kFalse, kTrue);
    // A page name is data, not a key to translate.
    placement.fPageName.SetTranslatable(kFalse);
    placement.fPageBounds = Bounds(pageRef);
    placement.fSpread = hierarchy->GetSpreadUID();
    known[page] = placement;
    return kTrue;
}

std::vector<UID> CollectItems(const UIDRef& spread, const std::function<bool16(ISpreadLayer*)>& skipLayer)
{
    std::vector<UID> items;
    InterfacePtr<ISpread> spreadItems(spread, IID_ISPREAD);
    if (!spreadItems) return items;
    SpreadItemIteration::IterateItems(
        spreadItems.get(),
        [&items](IHierarchy* item) {
            items.push_back(::GetUID(item));
            return kTrue;
        },
        skipLayer);
    // Runs backwards over the items present at the start, while the helper appends behind them:
    // with 3 items it visits 2, 1 and 0, and descendants go in from 3 on. An index is used because
    // appending can invalidate iterators.
    for (auto collected = static_cast<int32>(items.size()) - 1; collected >= 0; --collected)
        SpaceItemsTraverse(UIDRef(spread.GetDataBase(), items[static_cast<size_t>(collected)]), items);
    return items;
}

PMReal ReadPrice(const PMString& text)
{
    std::string digits = text.GetUTF8String();
    const size_t dollar = digits.find('$');
    // A number without a dollar sign is not taken as a price, so "12.99" gives 0.
    if (dollar == std::string::npos) return 0.0;
    digits.erase(dollar, 1);
    // Commas are dropped as thousands separators, so "$1,299.50" becomes "1299.50" and reads as
    // 1299.5. Decimals need a point.
    digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
    return PMString(digits.c_str(), PMString::kDontTranslateDuringCall).GetAsDouble();
}

}  // namespace TBCustomerSpaceItems
