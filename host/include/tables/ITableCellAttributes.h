#pragma once
// The attributes of a table's cells that are neither text nor geometry: each cell's fill (a
// swatch name or a colour value) and its script label. They belong to the cell's grid ID, so
// they stay with the cell when rows around it are inserted or deleted.

#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "tables/ITableModel.h"
#include "tables/TablesIDs.h"

class ITableCellAttributes : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLECELLATTRIBUTES;

    enum eAttribute : int32 { kFill = 1, kLabel = 2 };
    static constexpr bool IsAttribute(int32 attribute) { return attribute == kFill || attribute == kLabel; }

    // Empty when the cell has none.
    virtual PMString Get(GridID cell, eAttribute attribute) const = 0;

    // For the table commands (journaled): an empty value takes the attribute away.
    virtual void Set(GridID cell, eAttribute attribute, const PMString& value) = 0;
    // For the delete-rows command (journaled): the cells are gone, and so are their attributes.
    virtual void CellsDeleted(const K2Vector<GridID>& cells) = 0;
};
