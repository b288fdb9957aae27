#include "TBUIDialogTableEvents.h"

#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "TBTableRow.h"
#include "actions/IMenuManager.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IEvent.h"
#include "ui/MouseTracking.h"

#include <cmath>

void TBUIDialogTableEvents::PopUpContextMenu(IEvent* event, IPMUnknown* caller)
{
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    if (menus && event)
        menus->PopUpMenu(PMString("TBUIRightClickFRPanelMenu", PMString::kDontTranslateDuringCall),
                         event->GlobalWhere(), caller);
}

void TBUIDialogTableEvents::SelectPressedRow(ITBTableController* model, TBTableRow* row, IEvent* event)
{
    bool16 patient = kFalse;
    if (row->IsSelected() && IsUserStartingDrag(event, patient)) return;
    for (int32 i = 0; TBTableRow* other = model->GetRow(i); ++i) other->SetSelected(0);
    row->SetSelected(1);
}

void TBUIDialogTableEvents::Scroll(IEvent* event, ITBUITableController* controller, bool across, int32 lineWidth)
{
    PMPoint delta = event->GetWheelDelta(IEvent::kWheelPrecise);
    int32 perUnit = 1;
    if (delta.X() == 0 && delta.Y() == 0) {
        delta = event->GetWheelDelta(IEvent::kWheelLines);
        perUnit = lineWidth;
    }
    const int32 sideways = across ? static_cast<int32>(std::trunc(delta.X().GetValue())) * perUnit : 0;
    const int32 down = static_cast<int32>(std::trunc(delta.Y().GetValue()));
    const WidgetID horizontalBar = across ? ITBUITableController::kHorizontalScrollBarID : kInvalidWidgetID;
    bool16 moved = kFalse;
    // Each axis by its own amount: one event may carry both.
    if (sideways != 0) {
        int32 dx = sideways > 0 ? sideways : -sideways;
        int32 dy = 0;
        moved = controller->ScrollBy(sideways > 0 ? 1 : 2, &dx, &dy, horizontalBar,
                                     ITBUITableController::kVerticalScrollBarID, kFalse);
    }
    if (down != 0) {
        int32 dx = 0;
        int32 dy = down > 0 ? down : -down;
        if (controller->ScrollBy(down > 0 ? 4 : 8, &dx, &dy, horizontalBar, ITBUITableController::kVerticalScrollBarID,
                                 kFalse))
            moved = kTrue;
    }
    if (moved) controller->ForceRedraw(nullptr, kTrue);
}
