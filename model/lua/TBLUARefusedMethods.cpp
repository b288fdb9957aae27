/*
 * Replaces listed functions in a Lua state with closures that raise an error. Apply walks the
 * table, putting a plain name's closure in the globals and a typed name's in the type's metatable,
 * which is created through the caller's callback if the state lacks it. All closures share one C
 * function and differ only in the name they carry. Apply has to follow the registration of the
 * globals it replaces, since a later assignment to the same name would win.
 */
#include "TBLUARefusedMethods.h"

#include <lua.hpp>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace TBLUARefusedMethods {

namespace {

// A function that is not listed stays callable, so a new one that belongs to either group needs
// its own entry. Both ':' and '.' lead to the type's metatable; the separator matters only for the
// name shown in the error.
constexpr Refusal kRefused[] = {
    // Writes a file, reads one it was not given, opens a program or runs another script.
    {"doscript", kTextContent},
    {"encryptdecryptfile", kTextContent},
    {"showsaveasdialog", kTextContent},
    {"TABLE:exportexcel", kTextContent},
    {"TABLE:exportxml", kTextContent},
    {"TABLE:openinbrowser", kTextContent},
    {"TABLE.newexcel", kTextContent},
    {"TABLE.newsql", kTextContent},
    {"DATASOURCE:encryptlua", kTextContent},
    {"DATASOURCE:decryptlua", kTextContent},
    {"DIALOG.*", kTextContent},
    {"MENU.*", kTextContent},
    // Reaches the network or the host's scripting.
    {"HTTP.*", kTextContent},
    {"FRAME:inserthttpimage", kTextContent},
    {"DATASOURCE:synchronizewithsource", kTextContent},
    {"getdom", kTextContent},
    {"FRAME:getdom", kTextContent},
    {"RECORD:getdom", kTextContent},
    {"DATASOURCE:getdom", kTextContent},
    {"FORMATTINGRULE:getdom", kTextContent},
    // Changes a data source's settings.
    {"DATASOURCE:setoption", kTextContent},
    {"DATASOURCE:updatecustomfield", kTextContent},

    // Changes the data.
    {"fieldsetcontent", kTextBlocks},
    {"FIELD:setcontent", kTextBlocks},
    {"FIELD:setformattedcontent", kTextBlocks},
    {"FIELD:setupdatestate", kTextBlocks},
    {"RECORDSET:setfieldcontent", kTextBlocks},
    {"RECORDSET:addrecord", kTextBlocks},
    {"RECORDSET:settabular", kTextBlocks},
    {"RECORDSET:addfield", kTextBlocks},
    {"RECORDSET:renamefield", kTextBlocks},
    {"RECORDSET:removefield", kTextBlocks},
    // Changes the document beyond the text being processed.
    {"DOCUMENT:deletepage", kTextBlocks},
    {"DOCUMENT:insertpage", kTextBlocks},
    {"DOCUMENT:applymaster", kTextBlocks},
    {"DOCUMENT:placerule", kTextBlocks},
    {"DOCUMENT:synchronize", kTextBlocks},
    {"LINK:delete", kTextBlocks},
    {"LINK:applycharacterstyle", kTextBlocks},
    {"LINK:createhyperlink", kTextBlocks},
    {"LINK:setkey", kTextBlocks},
    {"LINK:setfieldname", kTextBlocks},
    {"LINK:setdatasourcename", kTextBlocks},
    {"FRAME:setname", kTextBlocks},
    {"FRAME:moveto", kTextBlocks},
    {"FRAME:moverel", kTextBlocks},
    {"FRAME:resize", kTextBlocks},
    {"FRAME:delete", kTextBlocks},
    {"FRAME:duplicate", kTextBlocks},
    {"FRAME:movetolayer", kTextBlocks},
    {"FRAME:releaseanchored", kTextBlocks},
    {"FRAME:movecontent", kTextBlocks},
    {"FRAME:scalecontent", kTextBlocks},
    {"FRAME:aligncontent", kTextBlocks},
    {"FRAME:fitcontent", kTextBlocks},
    {"FRAME:fillcontent", kTextBlocks},
    {"FRAME:fitframetocontent", kTextBlocks},
    {"FRAME:applyobjectstyle", kTextBlocks},
    {"FRAME:applyframestroke", kTextBlocks},
    {"FRAME:applyframecolor", kTextBlocks},
    {"FRAME:setframecolor", kTextBlocks},
    {"FRAME:applycolor", kTextBlocks},
    {"FRAME:qrcodehyperlink", kTextBlocks},
    {"FRAME:qrcodetext", kTextBlocks},
    {"FRAME:qrcodevcard", kTextBlocks},
    {"FRAME:datamatrix", kTextBlocks},
    {"FRAME:setimageindex", kTextBlocks},
    {"FRAME:updatecontent", kTextBlocks},
    {"FRAME:setcomputedfieldcommand", kTextBlocks},
    {"FORMATTINGRULE:arrange", kTextBlocks},
    {"FORMATTINGRULE:align", kTextBlocks},
    {"FORMATTINGRULE:placerule", kTextBlocks},
    {"FORMATTINGRULE:alignedges", kTextBlocks},
    {"FORMATTINGRULE:alignframes", kTextBlocks},
    {"FORMATTINGRULE:ungroup", kTextBlocks},
    {"FORMATTINGRULE:positionwithin", kTextBlocks},
    {"FORMATTINGRULE:positionframes", kTextBlocks},
    {"FORMATTINGRULE:fitwithin", kTextBlocks},
    {"VERSIONS:movetolayer", kTextBlocks},
    {"VERSIONS:addlayer", kTextBlocks},
    {"VERSIONS:threadframes", kTextBlocks},
    {"VERSIONS:removelayer", kTextBlocks},
};

// The refused name is the closure's first upvalue, and script arguments are ignored. luaL_error
// puts the calling script's position, where known, before the message and does not return.
int RaiseRefused(lua_State* state)
{
    return luaL_error(state, "%s is not available in text content", lua_tostring(state, lua_upvalueindex(1)));
}

// Leaves exactly one value, the closure, on the stack. Lua copies the name, so the caller's string
// need not outlive the call.
void PushRefusal(lua_State* state, const std::string& name)
{
    lua_pushlstring(state, name.data(), name.size());
    lua_pushcclosure(state, RaiseRefused, 1);
}

// The type's metatable on the stack (nil when it cannot be had), made without its global when
// the state was not given the type.
void PushTypeMetatable(lua_State* state, const std::string& type, RegisterType registerType)
{
    const std::string name = "Tabrova " + type;
    // Stays on the stack as the result when the type is already registered, so a metatable made
    // for one entry is found here by the later entries of that type.
    if (luaL_getmetatable(state, name.c_str()) == LUA_TTABLE) return;
    lua_pop(state, 1);
    // The global's current value, nil if there is none, waits on the stack while registerType runs
    // and is then put back. This relies on registerType leaving the stack height unchanged;
    // otherwise another value would be stored as the global.
    lua_getglobal(state, type.c_str());
    const bool made = registerType && registerType(state, type.c_str());
    lua_setglobal(state, type.c_str());
    if (made) {
        luaL_getmetatable(state, name.c_str());
        return;
    }
    lua_pushnil(state);
}

// `metatable` must be an absolute index, because keys and values are pushed above it. Names are
// gathered first and replaced afterwards, which keeps the writes out of the traversal.
void RefuseEveryFunction(lua_State* state, int metatable, const std::string& type)
{
    std::vector<std::string> names;
    lua_pushnil(state);
    while (lua_next(state, metatable) != 0) {
        // Drops the value and keeps the key, which lua_next needs to find the following entry.
        lua_pop(state, 1);
        // lua_tostring would turn a numeric key into a string in place and confuse lua_next, so
        // the type is checked first.
        if (lua_type(state, -1) != LUA_TSTRING) continue;
        const char* key = lua_tostring(state, -1);
        // Metamethods are how Lua itself handles the objects; they stay.
        if (std::strncmp(key, "__", 2) != 0) names.emplace_back(key);
    }
    for (const std::string& name : names) {
        lua_pushstring(state, name.c_str());
        PushRefusal(state, type + "." + name);
        // A raw write stores the closure directly, without running a __newindex the metatable
        // might itself be subject to.
        lua_rawset(state, metatable);
    }
}

}  // namespace

