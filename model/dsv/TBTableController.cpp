/*
 * Keeps the flat list of shown rows in step with the tree of group rows, and derives selection,
 * column hits and scroll offsets from it. Expand inserts a row's exposed descendants behind it in
 * the store, and Collapse cuts them out again while the parent row keeps its children. Row
 * selection is a flag on the rows themselves, column selection a sorted index list in the
 * controller. Geometry is computed on demand from the cell, header and column sizes, but a scroll
 * position becomes a top row or left offset only when it is set.
 */
#include "TBTableController.h"

#include "ITBCommands.h"
#include "TBID.h"
#include "TBTableRow.h"
#include "TBTwistableTableRow.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

REGISTER_IMPLEMENTATION(TBTableController, kTBTableControllerImpl)

namespace {

// The row type stands in for a dynamic_cast, so the cast holds only while each row answering
// kTwistableRow really is a TBTwistableTableRow. Nil and other rows give nullptr.
TBTwistableTableRow* AsTwistable(TBTableRow* row)
{
    return row && row->GetRowType() == TBTableRow::kTwistableRow ? static_cast<TBTwistableTableRow*>(row) : nullptr;
}

}  // namespace

TBTableController::TBTableController(IPMUnknown* boss)
    : CPMUnknown<ITBTableController>(boss), fStore(std::make_unique<TBCellTable>(0, 0))
{
}

TBTableController::~TBTableController() = default;

ITBTableController* TBTableController::SetFrom(ITBTableController* other)
{
    // A nil source or another implementation of the interface fails the cast and leaves an empty 0
    // by 0 table; the left offset is still taken from a source of another class. The new store is
    // built before the old one goes, so passing the controller itself works too.
    auto* source = dynamic_cast<TBTableController*>(other);
    fStore = source ? std::make_unique<TBCellTable>(*source->fStore) : std::make_unique<TBCellTable>(0, 0);
    fVisibleRowCount = 0;
    if (other) fLeftOffset = other->GetLeftOffset();
    return this;
}

ITBTableController* TBTableController::Create(int32 columns, int32 rows)
{
    fStore = std::make_unique<TBCellTable>(std::max(columns, 0), std::max(rows, 0));
    fVisibleRowCount = rows;
    return this;
}

ITBTableController::RowList& TBTableController::GetRows()
{
    // Noted before the list is handed out, because the controller does not see what the caller
    // then does to it.
    TBTableRow::NoteTreeChanged();
    return *fStore;
}

void TBTableController::Replace(TBTableRow* old, TBTableRow* row)
{
    // A row that is not in the store, such as the child of a collapsed group, is left alone in its
    // parent as well.
    const int32 index = IndexOfRow(old);
    if (index < 0) return;
    // The old row is asked for its parent while the store still holds it; SetRow comes last
    // because it takes the row out of the store.
    if (TBTwistableTableRow* parent = old->GetParent()) parent->ReplaceChild(old, row);
    SetRow(index, row);
}

int32 TBTableController::GetNumberOfRowsWithoutAParent() const
{
    int32 count = 0;
    for (const TBTableRow* row : *fStore)
        if (row && !row->GetParent()) ++count;
    return count;
}

TBTableRow* TBTableController::GetNthRowWithoutAParent(int32 n) const
{
    // The order of the tests matters: n counts down only on rows without a parent. With a top row,
    // its child and another top row, n = 1 passes over the child and gives the third entry.
    for (TBTableRow* row : *fStore)
        if (row && !row->GetParent() && n-- == 0) return row;
    return nullptr;
}

// The selection walks stop at the first nil entry, as the table control's do. They read the
// rows straight from the store and write only the flags that change: a sweep over a large
// table then costs one read of each row.
int32 TBTableController::GetSelectedRows(TBRefCountedList<TBTableRow>& rows, int32* first, int32* last,
                                         int32 limit) const
{
    rows.EmptyList();
    if (first) *first = -1;
    if (last) *last = -1;
    int32 i = 0;
    for (TBTableRow* row : *fStore) {
        if (!row) break;
        if (row->IsSelected()) {
            // Tested before `last` moves on, so first and last describe just the rows handed back.
            // With rows 3, 5 and 9 selected and a limit of 2, they are 3 and 5. A negative limit
            // takes all, and 0 leaves both at -1.
            if (limit >= 0 && rows.Length() >= limit) break;
            if (first && *first < 0) *first = i;
            if (last) *last = i;
            rows.Append(row);
        }
        ++i;
    }
    return 0;
}

