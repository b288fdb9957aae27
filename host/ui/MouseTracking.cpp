#include "ui/MouseTracking.h"

#include "DrawPass.h"
#include "MouseState.h"
#include "UIAccess.h"

#include "ui/IEvent.h"

#include <cmath>
#include <cstdio>

namespace {

struct TrackedMouse {
    PMPoint fLocation;
    bool fDown = false;
};

TrackedMouse& TheMouse()
{
    static TrackedMouse mouse;
    return mouse;
}

// Takes the next sample; without one the button is up where the mouse last was.
bool PollMouseSample()
{
    // The user sees what the loop drew before moving on.
    DrawPass::DrawDeferred();
    TrackedMouse& mouse = TheMouse();
    auto sample = HeadlessUser::Get().TakeMouseSample();
    if (sample) {
        mouse.fLocation = sample->fWhere;
        mouse.fDown = sample->fButtonDown;
    } else {
        mouse.fDown = false;
    }
    char where[64];
    std::snprintf(where, sizeof where, "at (%g,%g)%s", ToDouble(mouse.fLocation.X()), ToDouble(mouse.fLocation.Y()),
                  sample ? "" : ", no sample left");
    RecordUserInterface(UserEventKind::kTracking, mouse.fDown ? "down" : "up", 0, PMString(), where);
    if (sample && sample->fThen) sample->fThen();
    return mouse.fDown;
}

}  // namespace

namespace MouseState {

void NoteEvent(const PMPoint& where, bool buttonDown)
{
    TheMouse().fLocation = where;
    TheMouse().fDown = buttonDown;
}

PMPoint GetLocation()
{
    return TheMouse().fLocation;
}

bool IsButtonDown()
{
    return TheMouse().fDown;
}

}  // namespace MouseState

bool16 IsMouseButtonDown()
{
    return PollMouseSample() ? kTrue : kFalse;
}

PMPoint GetGlobalMouseLocation()
{
    return TheMouse().fLocation;
}

bool16 IsUserStartingDrag(IEvent* event, bool16& isPatientUser)
{
    isPatientUser = kFalse;
    const PMPoint start = event ? event->GlobalWhere() : TheMouse().fLocation;
    while (PollMouseSample()) {
        const PMPoint at = TheMouse().fLocation;
        const double dx = ToDouble(at.X() - start.X());
        const double dy = ToDouble(at.Y() - start.Y());
        if (std::hypot(dx, dy) > 3.0) return kTrue;
        isPatientUser = kTrue;
    }
    return kFalse;
}
