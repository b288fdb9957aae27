#pragma once
// Lua's pattern functions (string.find, string.match, string.gmatch, string.gsub) for confined
// states. A pattern search is one C call that the instruction hook never interrupts, and a
// pattern such as ("a*"):rep(40) .. "b" backtracks for longer than anyone waits. These match
// as the standard ones do, and spend one of the run's instructions per step of the search
// (TBLUARunLimits), so that such a search stops with the run's error instead of holding the
// host.

struct lua_State;

namespace TBLUAPatterns {

// Replaces the four functions in the state's string table, which is also the method table of
// strings ("s:find(...)").
void Register(lua_State* state);

}  // namespace TBLUAPatterns
