/*
 * Turns mouse input on the groups table into row selection and scrolling. Single and double clicks
 * share HandleClick, which finds the row, updates the selection by modifier key, redraws and then
 * notifies the subject; only the message differs. The wheel changes the view and leaves the
 * selection alone.
 */
#include "TBUIVersionsGroupTableEventHander.h"

#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "TBRefCountedList.h"
#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"
#include "ui/MouseTracking.h"
#include "user/ModifierKeys.h"

#include <cmath>

REGISTER_IMPLEMENTATION(TBUIVersionsGroupTableEventHander, kTBUIVersionsGroupTableEventHanderImpl)

namespace {

constexpr MessageID kGroupTableClicked{0x8cc71};
constexpr MessageID kGroupTableDoubleClicked{0x8cc72};

int32 GroupTableWhole(const PMReal& value)
{
    return static_cast<int32>(std::trunc(value.GetValue()));
}

}  // namespace

void TBUIVersionsGroupTableEventHander::HandleClick(IEvent* event, bool16 doubleClick)
{
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    InterfacePtr<ITBTableController> model(this, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    // The height test protects the division below from a zero divisor.
    if (!event || !view || !model || !controller || !subject || model->GetCellHeight() <= 0) return;
    const PMPoint where = controller->GetEventLocation(view, event);
    const int32 y = GroupTableWhole(where.Y());
    if (y < 1) return;
    // With a header of 20, cells of 20 and top row 5, a click at y 65 gives 45 / 20 = 2, plus 5,
    // so row 7. The row can be null when the click falls below the last one.
    const int32 index = (y - model->GetHeaderHeight()) / model->GetCellHeight() + model->GetViewTopRow();
    TBTableRow* row = model->GetRow(index);
    const uint32 keys = event->GetModifiers();
    // Option is tested before Shift and wins if both are held. With rows 3 to 5 selected, a click
    // on 8 selects 5 to 8, a click on 1 selects 1 to 3, and a click on 4 selects 3 to 5 again,
    // closing gaps.
    if (keys & ModifierKeys::kOptionAlt) {
        TBRefCountedList<TBTableRow> selected;
        int32 first = -1;
        int32 last = -1;
        model->GetSelectedRows(selected, &first, &last, -1);
        int32 from = first;
        int32 to = last;
        if (last < index) {
            from = last;
            to = index;
        } else if (index < first) {
            from = index;
            to = first;
        }
        // Nothing selected: from the top.
        if (from < 0) from = 0;
        for (int32 i = from; i <= to; ++i) model->SelectRow(i, 1);
    } else if (keys & ModifierKeys::kShift) {
        if (row) row->SetSelected(row->IsSelected() ? 0 : 1);
    } else {
        bool16 patient = kFalse;
        // Starting a drag on a selected row keeps the whole selection, so several rows can be
        // dragged together. Any other plain click clears it first, even one that hits no row.
        if (!(row && row->IsSelected() && IsUserStartingDrag(event, patient))) {
            for (int32 i = 0; TBTableRow* other = model->GetRow(i); ++i) other->SetSelected(0);
            if (row) row->SetSelected(1);
        }
    }
    controller->ForceRedraw(nullptr, kTrue);
    // Sent last, so observers that read the selection find it already updated.
    subject->Change(doubleClick ? kGroupTableDoubleClicked : kGroupTableClicked, IID_ITBUITABLECLICK, this);
}

bool16 TBUIVersionsGroupTableEventHander::LButtonDn(IEvent* event)
{
    HandleClick(event, kFalse);
    return kTrue;
}

bool16 TBUIVersionsGroupTableEventHander::ButtonDblClk(IEvent* event)
{
    HandleClick(event, kTrue);
    return kTrue;
}

bool16 TBUIVersionsGroupTableEventHander::MouseWheel(IEvent* event)
{
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!event || !controller) return kFalse;
    PMPoint delta = event->GetWheelDelta(IEvent::kWheelPrecise);
    // Line steps are used only when the precise delta is zero on both axes.
    if (delta.X() == 0 && delta.Y() == 0) delta = event->GetWheelDelta(IEvent::kWheelLines);
    const int32 dx = GroupTableWhole(delta.X());
    const int32 dy = GroupTableWhole(delta.Y());
    bool16 moved = kFalse;
    const auto scroll = [&](int32 direction, int32 across, int32 down) {
        // ScrollBy stands before "|| moved" on purpose: the other way round, a successful
        // horizontal scroll would skip the vertical one.
        moved = controller->ScrollBy(direction, &across, &down, kInvalidWidgetID,
                                     ITBUITableController::kVerticalScrollBarID, kFalse) ||
                moved;
    };
    // Direction carries the sign and the amount is positive: a dx of -3 scrolls right by 3. Deltas
    // below one unit were cut to 0 and scroll nothing.
    if (dx > 0) scroll(ITBUITableController::kLeft, dx, 0);
    if (dx < 0) scroll(ITBUITableController::kRight, -dx, 0);
    if (dy > 0) scroll(ITBUITableController::kUp, 0, dy);
    if (dy < 0) scroll(ITBUITableController::kDown, 0, -dy);
    if (moved) controller->ForceRedraw(nullptr, kTrue);
    return kTrue;
}
