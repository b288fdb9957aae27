/*
 * Turns mouse events on the errors table into selection, a pressed button and messages. Left,
 * right and double clicks all end in HandleClick, which finds the row from the pointer, updates
 * the selection, hit-tests the row's buttons and then notifies the subject. Selection and press
 * are stored in the row before the messages go out, so that whoever receives them finds both in
 * place. The wheel is separate and just scrolls.
 */
#include "TBUIVersionsErrorsPanelTableEventHander.h"

#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "ITBVersionData.h"
#include "TBUIID.h"
#include "TBUIVersionsErrorPanelTableRow.h"
#include "TBUIVersionsPanelObserver.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"
#include "user/ModifierKeys.h"

#include <cmath>

REGISTER_IMPLEMENTATION(TBUIVersionsErrorsPanelTableEventHander, kTBUIVersionsErrorsPanelTableEventHanderImpl)

namespace {

int32 ErrorsClickWhole(const PMReal& value)
{
    return static_cast<int32>(std::trunc(ToDouble(value)));
}

// The clicked row, kept while the observer's rebuilds replace the table's rows.
class ErrorsClickKeptRow {
public:
    explicit ErrorsClickKeptRow(TBTableRow* row) : fRow(row)
    {
        if (fRow) fRow->AddRef();
    }
    ~ErrorsClickKeptRow()
    {
        if (fRow) fRow->Release();
    }
    // A copy would release the row a second time, so copying is ruled out.
    ErrorsClickKeptRow(const ErrorsClickKeptRow&) = delete;
    ErrorsClickKeptRow& operator=(const ErrorsClickKeptRow&) = delete;

private:
    TBTableRow* fRow;
};

}  // namespace

bool16 TBUIVersionsErrorsPanelTableEventHander::LButtonDn(IEvent* event)
{
    HandleClick(event, kFalse);
    return kTrue;
}

bool16 TBUIVersionsErrorsPanelTableEventHander::ButtonDblClk(IEvent* event)
{
    HandleClick(event, kTrue);
    return kTrue;
}

bool16 TBUIVersionsErrorsPanelTableEventHander::RButtonDn(IEvent* event)
{
    LButtonDn(event);
    return kTrue;
}

void TBUIVersionsErrorsPanelTableEventHander::HandleClick(IEvent* event, bool16 doubleClick)
{
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    InterfacePtr<ITBTableController> model(this, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    InterfacePtr<ITBVersionData> versions(TBUIVersionsPanelObserver::QueryFrontVersionData());
    if (!event || !view || !model || !controller || !versions) return;
    const PMPoint where = controller->GetEventLocation(view, event);
    const int32 x = ErrorsClickWhole(where.X());
    const int32 y = ErrorsClickWhole(where.Y());
    // A click on the header, its bottom line included, does nothing; the height test also keeps
    // the division below from dividing by zero.
    if (y <= model->GetHeaderHeight() || model->GetCellHeight() <= 0) return;
    // With header 20, cell height 20, y = 65 and top row 3, the whole division gives 2, so the row
    // is 5.
    const int32 index = (y - model->GetHeaderHeight()) / model->GetCellHeight() + model->GetViewTopRow();
    auto* row = TBUIVersionsErrorPanelTableRow::From(model->GetRow(index));
    // A click where there is no row leaves the selection as it was.
    if (!row) {
        controller->ForceRedraw(nullptr, kTrue);
        return;
    }
    // Taken before the messages below and released on leaving the method, after both have been
    // sent.
    const ErrorsClickKeptRow kept(row);
    if (event->GetModifiers() & ModifierKeys::kShift) {
        row->SetSelected(row->IsSelected() ? kFalse : kTrue);
    } else {
        // The first null row ends the loop, so rows are taken to be stored without holes.
        for (int32 i = 0;; ++i) {
            TBTableRow* each = model->GetRow(i);
            if (!each) break;
            each->SetSelected(kFalse);
        }
        row->SetSelected(kTrue);
    }
    // Runs for each click on a row, so a click beside the buttons also clears an earlier press in
    // that row.
    const bool16 hit = row->GetButtons().HitTest(x);
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    if (!subject) return;
    // The button message goes out before the click message. A single click uses the same message
    // ID for both, so the protocol is what tells them apart. A double click on a button sends this
    // one too.
    if (hit) subject->Change(kTBUIVersionsTableClickMessage, IID_ITBUIVERSIONSERRORBUTTON, this);
    subject->Change(doubleClick ? kTBUIVersionsTableDoubleClickMessage : kTBUIVersionsTableClickMessage,
                    IID_ITBUIVERSIONSTABLECLICK, this);
    controller->ForceRedraw(nullptr, kTrue);
}

bool16 TBUIVersionsErrorsPanelTableEventHander::MouseWheel(IEvent* event)
{
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!event || !controller) return kFalse;
    PMPoint delta = event->GetWheelDelta(IEvent::kWheelLines);
    // The precise delta is used when the line delta is zero both ways. The casts below cut off
    // fractions, so 0.6 scrolls nothing.
    if (delta.X() == PMReal(0) && delta.Y() == PMReal(0)) delta = event->GetWheelDelta(IEvent::kWheelPrecise);
    int32 dx = static_cast<int32>(ToDouble(delta.X()));
    const int32 dy = static_cast<int32>(ToDouble(delta.Y()));
    bool16 moved = kFalse;
    if (dy > 0) {
        int32 v = dy;
        moved = controller->ScrollBy(ITBUITableController::kUp, &dx, &v, WidgetID(0),
                                     kTBUIVersionsErrorsScrollBarWidgetID, kFalse);
    } else if (dy < 0) {
        // ScrollBy gets the direction apart from the distance, so a delta of -3 becomes 3
        // downwards.
        int32 v = -dy;
        moved = controller->ScrollBy(ITBUITableController::kDown, &dx, &v, WidgetID(0),
                                     kTBUIVersionsErrorsScrollBarWidgetID, kFalse);
    }
    if (moved) controller->ForceRedraw(nullptr, kTrue);
    // The wheel event counts as handled even when the rows could not move.
    return kTrue;
}
