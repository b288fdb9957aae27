#pragma once
// Table geometry values that travel on table commands: ranges of rows and columns, and
// where new rows go relative to an existing one.

#include "base/BaseTypes.h"

// `count` rows from `start`; the end is start + count.
struct RowRange {
    int32 start = 0;
    int32 count = 0;

    constexpr RowRange() = default;
    constexpr RowRange(int32 first, int32 rows) : start(first), count(rows) {}
    constexpr int32 End() const { return start + count; }
    constexpr bool operator==(const RowRange&) const = default;
};

// `count` columns from `start`.
struct ColRange {
    int32 start = 0;
    int32 count = 0;

    constexpr ColRange() = default;
    constexpr ColRange(int32 first, int32 columns) : start(first), count(columns) {}
    constexpr int32 End() const { return start + count; }
    constexpr bool operator==(const ColRange&) const = default;
};

namespace Tables {
// Where rows (or columns) are put relative to a reference row.
enum ERelativePosition : int32 { eBefore = 0, eAfter = 1 };
// Which neighbour a new row takes its formatting from.
enum EContinuation : int32 { eNoContinuation = 0, eContinueFromBefore = 1, eContinueFromAfter = 2 };
// Which lines of an area a stroke goes to: its outer edges and the lines between its rows
// (eInteriorRows) or columns (eInteriorCols).
enum ESelectionSides : int32 {
    eNoSides = 0,
    eLeftSide = 1,
    eRightSide = 2,
    eTopSide = 4,
    eBottomSide = 8,
    eInteriorRows = 16,
    eInteriorCols = 32,
    eAllSides = 63
};
}  // namespace Tables
