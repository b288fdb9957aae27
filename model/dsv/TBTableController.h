/*
 * Passes row and column storage on to a TBCellTable and holds the view state around it in plain
 * fields. The simple setters store a value and recompute nothing, while the scroll position
 * setters translate their value into a top row or left position at once. They use the maximum,
 * sizes and row count of that moment, so those have to be set first, and the position set again
 * after they change.
 */
#pragma once
// ITBTableController on the view boss: the panel table's rows, columns, selection,
// geometry and scroll state. Not persistent: a rebuilt table gets its selection and
// expanded groups back through the table selection and group state savers.

#include "ITBTableController.h"
#include "ITBTableSprite.h"
#include "TBCellTable.h"
#include "objectmodel/CPMUnknown.h"

#include <memory>

// Row and column edits reach only the store: the visible row count, selected columns and scroll
// fields stay as they were, so a caller that changes the table brings those up to date itself.
class TBTableController : public CPMUnknown<ITBTableController> {
public:
    explicit TBTableController(IPMUnknown* boss);
    ~TBTableController() override;

    ITBTableController* SetFrom(ITBTableController* other) override;
    // The visible row count is left alone, so the table keeps its height when its rows go.
    void TruncateRows() override { fStore->RemoveAll(); }
    ITBTableController* Create(int32 columns, int32 rows) override;
    int32 GetNumberOfColumns() const override { return fStore->GetNumberOfColumns(); }
    int32 GetNumberOfRows() const override { return fStore->GetNumberOfRows(); }
    // A number set for the layout, not a count of the rows in the store.
    int32 GetVisibleRowCount() const override { return fVisibleRowCount; }

    void Insert(int32 index, TBTableRow* row) override { fStore->Insert(index, row); }
    void Delete(int32 index) override { fStore->Delete(index); }
    void Remove(int32 index) override { fStore->Remove(index); }
    // The methods of this class test the result for nil, as the store can hold nil entries.
    TBTableRow* GetRow(int32 index) const override { return fStore->GetRow(index); }
    void Append(TBTableRow* row) override { fStore->Append(row); }
    void AppendNoAddRef(TBTableRow* row) override { fStore->AppendNoAddRef(row); }
    void SetRow(int32 index, TBTableRow* row) override { fStore->SetRow(index, row); }
    void InsertAfter(TBTableRow* after, TBTableRow* row) override { fStore->InsertAfter(after, row); }
    void InsertAfter(TBTableRow* after, const RowList& rows) override { fStore->InsertAfter(after, rows); }
    void Replace(TBTableRow* old, TBTableRow* row) override;
    int32 IndexOfRow(const TBTableRow* row) const override { return fStore->IndexOf(row); }
    int32 GetNumberOfRowsWithoutAParent() const override;
    TBTableRow* GetNthRowWithoutAParent(int32 n) const override;
    // Points into the store's own array. Adding or removing rows, Create and SetFrom can all
    // invalidate it, so fetch it again after such a call.
    TBTableRow* const* GetRowArray() const override { return fStore->data(); }
    // Handed out for changing: counts taken from the rows are out of date from here on.
    RowList& GetRows() override;

    int32 GetSelectedRows(TBRefCountedList<TBTableRow>& rows, int32* first, int32* last, int32 limit) const override;
    K2Vector<int32> GetSelectedRowIndexes() const override;
    void GetIndexOfSelectedRows(K2Vector<uint32>& indexes) const override;
    int32 CountSelectedRows() const override;
    int16 HasSelectedRows() const override;
    // Answers for rows alone; selected columns do not count.
    int16 HasSelection() const override { return HasSelectedRows(); }
    void SetSelectedRows(const RowList& rows) override;
    int16 SelectRow(int32 index, int16 add) override;
    void DeselectRow(int32 index) override;
    int16 IsSelected(const TBTableRow* row, int32 column) const override;

    // Sorted ascending. The reference shows later changes of the selection, so copy the list
    // before changing the selection while walking it.
    const K2Vector<int32>& GetSelectedColumns() const override { return fSelectedColumns; }
    void GetSelectedColumnWidths(K2Vector<int32>& widths) const override;
    void SetSelectedColumns(const K2Vector<int32>& columns) override;
    void SelectColumn(int32 column, int16 add) override;
    int16 IsColumnSelected(int32 column) const override;
    int16 IsColumnSelected(const PMString& header) const override;
    int32 CountSelectedColumns() const override { return fSelectedColumns.Length(); }

