#pragma once
// The product template: what table population asks of it so far. It fills the field
// specifiers of a table from a product wrapper's record; initialising templates, frame
// fitting, matrix tables and growing come with the product templates themselves.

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
};
