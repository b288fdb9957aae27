// PROGRESSBAR: a script's own task progress bar, advanced one step per update, which tells
// the script whether the user cancelled.

#include "TBLUAPROGRESSBAR.h"
#include "TBLUAText.h"

#include "TBLUACommandProcessor.h"
#include "TBLUAGuarded.h"
#include "user/TaskProgressBar.h"

#include <lua.hpp>

#include <limits>
#include <string>

TBLUAPROGRESSBAR::TBLUAPROGRESSBAR() = default;
TBLUAPROGRESSBAR::~TBLUAPROGRESSBAR() = default;

void TBLUAPROGRESSBAR::Show(const PMString& title, int32 steps, bool16 cancellable)
{
    // The old bar leaves the screen before the new one comes.
    fBar.reset();
    fBar = std::make_unique<TaskProgressBar>(title, steps, kTrue, cancellable, nullptr, 0);
}

bool16 TBLUAPROGRESSBAR::Update(const PMString& message)
{
    if (!fBar || fCancelled) return fCancelled;
    fBar->DoTask(message, 1);
    fCancelled = fBar->WasCancelled(kFalse);
    return fCancelled;
}

namespace {
// File-local names of their own: the folder's sources are compiled in batches.
namespace scriptprogress {

constexpr const char* kProgressBarType = "Tabrova PROGRESSBAR";

TBLUAPROGRESSBAR* CheckProgressBar(lua_State* state, int index)
{
    return *static_cast<TBLUAPROGRESSBAR**>(luaL_checkudata(state, index, kProgressBarType));
}

// A script may call the finalizer itself: the bar then refuses every call.
TBLUAPROGRESSBAR* LiveProgressBar(lua_State* state, int index)
{
    TBLUAPROGRESSBAR* bar = CheckProgressBar(state, index);
    if (!bar) FailArgument(index, "the PROGRESSBAR was finalized");
    return bar;
}

// Lua's own integer check, worded as Lua words it, raised without skipping destructors.
lua_Integer CheckInteger(lua_State* state, int index)
{
    int isInteger = 0;
    const lua_Integer value = lua_tointegerx(state, index, &isInteger);
    if (isInteger) return value;
    if (lua_type(state, index) == LUA_TNUMBER) FailArgument(index, "number has no integer representation");
    FailArgument(index, std::string("number expected, got ") + luaL_typename(state, index));
}

int ProgressBarNew(lua_State* state)
{
    // The slot exists before the object, so a failing allocation leaks nothing.
    auto** slot = static_cast<TBLUAPROGRESSBAR**>(lua_newuserdata(state, sizeof(TBLUAPROGRESSBAR*)));
    *slot = nullptr;
    luaL_setmetatable(state, kProgressBarType);
    *slot = new TBLUAPROGRESSBAR();
    (*slot)->Set("PROGRESSBAR");
    return 1;
}

int ProgressBarCollect(lua_State* state)
{
    auto** slot = static_cast<TBLUAPROGRESSBAR**>(luaL_checkudata(state, 1, kProgressBarType));
    delete *slot;
    *slot = nullptr;
    return 0;
}

int ProgressBarToString(lua_State* state)
{
    const TBLUAPROGRESSBAR* bar = CheckProgressBar(state, 1);
    const std::string name = bar ? bar->GetName() : std::string();
    lua_pushlstring(state, name.data(), name.size());
    return 1;
}

int ProgressBarShow(lua_State* state)
{
    TBLUAPROGRESSBAR* bar = LiveProgressBar(state, 1);
    const PMString title = TBLUAText::CheckAt(state, 2);
    const lua_Integer steps = CheckInteger(state, 3);
    if (steps < 1 || steps > std::numeric_limits<int32>::max()) FailArgument(3, "number of of range");
    const bool16 cancellable = lua_gettop(state) >= 4 && lua_toboolean(state, 4) ? kTrue : kFalse;
    bar->Show(title, static_cast<int32>(steps), cancellable);
    return 0;
}

int ProgressBarUpdate(lua_State* state)
{
    TBLUAPROGRESSBAR* bar = LiveProgressBar(state, 1);
    const PMString message = TBLUAText::CheckAt(state, 2);
    lua_pushboolean(state, bar->Update(message));
    return 1;
}

const luaL_Reg kProgressBarFunctions[] = {
    {"new", ProgressBarNew},
    {"__gc", ProgressBarCollect},
    {"__tostring", ProgressBarToString},
    {"show", Guarded<ProgressBarShow>},
    {"update", Guarded<ProgressBarUpdate>},
    {nullptr, nullptr},
};

}  // namespace scriptprogress
}  // namespace

void TBLUACommandProcessor::RegisterPROGRESSBAR(lua_State* state)
{
    if (luaL_newmetatable(state, scriptprogress::kProgressBarType)) {
        luaL_setfuncs(state, scriptprogress::kProgressBarFunctions, 0);
        lua_pushvalue(state, -1);
        lua_setfield(state, -2, "__index");
    }
    lua_setglobal(state, "PROGRESSBAR");
}
