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

constexpr int32 kSelectionBit = 0x8;
constexpr int32 kDocumentBit = 0x1000;
constexpr const char* kDocumentType = "Tabrova DOCUMENT";
constexpr const char* kSelectionType = "Tabrova SELECTION";

constexpr const char* kDocumentMethods[] = {
    "getactive",     "pagecount",    "deletepage", "insertpage",       "applymaster",      "placerule",
    "pagehastags",   "pagewidth",    "pageheight", "pagemargins",      "pagetype",         "getlinks",
    "getselectedlinks", "synchronize", "getpagepositions", "getactivedocname", "getdocname",
};
constexpr const char* kSelectionMethods[] = {
    "new", "getrecords", "getrecordset", "size", "getcontent", "getfield", "getgroup", "root",
    "setroot", "type", "name", "get", "cut", "select", "make",
};

int ScriptObjectNotAvailable(lua_State* state)
{
    return luaL_error(state, "%s:%s is not available yet.", lua_tostring(state, lua_upvalueindex(1)),
                      lua_tostring(state, lua_upvalueindex(2)));
}

int CollectSelection(lua_State* state)
{
    auto** wrapper = static_cast<ITBProductGroupWrapper**>(luaL_checkudata(state, 1, kSelectionType));
    if (*wrapper) (*wrapper)->Release();
    *wrapper = nullptr;
    return 0;
}

template <size_t N>
void RegisterNotYetType(lua_State* state, const char* type, const char* global, const char* const (&methods)[N],
                  lua_CFunction collect)
{
    luaL_newmetatable(state, type);
    for (const char* method : methods) {
        lua_pushstring(state, global);
        lua_pushstring(state, method);
        lua_pushcclosure(state, ScriptObjectNotAvailable, 2);
        lua_setfield(state, -2, method);
    }
    if (collect) {
        lua_pushcfunction(state, collect);
        lua_setfield(state, -2, "__gc");
    }
    lua_pushvalue(state, -1);
    lua_setfield(state, -2, "__index");
    lua_setglobal(state, global);
}

}  // namespace

void TBLUACommandProcessor::RegisterDocumentObjects(lua_State* state) const
{
    const auto offered = [this](int32 bit) { return (static_cast<int32>(fAvailability) & bit) != 0; };
    if (offered(kSelectionBit)) RegisterNotYetType(state, kSelectionType, "SELECTION", kSelectionMethods, CollectSelection);
    if (offered(kDocumentBit)) RegisterNotYetType(state, kDocumentType, "DOCUMENT", kDocumentMethods, nullptr);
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
