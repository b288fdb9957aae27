#pragma once
// The extent of page items, the rectangles others must not overlap, resizing an item to a
// size, and rounding heights to a grid.

#include "ItemManipulator.h"

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMReal.h"
#include "base/PMRect.h"

class UIDList;
class UIDRef;

// The running bounds of the visible frames walked (the content of frames left out).
class TBAreaCalculator : public ItemManipulator {
public:
    bool16 ManipulateItem(IHierarchy* item) override;
    const PMRect& GetBounds() const { return fBounds; }

protected:
    // The item's measured rectangle when it counts; false when it does not.
    static bool Measure(IHierarchy* item, PMRect& measured);
    void Add(const PMRect& measured);

private:
    PMRect fBounds;
    bool16 fFirst = kTrue;
};

// The same, also appending every measured rectangle to a caller's list (may be null).
class TBAreaCalculator2 : public TBAreaCalculator {
public:
    explicit TBAreaCalculator2(K2Vector<PMRect>* rects) : fRects(rects) {}
    bool16 ManipulateItem(IHierarchy* item) override;

private:
    K2Vector<PMRect>* fRects;
};

// The rectangles of visible frames and groups not already covered by one recorded. Hidden
// items and what lies inside them are passed over, as are items the pagination module
// opted out (what lies inside those still counts).
class TBCollisionDetectionCallback : public TBItemManipulator {
public:
    explicit TBCollisionDetectionCallback(K2Vector<PMRect>* rects) : fRects(rects) {}
    int32 ManipulateCode(IHierarchy* item) override;

private:
    K2Vector<PMRect>* fRects;
};

class TBPageItemGeometry {
public:
    static bool16 CalculateEntireBounds(const UIDList& items, PMRect& bounds, K2Vector<PMRect>* rects);
    // Appends to `rects`; it is not cleared first.
    static bool16 GetRectsForCollisionDetection(const UIDList& items, K2Vector<PMRect>* rects);
    // About the item's top-left corner; never leaves the global error code set.
    static ErrorCode ResizeToPageitems(const UIDRef& item, const PMReal& width, const PMReal& height, bool16 scale);
    // Up to the next multiple; a multiple not above 0 leaves the height as it is.
    static PMReal RoundHeightForFittingUsingMultiple(const PMReal& height, const PMReal& multiple);
};
