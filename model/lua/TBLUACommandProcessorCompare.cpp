// A script's compare function, called from a table sort.
//
// The sort is C++ all the way down, so no Lua error may escape into it by a long jump: the
// lookup, the pushes and the call all run inside one protected call, and what went wrong is
// thrown as a TBError once Lua has returned.

#include "TBLUACommandProcessor.h"

#include "TBError.h"
#include "TBUntranslatable.h"

#include <lua.hpp>

#include <string>

namespace {

enum class CompareOutcome { kAnswered, kNotFound, kFailed, kNotBoolean };

// Plain data only: a Lua error inside CompareInState jumps over this frame's locals.
struct ScriptComparison {
    const char* fName;
    const char* fA;
    size_t fALength;
    const char* fB;
    size_t fBLength;
    CompareOutcome fOutcome;
    int fStatus;
    bool fAnswer;
};

// Leaves the function's error value on top when the call fails.
int CompareInState(lua_State* state)
{
    auto* comparison = static_cast<ScriptComparison*>(lua_touserdata(state, 1));
    if (lua_getglobal(state, comparison->fName) != LUA_TFUNCTION) {
        comparison->fOutcome = CompareOutcome::kNotFound;
        return 0;
    }
    lua_pushlstring(state, comparison->fA, comparison->fALength);
    lua_pushlstring(state, comparison->fB, comparison->fBLength);
    comparison->fStatus = lua_pcall(state, 2, 1, 0);
    if (comparison->fStatus != LUA_OK) {
        comparison->fOutcome = CompareOutcome::kFailed;
        return 1;
    }
    if (!lua_isboolean(state, -1)) {
        comparison->fOutcome = CompareOutcome::kNotBoolean;
        return 0;
    }
    comparison->fAnswer = lua_toboolean(state, -1) != 0;
    comparison->fOutcome = CompareOutcome::kAnswered;
    return 0;
}

class CompareStackKeeper {
public:
    explicit CompareStackKeeper(lua_State* state) : fState(state), fTop(lua_gettop(state)) {}
    ~CompareStackKeeper() { lua_settop(fState, fTop); }
    CompareStackKeeper(const CompareStackKeeper&) = delete;
    CompareStackKeeper& operator=(const CompareStackKeeper&) = delete;

private:
    lua_State* fState;
    int fTop;
};

[[noreturn]] void FailComparison(const std::string& message)
{
    PMString text;
    text.SetUTF8String(message);
    throw TBError(1, Untranslatable(text), kTrue);
}

// The error value on top of the stack, or the status when it is not a text.
[[noreturn]] void FailComparisonWith(lua_State* state, const std::string& name, int status)
{
    size_t length = 0;
    const char* message = lua_type(state, -1) == LUA_TSTRING ? lua_tolstring(state, -1, &length) : nullptr;
    if (message) FailComparison(std::string(message, length));
    FailComparison("callback " + name + " failed (err = " + std::to_string(status) + ")");
}

}  // namespace

bool16 TBLUACommandProcessor::LUA_COMPAREPROC(const std::string& name, const PMString& a, const PMString& b)
{
    lua_State* state = fL;
    if (!state) FailComparison("callback " + name + " not found");
    const std::string utf8A = a.GetUTF8String();
    const std::string utf8B = b.GetUTF8String();
    const CompareStackKeeper keeper(state);
    if (!lua_checkstack(state, 4))
        FailComparison("callback " + name + " failed (err = " + std::to_string(LUA_ERRMEM) + ")");
    ScriptComparison comparison{
        name.c_str(), utf8A.data(), utf8A.size(), utf8B.data(), utf8B.size(), CompareOutcome::kFailed, 0, false};
    lua_pushcfunction(state, CompareInState);
    lua_pushlightuserdata(state, &comparison);
    // Fails by itself only when Lua cannot go on (out of memory, a failing global lookup).
    const int status = lua_pcall(state, 1, 1, 0);
    if (status != LUA_OK) FailComparisonWith(state, name, status);
    switch (comparison.fOutcome) {
        case CompareOutcome::kAnswered:
            return comparison.fAnswer ? kTrue : kFalse;
        case CompareOutcome::kNotFound:
            FailComparison("callback " + name + " not found");
        case CompareOutcome::kFailed:
            FailComparisonWith(state, name, comparison.fStatus);
        case CompareOutcome::kNotBoolean:
            break;
    }
    FailComparison("callback " + name + " should return true or false");
}
