#pragma once
// What a table's cells hold besides text. A cell is a text cell (its thread of the table's
// story) unless it is a graphic cell: then an object of class kGraphicCellBoss belongs to it
// and holds the cell's page item, if any, as its only child. A graphic cell keeps its empty
// thread, so the walks over cell text pass it by. Changed only by the table commands.

#include "base/K2Vector.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "tables/ITableModel.h"
#include "tables/TablesIDs.h"

class ITableCellContent : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLECELLCONTENT;

    // The graphic cell object of `cell`; kInvalidUID for a text cell.
    virtual UID GetGraphicCell(GridID cell) const = 0;

    // For the commands (journaled): kInvalidUID makes the cell a text cell again (the
    // caller deletes the object it held).
    virtual void SetGraphicCell(GridID cell, UID graphicCell) = 0;
    // For the delete commands (journaled): the cells are gone, and their graphic cell objects
    // go with the page items they hold.
    virtual void CellsDeleted(const K2Vector<GridID>& cells) = 0;
};
