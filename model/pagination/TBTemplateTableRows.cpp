/*
 * Reads a table's template rows and columns into logical units and hands them out again in a
 * repeating order while the table is populated. InspectTableStructureForVerticalPopulation must
 * run first, since GetNextRow only looks up collections and never creates them. For columns,
 * InspectTableStructureForHorizontalPopulation returns an object with its own copies and cursor.
 * Rows and columns are returned as plain pointers that stay owned by these objects.
 */
#include "TBTemplateTableRows.h"

#include "ITBProductGroupWrapper.h"
#include "TBError.h"

#include "tables/ITableModel.h"

#include <algorithm>

TBProductStyle::TBHostTableRowCollection::TBHostTableRowCollection(const PMString& groupName,
                                                                   TBTableRowOptions::eRowType rowType,
                                                                   TBTableRowOptions::ePopulateWith populateWith)
    : fGroupName(groupName), fRowType(rowType), fPopulateWith(populateWith)
{
}

// The row must come from new and have no other owner, because a unique_ptr deletes it with the
// collection.
void TBProductStyle::TBHostTableRowCollection::AddRow(TBHostTableRow* row)
{
    fRows.emplace_back(row);
}

TBHostTableRow* TBProductStyle::TBHostTableRowCollection::GetNextRow()
{
    if (fRows.empty()) return nullptr;
    // The wrap is done on the request, not after the last row. With rows A, B, C the index reaches
    // 3 after C, and the next call sets it to 1 and returns B; a single row goes back to 0 and is
    // repeated.
    if (fNext < 0)
        fNext = 0;
    else if (fNext >= Length())
        fNext = Length() > 1 ? 1 : 0;
    return fRows[static_cast<size_t>(fNext++)].get();
}

int32 TBProductStyle::TBTableStructure::InspectTableStructureForVerticalPopulation(ITableModel* table,
                                                                                   const RowRange* rows)
{
    K2Vector<TBHostTableRow> body;
    GetBodyRows(table, body, rows);
    // The list is temporary, so each kept row is copied to the heap for its collection.
    // Collections fill in table order, which is the order GetNextRow follows. A further call adds
    // to what is already there.
    for (const TBHostTableRow& row : body) {
        if (row.ShouldIgnoreRow()) continue;
        TBHostTableRowCollection* collection =
            FindOrCreateCollection(row.GetGroupName(), row.GetRowType(), row.GetPopulateWith());
        if (!collection) throw TBError(__FILE__, __LINE__);
        collection->AddRow(new TBHostTableRow(row));
    }
    return 0;
}

void TBProductStyle::TBTableStructure::GetBodyRows(ITableModel* table, K2Vector<TBHostTableRow>& out,
                                                   const RowRange* rows) const
{
    out.clear();
    if (!table) throw TBError(__FILE__, __LINE__);
    const RowRange range = rows ? *rows : table->GetBodyRows();
    for (int32 r = range.start; r < range.End();) {
        out.emplace_back(table, r);
        // A logical row may cover several table rows: one starting at 3 with a count of 2 is
        // followed by the one at 5. The minimum of 1 keeps the loop moving if a count is 0.
        r += std::max<int32>(out.back().GetNumberOfRows(), 1);
    }
}

TBProductStyle::TBHostTableRowCollection* TBProductStyle::TBTableStructure::FindCollection(
    const PMString& groupName, TBTableRowOptions::eRowType rowType, TBTableRowOptions::ePopulateWith populateWith) const
{
    for (const auto& collection : fCollections) {
        switch (populateWith) {
            case TBTableRowOptions::kPopulateWithRecord:
                // Name and type are not compared, so the shared record collection carries those of
                // the first record row that created it.
                if (collection->GetPopulateWith() == TBTableRowOptions::kPopulateWithRecord) return collection.get();
                break;
            case TBTableRowOptions::kPopulateWithGroup:
            case TBTableRowOptions::kPopulateWithRelationalRecord:
                if (collection->GetGroupName() == groupName && collection->GetRowType() == rowType &&
                    collection->GetPopulateWith() == populateWith)
                    return collection.get();
                break;
            default:
                return nullptr;
        }
    }
    return nullptr;
}

TBProductStyle::TBHostTableRowCollection* TBProductStyle::TBTableStructure::FindOrCreateCollection(
    const PMString& groupName, TBTableRowOptions::eRowType rowType, TBTableRowOptions::ePopulateWith populateWith)
{
    if (TBHostTableRowCollection* found = FindCollection(groupName, rowType, populateWith)) return found;
    // Held by pointer, so a collection returned earlier stays valid when the vector grows.
    fCollections.push_back(std::make_unique<TBHostTableRowCollection>(groupName, rowType, populateWith));
    return fCollections.back().get();
}

