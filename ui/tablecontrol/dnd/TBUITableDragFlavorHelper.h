#pragma once
// The layout's helper for products dragged out of a panel table and dropped onto a page item
// that is there already: of the items from the one under the drop up its hierarchy, the one
// whose count of page-item children best matches the number of products is filled with them
// at idle time. A drop of products where no page item lies is left to the layout's own
// handling of product drops.

#include "base/BaseTypes.h"
#include "base/UID.h"
#include "drawing/CDragDropTargetFlavorHelper.h"

class TBUITableDragFlavorHelper : public CDragDropTargetFlavorHelper {
public:
    explicit TBUITableDragFlavorHelper(IPMUnknown* boss) : CDragDropTargetFlavorHelper(boss) {}

    DragDropTargetResponse CouldAcceptTypes(const IDragDropTarget* target, DataObjectIterator* items,
                                            const IDragDropSource* source,
                                            IDragDropController* controller) const override;
    ErrorCode ProcessDragDropCommand(IDragDropTarget* target, IDragDropController* controller, const PMPoint& where,
                                     const DragDropTargetResponse& response) override;

    // The item to fill with `productCount` products dropped onto `item`: content inside a
    // frame stands for its frame; then, walking up from it, the first frame or group whose
    // count of frame or group children is the count (one product wants none), else the one
    // whose count exceeds it most, the lowest winning ties; the item itself when nothing up
    // the way is a frame or group. The null reference when content has no frame.
    static UIDRef FindItemToPopulate(int32 productCount, const UIDRef& item);
    // The page item under the drop point on the layout `target` shows; null when none.
    static UIDRef ItemUnderDrop(const IDragDropTarget* target, const IDragDropController* controller);
};
