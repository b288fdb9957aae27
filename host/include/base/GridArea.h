#pragma once
// A rectangle of table cells: rows [top, bottom) and columns [left, right). The bottom
// and right edges are exclusive, so an area with top == bottom holds no cell.

#include "base/GridAddress.h"

class GridArea {
public:
    constexpr GridArea() = default;
    constexpr GridArea(int32 top, int32 left, int32 bottom, int32 right)
        : fTop(top), fLeft(left), fBottom(bottom), fRight(right)
    {
    }
    // The one cell at `cell`.
    constexpr explicit GridArea(const GridAddress& cell)
        : GridArea(cell.Row(), cell.Col(), cell.Row() + 1, cell.Col() + 1)
    {
    }

    constexpr int32 Top() const { return fTop; }
    constexpr int32 Left() const { return fLeft; }
    constexpr int32 Bottom() const { return fBottom; }
    constexpr int32 Right() const { return fRight; }
    constexpr int32 GetRowCount() const { return IsEmpty() ? 0 : fBottom - fTop; }
    constexpr int32 GetColCount() const { return IsEmpty() ? 0 : fRight - fLeft; }
    constexpr bool IsEmpty() const { return fBottom <= fTop || fRight <= fLeft; }
    constexpr bool Contains(const GridAddress& cell) const
    {
        return cell.Row() >= fTop && cell.Row() < fBottom && cell.Col() >= fLeft && cell.Col() < fRight;
    }
    constexpr GridAddress GetTopLeft() const { return GridAddress(fTop, fLeft); }
    constexpr bool operator==(const GridArea&) const = default;

private:
    int32 fTop = 0;
    int32 fLeft = 0;
    int32 fBottom = 0;
    int32 fRight = 0;
};