TBHostTableRow* TBProductStyle::TBTableStructure::GetNextRow(const PMString& groupName,
                                                             TBTableRowOptions::eRowType rowType,
                                                             TBTableRowOptions::ePopulateWith populateWith)
{
    TBHostTableRowCollection* collection = FindCollection(groupName, rowType, populateWith);
    // Nil therefore means either that no collection answers the key or that it has no rows.
    return collection ? collection->GetNextRow() : nullptr;
}

void TBProductStyle::TBTableStructure::ResetRowIterator(const PMString& groupName, TBTableRowOptions::eRowType rowType,
                                                        TBTableRowOptions::ePopulateWith populateWith)
{
    if (TBHostTableRowCollection* collection = FindCollection(groupName, rowType, populateWith))
        collection->ResetRowIterator();
}

void TBProductStyle::TBTableStructure::ResetRowIterators()
{
    for (const auto& collection : fCollections) collection->ResetRowIterator();
}

// Counts logical template rows, not table rows; rows ignored during inspection are not in it.
int32 TBProductStyle::TBTableStructure::TotalLength() const
{
    int32 total = 0;
    for (const auto& collection : fCollections) total += collection->Length();
    return total;
}

TBProductStyle::TBHostTableColumns::TBHostTableColumns(const K2Vector<TBHostTableColumn>& columns)
    : fColumns(columns), fCursor(columns.empty() ? -1 : 0)
{
}

TBHostTableColumn* TBProductStyle::TBHostTableColumns::GetNextColumn()
{
    if (fCursor < 0) return nullptr;
    // Points into fColumns, whose size is fixed at construction, so it stays valid as long as this
    // object lives.
    TBHostTableColumn* result = &fColumns[static_cast<size_t>(fCursor)];
    int32 wraps = 0;
    // With A, B, C and B marked, taking A moves the cursor over B to C. If all three are marked it
    // runs 1, 2, 1, 2, 1 and stops at the second wrap, so the search ends.
    for (;;) {
        if (++fCursor >= fColumns.Length()) {
            fCursor = fColumns.Length() > 1 ? 1 : 0;
            ++wraps;
        }
        if (!fColumns[static_cast<size_t>(fCursor)].IsDeleted() || wraps >= 2) break;
    }
    return result;
}

// Only sets a mark: removing the element would shift the others under the cursor and under
// pointers already handed out.
void TBProductStyle::TBHostTableColumns::erase(TBHostTableColumn* column)
{
    if (column) column->SetDeleted(kTrue);
}

// With rows A, B, C, a parent with four children gets A, B, C, B, and the next parent's first
// child, at index 0, gets A again. Children must be asked for in order, as the position lives in
// the collection.
TBHostTableRow* TBProductStyle::GetNextRow(TBTableStructure& structure, ITBProductGroupWrapper* wrapper,
                                           const PMString& groupName, TBTableRowOptions::eRowType rowType,
                                           TBTableRowOptions::ePopulateWith populateWith) const
{
    if (!wrapper) throw TBError(__FILE__, __LINE__);
    // The cycle starts again for the children of every parent.
    if (wrapper->IndexPosition() == 0) structure.ResetRowIterator(groupName, rowType, populateWith);
    return structure.GetNextRow(groupName, rowType, populateWith);
}

void TBProductStyle::GetBodyColumns(ITableModel* table, K2Vector<TBHostTableColumn>& out, const ColRange* columns) const
{
    out.clear();
    if (!table) throw TBError(__FILE__, __LINE__);
    // The default is all of the table's columns, whereas GetBodyRows takes only the body rows.
    const ColRange range = columns ? *columns : table->GetTotalCols();
    for (int32 c = range.start; c < range.End();) {
        out.emplace_back(table, c);
        // Steps over all columns a logical column covers, by at least 1 so that the loop ends.
        c += std::max<int32>(out.back().GetNumberOfColumns(), 1);
    }
}

TBProductStyle::TBHostTableColumns TBProductStyle::InspectTableStructureForHorizontalPopulation(
    ITableModel* table, const ColRange* columns) const
{
    K2Vector<TBHostTableColumn> list;
    GetBodyColumns(table, list, columns);
    return TBHostTableColumns(list);
}