K2Vector<int32> TBTableController::GetSelectedRowIndexes() const
{
    K2Vector<int32> indexes;
    int32 i = 0;
    for (const TBTableRow* row : *fStore) {
        if (!row) break;
        if (row->IsSelected()) indexes.Append(i);
        ++i;
    }
    return indexes;
}

void TBTableController::GetIndexOfSelectedRows(K2Vector<uint32>& indexes) const
{
    indexes.clear();
    uint32 i = 0;
    for (const TBTableRow* row : *fStore) {
        // A nil entry is stepped over here and still counted, so the indexes remain positions in
        // the store.
        if (row && row->IsSelected()) indexes.Append(i);
        ++i;
    }
}

int32 TBTableController::CountSelectedRows() const
{
    int32 count = 0;
    for (const TBTableRow* row : *fStore) {
        if (!row) break;
        if (row->IsSelected()) ++count;
    }
    return count;
}

int16 TBTableController::HasSelectedRows() const
{
    for (const TBTableRow* row : *fStore) {
        if (!row) break;
        if (row->IsSelected()) return 1;
    }
    return 0;
}

// Makes the flags match the list: rows are compared by address, those not listed lose their
// selection, and an empty list clears it.
void TBTableController::SetSelectedRows(const RowList& rows)
{
    // Looked up rather than searched: each row asks, and a large selection would take time
    // quadratic in the rows.
    const std::unordered_set<const TBTableRow*> wanted(rows.begin(), rows.end());
    for (TBTableRow* row : *fStore) {
        if (!row) break;
        const int16 selected = wanted.count(row) != 0 ? 1 : 0;
        if (row->IsSelected() != selected) row->SetSelected(selected);
    }
}

int16 TBTableController::SelectRow(int32 index, int16 add)
{
    if (!add)
        for (TBTableRow* row : *fStore) {
            if (!row) break;
            if (row->IsSelected()) row->SetSelected(0);
        }
    TBTableRow* row = GetRow(index);
    // Answers 1 only if this call set the flag. With `add` nonzero, 0 can mean that the row was
    // selected already; without it the clearing above has run first.
    if (!row || row->IsSelected()) return 0;
    row->SetSelected(1);
    return 1;
}

void TBTableController::DeselectRow(int32 index)
{
    if (TBTableRow* row = GetRow(index)) row->SetSelected(0);
}

int16 TBTableController::IsSelected(const TBTableRow* row, int32 column) const
{
    // Mode 0 selects cells, so the row and the column must both be selected; mode 1 looks at the
    // row alone and mode 2 at the column alone.
    switch (fSelectionMode) {
    case 0:
        return IsColumnSelected(column) && row && row->IsSelected() ? 1 : 0;
    case 1:
        return row && row->IsSelected() ? 1 : 0;
    case 2:
        return IsColumnSelected(column);
    default:
        return 0;
    }
}

void TBTableController::GetSelectedColumnWidths(K2Vector<int32>& widths) const
{
    widths.clear();
    // The widths come in ascending column order, matching GetSelectedColumns entry by entry.
    for (int32 column : fSelectedColumns) widths.Append(GetColumnWidth(column));
}

void TBTableController::SetSelectedColumns(const K2Vector<int32>& columns)
{
    fSelectedColumns = columns;
    // IsColumnSelected searches by halves, so the list must be sorted after each change or
    // selected columns would be missed.
    std::sort(fSelectedColumns.begin(), fSelectedColumns.end());
}

void TBTableController::SelectColumn(int32 column, int16 add)
{
    // Whole columns are picked one at a time.
    if (fSelectionMode == 2) add = 0;
    if (add && IsColumnSelected(column)) return;
    if (!add) fSelectedColumns.clear();
    // Checked after the clearing, so an invalid column such as -1 without `add` empties the column
    // selection, while with `add` it changes nothing.
    if (column < 0 || column >= GetNumberOfColumns()) return;
    fSelectedColumns.Append(column);
    std::sort(fSelectedColumns.begin(), fSelectedColumns.end());
}

int16 TBTableController::IsColumnSelected(int32 column) const
{
    return std::binary_search(fSelectedColumns.begin(), fSelectedColumns.end(), column) ? 1 : 0;
}

