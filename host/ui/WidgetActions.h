#pragma once
// What a click does to each kind of standard widget, shared by the widgets' event handler,
// the windows' key handling and the scripted user.

#include "base/BaseTypes.h"
#include "base/PMPoint.h"

class IControlView;

namespace WidgetActions {
// A button pressed: selected (kTrueStateMessage), the press told (kPressedMessage),
// released again silently. False when the widget is no button.
bool16 PressButton(IControlView* button);
// The click of the widget's kind at `viewPoint` (view coordinates); false when the kind
// does nothing on a click.
bool16 Click(IControlView* widget, const PMPoint& viewPoint);
// The wheel moved `lines` lines over a scroll bar; false when the widget is none.
bool16 Scroll(IControlView* widget, int32 lines);
}  // namespace WidgetActions
