// The SELECTION object of scripts, as far as a run can be handed it: it holds a reference to
// a product-group wrapper. Its methods need the wrapper walk, which this build does not have
// yet: each raises "SELECTION:<method> is not available yet.", so that a script never takes
// an empty answer for a real one. The DOCUMENT object is TBLUADOCUMENT.cpp's.

#include "TBLUACommandProcessor.h"

#include "ITBProductGroupWrapper.h"

#include <lua.hpp>

#include <new>

namespace {

constexpr const char* kSelectionType = "Tabrova SELECTION";

int CollectSelection(lua_State* state)
{
    auto** wrapper = static_cast<ITBProductGroupWrapper**>(luaL_checkudata(state, 1, kSelectionType));
    if (*wrapper) (*wrapper)->Release();
    *wrapper = nullptr;
    return 0;
}

}  // namespace

void TBLUACommandProcessor::RegisterSELECTION(lua_State* state)
{
    RegisterNotYetType(state, "SELECTION");
    luaL_getmetatable(state, kSelectionType);
    lua_pushcfunction(state, CollectSelection);
    lua_setfield(state, -2, "__gc");
    lua_pop(state, 1);
}

bool16 TBLUACommandProcessor::PushSelection(lua_State* state, ITBProductGroupWrapper* wrapper)
{
    if (luaL_getmetatable(state, kSelectionType) == LUA_TNIL) {
        lua_pop(state, 1);
        return kFalse;
    }
    lua_pop(state, 1);
    auto** slot = static_cast<ITBProductGroupWrapper**>(lua_newuserdata(state, sizeof(ITBProductGroupWrapper*)));
    *slot = wrapper;
    if (wrapper) wrapper->AddRef();
    luaL_setmetatable(state, kSelectionType);
    return kTrue;
}

ITBProductGroupWrapper* TBLUACommandProcessor::l_CheckSELECTION(lua_State* state, int32 index)
{
    auto** slot = static_cast<ITBProductGroupWrapper**>(luaL_testudata(state, index, kSelectionType));
    return slot ? *slot : nullptr;
}
