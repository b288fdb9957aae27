/*
 * Does geometry on rectangles held as four edges, left and top being the smaller values. Intersect
 * shares its overlap test with the free function Intersects, and ConstrainTo handles each axis
 * separately through one interval helper. Edges that have crossed are not put back in order.
 */
#include "base/PMRect.h"

#include "base/IPMStream.h"

#include <algorithm>
#include <ostream>

namespace {

PMReal Min(PMReal a, PMReal b) { return std::min(a.GetValue(), b.GetValue()); }
PMReal Max(PMReal a, PMReal b) { return std::max(a.GetValue(), b.GetValue()); }

// Shifts [lo, hi] into [min, max]; an interval longer than the bounds becomes them.
void ConstrainInterval(PMReal& lo, PMReal& hi, PMReal min, PMReal max)
{
    if (hi - lo > max - min) {
        lo = min;
        hi = max;
        return;
    }
    // The interval fits by now, so one shift at most is needed and the length is kept. Within [0,
    // 100], [-5, 15] becomes [0, 20] and [90, 120] becomes [70, 100].
    if (lo < min) {
        hi += min - lo;
        lo = min;
    }
    if (hi > max) {
        lo -= hi - max;
        hi = max;
    }
}

}  // namespace

PMPoint PMRect::GetPoint(PointIndex index) const
{
    PMReal midX = (fLeft + fRight) / 2.0;
    PMReal midY = (fTop + fBottom) / 2.0;
    switch (index) {
    case kTopCenter: return PMPoint(midX, fTop);
    case kLeftCenter: return PMPoint(fLeft, midY);
    case kBottomCenter: return PMPoint(midX, fBottom);
    case kRightCenter: return PMPoint(fRight, midY);
    case kTopLeft: return PMPoint(fLeft, fTop);
    case kTopRight: return PMPoint(fRight, fTop);
    case kBottomRight: return PMPoint(fRight, fBottom);
    case kBottomLeft: return PMPoint(fLeft, fBottom);
    case kCenter: break;
    }
    return PMPoint(midX, midY);
}

void PMRect::MoveTo(const PMPoint& leftTop)
{
    MoveRel(leftTop.X() - fLeft, leftTop.Y() - fTop);
}

void PMRect::MoveRel(PMReal dx, PMReal dy)
{
    fLeft += dx;
    fRight += dx;
    fTop += dy;
    fBottom += dy;
}

void PMRect::Inset(PMReal dx, PMReal dy)
{
    // Negative amounts grow the rectangle. An amount above half the width makes the edges cross: 0
    // and 10 inset by 6 give 6 and 4.
    fLeft += dx;
    fRight -= dx;
    fTop += dy;
    fBottom -= dy;
}

void PMRect::Union(const PMRect& other)
{
    // An empty rectangle gets no special case, so a single point still stretches the result.
    // PMMatrix::Transform depends on that.
    fLeft = Min(fLeft, other.fLeft);
    fTop = Min(fTop, other.fTop);
    fRight = Max(fRight, other.fRight);
    fBottom = Max(fBottom, other.fBottom);
}

bool PMRect::Intersect(const PMRect& other)
{
    // Tested before an edge changes, because the formulas below would give crossed edges for
    // rectangles that lie apart.
    if (!Intersects(*this, other)) {
        *this = kEmptyRect;
        return false;
    }
    fLeft = Max(fLeft, other.fLeft);
    fTop = Max(fTop, other.fTop);
    fRight = Min(fRight, other.fRight);
    fBottom = Min(fBottom, other.fBottom);
    return true;
}

void PMRect::ConstrainTo(const PMRect& bounds)
{
    ConstrainInterval(fLeft, fRight, bounds.fLeft, bounds.fRight);
    ConstrainInterval(fTop, fBottom, bounds.fTop, bounds.fBottom);
}

void PMRect::ReadWrite(IPMStream* stream)
{
    fLeft.ReadWrite(stream);
    fTop.ReadWrite(stream);
    fRight.ReadWrite(stream);
    fBottom.ReadWrite(stream);
}

std::ostream& operator<<(std::ostream& os, const PMRect& r)
{
    return os << '[' << r.Left() << ", " << r.Top() << ", " << r.Right() << ", " << r.Bottom() << ']';
}

bool Intersects(const PMRect& a, const PMRect& b)
{
    // The comparisons are strict, so rectangles that merely share an edge, such as 0 to 10 and 10
    // to 20, do not intersect.
    return a.Left() < b.Right() && b.Left() < a.Right() && a.Top() < b.Bottom() && b.Top() < a.Bottom();
}
