/*
 * Finds the cell under the mouse by redoing the renderer's layout: the row from the height of 20,
 * the cell by adding up effective widths from the scrolled left edge.
 */
#include "TBUICustomReportRowToolTip.h"

#include "ITBTableController.h"
#include "TBUICustomReportRow.h"
#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"

#include <cmath>

REGISTER_IMPLEMENTATION(TBUICustomReportRowToolTip, kTBUICustomReportRowToolTipImpl)

PMString TBUICustomReportRowToolTip::GetTipText(const PMPoint& mouseLocation)
{
    PMString tip(" ", PMString::kDontTranslateDuringCall);
    tip.SetTranslatable(kFalse);
    const int32 mouseX = static_cast<int32>(std::floor(mouseLocation.X().GetValue()));
    const int32 mouseY = static_cast<int32>(std::floor(mouseLocation.Y().GetValue()));
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    InterfacePtr<ITBTableController> model(this, IID_ITBTABLECONTROLLER);
    if (!view || !model) return tip;
    const PMRect box = view->GetBBox();
    // With the box's top at 100, no header, the mouse at 145 and row 3 topmost, 45 / 20 truncates
    // to 2 and the index is 5.
    const int32 index =
        static_cast<int32>((mouseY - box.Top().GetValue() - model->GetHeaderHeight()) / 20.0) + model->GetViewTopRow();
    auto* row = dynamic_cast<TBUICustomReportRow*>(model->GetRow(index));
    if (!row) return tip;
    // Scrolling right moves the first cell's start to the left of zero.
    int32 x = -model->GetHScrollPosition();
    for (int32 i = 0; i < row->GetCellCount(); ++i) {
        const TBUICustomReportRow::Cell* cell = row->GetCell(i);
        const int32 width = cell->GetEffectiveWidth();
        if (x <= mouseX && mouseX <= x + width + 20) {
            // An empty cell keeps the single space set at the start.
            if (!cell->GetText().empty()) tip = PMString(cell->GetText());
            tip.SetTranslatable(kFalse);
            return tip;
        }
        x += width;
    }
    return tip;
}
