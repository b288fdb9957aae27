#include "TBLUACancellableRun.h"

#include "TBUntranslatable.h"

#include <lua.hpp>

#include <limits>

namespace {

thread_local TBLUACancellableRun* gRun = nullptr;

PMString Title(const char* key)
{
    PMString title(key);
    return title;
}

}  // namespace

TBLUACancellableRun::TBLUACancellableRun(const char* titleKey, lua_State* state)
    : fBar(Title(titleKey), 0, std::numeric_limits<int32>::max(), kFalse, kTrue), fOuter(gRun)
{
    gRun = this;
    if (state) SetState(state);
}

TBLUACancellableRun::~TBLUACancellableRun()
{
    if (fState) lua_sethook(fState, fOldHook, fOldMask, fOldCount);
    gRun = fOuter;
}

void TBLUACancellableRun::SetState(lua_State* state)
{
    if (fState || !state) return;
    fState = state;
    fOldHook = lua_gethook(state);
    fOldMask = lua_gethookmask(state);
    fOldCount = lua_gethookcount(state);
    lua_sethook(state, &TBLUACancellableRun::Poll, LUA_MASKCOUNT, kPollInterval);
}

void TBLUACancellableRun::Poll(lua_State* state, lua_Debug*)
{
    if (!gRun) return;
    RangeProgressBar& bar = gRun->fBar;
    bar.SetPosition(bar.GetPosition() + 1);
    if (!bar.WasCancelled()) return;
    // Without a position: the user stopped the run, no line of the script failed. The
    // message is gone before the error jumps out, which runs no destructor on its way.
    {
        PMString message("0x53500kTBLUAScriptRunnerCancelledKey");
        message.Translate();
        lua_pushstring(state, message.GetUTF8String().c_str());
    }
    lua_error(state);
}