int16 TBTableController::IsColumnSelected(const PMString& header) const
{
    const int32 column = GetColumnIndex(header);
    return column >= 0 ? IsColumnSelected(column) : 0;
}

int16 TBTableController::Expand(int32 index, int16 recursive)
{
    TBTwistableTableRow* row = AsTwistable(GetRow(index));
    // The nil test has to stay here: the overload reads a nil row as the whole table, so an index
    // on a plain row would otherwise expand every group when recursive.
    return row ? Expand(row, recursive) : 0;
}

int16 TBTableController::Expand(TBTwistableTableRow* row, int16 recursive)
{
    if (!row) {
        if (!recursive) return 0;
        // A copy is walked because each Expand inserts into the store, which would upset an
        // iteration over it. Rows with a parent are left to the recursion from their top row.
        const RowList rows(*fStore);
        for (TBTableRow* top : rows)
            if (TBTwistableTableRow* twistable = AsTwistable(top); twistable && !twistable->GetParent())
                Expand(twistable, 1);
        return 1;
    }
    if (row->GetRowType() != TBTableRow::kTwistableRow || row->IsExpanded()) return 0;
    RowList children;
    // Collected before the flag is set. Nested groups that kept their expanded flag bring their
    // own children along, so the view returns as it was before a plain Collapse.
    GetExposedChildren(row, children);
    InsertAfter(row, children);
    row->SetExpanded(TBTwistableTableRow::kExpanded);
    if (recursive == 1)
        for (TBTableRow* child : children)
            if (TBTwistableTableRow* twistable = AsTwistable(child)) Expand(twistable, 1);
    return 0;
}

int16 TBTableController::Collapse(int32 index, int16 recursive)
{
    TBTwistableTableRow* row = AsTwistable(GetRow(index));
    return row ? Collapse(row, recursive) : 0;
}

int16 TBTableController::Collapse(TBTwistableTableRow* row, int16 recursive)
{
    if (!row) {
        if (!recursive) return 0;
        const RowList rows(*fStore);
        for (TBTableRow* top : rows)
            if (TBTwistableTableRow* twistable = AsTwistable(top); twistable && !twistable->GetParent())
                Collapse(twistable, 1);
        return 1;
    }
    if (row->GetRowType() != TBTableRow::kTwistableRow || !row->IsExpanded()) return 0;
    // Must run while the nested flags are still set, since it follows them down. A hidden row that
    // kept its selection would come back selected on the next Expand.
    DeselectChildren(row);
    RowList descendants;
    // Gathered before nested groups are flagged collapsed; afterwards their children would no
    // longer count as exposed and would stay behind in the store.
    GetExposedChildren(row, descendants);
    if (recursive == 1)
        for (TBTableRow* descendant : descendants)
            if (TBTwistableTableRow* twistable = AsTwistable(descendant))
                twistable->SetExpanded(TBTwistableTableRow::kCollapsed);
    // The shown descendants follow the row: they leave in one cut. Taking each out where it
    // stands would search and move the rows once per descendant.
    const int32 at = fStore->IndexOf(row);
    const size_t first = static_cast<size_t>(at + 1);
    // The cut is allowed only if the store holds exactly these rows in this order. For a row at 4
    // with three descendants, entries 5 to 7 must match and are erased together; otherwise each is
    // removed on its own.
    const bool together = at >= 0 && first + descendants.size() <= fStore->size() &&
                          std::equal(descendants.begin(), descendants.end(), fStore->begin() + first);
    if (together) {
        fStore->erase(fStore->begin() + first, fStore->begin() + first + descendants.size());
        for (TBTableRow* descendant : descendants) descendant->Release();
    } else {
        for (TBTableRow* descendant : descendants) fStore->Remove(descendant);
    }
    row->SetExpanded(TBTwistableTableRow::kCollapsed);
    return 0;
}

void TBTableController::DeselectChildren(const TBTwistableTableRow* row)
{
    for (TBTableRow* child : row->GetChildren()) {
        child->SetSelected(0);
        // Below a collapsed group nothing is shown, so the walk stops there.
        if (TBTwistableTableRow* twistable = AsTwistable(child); twistable && twistable->IsExpanded())
            DeselectChildren(twistable);
    }
}

