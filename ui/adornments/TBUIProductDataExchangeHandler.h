#pragma once
// The exchange handlers of the plug-in's own drag flavours: records ('PROD'), a record's
// image ('TBIm'), formatting rules ('TBRf') and rule sets ('TBRs') of the rules panel, and
// data sources ('TBDs') of the external data panel. A flavour only says what kind of panel
// item is dragged: the items stay in the panel the drag started in, where the drop side
// reads them, so the handlers carry no data and are never empty.

#include "drawing/DragDropTypes.h"

namespace TBUITableDragFlavors {
constexpr PMFlavor kProductFlavor = MakeFlavor("PROD");
constexpr PMFlavor kImageFlavor = MakeFlavor("TBIm");
constexpr PMFlavor kRuleFlavor = MakeFlavor("TBRf");
constexpr PMFlavor kRuleSetFlavor = MakeFlavor("TBRs");
constexpr PMFlavor kDataSourceFlavor = MakeFlavor("TBDs");
}  // namespace TBUITableDragFlavors
