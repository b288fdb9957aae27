#pragma once
// An axis-aligned rectangle in page coordinates (y grows downwards, so Top <= Bottom
// for a normal rectangle). Edges compare with the host tolerance.

#include "base/PMPoint.h"

#include <iosfwd>

class IPMStream;

class PMRect {
public:
    // Reference points of a rectangle, numbered as the host numbers them.
    enum PointIndex : int32 {
        kTopCenter = 0,
        kLeftCenter = 1,
        kBottomCenter = 2,
        kRightCenter = 3,
        kTopLeft = 4,
        kTopRight = 5,
        kBottomRight = 6,
        kBottomLeft = 7,
        kCenter = 8,
    };

    constexpr PMRect() = default;
    constexpr PMRect(PMReal left, PMReal top, PMReal right, PMReal bottom)
        : fLeft(left), fTop(top), fRight(right), fBottom(bottom)
    {
    }
    constexpr PMRect(const PMPoint& leftTop, const PMPoint& rightBottom)
        : PMRect(leftTop.X(), leftTop.Y(), rightBottom.X(), rightBottom.Y())
    {
    }

    constexpr const PMReal& Left() const { return fLeft; }
    constexpr const PMReal& Top() const { return fTop; }
    constexpr const PMReal& Right() const { return fRight; }
    constexpr const PMReal& Bottom() const { return fBottom; }
    constexpr PMReal& Left() { return fLeft; }
    constexpr PMReal& Top() { return fTop; }
    constexpr PMReal& Right() { return fRight; }
    constexpr PMReal& Bottom() { return fBottom; }
    constexpr void Left(PMReal v) { fLeft = v; }
    constexpr void Top(PMReal v) { fTop = v; }
    constexpr void Right(PMReal v) { fRight = v; }
    constexpr void Bottom(PMReal v) { fBottom = v; }

    constexpr PMReal Width() const { return fRight - fLeft; }
    constexpr PMReal Height() const { return fBottom - fTop; }
    constexpr PMPoint LeftTop() const { return PMPoint(fLeft, fTop); }
    constexpr PMPoint RightBottom() const { return PMPoint(fRight, fBottom); }
    constexpr PMPoint GetCenter() const { return PMPoint((fLeft + fRight) / 2.0, (fTop + fBottom) / 2.0); }
    // No area: width or height not above zero.
    constexpr bool IsEmpty() const { return Width() <= 0.0 || Height() <= 0.0; }

    PMPoint GetPoint(PointIndex index) const;
    // Keeps the left edge.
    void SetWidth(PMReal width) { fRight = fLeft + width; }
    // Keeps the top edge.
    void SetHeight(PMReal height) { fBottom = fTop + height; }
    void MoveTo(const PMPoint& leftTop);
    void MoveRel(PMReal dx, PMReal dy);
    // Moves every edge inwards by the given amounts (outwards when negative).
    void Inset(PMReal dx, PMReal dy);

    // Smallest rectangle holding both; every rectangle takes part, empty or not.
    void Union(const PMRect& other);
    // Becomes the common part and answers true; becomes kEmptyRect and answers false
    // when the two do not overlap (edges that only touch do not overlap).
    bool Intersect(const PMRect& other);
    // Moves the rectangle by the least amount that puts it inside `bounds`; a side
    // longer than the bounds is cut to them.
    void ConstrainTo(const PMRect& bounds);

    friend constexpr bool operator==(const PMRect& a, const PMRect& b)
    {
        return a.fLeft == b.fLeft && a.fTop == b.fTop && a.fRight == b.fRight && a.fBottom == b.fBottom;
    }

    void ReadWrite(IPMStream* stream);
    friend std::ostream& operator<<(std::ostream& os, const PMRect& r);

private:
    PMReal fLeft;
    PMReal fTop;
    PMReal fRight;
    PMReal fBottom;
};

// True when the two rectangles overlap (touching edges do not).
bool Intersects(const PMRect& a, const PMRect& b);

// The rectangle the host answers for "no rectangle" (all zero).
inline constexpr PMRect kEmptyRect{};

// A grid coordinate (row or column) that names no cell.
constexpr int32 kBadCoord = -1;