int32 TBTableController::CountExposedChildren(const TBTwistableTableRow* row) const
{
    // Follows the same rule as GetExposedChildren without building a list: three children, one of
    // them expanded with two of its own, count as 5.
    int32 count = row->CountChildren();
    for (TBTableRow* child : row->GetChildren())
        if (TBTwistableTableRow* twistable = AsTwistable(child); twistable && twistable->IsExpanded())
            count += CountExposedChildren(twistable);
    return count;
}

void TBTableController::GetExposedChildren(const TBTwistableTableRow* row, RowList& out) const
{
    // Appends depth first, each child ahead of its own children, which is the order of the shown
    // rows and the one Collapse compares with. The expanded flag of `row` itself is not looked at,
    // so this works on a collapsed row, and `out` is not emptied first.
    for (TBTableRow* child : row->GetChildren()) {
        out.Append(child);
        if (TBTwistableTableRow* twistable = AsTwistable(child); twistable && twistable->IsExpanded())
            GetExposedChildren(twistable, out);
    }
}

int32 TBTableController::GetColumnIndex(const PMString& header) const
{
    for (int32 i = 0; i < GetNumberOfColumns(); ++i)
        if (fStore->GetHeaderString(i) == header) return i;
    return -1;
}

int32 TBTableController::ResizeColumn(int32 column, int32 width)
{
    width = std::min(width, GetColumnMaximumWidth(column));
    // The minimum is applied last and wins if the limits conflict: with a maximum of 50 and a
    // minimum of 80 the width becomes 80.
    width = std::max(width, GetColumnMinimumWidth(column));
    SetColumnWidth(column, width);
    return width;
}

int16 TBTableController::ResetAllColumnEnabled()
{
    int16 changed = 0;
    for (int32 i = GetNumberOfColumns() - 1; i >= 0; --i) {
        if (GetColumnEnabled(i)) continue;
        SetColumnEnabled(i, 1);
        changed = 1;
    }
    return changed;
}

int32 TBTableController::GetColumnWidthTotal() const
{
    int32 total = 0;
    for (int32 i = 0; i < GetNumberOfColumns(); ++i) total += GetColumnWidth(i);
    return total;
}

int32 TBTableController::GetNumberOfExposedRows() const
{
    // Avoids a division by zero before the cell height is set to a usable value.
    if (fCellHeight == 0) return 0;
    return (GetTableHeight() - fHeaderHeight) / fCellHeight;
}

PMPoint TBTableController::ConstrainDimensions(const PMPoint& size) const
{
    int32 rows = 1;
    // Adding half a cell rounds to the nearest whole row. With header and cell height 20, a height
    // of 75 gives 65 / 20 = 3.25, so 3 rows and a height of 80. At least one row is kept.
    if (fCellHeight != 0)
        rows = static_cast<int32>((size.Y().GetValue() - fHeaderHeight + fCellHeight / 2) / static_cast<double>(fCellHeight));
    rows = std::max(rows, 1);
    return PMPoint(size.X(), fHeaderHeight + fCellHeight * rows);
}

int32 TBTableController::ColumnInfoFromXPosition(int32 x, int32* column, int32* columnLeft) const
{
    if (x > fLeftOffset) {
        // Turns the position into one in the unscrolled columns. With a left offset of 10, a view
        // left of 30 and widths 50 and 60, x = 45 gives 65: column 1, columnLeft 20, and 15 as the
        // distance into the column.
        const int32 t = x - fLeftOffset + fViewLeft;
        int32 start = 0;
        for (int32 i = 0; i < GetNumberOfColumns(); ++i) {
            const int32 width = GetColumnWidth(i);
            if (start <= t && t < start + width) {
                if (column) *column = i;
                if (columnLeft) *columnLeft = start - fViewLeft;
                return t - start;
            }
            start += width;
        }
    }
    // Without a hit the column is -1 to the left of the offset and otherwise the column count, so
    // callers must check it before using it as an index.
    if (column) *column = x < fLeftOffset ? -1 : GetNumberOfColumns();
    if (columnLeft) *columnLeft = 0;
    return 0;
}

