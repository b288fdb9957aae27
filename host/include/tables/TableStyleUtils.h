#pragma once
// Table and cell styles: kinds of document styles (text/StyleUtils.h makes, finds and names
// them) whose definition is a set of cell attributes (ICellStyleAttributes). Applying a
// style writes the attributes of its based-on chain into the cells and records the style on
// them (ITableStyles); each command is one step the user can undo.

#include "base/GridArea.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "tables/ITableCellAttributes.h"

#include <utility>
#include <vector>

class ICommand;
class IDataBase;
class ITableModel;

namespace TableStyleUtils {
using CellAttributeValues = std::vector<std::pair<ITableCellAttributes::eAttribute, PMString>>;

// Commands, one reference for the caller; null when the class is not registered.
// Gives the cells of `area` (a merged cell whole, through its anchor) the cell style
// `style`: first, with `clearOverrides`, the cells lose every attribute but their script
// label; then they take the attributes the style's chain defines. The manager's root style
// ("[No cell style]") takes the cells' style away and changes none of their attributes.
ICommand* CreateApplyCellStyleCmd(const UIDRef& table, const GridArea& area, const UIDRef& style,
                                  bool16 clearOverrides);
// Gives the table the table style `style` and its cells the attributes the style's chain
// defines; with `clearCellOverrides` first every cell loses every attribute but its script
// label, with `clearCellStyles` every cell loses its cell style. The root style
// ("[No table style]") takes the table's style away.
ICommand* CreateApplyTableStyleCmd(const UIDRef& table, const UIDRef& style, bool16 clearCellOverrides,
                                   bool16 clearCellStyles);
// Gives the table style's region (ITableStyleRegions::eRegion) the cell style `cellStyle`
// (UIDRef::gNull: none) or, with `sameAsBody`, the body's.
ICommand* CreateSetTableStyleRegionCmd(const UIDRef& tableStyle, int32 region, const UIDRef& cellStyle,
                                       bool16 sameAsBody);
// Sets the cell attributes a table or cell style defines (an empty value takes one away).
ICommand* CreateSetStyleCellAttributesCmd(const UIDRef& style, const CellAttributeValues& values);

// A new cell or table style defining `values`, as one undoable step; kInvalidUID on failure.
UID CreateCellStyle(IDataBase* db, const PMString& name, const CellAttributeValues& values,
                    UID basedOn = kInvalidUID);
UID CreateTableStyle(IDataBase* db, const PMString& name, const CellAttributeValues& values,
                     UID basedOn = kInvalidUID);

// The attributes the style's based-on chain defines, the style's own winning, in attribute order.
CellAttributeValues GetResolvedCellAttributes(const UIDRef& style);

// The style a cell or table shows (kInvalidUID: none).
UID GetCellStyle(const ITableModel* table, const GridAddress& cell);
UID GetTableStyle(const ITableModel* table);
}  // namespace TableStyleUtils
