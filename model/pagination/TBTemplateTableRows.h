#pragma once
// The template rows and columns of a table being expanded from a product wrapper tree. The
// body rows are sorted into collections by their row options (every record row shares one
// collection; group rows, headers and footers are kept per group name, row type and kind),
// and each collection hands its rows out in turn: the first row after a restart, then the
// others over and over (A, B, C, B, C, ...), restarted for the first child of every parent.
// Horizontal population takes the body columns in turn the same way, passing over the ones
// marked as gone. All of it lives for one table population.

#include "TBProductStyle.h"

#include "TBHostTableColumn.h"
#include "TBHostTableRow.h"

#include <memory>
#include <vector>

class TBProductStyle::TBHostTableRowCollection {
public:
    TBHostTableRowCollection(const PMString& groupName, TBTableRowOptions::eRowType rowType,
                             TBTableRowOptions::ePopulateWith populateWith);

    const PMString& GetGroupName() const { return fGroupName; }
    TBTableRowOptions::eRowType GetRowType() const { return fRowType; }
    TBTableRowOptions::ePopulateWith GetPopulateWith() const { return fPopulateWith; }

    // The collection owns the row from now on.
    void AddRow(TBHostTableRow* row);
    // The row the next wrapper of this kind is populated from; nil for an empty collection.
    TBHostTableRow* GetNextRow();
    void ResetRowIterator() { fNext = 0; }
    int32 Length() const { return static_cast<int32>(fRows.size()); }

private:
    std::vector<std::unique_ptr<TBHostTableRow>> fRows;
    PMString fGroupName;
    TBTableRowOptions::eRowType fRowType;
    TBTableRowOptions::ePopulateWith fPopulateWith;
    int32 fNext = -1;  // -1 until the first request
};

class TBProductStyle::TBTableStructure {
public:
    // Sorts the logical rows of `rows` (the table's body rows when nil) into collections,
    // record rows that came out empty left out. 0.
    int32 InspectTableStructureForVerticalPopulation(ITableModel* table, const RowRange* rows = nullptr);
    int32 InspectTableStructureForMatrixTableRowPopulation(ITableModel* table, const RowRange* rows = nullptr)
    {
        return InspectTableStructureForVerticalPopulation(table, rows);
    }
    // The logical rows of `rows` (the body rows when nil), each stepped over by its row count.
    void GetBodyRows(ITableModel* table, K2Vector<TBHostTableRow>& out, const RowRange* rows = nullptr) const;

    // The collection a key asks for: for record rows the first record collection whatever
    // the name and type, for group and related-record rows the one of that very name (letter
    // case counts), type and kind; nil when none answers.
    TBHostTableRowCollection* FindCollection(const PMString& groupName, TBTableRowOptions::eRowType rowType,
                                             TBTableRowOptions::ePopulateWith populateWith) const;
    TBHostTableRowCollection* FindOrCreateCollection(const PMString& groupName, TBTableRowOptions::eRowType rowType,
                                                     TBTableRowOptions::ePopulateWith populateWith);
    TBHostTableRow* GetNextRow(const PMString& groupName, TBTableRowOptions::eRowType rowType,
                               TBTableRowOptions::ePopulateWith populateWith);
    void ResetRowIterator(const PMString& groupName, TBTableRowOptions::eRowType rowType,
                          TBTableRowOptions::ePopulateWith populateWith);
    void ResetRowIterators();
    int32 TotalLength() const;

private:
    std::vector<std::unique_ptr<TBHostTableRowCollection>> fCollections;
};

class TBProductStyle::TBHostTableColumns {
public:
    explicit TBHostTableColumns(const K2Vector<TBHostTableColumn>& columns);

    // The column under the cursor, the cursor then moved on to the next column not marked as
    // gone (after the last, back to the second: the first is handed out once), giving up
    // after going round twice; nil for no columns.
    TBHostTableColumn* GetNextColumn();
    // Marks the column as gone; it stays in the list.
    void erase(TBHostTableColumn* column);
    int32 Length() const { return fColumns.Length(); }

private:
    K2Vector<TBHostTableColumn> fColumns;
    int32 fCursor = -1;  // -1 for no columns
};
