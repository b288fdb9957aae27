/*
 * Turns mouse input on the table into row ticks and scrolling. Single and double clicks share one
 * path: the pointer's height gives a row index, the row's selected flag is changed, the table is
 * redrawn and the subject announces the click. The wheel goes through the table controller's
 * scrolling instead and changes no tick.
 */
#include "TBUIVersionsSelectionTableEventHandler.h"

#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "TBTableRow.h"
#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"

#include <cmath>

REGISTER_IMPLEMENTATION(TBUIVersionsSelectionTableEventHandler, kTBUIVersionsSelectionTableEventHandlerImpl)

namespace {

constexpr WidgetID kVersionsSelectionHorizontalBar{0x8cc05};
constexpr WidgetID kVersionsSelectionVerticalBar{0x8cc04};

}  // namespace

bool16 TBUIVersionsSelectionTableEventHandler::LButtonDn(IEvent* event)
{
    HandleClick(event, kFalse);
    return kTrue;
}

bool16 TBUIVersionsSelectionTableEventHandler::ButtonDblClk(IEvent* event)
{
    HandleClick(event, kTrue);
    return kTrue;
}

void TBUIVersionsSelectionTableEventHandler::HandleClick(IEvent* event, bool16 doubleClick)
{
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    InterfacePtr<ITBTableController> model(this, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!event || !subject || !model || !controller) return;
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    // Without a view the point is (0, 0), which the header test below then turns away.
    const PMPoint where = view ? controller->GetEventLocation(view, event) : PMPoint(0, 0);
    const int32 y = static_cast<int32>(std::trunc(ToDouble(where.Y())));
    // The test on cell height also guards the division below. With a header of 20, cells of 20 and
    // top row 3, y = 20 is ignored, while y = 45 gives 25 / 20 = 1, plus 3, so row 4.
    if (y <= model->GetHeaderHeight() || model->GetCellHeight() <= 0) return;
    const int32 index = (y - model->GetHeaderHeight()) / model->GetCellHeight() + model->GetViewTopRow();
    TBTableRow* row = model->GetRow(index);
    if (!row) {
        // A click below the last row is still announced, as a plain click even when it was double,
        // but no tick changes.
        subject->Change(kTBUIVersionsTableClickMessage, IID_ITBUITABLECLICK, this);
        return;
    }
    row->SetSelected(row->IsSelected() ? kFalse : kTrue);
    // This overrides the toggle above, so the clicked row ends ticked whatever its state was. The
    // loop has no count and relies on GetRow returning null after the last row.
    if (doubleClick)
        for (int32 i = 0;; ++i) {
            TBTableRow* each = model->GetRow(i);
            if (!each) break;
            each->SetSelected(kTrue);
        }
    controller->ForceRedraw(nullptr, kTrue);
    subject->Change(doubleClick ? kTBUIVersionsTableDoubleClickMessage : kTBUIVersionsTableClickMessage,
                    IID_ITBUITABLECLICK, this);
}

bool16 TBUIVersionsSelectionTableEventHandler::MouseWheel(IEvent* event)
{
    InterfacePtr<ITBTableController> model(this, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!event || !model || !controller) return kFalse;
    PMPoint delta = event->GetWheelDelta(IEvent::kWheelLines);
    // The precise delta is used only when the line delta is zero on both axes.
    if (delta.X() == PMReal(0) && delta.Y() == PMReal(0)) delta = event->GetWheelDelta(IEvent::kWheelPrecise);
    const int32 dx = static_cast<int32>(ToDouble(delta.X()));
    const int32 dy = static_cast<int32>(ToDouble(delta.Y()));
    bool16 moved = kFalse;
    const auto scroll = [&](int32 direction, int32 horizontal, int32 vertical) {
        int32 h = horizontal, v = vertical;
        if (controller->ScrollBy(direction, &h, &v, kVersionsSelectionHorizontalBar, kVersionsSelectionVerticalBar,
                                 kFalse))
            moved = kTrue;
    };
    // The sign picks the direction and the amount is passed as a positive number: dy = -3 scrolls
    // down by 3.
    if (dx > 0) scroll(ITBUITableController::kLeft, dx, 0);
    if (dx < 0) scroll(ITBUITableController::kRight, -dx, 0);
    if (dy > 0) scroll(ITBUITableController::kUp, 0, dy);
    if (dy < 0) scroll(ITBUITableController::kDown, 0, -dy);
    // One redraw covers both axes, and none happens when neither scrolled.
    if (moved) controller->ForceRedraw(nullptr, kTrue);
    return kTrue;
}
