/*
 * Routes a press on the relink table to its sprites first, and only when none takes it tries the
 * column edges. A press on an edge that turns into a drag is followed here in a loop that resizes
 * the column and redraws until the button is up. The wheel is passed on to the scrolling shared by
 * the dialog tables.
 */
#include "TBUICustomRelinkTableCellEventHandler.h"

#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "TBUIDialogTableEvents.h"
#include "TBUIDrawing.h"
#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"
#include "ui/MouseTracking.h"
#include "ui/PendingEvents.h"

REGISTER_IMPLEMENTATION(TBUICustomRelinkTableCellEventHandler, kTBUICustomRelinkTableCellEventHandlerImpl)

namespace {

constexpr int32 kRelinkHeaderHeight = 20;
// Tall enough that the header's edge test covers every row.
constexpr int32 kRelinkWholeTableHeader = 1000;
// A wheel that reports lines, not points, moves this many points sideways per line.
constexpr int32 kRelinkLineWidth = 16;

}  // namespace

bool16 TBUICustomRelinkTableCellEventHandler::LButtonDn(IEvent* event)
{
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    InterfacePtr<ITBTableController> model(this, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!event || !view || !model || !controller) return kTrue;
    const PMPoint where = controller->GetEventLocation(view, event);
    // The legend's click rebuilds the table, which draws it: a second drawing would double
    // the click's cost.
    if (controller->ClickSpriteAt(event, TBUIDrawing::Whole(where.X()), TBUIDrawing::Whole(where.Y()))) return kTrue;
    // Raised for this one hit test. The real height is put back before any return or redraw that
    // follows; otherwise the table would be laid out with the tall header.
    model->SetHeaderHeight(kRelinkWholeTableHeader);
    int32 column = -1;
    const bool16 onEdge = controller->HitTestGlobal(event->GlobalWhere(),
                                                    ITBUITableController::kTBUIHitHeaderDividerAnyHeight, &column);
    model->SetHeaderHeight(kRelinkHeaderHeight);
    bool16 patient = kFalse;
    if (!onEdge || column < 0 || !IsUserStartingDrag(event, patient)) return kTrue;
    // Each width is worked out from the start of the drag, not from the last step, so rounding
    // doesn't add up: a start width of 150 and an anchor of 400 give 180 with the mouse at 430.
    const int32 startWidth = model->GetColumnWidth(column);
    const int32 anchor = TBUIDrawing::Whole(event->GlobalWhere().X());
    PMPoint last(-1, -1);
    do {
        PendingEvents::DiscardMouseMoves();
        const PMPoint mouse = GetGlobalMouseLocation();
        // In a do loop, continue goes to the condition, so a mouse at rest skips the redraw but
        // the loop still ends when the button is released.
        if (mouse == last) continue;
        last = mouse;
        model->ResizeColumn(column, startWidth + TBUIDrawing::Whole(mouse.X()) - anchor);
        controller->ForceRedraw(nullptr, kTrue);
    } while (IsMouseButtonDown());
    PendingEvents::DispatchAll();
    return kTrue;
}

bool16 TBUICustomRelinkTableCellEventHandler::MouseWheel(IEvent* event)
{
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!controller) return kFalse;
    if (event) TBUIDialogTableEvents::Scroll(event, controller, true, kRelinkLineWidth);
    return kTrue;
}
