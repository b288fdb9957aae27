// A project's Lua modules. Each call reads and compiles the module file again: nothing is kept
// between calls, so an edited module is what the next script gets.

#include "ITBLuaCache.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "base/IDFile.h"
#include "base/PMString.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <lua.hpp>

#include <fstream>
#include <iterator>

namespace {

PMString Untranslated(const std::string& text)
{
    PMString message;
    message.SetUTF8String(text);
    message.SetTranslatable(kFalse);
    return message;
}

// A module name names a file in the one folder: no folders, no way out of it.
bool IsPlainModuleName(const std::string& name)
{
    if (name.empty() || name.find("..") != std::string::npos) return false;
    for (const char c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
    return true;
}

}  // namespace

class TBLuaCache : public CPMUnknown<ITBLuaCache> {
public:
    explicit TBLuaCache(IPMUnknown* boss) : CPMUnknown<ITBLuaCache>(boss) {}

    void SetProject(ITBProject* project) override { fProject = project; }

    bool16 PerformTBRequire(lua_State* state, const std::string& name, bool16 run, PMString& error) override
    {
        if (!IsPlainModuleName(name)) {
            error = Untranslated("module name '" + name + "' is not valid");
            return kFalse;
        }
        InterfacePtr<ITBProject> own(this, IID_ITBPROJECT);
        ITBProject* project = fProject ? fProject : own.get();
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        PMString path;
        IDFile file;
        if (project && manager)
            manager->GetPathToFolder(project->GetProjectName(), ITBProjectManager::eScriptsFolder, &path, &file);
        const std::string folder = file.IsEmpty() ? path.GetUTF8String() : file.GetPathString();
        if (folder.empty()) {
            error = Untranslated("module '" + name + "' not found: the data source has no Scripts folder");
            return kFalse;
        }
        std::ifstream in(folder + "/" + name + ".lua", std::ios::binary);
        if (!in) {
            error = Untranslated("module '" + name + "' not found");
            return kFalse;
        }
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string chunk = "@" + name + ".lua";
        int status = luaL_loadbufferx(state, bytes.data(), bytes.size(), chunk.c_str(), "t");
        if (status == LUA_OK && run) status = lua_pcall(state, 0, 0, 0);
        if (status != LUA_OK) {
            const char* message = lua_tostring(state, -1);
            error = Untranslated(message ? message : "module '" + name + "' failed");
            lua_pop(state, 1);
            return kFalse;
        }
        if (!run) lua_pop(state, 1);
        return kTrue;
    }

private:
    ITBProject* fProject = nullptr;
};

REGISTER_IMPLEMENTATION(TBLuaCache, kTBLuaCacheImpl)
