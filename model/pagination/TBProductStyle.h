#pragma once
// The product template: what table population asks of it so far. It fills the field
// specifiers of a table from a product wrapper's record; initialising templates, frame
// fitting, matrix tables and growing come with the product templates themselves; tables
// are widened by copies of their columns.

#include "base/BaseTypes.h"

class ITableModel;
class ITBProductGroupWrapper;

class TBProductStyle {
public:
    // Fills every field specifier in the table's cells that names a tabular cell (by the
    // record ID and field ID kept on its start marker) with that cell's content, taken from
    // the tabular data of the wrapper's field of that name, between the specifier's markers.
    // Specifiers of fields the wrapper does not have, or of cells the data does not hold,
    // keep their text. No row or column is added. The number of specifiers filled.
    int32 PopulateTableNoExpansion(ITableModel* table, ITBProductGroupWrapper* wrapper, int16, int16, void*);
    // Widens the table by `copies` columns at its end, copies of its body columns (those
    // after the `headerColumns` left header columns, taken in turn). 0; 1 when there is no
    // body column; the error code of a failed copy, the copies before it staying.
    ErrorCode CreateMatrixTable2(ITableModel* table, int32 copies, int16 headerColumns);
};
