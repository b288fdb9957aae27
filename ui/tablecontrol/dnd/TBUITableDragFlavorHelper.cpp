/*
 * Lets products from a table be dropped onto an existing page item and starts filling that item.
 * CouldAcceptTypes and ProcessDragDropCommand both find the item through ItemUnderDrop, so the
 * offer and the drop follow the same rule. The drop then passes the item to FindItemToPopulate,
 * which may choose an item further up the hierarchy, and leaves the filling to an idler. A
 * reference without a database is how the helpers here say that they found nothing.
 */
#include "TBUITableDragFlavorHelper.h"

#include "ITBDSVUtilities.h"
#include "ITBProductGroupWrapper.h"
#include "ITBUITableController.h"
#include "TBID.h"
#include "TBUIID.h"
#include "TBUITableDragWords.h"
#include "database/IDataBase.h"
#include "drawing/DataObjectIterator.h"
#include "drawing/IDragDropController.h"
#include "drawing/IDragDropSource.h"
#include "drawing/IDragDropTarget.h"
#include "drawing/ILayoutControlData.h"
#include "layout/IDocument.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IPageItemTypeUtils.h"
#include "layout/IPasteboardUtils.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <limits>
#include <utility>
#include <vector>

using TBUITableDragWords::kProducts;

DragDropTargetResponse TBUITableDragFlavorHelper::CouldAcceptTypes(const IDragDropTarget* target,
                                                                   DataObjectIterator* items,
                                                                   const IDragDropSource* source,
                                                                   IDragDropController* controller) const
{
    // The source must itself be a table: product data from any other source is refused.
    InterfacePtr<ITBUITableController> table(source, IID_ITBUITABLECONTROLLER);
    if (!table || !items || !items->DataExists(kProducts)) return kWontAcceptTargetResponse;
    if (!ItemUnderDrop(target, controller).GetDataBase()) return kWontAcceptTargetResponse;
    return DragDropTargetResponse{DragDropTargetResponse::kCopy, kProducts};
}

ErrorCode TBUITableDragFlavorHelper::ProcessDragDropCommand(IDragDropTarget* target, IDragDropController* controller,
                                                            const PMPoint&, const DragDropTargetResponse&)
{
    UIDRef item = ItemUnderDrop(target, controller);
    Utils<ITBDSVUtilities> views;
    if (!item.GetDataBase() || item.GetUID() == kInvalidUID || !views) return kFailure;
    UIDRef project;
    UIDRef view;
    InterfacePtr<ITBProductGroupWrapper> wrapper(views->QueryProductGroupWrapper(project, view, 1));
    if (!wrapper) return kFailure;
    const UIDRef better = FindItemToPopulate(wrapper->Length(), item);
    // When the search finds nothing, the item under the drop itself is filled.
    if (better.GetDataBase()) item = better;
    views->PopulateUsingIdler(UIDList(item), wrapper, project);
    // Success means that the filling was handed to the idler, not that it has finished.
    return kSuccess;
}

UIDRef TBUITableDragFlavorHelper::ItemUnderDrop(const IDragDropTarget* target, const IDragDropController* controller)
{
    InterfacePtr<ILayoutControlData> layout(target, IID_ILAYOUTCONTROLDATA);
    IDocument* document = layout ? layout->GetDocument() : nullptr;
    IDataBase* db = document ? ::GetDataBase(document) : nullptr;
    Utils<IPasteboardUtils> pasteboard;
    Utils<ILayoutUtils> items;
    if (!db || !controller || !pasteboard || !items) return UIDRef();
    const PMPoint point = controller->GetDropPoint();
    // The hit test works on one spread, so the spread nearest to the drop point is found first.
    return items->FindItemAt(pasteboard->GetSpreadNearestPoint(db, point), point);
}

UIDRef TBUITableDragFlavorHelper::FindItemToPopulate(int32 productCount, const UIDRef& item)
{
    Utils<IPageItemTypeUtils> types;
    Utils<ILayoutUtils> layout;
    if (!types || !layout) return UIDRef();
    UIDRef start = item;
    if (!types->IsPageItem(item)) {
        // A story's or an image's place inside a frame: the frame is what is filled.
        InterfacePtr<IHierarchy> inside(item, IID_IHIERARCHY);
        InterfacePtr<IPMUnknown> frame(inside ? layout->QueryItemCarrying(inside, IID_IGRAPHICFRAMEDATA) : nullptr);
        if (!frame) return UIDRef();
        start = ::GetUIDRef(frame.get());
    }
    InterfacePtr<IHierarchy> first(start, IID_IHIERARCHY);
    if (!first) return UIDRef();
    IDataBase* db = start.GetDataBase();
    std::vector<std::pair<int32, UIDRef>> candidates;
    // Candidates are gathered from the lowest item upwards, and both searches below depend on that
    // order for their ties. Items that are not page items are passed over, but the walk goes on
    // through them to their parents.
    for (InterfacePtr<IHierarchy> at(first.get(), IID_IHIERARCHY); at;) {
        const UIDRef ref = ::GetUIDRef(at.get());
        if (types->IsPageItem(ref)) {
            int32 count = 0;
            for (int32 c = 0; c < at->GetChildCount(); ++c)
                if (types->IsPageItem(UIDRef(db, at->GetChildUID(c)))) ++count;
            candidates.emplace_back(count, ref);
        }
        at.reset(at->QueryParent());
    }
    if (candidates.empty()) return start;
    // A single product belongs in an item without page-item children, so 1 is matched as 0.
    const int32 wanted = productCount == 1 ? 0 : productCount;
    for (const auto& [count, ref] : candidates)
        if (count == wanted) return ref;
    // Starts at the lowest value because the differences can all be negative: five products and
    // one empty frame give -5, which must still win.
    int32 best = std::numeric_limits<int32>::min();
    UIDRef chosen = start;
    // With four products and counts of 0, 3 and 6 the differences are -4, -1 and 2, so the item
    // with 6 is chosen. The strict comparison keeps the lower item on a tie.
    for (const auto& [count, ref] : candidates)
        if (count - wanted > best) {
            best = count - wanted;
            chosen = ref;
        }
    return chosen;
}

REGISTER_IMPLEMENTATION(TBUITableDragFlavorHelper, kTBUITableDragFlavorHelperImpl)
