#pragma once
// Which table style a table shows and which cell style each of its cells shows (UIDs of
// styles in the document's table and cell style managers; kInvalidUID: none). A cell's style
// belongs to its grid ID like its other attributes: a merged cell keeps it on its anchor.
// Changed only by the table style commands (tables/TableStyleUtils.h).

#include "base/K2Vector.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "tables/ITableModel.h"
#include "tables/TablesIDs.h"

class ITableStyles : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLESTYLES;

    virtual UID GetTableStyle() const = 0;
    virtual UID GetCellStyle(GridID cell) const = 0;

    // For the commands (journaled).
    virtual void SetTableStyle(UID style) = 0;
    virtual void SetCellStyle(GridID cell, UID style) = 0;
    // For the delete-rows and delete-columns commands (journaled): the cells are gone.
    virtual void CellsDeleted(const K2Vector<GridID>& cells) = 0;
};
