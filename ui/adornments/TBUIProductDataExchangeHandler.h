#pragma once
// The exchange handlers of the table control's own drag flavours, 'PROD' (records and
// cells) and 'TBIm' (a cell's image), and the layout's flavour helper that hands a drop of
// them to the handlers. Placing products and images on a page is not built yet: taking
// one in tells the user so and fails, and the host rolls the drop back.

#include "drawing/DragDropTypes.h"

namespace TBUITableDragFlavors {
constexpr PMFlavor kProductFlavor = MakeFlavor("PROD");
constexpr PMFlavor kImageFlavor = MakeFlavor("TBIm");
}  // namespace TBUITableDragFlavors
