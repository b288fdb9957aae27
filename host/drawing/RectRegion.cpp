/*
 * Keeps an area as a list of rectangles that share no area, so areas can be summed and emptiness
 * is just an empty list. Union, Intersect and Subtract rebuild that list and finish with Sort,
 * which puts it in order by top edge, then left. Subtract does the splitting through
 * AppendDifference, and Union and IsEqual are built on it. The same area can be cut up in
 * different ways, so compare regions with IsEqual and not by their lists.
 */
#include "drawing/RectRegion.h"

#include <algorithm>
#include <cstdio>

namespace {

// `from` less `cut`: up to four rectangles, none overlapping.
void AppendDifference(const PMRect& from, const PMRect& cut, std::vector<PMRect>& out)
{
    // For example, (0,0,10,10) less (4,4,6,6) gives the bands (0,0,10,4) and (0,6,10,10), then the
    // side pieces (0,4,4,6) and (6,4,10,6).
    PMRect overlap = from;
    if (!overlap.Intersect(cut) || overlap.IsEmpty()) {
        out.push_back(from);
        return;
    }
    // Bands above and below the overlap take the full width; left and right pieces its height.
    if (from.Top() < overlap.Top()) out.emplace_back(from.Left(), from.Top(), from.Right(), overlap.Top());
    if (overlap.Bottom() < from.Bottom()) out.emplace_back(from.Left(), overlap.Bottom(), from.Right(), from.Bottom());
    if (from.Left() < overlap.Left()) out.emplace_back(from.Left(), overlap.Top(), overlap.Left(), overlap.Bottom());
    if (overlap.Right() < from.Right())
        out.emplace_back(overlap.Right(), overlap.Top(), from.Right(), overlap.Bottom());
}

std::string RegionNumber(const PMReal& value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", ToDouble(value));
    return text;
}

}  // namespace

RectRegion::RectRegion(const PMRect& rect)
{
    // An empty rectangle is never stored: IsEmpty and the subtraction in IsEqual rely on an empty
    // area having no entries.
    if (!rect.IsEmpty()) fRects.push_back(rect);
}

PMRect RectRegion::GetBounds() const
{
    if (fRects.empty()) return PMRect();
    PMRect bounds = fRects.front();
    for (const PMRect& rect : fRects) bounds.Union(rect);
    return bounds;
}

double RectRegion::GetArea() const
{
    double area = 0;
    for (const PMRect& rect : fRects) area += ToDouble(rect.Width()) * ToDouble(rect.Height());
    return area;
}

bool RectRegion::Contains(const PMPoint& point) const
{
    return std::any_of(fRects.begin(), fRects.end(), [&](const PMRect& r) {
        // Left and top edges are inside, right and bottom edges outside, so a point on the edge
        // between two touching rectangles belongs to one of them.
        return point.X() >= r.Left() && point.X() < r.Right() && point.Y() >= r.Top() && point.Y() < r.Bottom();
    });
}

bool RectRegion::Intersects(const PMRect& rect) const
{
    RectRegion both(*this);
    both.Intersect(rect);
    return !both.IsEmpty();
}

bool RectRegion::IsEqual(const RectRegion& other) const
{
    RectRegion left(*this), right(other);
    // Equal when neither region has anything left outside the other, however each is cut up.
    left.Subtract(other);
    right.Subtract(*this);
    return left.IsEmpty() && right.IsEmpty();
}

void RectRegion::Union(const RectRegion& other)
{
    RectRegion added(other);
    // Only the part not yet covered is added; appending the other region whole would count shared
    // area twice in GetArea.
    added.Subtract(*this);
    fRects.insert(fRects.end(), added.fRects.begin(), added.fRects.end());
    Sort();
}

void RectRegion::Intersect(const RectRegion& other)
{
    std::vector<PMRect> kept;
    for (const PMRect& mine : fRects)
        for (const PMRect& theirs : other.fRects) {
            PMRect overlap = mine;
            if (overlap.Intersect(theirs) && !overlap.IsEmpty()) kept.push_back(overlap);
        }
    fRects = std::move(kept);
    Sort();
}

void RectRegion::Subtract(const RectRegion& other)
{
    for (const PMRect& cut : other.fRects) {
        std::vector<PMRect> left;
        for (const PMRect& mine : fRects) AppendDifference(mine, cut, left);
        // Each cut works on what the cuts before it left over.
        fRects = std::move(left);
    }
    Sort();
}

void RectRegion::Offset(const PMReal& dx, const PMReal& dy)
{
    // All move by the same amount, so the order still holds without sorting.
    for (PMRect& rect : fRects) rect.MoveRel(dx, dy);
}

std::string RectRegion::ToString() const
{
    if (fRects.empty()) return "empty";
    std::string out;
    for (const PMRect& r : fRects) {
        if (!out.empty()) out += " ";
        out += "(" + RegionNumber(r.Left()) + "," + RegionNumber(r.Top()) + "," + RegionNumber(r.Right()) + "," +
               RegionNumber(r.Bottom()) + ")";
    }
    return out;
}

void RectRegion::Sort()
{
    std::sort(fRects.begin(), fRects.end(), [](const PMRect& a, const PMRect& b) {
        return a.Top() != b.Top() ? a.Top() < b.Top() : a.Left() < b.Left();
    });
}
