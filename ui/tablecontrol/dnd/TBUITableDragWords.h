#pragma once
// The words a table's event handler writes into the widget's flavour holder before a drag,
// which the drag source reads to know what the drag carries.

#include "drawing/DragDropTypes.h"

namespace TBUITableDragWords {
constexpr PMFlavor kField = MakeFlavor("TBFs");     // a column's field
constexpr PMFlavor kProducts = MakeFlavor("PROD");  // rows or selected cells
constexpr PMFlavor kImage = MakeFlavor("TBIm");     // a cell's image
constexpr PMFlavor kRules = MakeFlavor("TBRf");     // rules of the formatting rules panel
constexpr PMFlavor kRuleSets = MakeFlavor("TBRs");  // rule sets of the formatting rules panel
}  // namespace TBUITableDragWords
