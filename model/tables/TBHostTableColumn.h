#pragma once
// One logical column of a host table while tables are built across: the table column at the
// column number with every following column that a cell starting inside it reaches through
// its column span. It tells its extent, carries a deleted mark for its owner and copies itself
// into new columns of its table. It holds a reference to its table and lives on its caller's
// stack; it changes the table only through host commands, inside the caller's sequence.

#include "base/BaseTypes.h"
#include "base/GridAddress.h"
#include "base/GridArea.h"
#include "base/K2Vector.h"
#include "base/TableTypes.h"
#include "objectmodel/InterfacePtr.h"

#include <memory>

class ITableModel;

class TBHostTableColumn {
public:
    TBHostTableColumn(ITableModel* table, int32 column);
    // Copies share the table and take the cached count as it is, computed or not.
    TBHostTableColumn(const TBHostTableColumn& other) = default;
    TBHostTableColumn& operator=(const TBHostTableColumn& other) = default;
    virtual ~TBHostTableColumn() = default;

    void SetDeleted(bool16 deleted) { fDeleted = deleted; }
    bool16 IsDeleted() const { return fDeleted; }
    int32 GetColumnNumber() const { return fColumn; }
    void SetColumnNumber(int32 column) { fColumn = column; }

    // The table columns of the logical column, chains of column spans followed; computed once
    // and kept until SetNumberOfColumns sets another count (0 computes it again).
    int32 GetNumberOfColumns() const;
    void SetNumberOfColumns(int32 columns) { fNumberOfColumns = columns; }
    // The largest column span of the cells anchored in table column `column`, at least 1.
    int32 GetMaxColSpan(int32 column) const;
    // Every row of the table by the logical column's columns.
    GridArea GetGridArea() const;
    GridAddress GetGridAddress(int32 row) const { return GridAddress(row, fColumn); }
    // Runs of rows whose cells in the logical column follow each other: a row in which it
    // holds two cells side by side starts a new run.
    K2Vector<RowRange> GetRowsToCopy() const;

    // Inserts GetNumberOfColumns() columns after table column `after` of the wrapper's own
    // table (3 points wide; `table` is not consulted) and copies the cells into them with the
    // table observer off, the copies bringing their options. Returns the copy's wrapper, the
    // table composed through its last row when `recompose` is set.
    // Throws TBError 0x53543 when the columns cannot be inserted, 0x53548 when cells cannot
    // be copied.
    std::unique_ptr<TBHostTableColumn> InsertCopyOfColumnWithThrow(ITableModel* table, int32 after,
                                                                   int16 recompose) const;
    // Copies the cells over the columns `offset` to the right; a run whose area the table
    // does not hold is passed over.
    void CopyColumnViaCommandWithThrow(int32 offset) const;
    // Composes the table through its last row; throws TBError when the table has no layout or
    // no rows.
    void Recompose() const;

private:
    bool16 fDeleted = kFalse;
    int32 fColumn = 0;
    InterfacePtr<ITableModel> fTable;
    mutable int32 fNumberOfColumns = 0;
};
