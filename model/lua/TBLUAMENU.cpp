// MENU: the table through which a menu script registers its menu items with the menu items
// of its data source or workspace (ITBLuaActions).

#include "ITBLuaActions.h"
#include "TBLUACommandProcessor.h"
#include "TBLUAGuarded.h"

#include <lua.hpp>

#include <algorithm>
#include <cctype>
#include <string>

namespace {

// The registry name that lets luaL_newmetatable tell whether a state already has the table.
constexpr const char* kMenuType = "Tabrova MENU";

// One callback in either of its two forms. An empty fName together with an fReference of 0 means
// that the script gave none, which MenuAdd relies on when it looks for missing callbacks.
struct MenuCallback {
    std::string fName;
    int32 fReference = 0;
};

// A callback given as a name (a number counts as its text) or as a function, which is kept
// in the registry of the running state.
void TakeMenuCallback(lua_State* state, const char* key, MenuCallback& callback)
{
    const int type = lua_type(state, -1);
    if (type == LUA_TSTRING || type == LUA_TNUMBER) {
        // Converts a copy, because lua_tostring turns a number on the stack into a string in
        // place.
        lua_pushvalue(state, -1);
        callback.fName = lua_tostring(state, -1);
        lua_pop(state, 1);
        return;
    }
    if (type != LUA_TFUNCTION) Fail(std::string("invalid value for ") + key);
    if (callback.fReference > 0) luaL_unref(state, LUA_REGISTRYINDEX, callback.fReference);
    lua_pushvalue(state, -1);
    // luaL_ref pops the copy pushed above, so the value itself stays on the stack for the pop at
    // the end of MenuAdd's loop.
    callback.fReference = luaL_ref(state, LUA_REGISTRYINDEX);
}

std::string MenuTextValue(lua_State* state)
{
    if (lua_type(state, -1) != LUA_TSTRING) FailArgument(1, "invalid string");
    return lua_tostring(state, -1);
}

// Gathers all the properties first and checks for missing ones afterwards, because lua_next visits
// the keys in no set order: onselect may come before type. The values go to the menu items only
// once everything has passed.
int MenuAdd(lua_State* state)
{
    if (!lua_istable(state, 1)) FailArgument(1, "table of menu properties expected");
    std::string type = "normal";
    std::string where = "DSV";
    MenuCallback gettitle, onupdate, onselect;
    double position = 1.0;
    bool persistent = true;
    // References taken for a call that then fails are given back.
    const auto release = [&]() {
        for (MenuCallback* callback : {&gettitle, &onupdate, &onselect})
            if (callback->fReference > 0) luaL_unref(state, LUA_REGISTRYINDEX, callback->fReference);
    };
    try {
        lua_pushnil(state);
        while (lua_next(state, 1) != 0) {
            // Must come before lua_tostring reads the key: converting a number key in place would
            // confuse the next lua_next.
            if (lua_type(state, -2) != LUA_TSTRING) FailArgument(1, "invalid string");
            const std::string key = lua_tostring(state, -2);
            if (key == "type") {
                type = MenuTextValue(state);
                if (type != "normal" && type != "separator")
                    Fail("unknown menu type '" + type + "', must be either 'normal' or 'separator'.");
            } else if (key == "where") {
                where = MenuTextValue(state);
                if (where == "palette" || where == "dsv") where = "DSV";
            } else if (key == "gettitle") {
                TakeMenuCallback(state, "gettitle", gettitle);
            } else if (key == "onupdate") {
                TakeMenuCallback(state, "onupdate", onupdate);
            } else if (key == "onselect") {
                TakeMenuCallback(state, "onselect", onselect);
            } else if (key == "position") {
                if (lua_type(state, -1) != LUA_TNUMBER) Fail("invalid position");
                position = lua_tonumber(state, -1);
            } else if (key == "persistance") {
                // Takes a boolean or a text in any case, so "FALSE" counts as false. Any other
                // value leaves the default of true.
                if (lua_type(state, -1) == LUA_TBOOLEAN) {
                    persistent = lua_toboolean(state, -1) != 0;
                } else if (lua_type(state, -1) == LUA_TSTRING) {
                    std::string text = lua_tostring(state, -1);
                    std::transform(text.begin(), text.end(), text.begin(),
                                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                    if (text == "true") persistent = true;
                    if (text == "false") persistent = false;
                }
            } else {
                Fail("unknown field " + key);
            }
            lua_pop(state, 1);
        }
        // A separator may come without callbacks. For a normal item either form will do, but an
        // empty name counts as missing.
        if (type == "normal") {
            if (gettitle.fName.empty() && gettitle.fReference <= 0) Fail("gettitle missing");
            if (onselect.fName.empty() && onselect.fReference <= 0) Fail("onselect missing");
        }
        // Without a processor or actions there is nowhere to register the item: the call ends
        // quietly, after giving back the references it took. Errors in the properties have been
        // raised by then, but where has not been checked.
        TBLUACommandProcessor* processor = TBLUACommandProcessor::Get_this(state);
        ITBLuaActions* actions = processor ? processor->GetLuaActions() : nullptr;
        if (!actions) {
            release();
            return 0;
        }
        std::string valid;
        if (!actions->ValidateWhere(where, valid))
            Fail("unknown where value '" + where + "', must be one of the following: '" + valid + "'.");
        // Set only after where has passed, so a refused item does not change the persistence.
        actions->SetPersistance(persistent ? kTrue : kFalse);
        // After this call the references are not released here: their numbers have gone to the
        // menu item, and the registry must keep the functions for it.
        actions->AddMenuItem(actions->GetLUACommandProcessor(), where, type, gettitle.fName, onupdate.fName,
                             onselect.fName, gettitle.fReference, onupdate.fReference, onselect.fReference,
                             PMReal(position));
    } catch (...) {
        release();
        throw;
    }
    return 0;
}

int MenuNothing(lua_State*)
{
    return 0;
}

int MenuToString(lua_State* state)
{
    lua_pushstring(state, "MENU");
    return 1;
}

const luaL_Reg kMenuTableFunctions[] = {
    {"new", MenuNothing},         {"additem", Guarded<MenuAdd>}, {"add", Guarded<MenuAdd>},
    {"__tostring", MenuToString}, {"__gc", MenuNothing},         {nullptr, nullptr},
};

}  // namespace

void TBLUACommandProcessor::RegisterMENU(lua_State* state)
{
    // Leaves the table on the stack whether it is new or was made earlier, so the global is set in
    // both cases and the functions are filled in only once.
    if (luaL_newmetatable(state, kMenuType)) {
        luaL_setfuncs(state, kMenuTableFunctions, 0);
        lua_pushvalue(state, -1);
        lua_setfield(state, -2, "__index");
    }
    lua_setglobal(state, "MENU");
}
