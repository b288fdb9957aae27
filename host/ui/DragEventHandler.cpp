// The event handler a widget lists (under an interface of its own choosing) to start drags:
// its press follows the mouse to the release and drags from the press to what lies under
// the release. A widget's own handler decides what the drag is (the words it writes into
// its flavour holder) and then hands the press on to this one.
//
// Under the release lies a widget of the front-most window there, or, outside every
// window, the front layout document, whose window fills the screen behind the others and
// shows its pasteboard from the screen's top left at full size.

#include "UIAccess.h"

#include "drawing/DrawingUtils.h"
#include "drawing/IDragDropController.h"
#include "drawing/IDragDropTarget.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/CEventHandler.h"
#include "ui/EventDispatcher.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"
#include "ui/IWidgetParent.h"
#include "ui/MouseTracking.h"
#include "ui/ScriptedDragUser.h"

#include <cmath>
#include <cstdio>

namespace {

// As far as the mouse may wander from the press without dragging (as IsUserStartingDrag).
constexpr double kDragThreshold = 3.0;

std::string WidgetName(const IControlView* widget)
{
    char text[24];
    std::snprintf(text, sizeof text, "widget 0x%x", static_cast<unsigned>(widget ? widget->GetWidgetID().Get() : 0));
    return text;
}

std::string PointText(const PMPoint& point)
{
    char text[64];
    std::snprintf(text, sizeof text, "(%g,%g)", ToDouble(point.X()), ToDouble(point.Y()));
    return text;
}

double Distance(const PMPoint& a, const PMPoint& b)
{
    return std::hypot(ToDouble(a.X() - b.X()), ToDouble(a.Y() - b.Y()));
}

// The widget under `global` that takes drops: the one there or the nearest that holds it.
IControlView* DropWidgetAt(const PMPoint& global)
{
    IControlView* widget = EventDispatcher::FindWidgetAt(global);
    for (IControlView* at = widget; at;) {
        InterfacePtr<IDragDropTarget> target(at, IID_IDRAGDROPTARGET);
        if (target) return at;
        InterfacePtr<IWidgetParent> parent(at, IID_IWIDGETPARENT);
        IPMUnknown* holder = parent ? parent->GetParent() : nullptr;
        InterfacePtr<IControlView> view(holder, IID_ICONTROLVIEW);
        at = view.get();
    }
    return widget;
}

class DragEventHandler : public CEventHandler {
public:
    explicit DragEventHandler(IPMUnknown* boss) : CEventHandler(boss) {}

    bool16 LButtonDn(IEvent* event) override
    {
        if (!event) return kFalse;
        const PMPoint press = event->GlobalWhere();
        // The caller may have followed part of the way already (to tell a drag from a
        // click): the drag goes on from where the mouse is now.
        PMPoint release = GetGlobalMouseLocation();
        double farthest = Distance(press, release);
        while (IsMouseButtonDown()) {
            release = GetGlobalMouseLocation();
            farthest = std::max(farthest, Distance(press, release));
        }
        if (farthest <= kDragThreshold) {
            RecordUserInterface(UserEventKind::kDrag, "none", 0, PMString(),
                                "released at " + PointText(release) + " within the drag threshold");
            return kFalse;
        }
        InterfacePtr<IDragDropController> controller(GetExecutionContextSession(), IID_IDRAGDROPCONTROLLER);
        if (!controller) return kFalse;
        InterfacePtr<IControlView> self(this, IID_ICONTROLVIEW);
        const std::string sourceName = self ? WidgetName(self) : std::string("widget");
        std::string layoutName;
        const bool ontoLayout = ScriptedDragUser::TakeReleaseOntoLayout(layoutName);
        IControlView* named = ontoLayout ? nullptr : ScriptedDragUser::TakeReleaseTarget();
        if (IControlView* widget = ontoLayout ? nullptr : named ? named : DropWidgetAt(release)) {
            controller->RunDrag(this, press, sourceName, widget, release, WidgetName(widget));
            return kTrue;
        }
        InterfacePtr<IPMUnknown> layout(DrawingUtils::QueryFrontLayoutView());
        if (layout) {
            controller->RunDrag(this, press, sourceName, layout, release,
                                ontoLayout ? layoutName : "layout at " + PointText(release));
            return kTrue;
        }
        controller->RunDrag(this, press, sourceName, nullptr, release, "nothing at " + PointText(release));
        return kTrue;
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(DragEventHandler, kDragEventHandlerImpl)
