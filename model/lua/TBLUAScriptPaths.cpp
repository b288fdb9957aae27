#include "TBLUAScriptPaths.h"

#include "TBLUAGuarded.h"

#include "base/PMString.h"
#include "scripting/ScriptRunContext.h"

#include <lua.hpp>

#include <string>

namespace {

// The path argument at `index` as the file system names it, in place; other values (a file
// handle, nil for standard input) stay as they are.
void ResolveArgument(lua_State* state, int index)
{
    if (lua_type(state, index) != LUA_TSTRING) return;
    size_t length = 0;
    const char* text = lua_tolstring(state, index, &length);
    const IDFile file = TBLUAScriptPaths::FileOf(PMString(std::string(text, length), PMString::kDontTranslateDuringCall));
    const std::string resolved = file.GetPathString();
    lua_pushlstring(state, resolved.data(), resolved.size());
    lua_replace(state, index);
}

// The wrapped function (upvalue 1) called with its path arguments (upvalue 2: how many of the
// first arguments are paths) taken from the script's folder, answering what it answers.
int CallWithPaths(lua_State* state)
{
    const int paths = static_cast<int>(lua_tointeger(state, lua_upvalueindex(2)));
    for (int i = 1; i <= paths && i <= lua_gettop(state); ++i) ResolveArgument(state, i);
    return 0;
}

int ResolvedCall(lua_State* state)
{
    GuardedCall(state, CallWithPaths);
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    return lua_gettop(state);
}

void Wrap(lua_State* state, int table, const char* name, int paths)
{
    if (lua_getfield(state, table, name) != LUA_TFUNCTION) {
        lua_pop(state, 1);
        return;
    }
    lua_pushinteger(state, paths);
    lua_pushcclosure(state, ResolvedCall, 2);
    lua_setfield(state, table, name);
}

}  // namespace

IDFile TBLUAScriptPaths::FileOf(const PMString& path)
{
    if (!ScriptRunContext::MayUseFiles())
        Fail("a script that comes with data or documents opens and writes no files: " + path.GetUTF8String());
    const IDFile file = ScriptRunContext::ResolvePath(path);
    if (file.IsEmpty()) Fail("no file is named by '" + path.GetUTF8String() + "'");
    return file;
}

void TBLUAScriptPaths::TakePathsFromScriptFolder(lua_State* state)
{
    const struct {
        const char* fLibrary;
        const char* fName;
        int fPaths;
    } wrapped[] = {
        {"io", "open", 1},     {"io", "lines", 1},  {"io", "input", 1},    {"io", "output", 1},
        {"os", "remove", 1},   {"os", "rename", 2}, {nullptr, "dofile", 1}, {nullptr, "loadfile", 1},
    };
    for (const auto& w : wrapped) {
        if (!w.fLibrary) {
            lua_pushglobaltable(state);
        } else if (lua_getglobal(state, w.fLibrary) != LUA_TTABLE) {
            lua_pop(state, 1);
            continue;
        }
        Wrap(state, lua_gettop(state), w.fName, w.fPaths);
        lua_pop(state, 1);
    }
}
