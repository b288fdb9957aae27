#pragma once
// What waits to be drawn, per open window (on the application): widgets marked with the
// areas they need drawn, and the display list of each window's last draw.

#include "base/PMRect.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

#include <string>
#include <vector>

class IControlView;
class IGraphicsPort;
class IWindow;

class IDrawPass : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDRAWPASS;

    // Nothing for a widget outside an open window. `area` in window coordinates.
    virtual void Mark(IControlView* widget, const PMRect* area) = 0;
    // Draws `widget` (and what it holds) now; false when it does not show.
    virtual bool16 DrawNow(IControlView* widget, const PMRect* area) = 0;
    // Draws every open window's marked widgets; answers how many widgets drew.
    virtual int32 RunPass() = 0;
    // Draws the marked widgets among `widgets` now, each window's in one draw; the other
    // marks wait for the pass. Answers how many widgets drew.
    virtual int32 RunPassFor(const std::vector<IControlView*>& widgets) = 0;
    // The calls of the window's last draw; none before its first.
    virtual const std::vector<std::string>& GetLastDraw(const IWindow* window) const = 0;
    // The port the window's last draw went to (borrowed), or null before its first.
    virtual IGraphicsPort* GetLastDrawPort(const IWindow* window) const = 0;
    virtual void Forget(const IWindow* window) = 0;
};

// The application's draw pass, or nothing without one (no user interface).
namespace DrawPass {
void Mark(IControlView* widget, const PMRect* area);
bool16 DrawNow(IControlView* widget, const PMRect* area);
// Borrowed, valid until the window next draws.
const std::vector<std::string>& GetLastDraw(const IWindow* window);
void Forget(const IWindow* window);

// While an event is handled, a redraw asked for "now" is marked instead, and what the
// event's handlers and the notices they caused marked is drawn once, when the outermost
// event is done or the handler waits for the user (a mouse poll of a tracking loop, a
// dialog): the host repaints once per event, however often a handler asks.
class DeferScope {
public:
    DeferScope();
    ~DeferScope();
    DeferScope(const DeferScope&) = delete;
    DeferScope& operator=(const DeferScope&) = delete;
};
// Whether a redraw asked for now waits for the end of the event being handled.
bool IsDeferring();
// Marks `widget` for the draw at the end of the event.
void DeferNow(IControlView* widget, const PMRect* area);
// Draws what waits, before the handler waits for the user; the event goes on deferring.
void DrawDeferred();
// A loop that waits for the user inside a handler (a dialog) draws as it goes: nothing waits
// for the event's end while it lives, and what waited is drawn as it starts.
class UserWaitScope {
public:
    UserWaitScope();
    ~UserWaitScope();
    UserWaitScope(const UserWaitScope&) = delete;
    UserWaitScope& operator=(const UserWaitScope&) = delete;

private:
    int32 fDepth;
};
}  // namespace DrawPass
