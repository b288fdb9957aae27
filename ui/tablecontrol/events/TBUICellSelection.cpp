// The click selection of a table outside a data source panel: rows and columns of the model,
// a cell being selected when both its row and its column are.

#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUITableController.h"
#include "TBTableRow.h"
#include "TBUITableCellEventHandler.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"

#include <algorithm>
#include <cmath>

// Returns kFalse only when the event or an interface it needs is absent; a click that hits no cell
// still returns kTrue and leaves the selection as it was.
bool16 TBUITableCellEventHandler::SelectCellAtEvent(IEvent* event)
{
    // The wheel keeps still while the click is handled.
    const ClickInProgressScope clicking(1);
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    InterfacePtr<ITBTableControllerAccess> access(this, IID_ITBTABLECONTROLLERACCESS);
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    InterfacePtr<ITBTableController> model(access ? access->QueryTableController() : nullptr);
    if (!view || !controller || !model || !event) return kFalse;

    const PMPoint p = EventToWindowPoint(event->GlobalWhere());
    const PMRect b = view->GetBBox();
    const int32 x = static_cast<int32>(std::floor(ToDouble(p.X() - b.Left())));
    // Taking off the header height makes y count from the top of the first shown row, so a click
    // in the header comes out negative.
    const int32 y = static_cast<int32>(std::floor(ToDouble(p.Y() - b.Top()))) - model->GetHeaderHeight();
    // Must come before the division, which would fail on a zero height and would round a small
    // negative y to row 0: -5 / 20 is 0.
    if (fCellHeight == 0 || y < 0) return kTrue;
    const int32 rowOffset = y / fCellHeight;
    if (x < 0 || rowOffset >= fExposedRowCount || x >= fColumnWidthTotal + model->GetLeftOffset()) return kTrue;

    int32 column = -1;
    int32 left = 0;
    model->ColumnInfoFromXPosition(x, &column, &left);
    // With cells 20 high and row 10 at the top of the view, y = 45 gives offset 2 and so row 12.
    const int32 row = rowOffset + model->GetViewTopRow();
    // Below the last row, or right of the last column, there is no cell.
    if (column >= model->GetNumberOfColumns() || !model->GetRow(row)) return kTrue;

    TBRefCountedList<TBTableRow> selected;
    int32 first = -1;
    int32 last = -1;
    model->GetSelectedRows(selected, &first, &last, -1);
    TBTableRow* object = model->GetRow(row);
    // A position in the list of selected rows, not a table row; -1 means the clicked row is not
    // selected.
    int32 rowIndex = -1;
    for (int32 i = 0; object && i < selected.Length(); ++i)
        if (selected.GetAt(static_cast<uint32>(i)) == object) rowIndex = i;
    const bool16 add = event->CommandKeyDown();
    const bool16 range = event->ShiftKeyDown();

    // A column still negative after the lookup stands for the whole row, so every column is
    // selected along with it.
    if (column < 0) {
        model->SelectRow(row, rowIndex == 0 ? !add : add);
        for (int32 c = 0; c < model->GetNumberOfColumns(); ++c) model->SelectColumn(c, kTrue);
    } else {
        const K2Vector<int32>& columns = model->GetSelectedColumns();
        const bool columnSelected = std::find(columns.begin(), columns.end(), column) != columns.end();
        // The range key counts only here; on a cell already selected it is ignored.
        if (rowIndex == -1 || !columnSelected) {
            if (!range) {
                model->SelectRow(row, add);
                model->SelectColumn(column, add);
            } else {
                // With nothing selected the range starts at the first row and column.
                int32 lowColumn = columns.empty() ? 0 : column;
                int32 highColumn = column;
                for (int32 c : columns) {
                    lowColumn = std::min(lowColumn, c);
                    highColumn = std::max(highColumn, c);
                }
                // The span covers the selected columns and the clicked one: with 2 and 5 selected,
                // a click in 3 selects 2 to 5.
                for (int32 c = lowColumn; c <= highColumn; ++c) model->SelectColumn(c, kTrue);
                // Rows 4 to 6 and a click on 9 give 4 to 9; a click on 2 gives 2 to 6.
                const int32 from = first < 0 ? 0 : std::min(first, row);
                for (int32 r = from; r <= std::max(last, row); ++r) model->SelectRow(r, kTrue);
            }
        } else if (!add) {
            model->SelectRow(row, kFalse);
            model->SelectColumn(column, kFalse);
        } else {
            // Only the row goes, since the other selected rows share the same columns.
            model->DeselectRow(row);
        }
    }
    controller->ForceRedraw(nullptr, kTrue);
    model->FinaliseSelection();
    return kTrue;
}
