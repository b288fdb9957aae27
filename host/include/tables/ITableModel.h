#pragma once
// A table: a grid of rows and columns. Every cell has a grid ID that stays with it while
// the table lives; the cell's text is the thread of the table's story (its text container)
// owned by the table under that grid ID, so text commands and marker walks work in cells
// as in any story range.

#include "base/GridAddress.h"
#include "base/GridArea.h"
#include "base/K2Vector.h"
#include "base/TableTypes.h"
#include "objectmodel/IPMUnknown.h"
#include "tables/TablesIDs.h"

using GridID = int32;
constexpr GridID kInvalidGridID = 0;

class ITableModel : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLEMODEL;

    virtual RowRange GetTotalRows() const = 0;
    virtual ColRange GetTotalCols() const = 0;
    // Every cell of the table.
    virtual GridArea GetTotalArea() const = 0;
    virtual bool16 IsValidGridAddress(const GridAddress& cell) const = 0;
    // kInvalidGridID for an address outside the table; an invalid address for an unknown ID.
    virtual GridID GetGridID(const GridAddress& cell) const = 0;
    virtual GridAddress GetGridAddress(GridID id) const = 0;
    // The cells of `area` that lie in the table, in the table's own order (row by row,
    // left to right).
    virtual K2Vector<GridAddress> GetCellsInArea(const GridArea& area) const = 0;

    // Building the table (its commands only; journaled for undo): `rows` by `cols` cells,
    // each with a new grid ID.
    virtual void SetGrid(int32 rows, int32 cols) = 0;
    // `count` rows put before row `at` (at the end for `at` = the row count), each cell with a
    // new grid ID; nothing happens unless 0 <= at <= the row count and count > 0.
    virtual void InsertRows(int32 at, int32 count) = 0;
    // The `count` rows from `at` go with their cells' grid IDs; sections lose the rows they
    // had among them. Nothing happens unless the rows lie in the table and count > 0.
    virtual void DeleteRows(int32 at, int32 count) = 0;
    // `count` columns put before column `at` (at the end for `at` = the column count), each
    // cell with a new grid ID; nothing happens unless 0 <= at <= the column count and count > 0.
    virtual void InsertColumns(int32 at, int32 count) = 0;
    // The `count` columns from `at` go with their cells' grid IDs. Nothing happens unless the
    // columns lie in the table and count > 0.
    virtual void DeleteColumns(int32 at, int32 count) = 0;

    // Sections: the first rows are header rows, the last footer rows, the rest body rows.
    // Rows inserted inside a section (not at its edge) belong to it; rows inserted where
    // the body meets a section belong to the body.
    virtual RowRange GetHeaderRows() const = 0;
    virtual RowRange GetBodyRows() const = 0;
    virtual RowRange GetFooterRows() const = 0;
    // For the table commands (journaled): `header` and `footer` rows, held within the table.
    virtual void SetSectionRows(int32 header, int32 footer) = 0;
    // Whether the header rows are left out where the table starts (in its first frame) and
    // the footer rows where it ends (in its last); off for a new table.
    virtual bool16 GetSkipFirstHeader() const = 0;
    virtual bool16 GetSkipLastFooter() const = 0;
    // For the table commands (journaled).
    virtual void SetSkipHeaderFooter(bool16 skipFirstHeader, bool16 skipLastFooter) = 0;
};
