#pragma once
// One row of a host table, for the table operations that work row by row: so far the
// horizontal merge that the cells' merge options ask for.

#include "base/BaseTypes.h"

class ITableModel;

class TBHostTableRow {
public:
    TBHostTableRow(ITableModel* table, int32 row) : fTable(table), fRow(row) {}

    // Merges each run of the row's cells that starts at a cell whose horizontal merge option
    // is 1 or 2 and goes on to the right over cells of the same row span while their content
    // matches (under the option of the cell before) and each asks to merge itself. The runs
    // are planned first and merged after; a merge the host refuses leaves the others to go on.
    void ApplyMergeHorizAttribute();

private:
    ITableModel* fTable;
    int32 fRow;
};
