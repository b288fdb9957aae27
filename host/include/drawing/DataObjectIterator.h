#pragma once
// The items of the drag under way, one after the other, and the flavours they offer.

#include "drawing/DragDropTypes.h"

#include <vector>

class IPMDataObject;

class DataObjectIterator {
public:
    explicit DataObjectIterator(std::vector<IPMDataObject*> items) : fItems(std::move(items)) {}

    // Borrowed; null past the last.
    IPMDataObject* First();
    IPMDataObject* Next();
    int32 Count() const { return static_cast<int32>(fItems.size()); }
    // Whether any item offers `flavor`: the response copies or moves in it, or will not accept.
    DragDropTargetResponse FlavorExistsWithPriorityInAllObjects(PMFlavor flavor) const;
    bool16 DataExists(PMFlavor flavor) const;

private:
    std::vector<IPMDataObject*> fItems;
    size_t fNext = 0;
};