    // `recursive` is compared with 1 for a given row, so another nonzero value opens just that
    // row. With a nil row, nonzero values cover the whole table.
    int16 Expand(int32 index, int16 recursive) override;
    int16 Expand(TBTwistableTableRow* row, int16 recursive) override;
    int16 Collapse(int32 index, int16 recursive) override;
    int16 Collapse(TBTwistableTableRow* row, int16 recursive) override;
    int32 CountExposedChildren(const TBTwistableTableRow* row) const override;
    void GetExposedChildren(const TBTwistableTableRow* row, RowList& out) const override;

    void SetNumberOfColumns(int32 count) override { fStore->SetNoOfColumns(count); }
    int32 GetColumnIndex(const PMString& header) const override;
    PMString GetHeaderString(int32 column) const override { return fStore->GetHeaderString(column); }
    int32 GetColumnWidth(int32 column) const override { return fStore->GetColumnWidth(column); }
    int32 GetColumnMaximumWidth(int32 column) const override { return fStore->GetColumnMaximumWidth(column); }
    int32 GetColumnMinimumWidth(int32 column) const override { return fStore->GetColumnMinimumWidth(column); }
    int16 GetColumnEnabled(int32 column) const override { return fStore->GetColumnEnabled(column); }
    // Passes the width on without the limits that ResizeColumn applies first.
    void SetColumnWidth(int32 column, int32 width) override { fStore->SetColumnWidth(column, width); }
    uint8 GetKey(int32 column) const override { return fStore->GetKey(column); }
    void SetKey(int32 column, uint8 key) override { fStore->SetKey(column, key); }
    int32 ResizeColumn(int32 column, int32 width) override;
    int16 SetColumn(const PMString& header, int32 width, int32 column) override
    {
        return fStore->SetColumn(header, width, column) ? 1 : 0;
    }
    void SetColumnName(int32 column, const PMString& header) override { fStore->SetColumnName(column, header); }
    void SetColumnEnabled(int32 column, int16 enabled) override { fStore->SetColumnEnabled(column, enabled); }
    PMString GetDrawCommands(int32 column) const override { return fStore->GetDrawCommands(column); }
    uint8 GetCustom(int32 column) const override { return fStore->GetCustom(column); }
    void SetCustom(int32 column, uint8 custom, const PMString& commands) override
    {
        fStore->SetCustom(column, custom, commands);
    }
    void SetDrawFlags(int32 column, int16 flags) override { fStore->SetDrawFlags(column, flags); }
    int16 GetDrawFlags(int32 column) const override { return fStore->GetDrawFlags(column); }
    void SetDrawCommands(int32 column, const PMString& commands) override { fStore->SetDrawCommands(column, commands); }
    int16 ResetAllColumnEnabled() override;
    int32 GetColumnWidthTotal() const override;

    int32 GetNumberOfExposedRows() const override;
    int32 GetTableWidth() const override { return fTableWidth; }
    // Built from the visible row count, not the stored rows: a header of 20 and 10 visible rows of
    // 20 make 220, even if the store holds 500 rows.
    int32 GetTableHeight() const override { return fHeaderHeight + fVisibleRowCount * fCellHeight; }
    int32 GetCellHeight() const override { return fCellHeight; }
    int32 GetHeaderHeight() const override { return fHeaderHeight; }
    void SetTableWidth(int32 width) override { fTableWidth = width; }
    // Changes the table height, and through it the number of exposed rows that vertical scrolling
    // works with.
    void SetVisibleRowCount(int32 count) override { fVisibleRowCount = count; }
    void SetCellHeight(int32 height) override { fCellHeight = height; }
    void SetHeaderHeight(int32 height) override { fHeaderHeight = height; }
    int32 GetLeftOffset() const override { return fLeftOffset; }
    void SetLeftOffset(int32 offset) override { fLeftOffset = offset; }
    PMPoint ConstrainDimensions(const PMPoint& size) const override;
    int32 ColumnInfoFromXPosition(int32 x, int32* column, int32* columnLeft) const override;
    int16 ColumnInfoFromColumnNumber(int32 column, int32* x, int32* width) const override;

    int32 GetViewTopRow() const override { return fViewTopRow; }
    void SetViewTopRow(int32 row) override;
    // Skips the range check of SetViewTopRow, so a top row can be set before the rows are there.
    // The caller answers for the value.
    void SetViewTopRow_FORCED(int32 row) override { fViewTopRow = row; }
    int32 GetViewLeftPosition() const override { return fViewLeft; }
    void SetViewLeft(int32 left) override;
    int32 GetVScrollPosition() const override { return fVScrollPosition; }
    int32 GetHScrollPosition() const override { return fHScrollPosition; }
    // Keeps the value as given for GetVScrollPosition and moves the top row along; setting the top
    // row directly does not change the position in return.
    void SetVScrollPosition(int32 value) override;
    void SetHScrollPosition(int32 value) override;
    // Held for callers; the scroll calculations of this class do not use the multipliers.
    void SetVScrollBarMultiplier(int32 value) override { fVScrollBarMultiplier = value; }
    int32 GetVScrollBarMultiplier() const override { return fVScrollBarMultiplier; }
    void SetHScrollBarMultiplier(int32 value) override { fHScrollBarMultiplier = value; }
    int32 GetHScrollBarMultiplier() const override { return fHScrollBarMultiplier; }
    int32 GetVScrollUnitsPerRow() const override;
    // The divisor for the next SetVScrollPosition. Setting it does not move the view, and 0 makes
    // that call go to the top row.
    void SetVScrollMaximum(int32 value) override { fVScrollMaximum = value; }
    int32 GetVScrollMaximum() const override { return fVScrollMaximum; }
    void SetHScrollMaximum(int32 value) override { fHScrollMaximum = value; }
    int32 GetHScrollMaximum() const override { return fHScrollMaximum; }

