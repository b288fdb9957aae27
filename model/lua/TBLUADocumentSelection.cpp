// The DOCUMENT and SELECTION objects of scripts, as far as a run can be handed them: a
// DOCUMENT names a document, a SELECTION holds a reference to a product-group wrapper.
// Their methods need the script bridge to the host document and the wrapper walk, which
// this build does not have yet: each raises "<TYPE>:<method> is not available yet.", so
// that a script never takes an empty answer for a real one.

#include "TBLUACommandProcessor.h"

#include "ITBProductGroupWrapper.h"

#include <lua.hpp>

#include <new>

namespace {

constexpr const char* kDocumentType = "Tabrova DOCUMENT";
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

void TBLUACommandProcessor::RegisterDOCUMENT(lua_State* state)
{
    RegisterNotYetType(state, "DOCUMENT");
}

bool16 TBLUACommandProcessor::PushDocument(lua_State* state, const UIDRef& document)
{
    if (luaL_getmetatable(state, kDocumentType) == LUA_TNIL) {
        lua_pop(state, 1);
        return kFalse;
    }
    lua_pop(state, 1);
    new (lua_newuserdata(state, sizeof(UIDRef))) UIDRef(document);
    luaL_setmetatable(state, kDocumentType);
    return kTrue;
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

const UIDRef* TBLUACommandProcessor::l_CheckDOCUMENT(lua_State* state, int32 index)
{
    return static_cast<const UIDRef*>(luaL_testudata(state, index, kDocumentType));
}

ITBProductGroupWrapper* TBLUACommandProcessor::l_CheckSELECTION(lua_State* state, int32 index)
{
    auto** slot = static_cast<ITBProductGroupWrapper**>(luaL_testudata(state, index, kSelectionType));
    return slot ? *slot : nullptr;
}
