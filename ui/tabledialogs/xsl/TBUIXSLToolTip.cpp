/*
 * Finds the cell under the mouse by redoing the table's scroll arithmetic, first for the row and
 * then for the column, and returns its text. Where no cell is met the tip is empty.
 */
#include "TBUIXSLToolTip.h"

#include "ITBTableController.h"
#include "TBUIID.h"
#include "TBUIXSLTableRow.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"

#include <cmath>

REGISTER_IMPLEMENTATION(TBUIXSLToolTip, kTBUIXSLToolTipImpl)

PMString TBUIXSLToolTip::GetTipText(const PMPoint& mouseLocation)
{
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    InterfacePtr<ITBTableController> model(this, IID_ITBTABLECONTROLLER);
    if (!view || !model) return PMString();
    const PMRect frame = view->GetBBox();
    const double x = ToDouble(mouseLocation.X() - frame.Left());
    const double y = ToDouble(mouseLocation.Y() - frame.Top());
    // With a header of 20, y = 65 and top row 3 this is 45 / 20 + 3 = 5.25, so row 5.
    const double place = (y - model->GetHeaderHeight()) / 20 + model->GetViewTopRow();
    auto* row = dynamic_cast<TBUIXSLTableRow*>(model->GetRow(static_cast<int32>(std::trunc(place))));
    if (!row) return PMString();
    double start = -model->GetViewLeftPosition();
    for (int32 column = 0; column < model->GetNumberOfColumns(); ++column) {
        const double end = start + model->GetColumnWidth(column);
        // The left edge belongs to the column and the right edge to the next one, so no point
        // matches two columns.
        if (x >= start && x < end) {
            if (column >= row->GetCellCount()) return PMString();
            PMString tip = row->GetCellText(column);
            tip.SetTranslatable(kFalse);
            return tip;
        }
        start = end;
    }
    return PMString();
}
