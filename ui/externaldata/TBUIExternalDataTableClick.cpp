/*
 * Turns a press in a table into a row index, changes the selection according to the modifier keys,
 * and reports the click. Handle runs Select and then Tell, but skips Tell when Select left the
 * outcome unhandled. A caller that uses Select directly, for instance to start a drag, has to call
 * Tell itself.
 */
#include "TBUIExternalDataTableClick.h"

#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "TBRefCountedList.h"
#include "TBTableRow.h"
#include "TBUIID.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"
#include "ui/MouseTracking.h"
#include "user/ModifierKeys.h"

#include <cmath>

bool16 TBUIExternalDataTableClick::Handle(IPMUnknown* handler, IEvent* event, bool16 isDouble) const
{
    if (Select(handler, event).fHandled) Tell(handler, isDouble);
    return kTrue;
}

TBUIExternalDataTableClick::Outcome TBUIExternalDataTableClick::Select(IPMUnknown* handler, IEvent* event) const
{
    Outcome outcome;
    InterfacePtr<IControlView> view(handler, IID_ICONTROLVIEW);
    InterfacePtr<ITBTableController> model(handler, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBUITableController> controller(handler, IID_ITBUITABLECONTROLLER);
    if (!view || !model || !controller || !event || model->GetCellHeight() <= 0) return outcome;
    const int32 y = static_cast<int32>(std::trunc(ToDouble(controller->GetEventLocation(view, event).Y())));
    const int32 header = model->GetHeaderHeight();
    if (y < header + fLowestY) return outcome;
    // The division truncates toward zero, which lets a press just above the header's bottom edge
    // count as the top row: with a header of 20 and cells 20 high, y = 5 gives -15 / 20 = 0. This
    // needs a negative fLowestY to stay smaller in size than the cell height.
    const int32 index = (y - header) / model->GetCellHeight() + model->GetViewTopRow();
    TBTableRow* clicked = model->GetRow(index);

    if (IsOptionAltKeyPressed()) {
        TBRefCountedList<TBTableRow> selected;
        int32 first = -1;
        int32 last = -1;
        model->GetSelectedRows(selected, &first, &last, -1);
        // A press inside the selected span keeps first to last. With rows 2 to 4 selected, a press
        // on row 7 adds 4 to 7, and a press on row 0 adds 0 to 2.
        int32 from = first;
        int32 to = last;
        if (index > last) {
            from = last;
            to = index;
        } else if (index < first) {
            from = index;
            to = first;
        }
        // With nothing selected the range starts at -1: from the first row on.
        for (int32 i = from < 0 ? 0 : from; i <= to; ++i)
            if (model->GetRow(i)) model->SelectRow(i, kTrue);
    } else if (IsShiftKeyPressed()) {
        if (clicked) clicked->SetSelected(clicked->IsSelected() ? kFalse : kTrue);
    } else {
        bool16 patient = kFalse;
        // The drag test comes last, so it is made just for a press on a selected row in a table
        // that keeps its selection for drags.
        const bool keep = fKeepSelectionForDrag && clicked && clicked->IsSelected() &&
                          IsUserStartingDrag(event, patient);
        outcome.fDragStarted = keep;
        if (!keep) {
            // A press below the last row has no clicked row; it clears the selection and still
            // counts as handled.
            for (int32 i = 0; TBTableRow* each = model->GetRow(i); ++i) each->SetSelected(kFalse);
            if (clicked) clicked->SetSelected(kTrue);
        }
    }
    controller->ForceRedraw(nullptr, kTrue);
    outcome.fHandled = true;
    outcome.fRow = clicked;
    return outcome;
}

void TBUIExternalDataTableClick::Tell(IPMUnknown* handler, bool16 isDouble)
{
    InterfacePtr<ISubject> subject(handler, IID_ISUBJECT);
    if (subject)
        subject->Change(isDouble ? kTBUIExternalDataTableDoubleClickMessage : kTBUIExternalDataTableClickMessage,
                        IID_ITBUITABLECLICK, handler);
}
