#pragma once
// A widget's handling of mouse and key events. Every operation answers whether it handled
// the event: an event a widget leaves goes on to the widgets that hold it.

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class IEvent;

class IEventHandler : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IEVENTHANDLER;

    virtual bool16 LButtonDn(IEvent* event) = 0;
    virtual bool16 LButtonUp(IEvent* event) = 0;
    virtual bool16 RButtonDn(IEvent* event) = 0;
    virtual bool16 RButtonUp(IEvent* event) = 0;
    virtual bool16 ButtonDblClk(IEvent* event) = 0;
    virtual bool16 ButtonTrplClk(IEvent* event) = 0;
    virtual bool16 MouseMove(IEvent* event) = 0;
    virtual bool16 MouseWheel(IEvent* event) = 0;
    virtual bool16 KeyDown(IEvent* event) = 0;
    virtual bool16 KeyUp(IEvent* event) = 0;
    // A key with the command key held.
    virtual bool16 KeyCmd(IEvent* event) = 0;

    // Key focus: whether the widget takes it, lets it go, and hears of both.
    virtual bool16 CanHaveKeyFocus() const = 0;
    // Whether Tab and Shift-Tab stop at the widget (a widget may take the keys on a click
    // only).
    virtual bool16 WantsTabKeyFocus() const = 0;
    virtual bool16 WillingToGiveUpKeyFocus() = 0;
    virtual void GetKeyFocus() = 0;
    virtual void GiveUpKeyFocus() = 0;
    // Told once the focus has moved: the window's focus already names the new widget (or,
    // for the widget that gave it up, no longer names it), so a widget may redraw itself.
    virtual void PostGetKeyFocus() = 0;
    virtual void PostGiveUpKeyFocus() = 0;
};
