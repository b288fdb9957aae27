#include "ui/DVHostedWidgetEH.h"

#include "WidgetActions.h"

#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"

#include <cmath>

REGISTER_HOST_IMPLEMENTATION(DVHostedWidgetEH, kHostedWidgetEHImpl)

bool16 DVHostedWidgetEH::LButtonDn(IEvent* event)
{
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    if (!view || !event) return kFalse;
    return WidgetActions::Click(view, view->GlobalToView(event->GlobalWhere()));
}

bool16 DVHostedWidgetEH::ButtonDblClk(IEvent* event)
{
    // The second click of a double click does what a click does.
    return LButtonDn(event);
}

bool16 DVHostedWidgetEH::MouseWheel(IEvent* event)
{
    if (!event) return kFalse;
    PMPoint delta = event->GetWheelDelta(IEvent::kWheelLines);
    if (delta.Y() == 0.0 && delta.X() == 0.0) delta = event->GetWheelDelta(IEvent::kWheelPrecise);
    const auto lines = static_cast<int32>(std::trunc(ToDouble(delta.Y())));
    if (lines == 0) return kFalse;
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    // The wheel turned towards the user moves on: a negative delta steps forward.
    return WidgetActions::Scroll(view, -lines);
}

bool16 DVHostedWidgetEH::CanHaveKeyFocus() const
{
    return kFalse;
}
