#pragma once
// A CELL names a position of a table, not a cell object: it keeps the table alive and
// designates whatever lies at (row, column) when it is used, growing the table to reach it.

#include "ITBHTMLTable.h"
#include "TBRefCountedPtr.h"
#include "base/PMString.h"

struct lua_State;

class TBLUACELL {
public:
    // Row and column 0-based; one reference to the table held.
    TBLUACELL(const PMString& fieldName, ITBHTMLTable* table, int32 row, int32 column)
        : fFieldName(fieldName), fTable(table, kTrue), fRow(row), fColumn(column)
    {
    }

    ITBHTMLTable* GetTable() const { return fTable.get(); }
    int32 GetRow() const { return fRow; }
    int32 GetColumn() const { return fColumn; }
    const PMString& GetFieldName() const { return fFieldName; }
    // The cell there now, the table grown to hold it.
    ITBHTMLTable::Cell& GetCell() const { return fTable->GetCell(fColumn, fRow); }

private:
    PMString fFieldName;
    TBRefCountedPtr<ITBHTMLTable> fTable;
    int32 fRow;
    int32 fColumn;
};

namespace scriptcell {
// Pushes a CELL that owns `cell`.
void PushCell(lua_State* state, TBLUACELL* cell);
}  // namespace scriptcell
