#pragma once
// A Lua run the user can stop: while it lasts, a cancellable progress bar stands and a count
// hook on the state moves it and looks at its cancel button every `kPollInterval`
// instructions; a cancel ends the run with the "script cancelled" message. Runs nest (a
// script may run another through the host): each puts the outer one and the state's earlier
// hook back when it ends.

#include "base/PMString.h"
#include "user/RangeProgressBar.h"

struct lua_State;
struct lua_Debug;

class TBLUACancellableRun {
public:
    static constexpr int kPollInterval = 100000;

    // `titleKey`: the string key of the bar's title. `state` may be set later (SetState).
    explicit TBLUACancellableRun(const char* titleKey, lua_State* state = nullptr);
    ~TBLUACancellableRun();
    TBLUACancellableRun(const TBLUACancellableRun&) = delete;
    TBLUACancellableRun& operator=(const TBLUACancellableRun&) = delete;

    // Hooks `state` for the rest of the run.
    void SetState(lua_State* state);

private:
    static void Poll(lua_State* state, lua_Debug* debug);

    RangeProgressBar fBar;
    TBLUACancellableRun* fOuter;
    lua_State* fState = nullptr;
    void (*fOldHook)(lua_State*, lua_Debug*) = nullptr;
    int fOldMask = 0;
    int fOldCount = 0;
};
