#pragma once
// The headless user's pointer over a widget: the steps of the --user script (hover, clicks,
// the wheel, press, move and release, drags) run in order on the widget a job shows, each
// point taken in the widget's own coordinates. Every step is in the user's record: a hover
// with the cursor and the tip the user sees there, the others with the events they made.
//
// A press hands the moves that follow it, up to the release, to a tracking loop that the
// press may start (as the mouse samples it polls); the moves and the release no loop took
// are handed to the widgets as events.

#include "base/BaseTypes.h"
#include "user/PointerStep.h"

#include <functional>
#include <vector>

class IControlView;

class ScriptedPointerUser {
public:
    // Runs `steps` on `widget`; `panels` are the widgets a drag "to panel N" ends on (N from
    // 1). Answers how many steps ran; with no widget none does, and the refusal is recorded.
    static int32 Run(IControlView* widget, const std::vector<PointerStep>& steps,
                     const std::vector<IControlView*>& panels = {});
    // The same, `lineDone` called with the last step of each script line once the line's
    // steps ran (a press with the moves its tracking took counts as one).
    static int32 Run(IControlView* widget, const std::vector<PointerStep>& steps,
                     const std::vector<IControlView*>& panels, const std::function<void(const PointerStep&)>& lineDone);
    // The steps the user script queued (HeadlessUser::TakePointerSteps).
    static int32 RunQueued(IControlView* widget, const std::vector<IControlView*>& panels = {});
};
