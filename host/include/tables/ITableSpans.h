#pragma once
// The merged cells of a table: rectangles of cells that show as one, anchored at their top
// left cell. Cells outside every merged area stand alone.

#include "base/GridAddress.h"
#include "base/GridArea.h"
#include "objectmodel/IPMUnknown.h"
#include "tables/TablesIDs.h"

class ITableSpans : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLESPANS;

    // The merged area holding `cell`, or the cell alone; empty for a cell outside the table.
    virtual GridArea GetCellArea(const GridAddress& cell) const = 0;
    // Whether `cell` is the top left cell of its area (every cell standing alone is).
    virtual bool16 IsAnchor(const GridAddress& cell) const = 0;
    // Whether `area` lies in the table, holds more than one cell and cuts through no merged area.
    virtual bool16 CanMerge(const GridArea& area) const = 0;

    // For the table commands (journaled): merges `area`, which takes in the merged areas inside it.
    virtual void Merge(const GridArea& area) = 0;
    // For the table commands (journaled): the merged area anchored at `cell` stands apart
    // again as single cells; nothing for a cell that anchors none.
    virtual void Unmerge(const GridAddress& cell) = 0;
    // For the delete-rows command (journaled), before the grid loses the rows: merged areas
    // lose the `count` rows from `at` and the areas below move up; an area left with one
    // cell stands alone again.
    virtual void RowsDeleted(int32 at, int32 count) = 0;
    // For the split-cell command (journaled), after the grid took the rows: merged areas from
    // row `at` down move down by `count`, and those reaching over row `at` from above grow by
    // `count` rows.
    virtual void RowsInserted(int32 at, int32 count) = 0;
    // For the insert-columns and split-cell commands (journaled), after the grid took the
    // columns: merged areas from column `at` on move right by `count`, and those reaching over
    // column `at` from the left grow by `count` columns (only a split puts columns there).
    virtual void ColumnsInserted(int32 at, int32 count) = 0;
    // For the delete-columns command (journaled), before the grid loses the columns: merged
    // areas lose the `count` columns from `at` and the areas right of them move left; an area
    // left with one cell stands alone again.
    virtual void ColumnsDeleted(int32 at, int32 count) = 0;
};
