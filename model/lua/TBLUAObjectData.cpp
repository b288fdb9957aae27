// The script objects that runs are handed as variables: a TABLE over an HTML table, which
// frees its data when Lua collects it, and a FRAME naming a page item (its own type,
// TBLUAFRAME.cpp).

#include "ITBClassFactory.h"
#include "ITBHTMLTable.h"
#include "ITBProject.h"
#include "TBLUACommandProcessor.h"
#include "TBLUAData.h"
#include "objectmodel/Utils.h"

#include <lua.hpp>

#include <new>

namespace {

int CollectTable(lua_State* state)
{
    auto** slot = static_cast<TBLUAData**>(luaL_testudata(state, 1, "Tabrova TABLE"));
    if (slot && *slot) {
        delete *slot;
        *slot = nullptr;
    }
    return 0;
}

// The type's metatable, with the finalizer its objects need, on the stack.
void PushMetatableWithFinalizer(lua_State* state, const char* type, lua_CFunction collect)
{
    TBLUACommandProcessor::PushTypeMetatable(state, type);
    // Raw: the metatable's own __index raises for what it lacks.
    lua_pushliteral(state, "__gc");
    if (lua_rawget(state, -2) != LUA_TFUNCTION) {
        lua_pushcfunction(state, collect);
        lua_setfield(state, -3, "__gc");
    }
    lua_pop(state, 1);
}

}  // namespace

ITBHTMLTable* TBLUACommandProcessor::Push_TBHTMLTable(lua_State* state, ITBHTMLTable* table, const TBLUAData* context)
{
    if (!Get_this(state)) return nullptr;
    auto* data = new TBLUAData();
    if (context) {
        data->SetProject(context->GetProject());
        data->SetRecord(context->GetRecord());
        data->SetField(context->GetField());
        data->SetTabularData(context->GetTabularData());
    }
    if (table) {
        data->SetTable(table);
    } else {
        Utils<ITBClassFactory> factory;
        // A new table is counted from 0: the data's reference is its only one.
        data->SetTable(factory ? factory->NewHTMLTable() : nullptr);
    }
    auto** slot = static_cast<TBLUAData**>(lua_newuserdata(state, sizeof(TBLUAData*)));
    *slot = data;
    PushMetatableWithFinalizer(state, "TABLE", CollectTable);
    lua_setmetatable(state, -2);
    return data->GetTable();
}

void TBLUACommandProcessor::PushFrame(lua_State* state, const UIDRef& item)
{
    l_FRAME_constructor(state, item);
}

TBLUAData* TBLUACommandProcessor::luaL_check_tbobjectdata(lua_State* state, int index, std::string& typeName)
{
    for (const char* type : {"Tabrova FIELD", "Tabrova RECORD", "Tabrova DATASOURCE"}) {
        if (auto** slot = static_cast<TBLUAData**>(luaL_testudata(state, index, type))) {
            typeName = type;
            return *slot;
        }
    }
    return nullptr;
}

void TBLUACommandProcessor::SetGlobalDataSource(lua_State* state, ITBProject* project)
{
    l_DATASOURCE_constructor(state, project);
    lua_setglobal(state, "datasource");
}
