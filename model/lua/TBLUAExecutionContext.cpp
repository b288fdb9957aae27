/*
 * Keeps what a batch of Lua runs can reuse, so that texts are not compiled and projects not looked
 * up again. DoStringAndCache compiles a command, dumps it to bytecode under the command's text and
 * runs it; RunKept and DoCachedString replay that bytecode. Bytecode outlives the Lua state, but
 * the loaded functions in fFunctions belong to one state, so SetLuaState and CloseLuaState both
 * drop them. Reset gives back the project references and closes the state.
 */
#include "TBLUAExecutionContext.h"

#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "TBLUARunLimits.h"
#include "base/PMString.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <lua.hpp>

namespace {

// lua_dump may deliver a chunk in several pieces, so each is appended; returning 0 tells it to go
// on.
int AppendChunk(lua_State*, const void* bytes, size_t size, void* data)
{
    static_cast<std::string*>(data)->append(static_cast<const char*>(bytes), size);
    return 0;
}

// Whether `state` is `main` or one of its threads.
bool SharesState(lua_State* state, lua_State* main)
{
    // All threads of a state share one registry, whose main-thread entry therefore identifies the
    // state from within any of them.
    if (state == main) return true;
    lua_rawgeti(state, LUA_REGISTRYINDEX, LUA_RIDX_MAINTHREAD);
    const bool same = lua_tothread(state, -1) == main;
    lua_pop(state, 1);
    return same;
}

}  // namespace

TBLUAExecutionContext::~TBLUAExecutionContext()
{
    Reset();
}

int16 TBLUAExecutionContext::GetProjectScriptFolder(IDFile& folder)
{
    if (!fProject) return 0;
    if (!fFolderKnown) {
        // Known before it is tried: a failed look-up is not repeated.
        fFolderKnown = true;
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        if (!manager) return 0;
        manager->GetPathToFolder(fProject->GetProjectName(), ITBProjectManager::eScriptsFolder, nullptr, &fFolder);
    }
    folder = fFolder;
    return 1;
}

ITBProject* TBLUAExecutionContext::QueryProjectByName(const std::string& name)
{
    auto known = fProjects.find(name);
    if (known == fProjects.end()) {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        // A missing manager is not remembered, so the next call tries again, whereas a name
        // without a project is stored as null.
        if (!manager) return nullptr;
        PMString text;
        text.SetUTF8String(name);
        known = fProjects.emplace(name, manager->QueryProjectByName(text, kTrue)).first;
    }
    // The map keeps the reference the query returned until Reset releases it; the caller gets one
    // of its own to release.
    if (known->second) known->second->AddRef();
    return known->second;
}

void TBLUAExecutionContext::SetUOMCacheValue(const std::string& text, const PMReal& points)
{
    // emplace leaves an existing entry alone, so the first value stored for a text stays.
    fPoints.emplace(text, points);
}

int16 TBLUAExecutionContext::GetUOMCacheValue(const std::string& text, PMReal& points) const
{
    const auto known = fPoints.find(text);
    if (known == fPoints.end()) return 0;
    points = known->second;
    return 1;
}

int16 TBLUAExecutionContext::CanDoCachedString(const PMString* command) const
{
    return command && fChunks.count(command->GetUTF8String()) ? 1 : 0;
}

int TBLUAExecutionContext::DoCachedString(lua_State* state, const PMString* command)
{
    // Nothing is pushed when no chunk is kept, so this status comes without an error message on
    // the stack.
    if (!command) return 1;
    const auto known = fChunks.find(command->GetUTF8String());
    if (known == fChunks.end()) return 1;
    // The context's own dump of a chunk it compiled from text.
    const int status = luaL_loadbufferx(state, known->second.data(), known->second.size(), "bytecode", "b");
    if (status != LUA_OK) return status;
    return lua_pcall(state, 0, LUA_MULTRET, 0);
}

// True means only that a chunk was found; loading or running it may still have failed, which
// `status` tells.
bool16 TBLUAExecutionContext::RunKept(lua_State* state, const std::string& key, int& status)
{
    const auto chunk = fChunks.find(key);
    if (chunk == fChunks.end()) return kFalse;
    // Registry references hold for one state only, so an unrelated state loads its own copy from
    // the bytecode.
    const bool shared = fState && SharesState(state, fState);
    if (shared) {
        const auto function = fFunctions.find(key);
        if (function != fFunctions.end()) {
            lua_rawgeti(state, LUA_REGISTRYINDEX, function->second);
            status = lua_pcall(state, 0, LUA_MULTRET, 0);
            return kTrue;
        }
    }
    status = luaL_loadbufferx(state, chunk->second.data(), chunk->second.size(), "bytecode", "b");
    if (status != LUA_OK) return kTrue;
    if (shared) {
        // luaL_ref pops what it stores; the copy leaves the function on the stack for the call
        // below.
        lua_pushvalue(state, -1);
        fFunctions[key] = luaL_ref(state, LUA_REGISTRYINDEX);
    }
    status = lua_pcall(state, 0, LUA_MULTRET, 0);
    return kTrue;
}

int TBLUAExecutionContext::DoStringAndCache(lua_State* state, const PMString* command, const std::string& text)
{
    int status = luaL_loadbufferx(state, text.data(), text.size(), text.c_str(), "t");
    if (status != LUA_OK) return status;
    ++fCompiles;
    if (command) {
        std::string bytes;
        // lua_dump leaves the function on the stack, ready for the call at the end. The chunk is
        // kept before it runs, so a command that fails at run time is still cached.
        status = lua_dump(state, AppendChunk, &bytes, 0);
        if (status != 0) {
            // The function gives way to a message, so the caller finds text on top as after any
            // other failure.
            lua_pop(state, 1);
            lua_pushliteral(state, "the compiled command could not be kept");
            return status;
        }
        fChunks[command->GetUTF8String()] = std::move(bytes);
    }
    return lua_pcall(state, 0, LUA_MULTRET, 0);
}

void TBLUAExecutionContext::Reset()
{
    fProject = nullptr;
    for (auto& [name, project] : fProjects)
        if (project) project->Release();
    fProjects.clear();
    fFolderKnown = false;
    fFolder = IDFile();
    CloseLuaState();
}

void TBLUAExecutionContext::SetLuaState(lua_State* state, std::unique_ptr<TBLUARunLimits> limits)
{
    fState = state;
    fLimits = std::move(limits);
    fFunctions.clear();
}

void TBLUAExecutionContext::CloseLuaState()
{
    // Closing runs finalizers and frees memory, which the limits may still have to count, so they
    // are destroyed afterwards.
    if (fState) lua_close(fState);
    fState = nullptr;
    fLimits.reset();
    fFunctions.clear();
}
