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

int32 RowAtY(const ITBTableController* model, double y)
{
    const int32 cell = std::max<int32>(1, model->GetCellHeight());
    return static_cast<int32>(std::trunc((y - model->GetHeaderHeight()) / cell)) + model->GetViewTopRow();
}

}  // namespace

int32 TBUICellRangeSelection::GetColumnAtX(IPMUnknown* table, const PMReal& x)
{
    InterfacePtr<ITBTableController> model(QueryRangeModel(table));
    if (!model) return 0;
    const double at = ToDouble(x) - model->GetLeftOffset();
    double left = -model->GetViewLeftPosition();
    if (at < left) return 0;
    const int32 count = model->GetNumberOfColumns();
    for (int32 i = 0; i < count; ++i) {
        const int32 width = model->GetColumnWidth(i);
        if (at >= left && at < left + width) return i;
        left += width;
    }
    return count > 0 ? count - 1 : 0;
}

int32 TBUICellRangeSelection::GetHeaderColumnAtX(IPMUnknown* table, const PMReal& x)
{
    InterfacePtr<ITBTableController> model(QueryRangeModel(table));
    InterfacePtr<ITBDSVFieldViewList> views(model, IID_ITBDSVFIELDVIEWLIST);
    if (!model || !views) return 0;
    const int32 count = std::min(views->GetHeaderCount(), model->GetNumberOfColumns());
    const double at = ToDouble(x) - model->GetLeftOffset();
    if (at < 0) return 0;
    double left = 0;
    for (int32 i = 0; i < count; ++i) {
        const int32 width = model->GetColumnWidth(i);
        if (at >= left && at < left + width) return i;
        left += width;
    }
    return count > 0 ? count - 1 : 0;
}

bool16 TBUICellRangeSelection::IsOverSelectedCell(IPMUnknown* table, const PMPoint& point)
{
    InterfacePtr<ITBTableController> model(QueryRangeModel(table));
    if (!model) return kFalse;
    TBTableRow* row = model->GetRow(RowAtY(model, std::trunc(ToDouble(point.Y()))));
    if (!row || row->GetRowType() != TBTableRow::kPlainRow || !row->IsSelected()) return kFalse;
    const int32 column = GetColumnAtX(table, point.X());
    const K2Vector<int32>& columns = model->GetSelectedColumns();
    return std::find(columns.begin(), columns.end(), column) != columns.end() ? kTrue : kFalse;
}

void TBUICellRangeSelection::SelectInRect(IPMUnknown* table, const PMRect& rect, int32* selectedRows,
                                          bool16 inHeaderColumns)
{
    if (selectedRows) *selectedRows = 0;
    InterfacePtr<ITBTableController> model(QueryRangeModel(table));
    if (!model) return;
    const int32 first = RowAtY(model, ToDouble(rect.Top()));
    const int32 last = RowAtY(model, ToDouble(rect.Bottom()));
    const int32 firstColumn =
        inHeaderColumns ? GetHeaderColumnAtX(table, rect.Left()) : GetColumnAtX(table, rect.Left());
    const int32 lastColumn =
        inHeaderColumns ? GetHeaderColumnAtX(table, rect.Right()) : GetColumnAtX(table, rect.Right());
    std::vector<int32> extraColumns;
    for (int32 i = std::max(first, 0); i <= last && i < model->GetNumberOfRows(); ++i) {
        TBTableRow* row = model->GetRow(i);
        if (row && row->GetRowType() == TBTableRow::kUncountedRow) {
            for (TBComponentCell* cell : static_cast<TBComponentRow*>(row)->GetCells()) {
                ITBTableComponent* component = cell ? cell->GetComponent() : nullptr;
                if (!component) continue;
                if (!component->HitTest(model, rect)) {
                    component->ClearSelection();
                    continue;
                }
                component->RangeSelection(model, rect, nullptr);
                const int32 column = model->GetColumnIndex(component->GetFieldName());
                if (column != -1 && std::find(extraColumns.begin(), extraColumns.end(), column) == extraColumns.end())
                    extraColumns.push_back(column);
            }
        }
        if (model->SelectRow(i, kTrue) && selectedRows) ++*selectedRows;
    }
    if (first <= last)
        for (int32 j = firstColumn; j <= lastColumn; ++j) model->SelectColumn(j, kTrue);
    for (int32 column : extraColumns) model->SelectColumn(column, kTrue);
}
