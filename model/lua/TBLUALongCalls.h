#pragma once
// The library functions of confined states that copy as much as their arguments ask for in
// one C call, which the instruction hook never interrupts: string.rep of an empty text 2^60
// times, or table.move of 2^50 slots, would run for years. These do what Lua's own do, with
// their messages, and spend the instructions their work is worth (TBLUARunLimits), so that such
// a call stops with the run's error instead of holding the host: string.rep once it made its
// result under the memory cap (nothing repeated is nothing at once), table.move as it moves.

struct lua_State;

namespace TBLUALongCalls {

// Replaces string.rep (also the strings' method) and table.move in the state.
void Register(lua_State* state);

}  // namespace TBLUALongCalls
