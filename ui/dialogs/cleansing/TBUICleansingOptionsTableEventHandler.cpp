/*
 * Turns mouse events on the options list into a new selection and into messages to whoever
 * observes the table's subject. A left press is mapped to a row; on the arrows of a selected
 * option it only sends a move message, elsewhere it selects the row and then reports a selection
 * change or a double click. The moving itself is not done here. The arrow test depends on column
 * widths stored in the row's option, the last of which the row renderer sets while drawing.
 */
#include "TBUICleansingOptionsTableEventHandler.h"

#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "TBUICleansingOptionsRow.h"
#include "TBUIDialogTableEvents.h"
#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"

#include <cmath>

REGISTER_IMPLEMENTATION(TBUICleansingOptionsTableEventHandler, kTBUICleansingOptionsTableEventHandlerImpl)

namespace {

constexpr MessageID kCleansingTableSelectionChanged{0x8cc71};
constexpr MessageID kCleansingTableDoubleClicked{0x8cc72};

int32 CleansingTableWhole(const PMReal& value)
{
    return static_cast<int32>(std::trunc(value.GetValue()));
}

}  // namespace

void TBUICleansingOptionsTableEventHandler::HandleClick(IEvent* event, bool16 doubleClick)
{
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    InterfacePtr<ITBTableController> model(this, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!view || !subject || !model || !controller || model->GetCellHeight() <= 0) return;
    const PMPoint where = controller->GetEventLocation(view, event);
    const int32 x = CleansingTableWhole(where.X());
    const int32 y = CleansingTableWhole(where.Y());
    if (y <= model->GetHeaderHeight()) return;
    const int32 index = (y - model->GetHeaderHeight()) / model->GetCellHeight() + model->GetViewTopRow();
    TBTableRow* row = model->GetRow(index);
    // A press below the last row leaves the selection as it is but is still reported as a
    // selection change.
    if (!row) {
        subject->Change(kCleansingTableSelectionChanged, IID_ITBUITABLECLICK, this);
        return;
    }
    // The arrows are drawn only on a selected option, so the first press in that column just
    // selects the row and a later one moves it. The kind test also has to come before the cast
    // below.
    if (row->IsSelected() && TBUICleansingOptionsRow::IsOptionRow(row)) {
        const TBUICleansingOption& option = static_cast<TBUICleansingOptionsRow*>(row)->GetOption();
        const int32 arrowsLeft = option.GetColumnWidth(1) + option.GetColumnWidth(2) + option.GetColumnWidth(3);
        const int32 arrowsWidth = option.GetColumnWidth(4);
        if (arrowsLeft <= x && x <= arrowsLeft + arrowsWidth) {
            // With columns of 30, 100 and 100 and an arrow column of 40, the arrows start at 230:
            // 230 to 250 means up, 251 to 270 means down.
            const bool down = x > arrowsLeft + arrowsWidth / 2;
            subject->Change(MessageID(down ? kMoveDownMessage : kMoveUpMessage), IID_ITBUITABLECLICK, this);
            // Leaves before the selection code, so the option to be moved stays selected as it
            // was.
            return;
        }
    }
    TBUIDialogTableEvents::SelectPressedRow(model, row, event);
    controller->ForceRedraw(nullptr, kTrue);
    // Sent last, so that observers find the new selection already in place.
    subject->Change(doubleClick ? kCleansingTableDoubleClicked : kCleansingTableSelectionChanged, IID_ITBUITABLECLICK,
                    this);
}

bool16 TBUICleansingOptionsTableEventHandler::LButtonDn(IEvent* event)
{
    HandleClick(event, kFalse);
    return kTrue;
}

// The arrows are tested here too: a quick second press on them sends another move message and no
// double click.
bool16 TBUICleansingOptionsTableEventHandler::ButtonDblClk(IEvent* event)
{
    HandleClick(event, kTrue);
    return kTrue;
}

bool16 TBUICleansingOptionsTableEventHandler::RButtonDn(IEvent* event)
{
    TBUIDialogTableEvents::PopUpContextMenu(event, this);
    return kTrue;
}

bool16 TBUICleansingOptionsTableEventHandler::MouseWheel(IEvent* event)
{
    InterfacePtr<ITBTableController> model(this, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!event || !model || !controller) return kFalse;
    TBUIDialogTableEvents::Scroll(event, controller, true);
    return kTrue;
}
