#pragma once
// The commands that change a table's structure. Each has the table as its item list and
// one reference for the caller; null when the class is not registered. They are announced
// to command interceptors and to the document's command-manager observers like every command.
//
// Merging, unmerging and splitting cells, resizing, cell attributes and strokes, row options,
// inserting rows and columns, deleting rows and columns, deleting the table and turning an
// anchored table into text change it.

#include "base/GridAddress.h"
#include "base/GridArea.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/TableTypes.h"
#include "base/UID.h"

#include <vector>

class ICommand;

namespace TableCommandUtils {
ICommand* CreateMergeCellsCmd(const UIDRef& table, const GridArea& area);
// `count` rows or columns from `firstRow` / `firstCol` (the row or column count for the end).
ICommand* CreateInsertRowsCmd(const UIDRef& table, int32 firstRow, int32 count);
ICommand* CreateInsertColsCmd(const UIDRef& table, int32 firstCol, int32 count);
// `count` rows or columns before or after the reference row or column.
ICommand* CreateInsertRowsCmd(const UIDRef& table, int32 reference, int32 count, Tables::ERelativePosition position);
ICommand* CreateInsertColsCmd(const UIDRef& table, int32 reference, int32 count, Tables::ERelativePosition position);
// Deletes `count` rows from `firstRow`; at least one row must stay.
ICommand* CreateDeleteRowsCmd(const UIDRef& table, int32 firstRow, int32 count);
// Deletes the row ranges `rows` (ascending, apart) in one command, whatever their number;
// at least one row must stay.
ICommand* CreateDeleteRowsCmd(const UIDRef& table, const std::vector<RowRange>& rows);
// The rows a delete-rows command takes from a table of `totalRows` rows, ascending; none
// when the command would be refused (a range empty, outside the table, out of order or
// overlapping another, or every row).
std::vector<RowRange> GetRowsToDelete(const ICommand* command, int32 totalRows);
// Deletes `count` columns from `firstCol`; at least one column must stay.
ICommand* CreateDeleteColsCmd(const UIDRef& table, int32 firstCol, int32 count);
ICommand* CreateDeleteTableCmd(const UIDRef& table);
// Makes `count` rows from `firstRow` `height` high.
ICommand* CreateResizeRowsCmd(const UIDRef& table, int32 firstRow, int32 count, const PMReal& height);
// Makes `count` columns from `firstCol` `width` wide.
ICommand* CreateResizeColumnsCmd(const UIDRef& table, int32 firstCol, int32 count, const PMReal& width);
// Gives every cell of `area` the attribute (ITableCellAttributes::eAttribute) `value`; an
// empty value takes it away.
ICommand* CreateApplyCellAttributeCmd(const UIDRef& table, const GridArea& area, int32 attribute,
                                      const PMString& value);
// Sets every cell's script label under `key` to `value` (an empty value takes it away).
ICommand* CreateSetCellLabelCmd(const UIDRef& table, const GridArea& area, const PMString& key,
                                const PMString& value);
// Gives the stroke property (ITableCellAttributes::kStrokeWeight, kStrokeColor or
// kStrokeTint) `value` on the lines of `area` that `sides` (Tables::ESelectionSides) names.
ICommand* CreateApplyCellStrokeCmd(const UIDRef& table, const GridArea& area, int32 sides, int32 property,
                                   const PMString& value);
// Gives `count` rows from `firstRow` a minimum height (a negative one takes it away), or
// keeps them with the next row or not.
ICommand* CreateSetRowMinimumHeightCmd(const UIDRef& table, int32 firstRow, int32 count, const PMReal& height);
ICommand* CreateSetRowKeepWithNextCmd(const UIDRef& table, int32 firstRow, int32 count, bool16 keep);
// Splits the merged area anchored at `anchor` into its cells.
ICommand* CreateUnmergeCellsCmd(const UIDRef& table, const GridAddress& anchor);
// Splits the cell (the merged area) holding `cell` in two: one part above the other
// (kSplitHorizontally) or beside it (kSplitVertically).
enum : int32 { kSplitVertically = 0, kSplitHorizontally = 1 };
ICommand* CreateSplitCellCmd(const UIDRef& table, const GridAddress& cell, int32 direction);
ICommand* CreateTableToTextCmd(const UIDRef& table);
// Makes the first `header` rows header rows and the last `footer` rows footer rows.
ICommand* CreateSetTableSectionsCmd(const UIDRef& table, int32 header, int32 footer);
// Whether the header rows are left out where the table starts and the footer rows where it ends.
ICommand* CreateSetSkipHeaderFooterCmd(const UIDRef& table, bool16 skipFirstHeader, bool16 skipLastFooter);
}  // namespace TableCommandUtils
