#include "TBUITableCellEventHandler.h"

#include "ITBUITableController.h"
#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IEvent.h"

int32 TBUITableCellEventHandler::fClickInProgress = 0;
int16 TBUITableCellEventHandler::fFlushingEvents = 0;

namespace {

// Line wheels report whole lines; across, one line is worth this many precise steps.
constexpr double kLineStepsAcross = 16.0;

}  // namespace

bool16 TBUITableCellEventHandler::MouseWheel(IEvent* event)
{
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!controller) return kFalse;
    // Any wheel movement closes an open image preview, even one that scrolls nothing.
    controller->RemoveImageSprites();
    controller->StampActivation();
    if (fClickInProgress != 0 || fFlushingEvents != 0) return kTrue;
    if (!event) return kFalse;

    PMPoint delta = event->GetWheelDelta(IEvent::kWheelPrecise);
    if (delta.X() == PMReal(0) && delta.Y() == PMReal(0)) {
        const PMPoint lines = event->GetWheelDelta(IEvent::kWheelLines);
        delta = PMPoint(lines.X() * kLineStepsAcross, lines.Y());
    }
    // Truncated toward zero: a movement below one step scrolls nothing.
    int32 h = static_cast<int32>(delta.X().GetValue());
    int32 v = static_cast<int32>(delta.Y().GetValue());
    const int32 vertical = v;

    using Controller = ITBUITableController;
    const WidgetID hBar = Controller::kHorizontalScrollBarID;
    const WidgetID vBar = Controller::kVerticalScrollBarID;
    bool16 moved = kFalse;
    if (h != 0) {
        int32 scratch = v;
        int32 amount = h > 0 ? h : -h;
        const int32 direction = h > 0 ? Controller::kLeft : Controller::kRight;
        moved = controller->ScrollBy(direction, &amount, &scratch, hBar, vBar, kFalse) || moved;
    }
    if (vertical != 0) {
        int32 scratch = h;
        int32 amount = vertical > 0 ? vertical : -vertical;
        const int32 direction = vertical > 0 ? Controller::kUp : Controller::kDown;
        moved = controller->ScrollBy(direction, &scratch, &amount, hBar, vBar, kFalse) || moved;
    }
    if (moved) controller->ForceRedraw(nullptr, kTrue);
    return kTrue;
}

REGISTER_IMPLEMENTATION(TBUITableCellEventHandler, kTBUITableCellEventHandlerImpl)
