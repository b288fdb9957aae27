#pragma once
// Cells of a panel table by position, for the marquee and for dragging selected cells:
// which column lies under an x (scrolling columns and the fixed header columns apart),
// whether a point lies on a selected cell, and what a marquee rectangle selects. Positions
// are the table's view coordinates; rows are as tall as the model's cells.

#include "base/BaseTypes.h"
#include "base/PMPoint.h"
#include "base/PMRect.h"

#include <utility>
#include <vector>

class IPMUnknown;

namespace TBUICellRangeSelection {
// The scrolling column under x: 0 left of the columns, the last right of them.
int32 GetColumnAtX(IPMUnknown* table, const PMReal& x);
// The fixed header column under x, whatever the horizontal scroll.
int32 GetHeaderColumnAtX(IPMUnknown* table, const PMReal& x);
// A selected record row, in a selected column.
bool16 IsOverSelectedCell(IPMUnknown* table, const PMPoint& point);
// Adds the rows the rectangle meets, and their columns from its left to its right, to the
// selection (nothing is deselected); a component row's cells under the rectangle are
// selected too, with their fields' columns, and the components it misses lose their cell
// selection. `selectedRows` counts the rows that were not selected before, and `added`, when
// given, names them. Only the rows the rectangle sweeps are visited: the answer is the span
// of existing rows visited (first > last when none).
std::pair<int32, int32> SelectInRect(IPMUnknown* table, const PMRect& rect, int32* selectedRows, bool16 inHeaderColumns,
                                     std::vector<int32>* added = nullptr);
}  // namespace TBUICellRangeSelection
