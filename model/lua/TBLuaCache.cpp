// A project's Lua modules, kept compiled: a module file is read, decrypted and compiled once,
// and every later load runs its bytecode, until the cache is flushed.

#include "ITBLuaCache.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBUtils.h"
#include "TBLUACommandProcessor.h"
#include "TBLUAScriptFile.h"
#include "base/IDFile.h"
#include "base/PMString.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <lua.hpp>

#include <filesystem>
#include <map>

namespace {

// The text goes to the user as it stands: it is marked not translatable, so the host does not look
// it up as a string key.
PMString ModuleText(const std::string& text)
{
    PMString message;
    message.SetUTF8String(text);
    message.SetTranslatable(kFalse);
    return message;
}

// A module name names a file in the one folder: no folders, no way out of it.
bool IsPlainModuleName(const std::string& name)
{
    // Single dots are allowed, two in a row are not: "tools.v2" passes and leads to tools.v2.lua,
    // while "a..b" is refused along with "../a". An empty name is refused too.
    if (name.empty() || name.find("..") != std::string::npos) return false;
    for (const char c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
    return true;
}

// Reads the message but leaves it on the stack, so the caller pops it afterwards. The type is
// tested first because lua_tostring would turn a number on the stack into a string in place.
std::string ModuleLuaMessage(lua_State* state)
{
    const char* message = lua_type(state, -1) == LUA_TSTRING ? lua_tostring(state, -1) : nullptr;
    return message ? message : "(no message)";
}

// Writer for lua_dump, which may hand the bytecode over in several pieces: they are joined in
// order, and returning 0 tells Lua to go on.
int AppendModuleBytes(lua_State*, const void* bytes, size_t count, void* buffer)
{
    static_cast<std::string*>(buffer)->append(static_cast<const char*>(bytes), count);
    return 0;
}

// fError has text only once fFailed is set; from then on Run answers from it.
struct ModuleCacheEntry {
    std::string fBytecode;
    bool fFailed = false;
    std::string fError;
};

}  // namespace

class TBLuaCache : public CPMUnknown<ITBLuaCache> {
public:
    explicit TBLuaCache(IPMUnknown* boss) : CPMUnknown<ITBLuaCache>(boss) {}

    void SetProject(ITBProject* project) override { fProject = project; }

    // With run false the module is compiled and kept but not executed. Success and failure alike
    // leave the Lua stack at the height it had on entry.
    bool16 PerformTBRequire(lua_State* state, const std::string& name, bool16 run, PMString& error) override
    {
        const std::string prefix = "tbrequire '" + name + "' ";
        if (!IsPlainModuleName(name)) {
            error = ModuleText(prefix +
                               "refused: a module is named by its file name in the Scripts folder, "
                               "without folders");
            return kFalse;
        }
        if (!state) return kFalse;
        auto kept = fModules.find(name);
        // Run gets the map's own entry by reference, so a failure here is recorded in the cache
        // itself.
        if (kept != fModules.end()) return Run(state, name, kept->second, run, error);

        std::filesystem::path folder;
        if (!GetScriptFolder(folder)) {
            error = ModuleText(prefix + "failed: the data source has no Scripts folder");
            return kFalse;
        }
        const std::filesystem::path path = folder / (name + ".lua");
        std::string bytes;
        if (!TBLUAScriptFile::ReadBytes(IDFile(path), bytes)) {
            error = ModuleText(prefix + "failed: " + path.string() + " could not be read");
            return kFalse;
        }
        // Read as script files are (a byte-order mark does not reach Lua), then decrypted.
        std::string source = TBLUACommandProcessor::DecodeScriptBytes(bytes).GetUTF8String();
        if (Utils<ITBUtils> utils; utils) utils->DecryptDataInline(source, nullptr, nullptr);

        ModuleCacheEntry entry;
        // The leading "@" tells Lua that the chunk comes from a file, so its messages read
        // "name.lua:line:". Mode "t" below accepts source text only.
        const std::string chunk = "@" + name + ".lua";
        if (luaL_loadbufferx(state, source.data(), source.size(), chunk.c_str(), "t") != LUA_OK) {
            error = ModuleText(prefix + "failed to load lua. " + ModuleLuaMessage(state));
            lua_pop(state, 1);
            return kFalse;
        }
        // The last argument, 0, keeps the debug information in the bytecode, so errors raised by a
        // kept module can still name its file and line. lua_dump leaves the function on the stack,
        // hence the pop.
        const int dumped = lua_dump(state, AppendModuleBytes, &entry.fBytecode, 0);
        lua_pop(state, 1);
        if (dumped != 0 || entry.fBytecode.empty()) {
            error = ModuleText(prefix + "failed to compile lua.");
            return kFalse;
        }
        // A module whose first load fails is not kept: the next load reads its file again.
        if (!Run(state, name, entry, run, error)) return kFalse;
        fModules.emplace(name, std::move(entry));
        return kTrue;
    }

    void Flush() override { fModules.clear(); }

    void GetCacheInfo(std::vector<std::pair<std::string, std::string>>& info) const override
    {
        for (const auto& [name, entry] : fModules) info.emplace_back(name, entry.fFailed ? entry.fError : "");
    }

private:
    bool16 Run(lua_State* state, const std::string& name, ModuleCacheEntry& entry, bool16 run, PMString& error)
    {
        // A failed module is answered with its stored error before Lua is touched, even when the
        // caller does not want it run.
        if (entry.fFailed) {
            error = ModuleText(entry.fError);
            return kFalse;
        }
        const std::string chunk = "=" + name + ".lua";
        std::string failure;
        if (luaL_loadbufferx(state, entry.fBytecode.data(), entry.fBytecode.size(), chunk.c_str(), "b") != LUA_OK)
            failure = "failed to load bytecode (luaL_loadbuffer): " + ModuleLuaMessage(state);
        else if (!run)
            lua_pop(state, 1);
        else if (lua_pcall(state, 0, 0, 0) != LUA_OK)
            failure = "failed to load bytecode (lua_pcall): " + ModuleLuaMessage(state);
        if (failure.empty()) return kTrue;
        // Both failing calls leave one message on the stack; failure already holds a copy of its
        // text. On success nothing remains, as lua_pcall is asked for no results and a module's
        // return values are dropped.
        lua_pop(state, 1);
        // A kept module that fails stays failed until the cache is flushed.
        entry.fFailed = true;
        entry.fError = "tbrequire '" + name + "' " + failure;
        error = ModuleText(entry.fError);
        return kFalse;
    }

    bool GetScriptFolder(std::filesystem::path& folder)
    {
        // Only a folder that was found is remembered; after a failure the next load asks the
        // manager again.
        if (!fFolder.empty()) {
            folder = fFolder;
            return true;
        }
        InterfacePtr<ITBProject> own(this, IID_ITBPROJECT);
        // A project given through SetProject goes before the one on this object's own boss.
        ITBProject* project = fProject ? fProject : own.get();
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        if (!project || !manager) return false;
        PMString path;
        IDFile file;
        manager->GetPathToFolder(project->GetProjectName(), ITBProjectManager::eScriptsFolder, &path, &file);
        const std::string found = file.IsEmpty() ? path.GetUTF8String() : file.GetPathString();
        if (found.empty()) return false;
        fFolder = found;
        folder = fFolder;
        return true;
    }

    ITBProject* fProject = nullptr;
    std::filesystem::path fFolder;
    std::map<std::string, ModuleCacheEntry> fModules;
};

REGISTER_IMPLEMENTATION(TBLuaCache, kTBLuaCacheImpl)
