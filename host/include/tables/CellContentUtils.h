#pragma once
// Graphic cells: finding a cell's page item and the cell of a page item, and the commands
// that make a cell a graphic cell and copy cells with their content (one reference for the
// caller each; null when the class is not registered).

#include "base/GridAddress.h"
#include "base/GridArea.h"
#include "base/UID.h"
#include "tables/ICopyCellsCmdData.h"

class ICommand;
class ITableModel;

namespace CellContentUtils {
bool16 IsGraphicCell(const ITableModel* table, const GridAddress& cell);
// The page item a graphic cell holds (a merged cell's through its anchor); UIDRef::gNull for
// a text cell or an empty graphic cell.
UIDRef GetPageItem(const ITableModel* table, const GridAddress& cell);
// The table and cell whose graphic cell holds `item` or an item above it; false when it lies in
// none.
bool FindCell(const UIDRef& item, UIDRef* table, GridAddress* cell);

// Makes `cell` (whose text must be empty) a graphic cell holding `item`, taken out of where it
// was (an anchored item is refused); an item UIDRef::gNull leaves the graphic cell empty. What
// a graphic cell held before is deleted.
ICommand* CreateConvertToGraphicCellCmd(const UIDRef& table, const GridAddress& cell, const UIDRef& item);
// Copies `area` of `source` onto the cells of `target` from `destination` on: each target cell
// loses its text or page item and takes a copy of the source cell's (items anchored in the text
// and a graphic cell's page item are copied with fresh UIDs), and, as `options` asks, its
// attributes and cell style. The two areas must not overlap.
ICommand* CreateCopyCellsCmd(const UIDRef& source, const GridArea& area, const UIDRef& target,
                             const GridAddress& destination,
                             int32 options = ICopyCellsCmdData::kCopyEverything);
}  // namespace CellContentUtils