const Refusal* begin()
{
    return std::begin(kRefused);
}

const Refusal* end()
{
    // One past the last entry, so the pair works as an ordinary iterator range.
    return std::end(kRefused);
}

void Apply(lua_State* state, Reach reach, RegisterType registerType)
{
    for (const Refusal& refusal : kRefused) {
        // Entries marked kTextContent hold in both reaches; those marked kTextBlocks are passed
        // over unless the blocks' reach is asked for.
        if (refusal.fReach == kTextBlocks && reach != kTextBlocks) continue;
        const std::string name = refusal.fName;
        // "FRAME:moveto" splits at index 5 into "FRAME" and "moveto", "DIALOG.*" into "DIALOG" and
        // "*", while "doscript" has no separator and is replaced as a global.
        const size_t separator = name.find_first_of(":.");
        if (separator == std::string::npos) {
            PushRefusal(state, name);
            lua_setglobal(state, name.c_str());
            continue;
        }
        const std::string type = name.substr(0, separator);
        const std::string method = name.substr(separator + 1);
        PushTypeMetatable(state, type, registerType);
        const int metatable = lua_gettop(state);
        // Nil here means the type could not be made, and the entry is passed over.
        if (lua_istable(state, metatable)) {
            if (method == "*") {
                RefuseEveryFunction(state, metatable, type);
            } else {
                lua_pushstring(state, method.c_str());
                PushRefusal(state, name);
                lua_rawset(state, metatable);
            }
        }
        // Removes the metatable or nil, so each entry starts at the same stack height and the long
        // table does not fill the stack.
        lua_settop(state, metatable - 1);
    }
}

}  // namespace TBLUARefusedMethods
