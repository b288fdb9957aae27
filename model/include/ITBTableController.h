#pragma once
// The row and column model behind a data source panel's table: the rows shown in display
// order with their expansion, the selected rows and columns, the column headers and widths,
// the table's geometry and scroll state. Panel state, never stored; the table control of
// the user-interface plug-in reads and changes it.

#include "ITBDSVSortOptions.h"
#include "TBID.h"
#include "TBRefCountedList.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMPoint.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBTableSprite;
class TBTableRow;
class TBTwistableTableRow;

class ITBTableController : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBTABLECONTROLLER;
    using RowList = K2Vector<TBTableRow*>;
    using SpriteList = TBRefCountedList<ITBTableSprite>;

    // ---- The table: a new one with `other`'s columns and no rows, or with `columns`
    // default columns and `rows` nil entries that SetRow fills.
    virtual ITBTableController* SetFrom(ITBTableController* other) = 0;
    virtual void TruncateRows() = 0;
    virtual ITBTableController* Create(int32 columns, int32 rows) = 0;
    virtual int32 GetNumberOfColumns() const = 0;
    virtual int32 GetNumberOfRows() const = 0;
    virtual int32 GetVisibleRowCount() const = 0;

    // ---- Rows, by index in display order. The list holds one reference per row.
    virtual void Insert(int32 index, TBTableRow* row) = 0;
    // Takes the row out of its parent's children too.
    virtual void Delete(int32 index) = 0;
    virtual void Remove(int32 index) = 0;
    virtual TBTableRow* GetRow(int32 index) const = 0;
    virtual void Append(TBTableRow* row) = 0;
    // Takes over a reference the caller holds; a new row, which has none, goes through Append.
    virtual void AppendNoAddRef(TBTableRow* row) = 0;
    virtual void SetRow(int32 index, TBTableRow* row) = 0;
    virtual void InsertAfter(TBTableRow* after, TBTableRow* row) = 0;
    virtual void InsertAfter(TBTableRow* after, const RowList& rows) = 0;
    virtual void Replace(TBTableRow* old, TBTableRow* row) = 0;
    virtual int32 IndexOfRow(const TBTableRow* row) const = 0;
    virtual int32 GetNumberOfRowsWithoutAParent() const = 0;
    virtual TBTableRow* GetNthRowWithoutAParent(int32 n) const = 0;
    virtual TBTableRow* const* GetRowArray() const = 0;
    // The row list itself, for walking and sorting in place.
    virtual RowList& GetRows() = 0;

    // ---- Row selection: the selected flag of each row.
    // Fills `rows` (one reference each) with the selected rows; -1 limit means all.
    virtual int32 GetSelectedRows(TBRefCountedList<TBTableRow>& rows, int32* first, int32* last, int32 limit) const = 0;
    virtual K2Vector<int32> GetSelectedRowIndexes() const = 0;
    virtual void GetIndexOfSelectedRows(K2Vector<uint32>& indexes) const = 0;
    virtual int32 CountSelectedRows() const = 0;
    virtual int16 HasSelectedRows() const = 0;
    virtual int16 HasSelection() const = 0;
    virtual void SetSelectedRows(const RowList& rows) = 0;
    // Replaces the selection unless `add`; -1 only clears. 1 when the row became selected.
    virtual int16 SelectRow(int32 index, int16 add) = 0;
    virtual void DeselectRow(int32 index) = 0;
    virtual int16 IsSelected(const TBTableRow* row, int32 column) const = 0;

    // ---- Column selection, ascending.
    virtual const K2Vector<int32>& GetSelectedColumns() const = 0;
    virtual void GetSelectedColumnWidths(K2Vector<int32>& widths) const = 0;
    virtual void SetSelectedColumns(const K2Vector<int32>& columns) = 0;
    virtual void SelectColumn(int32 column, int16 add) = 0;
    virtual int16 IsColumnSelected(int32 column) const = 0;
    virtual int16 IsColumnSelected(const PMString& header) const = 0;
    virtual int32 CountSelectedColumns() const = 0;

    // ---- Expansion. A nil row with `recursive` works on the whole table.
    virtual int16 Expand(int32 index, int16 recursive) = 0;
    virtual int16 Expand(TBTwistableTableRow* row, int16 recursive) = 0;
    virtual int16 Collapse(int32 index, int16 recursive) = 0;
    virtual int16 Collapse(TBTwistableTableRow* row, int16 recursive) = 0;
    virtual int32 CountExposedChildren(const TBTwistableTableRow* row) const = 0;
    virtual void GetExposedChildren(const TBTwistableTableRow* row, RowList& out) const = 0;

    // ---- Columns. Out-of-range reads answer width 0, limits 0, enabled 1, key 1, custom 1,
    // draw flags 0 and empty texts; out-of-range writes do nothing.
    virtual void SetNumberOfColumns(int32 count) = 0;
    virtual int32 GetColumnIndex(const PMString& header) const = 0;
    virtual PMString GetHeaderString(int32 column) const = 0;
    virtual int32 GetColumnWidth(int32 column) const = 0;
    virtual int32 GetColumnMaximumWidth(int32 column) const = 0;
    virtual int32 GetColumnMinimumWidth(int32 column) const = 0;
    virtual int16 GetColumnEnabled(int32 column) const = 0;
    virtual void SetColumnWidth(int32 column, int32 width) = 0;
    virtual uint8 GetKey(int32 column) const = 0;
    virtual void SetKey(int32 column, uint8 key) = 0;
    // Clamps to the column's maximum, then raises to its minimum; answers what was stored.
    virtual int32 ResizeColumn(int32 column, int32 width) = 0;
    virtual int16 SetColumn(const PMString& header, int32 width, int32 column) = 0;
    virtual void SetColumnName(int32 column, const PMString& header) = 0;
    virtual void SetColumnEnabled(int32 column, int16 enabled) = 0;
    virtual PMString GetDrawCommands(int32 column) const = 0;
    virtual uint8 GetCustom(int32 column) const = 0;
    virtual void SetCustom(int32 column, uint8 custom, const PMString& commands) = 0;
    virtual void SetDrawFlags(int32 column, int16 flags) = 0;
    virtual int16 GetDrawFlags(int32 column) const = 0;
    virtual void SetDrawCommands(int32 column, const PMString& commands) = 0;
    virtual int16 ResetAllColumnEnabled() = 0;
    virtual int32 GetColumnWidthTotal() const = 0;

    // ---- Geometry. A cell height of 0 answers 0 rows rather than dividing by it.
    virtual int32 GetNumberOfExposedRows() const = 0;
    virtual int32 GetTableWidth() const = 0;
    virtual int32 GetTableHeight() const = 0;
    virtual int32 GetCellHeight() const = 0;
    virtual int32 GetHeaderHeight() const = 0;
    virtual void SetTableWidth(int32 width) = 0;
    virtual void SetVisibleRowCount(int32 count) = 0;
    virtual void SetCellHeight(int32 height) = 0;
    virtual void SetHeaderHeight(int32 height) = 0;
    virtual int32 GetLeftOffset() const = 0;
    virtual void SetLeftOffset(int32 offset) = 0;
    // Keeps x; rounds the height to whole rows, at least one.
    virtual PMPoint ConstrainDimensions(const PMPoint& size) const = 0;
    virtual int32 ColumnInfoFromXPosition(int32 x, int32* column, int32* columnLeft) const = 0;
    virtual int16 ColumnInfoFromColumnNumber(int32 column, int32* x, int32* width) const = 0;

    // ---- Scrolling.
    virtual int32 GetViewTopRow() const = 0;
    virtual void SetViewTopRow(int32 row) = 0;
    virtual void SetViewTopRow_FORCED(int32 row) = 0;
    virtual int32 GetViewLeftPosition() const = 0;
    virtual void SetViewLeft(int32 left) = 0;
    virtual int32 GetVScrollPosition() const = 0;
    virtual int32 GetHScrollPosition() const = 0;
    virtual void SetVScrollPosition(int32 value) = 0;
    virtual void SetHScrollPosition(int32 value) = 0;
    virtual void SetVScrollBarMultiplier(int32 value) = 0;
    virtual int32 GetVScrollBarMultiplier() const = 0;
    virtual void SetHScrollBarMultiplier(int32 value) = 0;
    virtual int32 GetHScrollBarMultiplier() const = 0;
    // 0 when every row fits.
    virtual int32 GetVScrollUnitsPerRow() const = 0;
    virtual void SetVScrollMaximum(int32 value) = 0;
    virtual int32 GetVScrollMaximum() const = 0;
    virtual void SetHScrollMaximum(int32 value) = 0;
    virtual int32 GetHScrollMaximum() const = 0;

    // ---- Values the table control keeps here.
    virtual void SetFlagValue(int16 value) = 0;
    virtual int16 GetFlagValue() const = 0;
    // 0 cells, 1 whole rows, 2 whole columns.
    virtual void SetSelectionMode(int32 mode) = 0;
    virtual int32 GetSelectionMode() const = 0;
    virtual int16 GetStatusFlag() const = 0;
    virtual void SetStatusFlag(int16 flag) = 0;
    virtual void SetClassIDs(const int32& primary, const int32& eventHandler, const int32& controlView) = 0;
    virtual int32 GetPrimaryClassID() const = 0;
    virtual int32 GetEventHandlerClassID() const = 0;
    virtual int32 GetControlViewClassID() const = 0;
    virtual const K2Vector<ITBDSVSortOptions::SortCriteria>& GetSortCriteria() const = 0;
    virtual void SetSortCriteria(const K2Vector<ITBDSVSortOptions::SortCriteria>& criteria) = 0;

    // Makes this table's selection the only one among the open panels: 0, or 2 when the
    // command cannot be built.
    virtual int32 FinaliseSelection() = 0;

    // ---- Sprites (one reference each).
    virtual void AddSprite(ITBTableSprite* sprite) = 0;
    virtual const SpriteList& GetSprites() const = 0;
    virtual void SetOverlaySprite(ITBTableSprite* sprite, int32 typeMask) = 0;
    virtual void AddOverlaySprite(ITBTableSprite* sprite) = 0;
    virtual const SpriteList& GetOverlaySprites() const = 0;
    // -1 removes every overlay sprite, another mask those sharing a bit with it.
    virtual void RemoveSprites(int32 typeMask) = 0;
};
