/*
 * Measures a logical column of a host table and copies it into newly inserted columns. The column
 * count comes from following column spans, and it sets the width of the grid area, of the row runs
 * and of the insertion. InsertCopyOfColumnWithThrow inserts first, then copies run by run through
 * host commands. A failure part way throws and undoes nothing here, so columns already inserted
 * stay unless the caller rolls back.
 */
#include "TBHostTableColumn.h"

#include "TBError.h"
#include "TBID.h"
#include "TBTableModelObserverEnabler.h"
#include "TBTableUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "tables/CellContentUtils.h"
#include "tables/ITableLayout.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "tables/TableCommandUtils.h"

#include <algorithm>

TBHostTableColumn::TBHostTableColumn(ITableModel* table, int32 column) : fColumn(column), fTable(table, IID_ITABLEMODEL)
{
}

int32 TBHostTableColumn::GetMaxColSpan(int32 column) const
{
    InterfacePtr<ITableSpans> spans(fTable, IID_ITABLESPANS);
    int32 widest = 1;
    if (!fTable || !spans) return widest;
    for (int32 row = 0; fTable->IsValidGridAddress(GridAddress(row, column)); ++row) {
        // Only the anchor cell counts: a cell covered by a span from the left or above reports an
        // area that starts elsewhere.
        const GridArea area = spans->GetCellArea(GridAddress(row, column));
        if (area.GetTopLeft() == GridAddress(row, column)) widest = std::max(widest, area.GetColCount());
    }
    return widest;
}

int32 TBHostTableColumn::GetNumberOfColumns() const
{
    if (fNumberOfColumns > 0) return fNumberOfColumns;
    int32 last = fColumn;
    // The bound grows while the loop runs. From column 2, a span of 2 moves last to 3; a span of 3
    // anchored in column 3 then moves it to 5, giving 4 columns.
    for (int32 column = fColumn; column <= last; ++column) last = std::max(last, column + GetMaxColSpan(column) - 1);
    fNumberOfColumns = last - fColumn + 1;
    return fNumberOfColumns;
}

GridArea TBHostTableColumn::GetGridArea() const
{
    int32 rows = 0;
    while (fTable && fTable->IsValidGridAddress(GridAddress(rows, fColumn))) ++rows;
    return GridArea(0, fColumn, rows, fColumn + GetNumberOfColumns());
}

K2Vector<RowRange> TBHostTableColumn::GetRowsToCopy() const
{
    K2Vector<RowRange> runs;
    InterfacePtr<ITableSpans> spans(fTable, IID_ITABLESPANS);
    if (!fTable || !spans) return runs;
    bool started = false;
    RowRange current;
    // Relies on cells arriving row by row. Anchors at row 0 spanning 2 rows and at row 2 spanning
    // 1 join into one run of 3 rows, because the second starts where the first ends.
    for (const GridAddress& cell : fTable->GetCellsInArea(GetGridArea())) {
        const GridArea area = spans->GetCellArea(cell);
        if (area.GetTopLeft() != cell) continue;
        if (started && cell.Row() == current.End()) {
            current.count += area.GetRowCount();
            continue;
        }
        if (started) runs.push_back(current);
        current = RowRange(cell.Row(), area.GetRowCount());
        started = true;
    }
    if (started && current.count > 0) runs.push_back(current);
    return runs;
}

void TBHostTableColumn::CopyColumnViaCommandWithThrow(int32 offset) const
{
    InterfacePtr<ITableLayout> layout(fTable, IID_ITABLELAYOUT);
    if (!fTable || !layout) throw TBError(__FILE__, __LINE__);
    // The row after each run is composed around the copy, so that the copy sees the layout.
    const UIDRef ref = ::GetUIDRef(fTable.get());
    const GridArea whole = GetGridArea();
    for (const RowRange& run : GetRowsToCopy()) {
        const GridArea source(run.start, whole.Left(), run.End(), whole.Right());
        const GridAddress onto(run.start, fColumn + offset);
        // Bottom and right are exclusive, so the last cell inside is one less on each axis. Both
        // the source and the target corner must exist.
        if (!fTable->IsValidGridAddress(GridAddress(source.Bottom() - 1, source.Right() - 1)) ||
            !fTable->IsValidGridAddress(GridAddress(source.Bottom() - 1, onto.Col() + source.GetColCount() - 1)))
            continue;
        InterfacePtr<ICommand> copy(CellContentUtils::CreateCopyCellsCmd(ref, source, ref, onto));
        if (!copy) throw TBError(__FILE__, __LINE__);
        TBTableUtils::RecomposeThruRow(fTable.get(), run.End());
        const ErrorCode copied = CmdUtils::ProcessCommand(copy);
        TBTableUtils::RecomposeThruRow(fTable.get(), run.End());
        // Checked only after the second recompose, so the layout is composed again even when the
        // copy failed.
        if (copied != kSuccess)
            throw TBError(kTBCopyCellFailedErr, TBTableUtils::GridAreaText(source), TBTableUtils::GridAddressText(onto),
                          TBTableUtils::TakeHostErrorText(copied));
    }
}

std::unique_ptr<TBHostTableColumn> TBHostTableColumn::InsertCopyOfColumnWithThrow(ITableModel*, int32 after,
                                                                                  int16 recompose) const
{
    TBTableModelObserverEnabler observerOff(kFalse);
    if (!fTable) throw TBError(__FILE__, __LINE__);
    // Counted before the insertion and cached, so the copy below still uses the original extent.
    const int32 columns = GetNumberOfColumns();
    InterfacePtr<ICommand> insert(
        TableCommandUtils::CreateInsertColsCmd(::GetUIDRef(fTable.get()), after, columns, Tables::eAfter));
    if (!insert) throw TBError(__FILE__, __LINE__);
    if (const ErrorCode inserted = CmdUtils::ProcessCommand(insert); inserted != kSuccess)
        throw TBError(kTBInsertRowsFailedErr, TBErrorNumberParameter(after), TBTableUtils::TakeHostErrorText(inserted));
    // A width that cannot be applied is tolerated: the global error is cleared so that the
    // commands that follow do not start under it.
    if (const ErrorCode sized = TBTableUtils::ApplyColumnWidth(fTable.get(), after + 1, columns, PMReal(3));
        sized != kSuccess)
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    // The offset is relative to this column: with fColumn 2 and after 4 it is 3, so the copy lands
    // in column 5.
    CopyColumnViaCommandWithThrow(after + 1 - fColumn);
    // The new wrapper also takes over the cached count and the deleted mark; only its column
    // number changes.
    auto copy = std::make_unique<TBHostTableColumn>(*this);
    copy->fColumn = after + 1;
    if (recompose) copy->Recompose();
    return copy;
}

void TBHostTableColumn::Recompose() const
{
    InterfacePtr<ITableLayout> layout(fTable, IID_ITABLELAYOUT);
    if (!fTable || !layout) throw TBError(__FILE__, __LINE__);
    if (layout->RecomposeThruModelRow(fTable->GetTotalRows().End() - 1) != kSuccess) throw TBError(__FILE__, __LINE__);
}