int16 TBTableController::ColumnInfoFromColumnNumber(int32 column, int32* x, int32* width) const
{
    if (column < 0 || column >= GetNumberOfColumns()) {
        if (x) *x = 0;
        if (width) *width = 0;
        return 0;
    }
    int32 before = 0;
    for (int32 i = 0; i < column; ++i) before += GetColumnWidth(i);
    // Unlike columnLeft above, this includes the left offset: with the same numbers, column 1
    // starts at 50 - 30 + 10 = 30.
    const int32 left = before - fViewLeft + fLeftOffset;
    const int32 own = GetColumnWidth(column);
    if (x) *x = left;
    if (width) *width = own;
    // Only a column that ends left of 0 counts as out of view; the right edge is not tested.
    return left < 0 && left + own < 0 ? 0 : 1;
}

void TBTableController::SetViewTopRow(int32 row)
{
    // A row out of range is ignored and the former top row stays.
    if (row >= 0 && row < GetNumberOfRows()) fViewTopRow = row;
}

void TBTableController::SetViewLeft(int32 left)
{
    if (left >= 0 && left < GetColumnWidthTotal()) fViewLeft = left;
}

void TBTableController::SetVScrollPosition(int32 value)
{
    const int32 rows = GetNumberOfRows();
    if (rows > GetNumberOfExposedRows() && fVScrollMaximum != 0) {
        // The share of the maximum is applied to the row count and rounded: value 100 of 200 with
        // 50 rows gives 25.5, cut to row 25. If all rows fit or the maximum is 0, the view goes to
        // the top instead.
        const float share = static_cast<float>(value) / static_cast<float>(fVScrollMaximum);
        SetViewTopRow(static_cast<int32>(0.5f + share * static_cast<float>(rows)));
    } else {
        fViewTopRow = 0;
    }
    fVScrollPosition = value;
}

void TBTableController::SetHScrollPosition(int32 value)
{
    const int32 total = GetColumnWidthTotal();
    // The room for columns is the table width less the left offset; columns that fit need no
    // scrolling and start at 0.
    if (total > fTableWidth - fLeftOffset && fHScrollMaximum != 0) {
        const float share = static_cast<float>(value) / static_cast<float>(fHScrollMaximum);
        SetViewLeft(static_cast<int32>(0.5f + share * static_cast<float>(total)));
    } else {
        fViewLeft = 0;
    }
    fHScrollPosition = value;
}

int32 TBTableController::GetVScrollUnitsPerRow() const
{
    const int32 hidden = GetNumberOfRows() - GetNumberOfExposedRows();
    // No hidden rows would mean dividing by zero. With 50 rows, 10 exposed and a maximum of 200, a
    // row is worth 5 units.
    if (hidden == 0) return 0;
    return static_cast<int32>(static_cast<float>(fVScrollMaximum) / static_cast<float>(hidden));
}

void TBTableController::SetClassIDs(const int32& primary, const int32& eventHandler, const int32& controlView)
{
    fPrimaryClass = primary;
    fEventHandlerClass = eventHandler;
    fControlViewClass = controlView;
}

int32 TBTableController::FinaliseSelection()
{
    InterfacePtr<ICommand> command(Utils<ITBCommands>()->QueryTBFinaliseSelectionCmd(this));
    // 2 tells the caller that no command was to be had; 0 says it was handed on for processing.
    if (!command) return 2;
    Utils<ITBCommands>()->ProcessCommand(command);
    return 0;
}

void TBTableController::AddSprite(ITBTableSprite* sprite)
{
    if (sprite) fSprites.Append(sprite);
}

void TBTableController::SetOverlaySprite(ITBTableSprite* sprite, int32 typeMask)
{
    // Removal comes first, so the new sprite stays even if its own type matches the mask. A nil
    // sprite makes this a plain removal.
    RemoveSprites(typeMask);
    AddOverlaySprite(sprite);
}

void TBTableController::AddOverlaySprite(ITBTableSprite* sprite)
{
    if (sprite) fOverlaySprites.Append(sprite);
}

void TBTableController::RemoveSprites(int32 typeMask)
{
    if (typeMask == -1) {
        fOverlaySprites.EmptyList();
        return;
    }
    // Walked from the end because a removal moves the later entries down, and a forward walk would
    // skip one. A sprite goes if it shares at least one bit with the mask; -1 empties the list
    // outright, nil entries included.
    for (int32 i = fOverlaySprites.Length() - 1; i >= 0; --i) {
        ITBTableSprite* sprite = fOverlaySprites.GetAt(static_cast<uint32>(i));
        if (sprite && (sprite->GetTypeMask() & typeMask)) fOverlaySprites.Remove(static_cast<uint32>(i));
    }
}
