#pragma once
// The headless user doing the acts of the --user script when the run gets to them
// (HeadlessUser::QueueAct), in the script's order:
//
//   panel NAME: STEP; ...  the steps of a dialog line, taken on the widgets of the panel
//                          registered under NAME as a person would (clicks and keys through
//                          EventDispatcher; the panel is shown first when it is not, as from
//                          its menu, and its palette brought to the front)
//   hold shift|alt|none    the modifier keys held from then on, for steps and pointer lines
//   undo N                 N undo steps of the front document (the session's without one)
//
// After each line the host's idle slices run, as the run loop would before the user acts
// again, so that what the line caused is drawn; then the line listener is told
// (HeadlessUser::SetLineListener). A refused line is recorded with why, the listener is
// told, and nothing after it runs: its later acts and pointer steps are dropped.

#include "base/BaseTypes.h"
#include "user/UserAct.h"

#include <string>
#include <vector>

class IControlView;

class ScriptedPanelUser {
public:
    // Runs the queued acts in order until none is left; false at the first refused one,
    // with `error` naming its line ("line 4: no panel \"Catalogue\" is registered"). With
    // `pointerWidget`, the pointer lines written before each act run on it first, and those
    // after the last act at the end (ScriptedPointerUser, `panels` the drags' other panels),
    // so that every line runs in the script's order, each pointer line settled by idle slices
    // and told to the line listener as an act's line is; without it they wait for the job.
    static bool16 RunQueued(std::string& error, IControlView* pointerWidget = nullptr,
                            const std::vector<IControlView*>& panels = {});
    // One act; false when it was refused, with why in `refusal`. Neither tells the listener
    // nor runs idle slices.
    static bool16 Run(const UserAct& act, std::string& refusal);
};
