#pragma once
// A cell of a table grid: row and column, both from 0 at the top left.

#include "base/BaseTypes.h"

#include <compare>

class GridAddress {
public:
    constexpr GridAddress() = default;
    constexpr GridAddress(int32 row, int32 col) : fRow(row), fCol(col) {}

    constexpr int32 Row() const { return fRow; }
    constexpr int32 Col() const { return fCol; }
    constexpr bool operator==(const GridAddress&) const = default;
    // Row-major, the order tables walk their cells in.
    constexpr auto operator<=>(const GridAddress&) const = default;

private:
    int32 fRow = 0;
    int32 fCol = 0;
};
