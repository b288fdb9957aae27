#include "TBLUALongCalls.h"

#include "TBLUARunLimits.h"

#include <lua.hpp>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>

// Lua's own string.rep and table.move, with their messages, and the work spent. Everything here
// raises Lua errors by a long jump: nothing kept on the stacks needs destroying.
namespace {

// What an instruction is worth of either: one per this many repetitions, however short.
constexpr lua_Integer kRepetitionsPerInstruction = 8;
// Slots moved between two spends.
constexpr lua_Integer kMoveBatch = 1024;

int StringRep(lua_State* state)
{
    size_t length = 0;
    size_t separatorLength = 0;
    const char* text = luaL_checklstring(state, 1, &length);
    const lua_Integer count = luaL_checkinteger(state, 2);
    const char* separator = luaL_optlstring(state, 3, "", &separatorLength);
    const size_t unit = length + separatorLength;
    // Nothing repeated any number of times is nothing, without counting to the number.
    if (count <= 0 || unit == 0) {
        lua_pushliteral(state, "");
        return 1;
    }
    if (unit < length || static_cast<size_t>(count) > static_cast<size_t>(INT_MAX) / unit)
        return luaL_error(state, "resulting string too large");
    const size_t total = static_cast<size_t>(count) * length + static_cast<size_t>(count - 1) * separatorLength;
    // The buffer is taken under the memory cap, which bounds the copying that follows.
    luaL_Buffer buffer;
    char* out = luaL_buffinitsize(state, &buffer, total);
    for (lua_Integer n = count; n > 1; --n) {
        std::memcpy(out, text, length);
        out += length;
        if (separatorLength > 0) {
            std::memcpy(out, separator, separatorLength);
            out += separatorLength;
        }
    }
    std::memcpy(out, text, length);
    luaL_pushresultsize(&buffer, total);
    TBLUARunLimits::Spend(state, std::max<int64>(static_cast<int64>(total) / TBLUARunLimits::kBytesPerInstruction,
                                                 count / kRepetitionsPerInstruction));
    return 1;
}

// A table, or a value whose metatable lets it be read (__index) or written (__newindex).
void CheckTable(lua_State* state, int index, const char* event)
{
    if (lua_type(state, index) == LUA_TTABLE) return;
    if (lua_getmetatable(state, index)) {
        const bool has = lua_getfield(state, -1, event) != LUA_TNIL;
        lua_pop(state, 2);
        if (has) return;
    }
    luaL_checktype(state, index, LUA_TTABLE);
}

int TableMove(lua_State* state)
{
    const lua_Integer first = luaL_checkinteger(state, 2);
    const lua_Integer last = luaL_checkinteger(state, 3);
    const lua_Integer target = luaL_checkinteger(state, 4);
    const int destination = !lua_isnoneornil(state, 5) ? 5 : 1;
    CheckTable(state, 1, "__index");
    CheckTable(state, destination, "__newindex");
    if (last >= first) {
        luaL_argcheck(state, first > 0 || last < LUA_MAXINTEGER + first, 3, "too many elements to move");
        const lua_Integer count = last - first + 1;
        luaL_argcheck(state, target <= LUA_MAXINTEGER - count + 1, 4, "destination wrap around");
        const bool forward =
            target > last || target <= first || (destination != 1 && !lua_compare(state, 1, destination, LUA_OPEQ));
        // Each slot moved is a read and a write, however empty.
        for (lua_Integer i = 0; i < count; ++i) {
            if (i % kMoveBatch == 0) TBLUARunLimits::Spend(state, std::min(kMoveBatch, count - i));
            const lua_Integer at = forward ? i : count - 1 - i;
            lua_geti(state, 1, first + at);
            lua_seti(state, destination, target + at);
        }
    }
    lua_pushvalue(state, destination);
    return 1;
}

void Replace(lua_State* state, const char* library, const char* name, lua_CFunction function)
{
    const int top = lua_gettop(state);
    if (lua_getglobal(state, library) == LUA_TTABLE) {
        lua_pushcfunction(state, function);
        lua_setfield(state, -2, name);
    }
    lua_settop(state, top);
}

}  // namespace

namespace TBLUALongCalls {

void Register(lua_State* state)
{
    Replace(state, "string", "rep", StringRep);
    Replace(state, "table", "move", TableMove);
}

}  // namespace TBLUALongCalls
