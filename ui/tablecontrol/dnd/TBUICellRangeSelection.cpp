/*
 * Turns view positions into row and column indexes and applies a rectangle to the table's
 * selection. The functions keep no state of their own: each fetches the model from the table boss
 * on every call, and the selection itself lives in that model. Horizontal lookups share ColumnFrom
 * and differ in where the first column starts and how many columns count. SelectInRect works out
 * its row span with its own arithmetic, because its rounding has to differ from RowAtY's.
 */
#include "TBUICellRangeSelection.h"

#include "ITBDSVFieldViewList.h"
#include "ITBTableComponent.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "TBComponentRow.h"
#include "TBTableRow.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

InterfacePtr<ITBTableController> QueryRangeModel(IPMUnknown* table)
{
    InterfacePtr<ITBTableControllerAccess> access(table, IID_ITBTABLECONTROLLERACCESS);
    return InterfacePtr<ITBTableController>(access ? access->QueryTableController() : nullptr);
}

// The offset is truncated before the top row is added. With a header of 40, cells of 20 and top
// row 5, y = 95 gives 55 / 20 = 2.75, so 2, and row 7. The lower bound of 1 keeps a zero cell
// height out of the division; the result is not clamped to the existing rows.
int32 RowAtY(const ITBTableController* model, double y)
{
    const int32 cell = std::max<int32>(1, model->GetCellHeight());
    return static_cast<int32>(std::trunc((y - model->GetHeaderHeight()) / cell)) + model->GetViewTopRow();
}

// The column of the first `count` under `at`, the first starting at `left`: 0 left of them,
// the last right of them.
int32 ColumnFrom(const ITBTableController* model, double at, double left, int32 count)
{
    // Spans are half open, so a border belongs to the column on its right and a column of width 0
    // is never hit. With left = -30 and widths 50 and 80, column 1 covers 20 up to 100, so at = 40
    // gives 1. No columns also gives 0, so the result alone does not prove that a column exists.
    if (at < left) return 0;
    for (int32 i = 0; i < count; ++i) {
        const int32 width = model->GetColumnWidth(i);
        if (at >= left && at < left + width) return i;
        left += width;
    }
    return count > 0 ? count - 1 : 0;
}

}  // namespace

int32 TBUICellRangeSelection::GetColumnAtX(IPMUnknown* table, const PMReal& x)
{
    InterfacePtr<ITBTableController> model(QueryRangeModel(table));
    if (!model) return 0;
    return ColumnFrom(model, ToDouble(x) - model->GetLeftOffset(), -model->GetViewLeftPosition(),
                      model->GetNumberOfColumns());
}

int32 TBUICellRangeSelection::GetHeaderColumnAtX(IPMUnknown* table, const PMReal& x)
{
    InterfacePtr<ITBTableController> model(QueryRangeModel(table));
    InterfacePtr<ITBDSVFieldViewList> views(model, IID_ITBDSVFIELDVIEWLIST);
    if (!model || !views) return 0;
    // The smaller count keeps ColumnFrom from asking the model for the width of a column it does
    // not have.
    const int32 count = std::min(views->GetHeaderCount(), model->GetNumberOfColumns());
    return ColumnFrom(model, ToDouble(x) - model->GetLeftOffset(), 0, count);
}

bool16 TBUICellRangeSelection::IsOverSelectedCell(IPMUnknown* table, const PMPoint& point)
{
    InterfacePtr<ITBTableController> model(QueryRangeModel(table));
    if (!model) return kFalse;
    TBTableRow* row = model->GetRow(RowAtY(model, std::trunc(ToDouble(point.Y()))));
    if (!row || row->GetRowType() != TBTableRow::kPlainRow || !row->IsSelected()) return kFalse;
    const int32 column = GetColumnAtX(table, point.X());
    // Row and column are tested apart: a cell counts as selected when its row and its column both
    // are.
    const K2Vector<int32>& columns = model->GetSelectedColumns();
    return std::find(columns.begin(), columns.end(), column) != columns.end() ? kTrue : kFalse;
}

std::pair<int32, int32> TBUICellRangeSelection::SelectInRect(IPMUnknown* table, const PMRect& rect, int32* selectedRows,
                                                             bool16 inHeaderColumns, std::vector<int32>* added)
{
    if (selectedRows) *selectedRows = 0;
    InterfacePtr<ITBTableController> model(QueryRangeModel(table));
    // Callers can walk {0, -1} as an empty span; leaving here also keeps a zero height out of the
    // divisions below.
    if (!model || model->GetCellHeight() <= 0) return {0, -1};
    // Rows from the top of the view in real arithmetic: a band pulled above the first
    // visible row reaches the row above it.
    const double header = model->GetHeaderHeight();
    const double top = model->GetViewTopRow();
    const double height = model->GetCellHeight();
    // The top row is added before truncating. With top row 5, header 40 and height 20, a band from
    // 30 to 95 gives 4.5 and 7.75, so rows 4 to 7.
    int32 first = static_cast<int32>(top + (ToDouble(rect.Top()) - header) / height);
    int32 last = static_cast<int32>(top + (ToDouble(rect.Bottom()) - header) / height);
    const bool anyRow = first <= last;
    const int32 firstColumn =
        inHeaderColumns ? GetHeaderColumnAtX(table, rect.Left()) : GetColumnAtX(table, rect.Left());
    const int32 lastColumn =
        inHeaderColumns ? GetHeaderColumnAtX(table, rect.Right()) : GetColumnAtX(table, rect.Right());
    first = std::max<int32>(first, 0);
    // A band wholly below the rows ends with first > last: with 10 rows, 12 to 14 becomes 12 to 9
    // and the loop does not run.
    last = std::min<int32>(last, model->GetNumberOfRows() - 1);
    std::vector<int32> extraColumns;
    for (int32 i = first; anyRow && i <= last; ++i) {
        TBTableRow* row = model->GetRow(i);
        if (row && row->GetRowType() == TBTableRow::kUncountedRow) {
            // Rows of this type are component rows only.
            for (TBComponentCell* cell : static_cast<TBComponentRow*>(row)->GetCells()) {
                ITBTableComponent* component = cell ? cell->GetComponent() : nullptr;
                if (!component) continue;
                if (!component->HitTest(model, rect)) {
                    component->ClearSelection();
                    continue;
                }
                component->RangeSelection(model, rect, nullptr);
                // The column comes from the component's field name, not from the rectangle's x, so
                // it may lie outside firstColumn to lastColumn; it is noted once here and selected
                // after the rows.
                const int32 column = model->GetColumnIndex(component->GetFieldName());
                if (column != -1 && std::find(extraColumns.begin(), extraColumns.end(), column) == extraColumns.end())
                    extraColumns.push_back(column);
            }
        }
        if (model->SelectRow(i, kTrue)) {
            if (selectedRows) ++*selectedRows;
            if (added) added->push_back(i);
        }
    }
    if (anyRow)
        for (int32 j = firstColumn; j <= lastColumn; ++j) model->SelectColumn(j, kTrue);
    for (int32 column : extraColumns) model->SelectColumn(column, kTrue);
    return anyRow ? std::make_pair(first, last) : std::make_pair(0, -1);
}
