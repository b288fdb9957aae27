#include "TBUICustomRelinkTableCellEventHandler.h"

#include "ITBTableController.h"
#include "ITBUITableController.h"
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
    if (controller->ClickSpriteAt(event, TBUIDrawing::Whole(where.X()), TBUIDrawing::Whole(where.Y()))) {
        controller->ForceRedraw(nullptr, kTrue);
        return kTrue;
    }
    model->SetHeaderHeight(kRelinkWholeTableHeader);
    int32 column = -1;
    const bool16 onEdge = controller->HitTestGlobal(event->GlobalWhere(),
                                                    ITBUITableController::kTBUIHitHeaderDividerAnyHeight, &column);
    model->SetHeaderHeight(kRelinkHeaderHeight);
    bool16 patient = kFalse;
    if (!onEdge || column < 0 || !IsUserStartingDrag(event, patient)) return kTrue;
    const int32 startWidth = model->GetColumnWidth(column);
    const int32 anchor = TBUIDrawing::Whole(event->GlobalWhere().X());
    PMPoint last(-1, -1);
    do {
        PendingEvents::DiscardMouseMoves();
        const PMPoint mouse = GetGlobalMouseLocation();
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
    if (!event) return kTrue;
    PMPoint delta = event->GetWheelDelta(IEvent::kWheelPrecise);
    int32 across = TBUIDrawing::Whole(delta.X());
    int32 down = TBUIDrawing::Whole(delta.Y());
    if (across == 0 && down == 0) {
        delta = event->GetWheelDelta(IEvent::kWheelLines);
        across = TBUIDrawing::Whole(delta.X()) * kRelinkLineWidth;
        down = TBUIDrawing::Whole(delta.Y());
    }
    bool16 moved = kFalse;
    if (across != 0) {
        int32 dx = across > 0 ? across : -across;
        int32 dy = 0;
        moved = controller->ScrollBy(across > 0 ? ITBUITableController::kLeft : ITBUITableController::kRight, &dx, &dy,
                                     ITBUITableController::kHorizontalScrollBarID,
                                     ITBUITableController::kVerticalScrollBarID, kFalse);
    }
    if (down != 0) {
        int32 dx = 0;
        int32 dy = down > 0 ? down : -down;
        if (controller->ScrollBy(down > 0 ? ITBUITableController::kUp : ITBUITableController::kDown, &dx, &dy,
                                 ITBUITableController::kHorizontalScrollBarID,
                                 ITBUITableController::kVerticalScrollBarID, kFalse))
            moved = kTrue;
    }
    if (moved) controller->ForceRedraw(nullptr, kTrue);
    return kTrue;
}
