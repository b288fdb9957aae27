// The DATASOURCE script object: a data source opened by name, its records, tables, fields,
// options and environment.

#include "ITBProject.h"
#include "TBLUACommandProcessor.h"
#include "TBLUAData.h"

#include <lua.hpp>

namespace {

constexpr const char* kDataSourceType = "Tabrova DATASOURCE";

int CollectDataSource(lua_State* state)
{
    auto** slot = static_cast<TBLUAData**>(luaL_testudata(state, 1, kDataSourceType));
    if (slot && *slot) {
        delete *slot;
        *slot = nullptr;
    }
    return 0;
}

void PushDataSourceMetatable(lua_State* state)
{
    TBLUACommandProcessor::PushNotYetMetatable(state, "DATASOURCE");
    // Raw: the metatable's own __index raises for what it lacks.
    lua_pushliteral(state, "__gc");
    if (lua_rawget(state, -2) != LUA_TFUNCTION) {
        lua_pushcfunction(state, CollectDataSource);
        lua_setfield(state, -3, "__gc");
    }
    lua_pop(state, 1);
}

}  // namespace

void TBLUACommandProcessor::RegisterDATASOURCE(lua_State* state)
{
    PushDataSourceMetatable(state);
    lua_setglobal(state, "DATASOURCE");
}

int32 TBLUACommandProcessor::l_DATASOURCE_constructor(lua_State* state, ITBProject* project)
{
    return l_DATASOURCE_constructor(state, new TBLUAData(project, nullptr, nullptr));
}

int32 TBLUACommandProcessor::l_DATASOURCE_constructor(lua_State* state, TBLUAData* data)
{
    auto** slot = static_cast<TBLUAData**>(lua_newuserdata(state, sizeof(TBLUAData*)));
    *slot = data;
    PushDataSourceMetatable(state);
    lua_setmetatable(state, -2);
    return 1;
}

TBLUAData* TBLUACommandProcessor::l_CheckDATASOURCE(lua_State* state, int32 index)
{
    return *static_cast<TBLUAData**>(luaL_checkudata(state, index, kDataSourceType));
}
