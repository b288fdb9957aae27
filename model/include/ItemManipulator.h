#pragma once
// The callbacks of the page-item walk (TBPageItemIteration): one call per item visited.

#include "base/BaseTypes.h"

class IHierarchy;

// true: go on into the item and then the rest of the walk; false: stop the whole walk.
class ItemManipulator {
public:
    virtual ~ItemManipulator() = default;
    virtual bool16 ManipulateItem(IHierarchy* item) = 0;
};

// The coded form. Deriving from ItemManipulator keeps it usable where the base is named;
// the walk over a TBItemManipulator only ever calls ManipulateCode.
class TBItemManipulator : public ItemManipulator {
public:
    // Go on into the item, then the rest.
    static constexpr int32 kGoOn = 1;
    // Stop the whole walk.
    static constexpr int32 kStop = 0;
    // Leave this item out; ends the walk of the tree that holds it.
    static constexpr int32 kLeaveOut = 2;

    virtual int32 ManipulateCode(IHierarchy* item) = 0;

private:
    bool16 ManipulateItem(IHierarchy* item) final { return ManipulateCode(item) != kStop; }
};
