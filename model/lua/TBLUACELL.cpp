// The CELL object: one position of a TABLE's table, read and written afresh by each method.

#include "TBLUACELL.h"

#include "ITBCellFormattingOptions.h"
#include "TBLUACommandProcessor.h"
#include "TBLUAGuarded.h"
#include "TBProjectProductFieldString.h"

#include <lua.hpp>

#include <string>

namespace {

constexpr const char* kCellType = "Tabrova CELL";

TBLUACELL* CellAt(lua_State* state)
{
    auto** slot = static_cast<TBLUACELL**>(luaL_testudata(state, 1, kCellType));
    if (!slot) FailArgument(1, std::string(kCellType) + " expected, got " + luaL_typename(state, 1));
    if (!*slot) FailArgument(1, "invalid CELL");
    return *slot;
}

int SetContent(lua_State* state)
{
    TBLUACELL* cell = CellAt(state);
    if (lua_type(state, 2) != LUA_TSTRING && lua_type(state, 2) != LUA_TNUMBER) FailArgument(2, "invalid string");
    lua_pushvalue(state, 2);
    size_t length = 0;
    const char* bytes = lua_tolstring(state, -1, &length);
    PMString text;
    text.SetUTF8String(std::string(bytes, length));
    text.SetTranslatable(kFalse);
    lua_pop(state, 1);
    ITBHTMLTable::Cell& target = cell->GetCell();
    target.fText = text;
    // A text replaces what a field gave: the cell no longer stands for that field.
    if (ITBCellFormattingOptions* options = target.PeekFormattingOptions())
        options->SetLinkedField(TBProjectProductFieldString());
    return 0;
}

int GetContent(lua_State* state)
{
    TBLUACELL* cell = CellAt(state);
    if (lua_gettop(state) >= 2 && !lua_isboolean(state, 2)) FailArgument(2, "invalid boolean");
    const std::string utf8 = cell->GetCell().fText.GetUTF8String();
    lua_pushlstring(state, utf8.data(), utf8.size());
    return 1;
}

int Collect(lua_State* state)
{
    auto** slot = static_cast<TBLUACELL**>(luaL_testudata(state, 1, kCellType));
    if (slot && *slot) {
        delete *slot;
        *slot = nullptr;
    }
    return 0;
}

// The plain content, whatever else Lua passes.
int ToString(lua_State* state)
{
    lua_settop(state, 1);
    return GetContent(state);
}

const luaL_Reg kCellFunctions[] = {
    {"__newindex", Guarded<SetContent>}, {"__gc", Collect},
    {"__tostring", Guarded<ToString>},   {"setcontent", Guarded<SetContent>},
    {"getcontent", Guarded<GetContent>}, {nullptr, nullptr},
};

}  // namespace

void scriptcell::PushCell(lua_State* state, TBLUACELL* cell)
{
    auto** slot = static_cast<TBLUACELL**>(lua_newuserdata(state, sizeof(TBLUACELL*)));
    *slot = cell;
    if (luaL_getmetatable(state, kCellType) != LUA_TTABLE) {
        lua_pop(state, 1);
        TBLUACommandProcessor::RegisterCELL(state);
        luaL_getmetatable(state, kCellType);
    }
    lua_setmetatable(state, -2);
}

void TBLUACommandProcessor::RegisterCELL(lua_State* state)
{
    // Made once per state; the methods not built yet raise "not available yet".
    PushNotYetMetatable(state, "CELL");
    lua_pushliteral(state, "getcontent");
    const bool filled = lua_rawget(state, -2) == LUA_TFUNCTION;
    lua_pop(state, 1);
    if (!filled) luaL_setfuncs(state, kCellFunctions, 0);
    lua_setglobal(state, "CELL");
}