    void SetFlagValue(int16 value) override { fFlagValue = value; }
    int16 GetFlagValue() const override { return fFlagValue; }
    // Switching the mode clears nothing: row flags and selected columns stay, and IsSelected reads
    // them by the new mode.
    void SetSelectionMode(int32 mode) override { fSelectionMode = mode; }
    int32 GetSelectionMode() const override { return fSelectionMode; }
    int16 GetStatusFlag() const override { return fStatusFlag; }
    void SetStatusFlag(int16 flag) override { fStatusFlag = flag; }
    // All three are plain int32 values, so swapped arguments compile without a word; the fields
    // are also declared in another order than the parameters.
    void SetClassIDs(const int32& primary, const int32& eventHandler, const int32& controlView) override;
    int32 GetPrimaryClassID() const override { return fPrimaryClass; }
    int32 GetEventHandlerClassID() const override { return fEventHandlerClass; }
    int32 GetControlViewClassID() const override { return fControlViewClass; }
    const K2Vector<ITBDSVSortOptions::SortCriteria>& GetSortCriteria() const override { return fSortCriteria; }
    // Remembers the criteria only; no row moves here.
    void SetSortCriteria(const K2Vector<ITBDSVSortOptions::SortCriteria>& criteria) override
    {
        fSortCriteria = criteria;
    }

    int32 FinaliseSelection() override;

    void AddSprite(ITBTableSprite* sprite) override;
    const SpriteList& GetSprites() const override { return fSprites; }
    void SetOverlaySprite(ITBTableSprite* sprite, int32 typeMask) override;
    void AddOverlaySprite(ITBTableSprite* sprite) override;
    // Kept apart from GetSprites: RemoveSprites takes entries from this list and leaves the other
    // one untouched.
    const SpriteList& GetOverlaySprites() const override { return fOverlaySprites; }
    void RemoveSprites(int32 typeMask) override;

private:
    // Collapse calls this before it takes the rows out of the store.
    void DeselectChildren(const TBTwistableTableRow* row);

    int16 fStatusFlag = 1;
    // Never nil after construction, which the forwarding methods rely on as they do not check.
    // SetFrom and Create put a new table in its place, which ends references obtained from
    // GetRows.
    std::unique_ptr<TBCellTable> fStore;
    int32 fTableWidth = 0;
    // Create sets it to the requested rows and SetFrom to 0, so a table set from another needs its
    // count set again.
    int32 fVisibleRowCount = 0;
    // May be 0: the methods that divide by it test for that.
    int32 fCellHeight = 20;
    int32 fHeaderHeight = 20;
    // Where the first column starts while the view is not scrolled sideways.
    int32 fLeftOffset = 0;
    // How far the columns are scrolled to the left, in the unit of the column widths.
    int32 fViewLeft = 0;
    // Index of a store row, counted from 0.
    int32 fViewTopRow = 0;
    int16 fFlagValue = 0;
    // 0 for cells, 1 for rows, 2 for columns; with another value IsSelected answers 0.
    int32 fSelectionMode = 0;
    // Must stay sorted, since lookups use a binary search. SelectColumn adds no duplicates;
    // SetSelectedColumns keeps those it is given.
    K2Vector<int32> fSelectedColumns;
    // The raw scroll bar value; the row it stands for is in fViewTopRow.
    int32 fVScrollPosition = 0;
    int32 fHScrollPosition = 0;
    int32 fVScrollBarMultiplier = 0;
    int32 fHScrollBarMultiplier = 0;
    int32 fVScrollMaximum = 0;
    int32 fHScrollMaximum = 0;
    int32 fEventHandlerClass = 0x8cc05;
    int32 fControlViewClass = 0x8cc04;
    int32 fPrimaryClass = 0x8cc02;
    K2Vector<ITBDSVSortOptions::SortCriteria> fSortCriteria;
    SpriteList fSprites;
    SpriteList fOverlaySprites;
};
