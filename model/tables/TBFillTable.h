#pragma once
// Fills rows of a table from a panel's products: one selected product per row, from the
// first row of the range down, its n-th selected field into the range's n-th column.
// Cells keep a field marker linked to their record. Rows past the products stay as they
// are; products past the rows are left out.

#include "base/BaseTypes.h"
#include "base/GridAddress.h"
#include "base/TableTypes.h"

class ITableModel;
class ITBField;
class ITBProductGroupWrapper;
class ITBProject;
class ITBRecord;
class PMString;

class TBFillTable {
public:
    TBFillTable(ITableModel* table, const RowRange& rows, const ColRange& columns);

    // 0, or the result of the first cell that could not be filled.
    ErrorCode FillDown(ITBProductGroupWrapper* wrapper);

    // The field into the cell, replacing its text: 0, or 1 for a cell or field that cannot be.
    static ErrorCode InsertFieldIntoTableCell(ITBProject* project, ITBRecord* record, ITBField* field,
                                              const GridAddress& cell, ITableModel* table, PMString& errorText);

private:
    ITableModel* fTable;  // lent by the caller
    RowRange fRows;
    ColRange fColumns;
};
