#pragma once
// Lua reports errors by a long jump, which would skip the destructors of C++ locals. Every C
// function that Lua calls therefore runs inside Guarded: a failure is thrown as a LuaFailure
// (or a TBError or standard exception), caught there, and raised as a Lua error only once the
// handler's own frame is gone.

#include <string>

struct lua_State;

// A Lua error to raise: at an argument position (Lua words it "bad argument #n to ..."), or
// plain when the position is 0.
struct LuaFailure {
    int fPosition;
    std::string fMessage;
};

[[noreturn]] void Fail(const std::string& message);
[[noreturn]] void FailArgument(int position, const std::string& message);

// Runs `handler` and turns what it throws into a Lua error.
int GuardedCall(lua_State* state, int (*handler)(lua_State*));

template <int (*Handler)(lua_State*)>
int Guarded(lua_State* state)
{
    return GuardedCall(state, Handler);
}
