/*
 * Turns a pointer position into the text of the table cell under it. The position is made relative
 * to the view's frame; y divided by the cell height, plus the scrolled top row, gives the row, and
 * x is matched against fixed column edges to choose the text. A position that matches no member
 * row or text column gives an empty string.
 */
#include "TBUIExternalDataPanelToolTip.h"

#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "TBUIExternalDataPanelTableRow.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"

#include <cmath>

REGISTER_IMPLEMENTATION(TBUIExternalDataPanelToolTip, kTBUIExternalDataPanelToolTipImpl)

namespace {

// Where the member table's name, key prefix and field prefix columns end.
constexpr double kTBUIMemberNameRight = 210;
constexpr double kTBUIMemberKeyPrefixRight = 350;
constexpr double kTBUIMemberFieldPrefixRight = 490;

}  // namespace

PMString TBUIExternalDataPanelToolTip::GetTipText(const PMPoint& mouseLocation)
{
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    InterfacePtr<ITBTableController> model(this, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBUITableController> control(this, IID_ITBUITABLECONTROLLER);
    if (!view || !model || !control || model->GetCellHeight() <= 0) return PMString();
    const PMRect frame = view->GetFrame();
    const double x = (mouseLocation.X() - frame.Left()).GetValue();
    const double y = (mouseLocation.Y() - frame.Top()).GetValue();
    // Without this test a y of -5 over cells 20 high would truncate to 0 and show a tip for the
    // top visible row.
    if (y < 0) return PMString();
    // The rows are as high as the table's cells, whatever height the dialog gave them.
    const int32 index = static_cast<int32>(std::trunc(y / model->GetCellHeight())) + model->GetViewTopRow();
    // The cast gives null both for a missing row and for a row of another type.
    auto* row = dynamic_cast<TBUIExternalDataPanelTableRow*>(model->GetRow(index));
    if (!row || row->IsHeaderRow()) return PMString();
    // The comparisons are strict on both sides, so an x of exactly 210 falls in neither this
    // column nor the next.
    if (x > 0 && x < kTBUIMemberNameRight) return TBUIUntranslated(row->GetName());
    if (x > kTBUIMemberNameRight && x < kTBUIMemberKeyPrefixRight) return TBUIUntranslated(row->GetKeyPrefix());
    if (x > kTBUIMemberKeyPrefixRight && x < kTBUIMemberFieldPrefixRight)
        return TBUIUntranslated(row->GetFieldPrefix());
    return PMString();
}
