// Hands a script the C function at an address its test passes in: the one way a test can put
// a function of its own into the state of a run, which the processor makes and closes.

#include <lua.hpp>

#include <cstdint>

extern "C" __attribute__((visibility("default"))) int tz_function_at(lua_State* state)
{
    lua_pushcfunction(state, reinterpret_cast<lua_CFunction>(static_cast<std::uintptr_t>(luaL_checkinteger(state, 1))));
    return 1;
}
