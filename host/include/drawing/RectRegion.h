#pragma once
// An area made of rectangles: what needs drawing, a selection's shape, the cells a table
// paints. Kept as rectangles that do not overlap, so the area is the sum of theirs; an
// empty region holds none. Edges belong to the rectangle on their left and top: a point on
// a right or bottom edge is outside.

#include "base/PMPoint.h"
#include "base/PMRect.h"

#include <string>
#include <vector>

class RectRegion {
public:
    RectRegion() = default;
    explicit RectRegion(const PMRect& rect);

    bool IsEmpty() const { return fRects.empty(); }
    // The smallest rectangle holding the region (an empty rectangle when empty).
    PMRect GetBounds() const;
    double GetArea() const;
    bool Contains(const PMPoint& point) const;
    bool Intersects(const PMRect& rect) const;
    // Same area, whatever rectangles make it up.
    bool IsEqual(const RectRegion& other) const;

    void Union(const RectRegion& other);
    void Union(const PMRect& rect) { Union(RectRegion(rect)); }
    void Intersect(const RectRegion& other);
    void Intersect(const PMRect& rect) { Intersect(RectRegion(rect)); }
    void Subtract(const RectRegion& other);
    void Subtract(const PMRect& rect) { Subtract(RectRegion(rect)); }
    void Offset(const PMReal& dx, const PMReal& dy);
    void Clear() { fRects.clear(); }

    // The rectangles, top to bottom, left to right.
    const std::vector<PMRect>& GetRects() const { return fRects; }
    // "(l,t,r,b) (l,t,r,b)": "empty" for none.
    std::string ToString() const;

private:
    void Sort();

    std::vector<PMRect> fRects;
};
