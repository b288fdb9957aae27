#include "TBUICleansingOptionsTableEventHandler.h"

#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "TBUICleansingOptionsRow.h"
#include "TBUIID.h"
#include "actions/IMenuManager.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"
#include "ui/MouseTracking.h"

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
    if (!row) {
        subject->Change(kCleansingTableSelectionChanged, IID_ITBUITABLECLICK, this);
        return;
    }
    if (row->IsSelected() && TBUICleansingOptionsRow::IsOptionRow(row)) {
        const TBUICleansingOption& option = static_cast<TBUICleansingOptionsRow*>(row)->GetOption();
        const int32 arrowsLeft = option.GetColumnWidth(1) + option.GetColumnWidth(2) + option.GetColumnWidth(3);
        const int32 arrowsWidth = option.GetColumnWidth(4);
        if (arrowsLeft <= x && x <= arrowsLeft + arrowsWidth) {
            const bool down = x > arrowsLeft + arrowsWidth / 2;
            subject->Change(MessageID(down ? kMoveDownMessage : kMoveUpMessage), IID_ITBUITABLECLICK, this);
            return;
        }
    }
    bool16 patient = kFalse;
    if (!(row->IsSelected() && IsUserStartingDrag(event, patient))) {
        for (int32 i = 0; TBTableRow* other = model->GetRow(i); ++i) other->SetSelected(0);
        row->SetSelected(1);
    }
    controller->ForceRedraw(nullptr, kTrue);
    subject->Change(doubleClick ? kCleansingTableDoubleClicked : kCleansingTableSelectionChanged, IID_ITBUITABLECLICK,
                    this);
}

bool16 TBUICleansingOptionsTableEventHandler::LButtonDn(IEvent* event)
{
    HandleClick(event, kFalse);
    return kTrue;
}

bool16 TBUICleansingOptionsTableEventHandler::ButtonDblClk(IEvent* event)
{
    HandleClick(event, kTrue);
    return kTrue;
}

bool16 TBUICleansingOptionsTableEventHandler::RButtonDn(IEvent* event)
{
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    if (menus && event)
        menus->PopUpMenu(PMString("TBUIRightClickFRPanelMenu", PMString::kDontTranslateDuringCall),
                         event->GlobalWhere(), this);
    return kTrue;
}

bool16 TBUICleansingOptionsTableEventHandler::MouseWheel(IEvent* event)
{
    InterfacePtr<ITBTableController> model(this, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!event || !model || !controller) return kFalse;
    PMPoint delta = event->GetWheelDelta(IEvent::kWheelPrecise);
    if (delta.X() == 0 && delta.Y() == 0) delta = event->GetWheelDelta(IEvent::kWheelLines);
    const int32 across = static_cast<int32>(std::trunc(delta.X().GetValue()));
    const int32 down = static_cast<int32>(std::trunc(delta.Y().GetValue()));
    bool16 moved = kFalse;
    int32 dx = across > 0 ? across : -across;
    int32 dy = 0;
    if (across != 0)
        moved = controller->ScrollBy(across > 0 ? 1 : 2, &dx, &dy, ITBUITableController::kHorizontalScrollBarID,
                                     ITBUITableController::kVerticalScrollBarID, kFalse);
    // Each axis scrolls by its own amount: one event may carry both.
    if (down != 0) {
        dx = 0;
        dy = down > 0 ? down : -down;
        if (controller->ScrollBy(down > 0 ? 4 : 8, &dx, &dy, ITBUITableController::kHorizontalScrollBarID,
                                 ITBUITableController::kVerticalScrollBarID, kFalse))
            moved = kTrue;
    }
    if (moved) controller->ForceRedraw(nullptr, kTrue);
    return kTrue;
}
