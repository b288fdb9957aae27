#pragma once
// Hands events to the widgets as a person's input reaches them, recording each.
//
// A mouse event goes to the deepest shown widget under its point in the front-most
// window there (only the front modal dialog, while one is open): hidden widgets and what
// they hold are passed over; a disabled widget and what it holds get nothing, the event
// going to the widget that holds it. Its handler gets the event first; what it leaves goes
// on to the widgets that hold it. A left button press also gives the key focus to the
// widget it reaches, when that widget takes it. A key event goes to the key focus of the
// front window; what its handlers leave, the window answers: Tab moves the focus, Return
// and Enter press a dialog's default button, Escape its Cancel button.

#include "base/BaseTypes.h"
#include "base/PMPoint.h"

class IControlView;
class IEvent;
class IWindow;

class EventDispatcher {
public:
    // Whether some handler (or the window) handled the event.
    static bool16 Dispatch(IEvent* event);
    // The window under `global` that may receive events (borrowed), or null.
    static IWindow* FindWindowAt(const PMPoint& global);
    // The widget an event at `global` reaches (borrowed), or null.
    static IControlView* FindWidgetAt(const PMPoint& global);
    // The front window the keys go to (borrowed), or null.
    static IWindow* GetKeyWindow();
    // Moves `window`'s key focus to the next (or previous) shown, enabled widget that
    // takes it and wants it from Tab, in the order of the widget tree; false when none does.
    static bool16 MoveKeyFocus(IWindow* window, bool16 forward = kTrue);
    // Whether `widget` and every widget that holds it are shown, and its window is open.
    static bool16 IsShowing(const IControlView* widget);
    // Whether `widget` and every widget that holds it are enabled.
    static bool16 IsEnabledWithHolders(const IControlView* widget);
};
