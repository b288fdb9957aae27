#include "objectmodel/PlugInManager.h"

#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>

namespace {

std::string Hex(uint32 value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

std::string DlError()
{
    const char* text = dlerror();
    return text ? text : "unknown error";
}

}  // namespace

PlugInManager& PlugInManager::Get()
{
    static PlugInManager manager;
    return manager;
}

ErrorCode PlugInManager::Fail(std::string text)
{
    fLastError = std::move(text);
    return kFailure;
}

ErrorCode PlugInManager::LoadPlugIn(const std::filesystem::path& library)
{
    fLastError.clear();
    std::error_code error;
    if (!std::filesystem::is_regular_file(library, error))
        return Fail("plug-in library not found: " + library.string());
    const std::string path = std::filesystem::weakly_canonical(library, error).string();
    for (const Entry& entry : fEntries)
        if (entry.fInfo.fPath == path) return Fail("plug-in library already loaded: " + path);

    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return Fail("cannot load plug-in library " + path + ": " + DlError());
    // The same file under another name (a link) opens to the same handle.
    for (const Entry& entry : fEntries) {
        if (entry.fHandle != handle) continue;
        dlclose(handle);
        return Fail("plug-in library " + path + " is already loaded as " + entry.fInfo.fPath);
    }
    auto getPlugIn = reinterpret_cast<GetPlugInFn>(dlsym(handle, "GetPlugIn"));
    if (!getPlugIn) {
        dlclose(handle);
        return Fail("not a plug-in library (no GetPlugIn): " + path);
    }
    PlugIn* plugIn = getPlugIn();
    if (!plugIn) {
        dlclose(handle);
        return Fail("GetPlugIn of " + path + " answered no plug-in");
    }
    return Adopt(plugIn, handle, path);
}

ErrorCode PlugInManager::RegisterStaticPlugIn(PlugIn* plugIn)
{
    fLastError.clear();
    if (!plugIn) return Fail("no plug-in to register");
    return Adopt(plugIn, nullptr, std::string());
}

ErrorCode PlugInManager::Adopt(PlugIn* plugIn, void* handle, const std::string& path)
{
    const PluginID id = plugIn->GetPluginID();
    const std::string& name = plugIn->GetResources().fName;
    const std::string what = path.empty() ? "plug-in " + name : "plug-in library " + path;
    auto refuse = [&](const std::string& why) {
        if (handle) dlclose(handle);
        return Fail(what + why);
    };
    if (!id.IsValid()) return refuse(" declares no plug-in ID");
    for (const Entry& entry : fEntries) {
        if (entry.fInfo.fPlugIn == plugIn) return refuse(" is already registered");
        if (entry.fInfo.fID == id)
            return refuse(" has the plug-in ID " + Hex(id.Get()) + " of " +
                          (entry.fInfo.fPath.empty() ? entry.fInfo.fName : entry.fInfo.fPath));
    }

    const ErrorCode result = plugIn->Initialize(id);
    fEntries.push_back(Entry{LoadedPlugIn{id, name, path, plugIn->GetImplementationCount(), plugIn}, handle});
    if (result == kSuccess) return kSuccess;
    std::string text;
    if (!plugIn->GetRefusedImplementations().empty()) {
        text = ": implementation IDs already registered:";
        for (ImplementationID impl : plugIn->GetRefusedImplementations()) text += " " + Hex(impl.Get());
    }
    for (const std::string& refused : plugIn->GetRefusedDeclarations()) text += (text.empty() ? ": " : "; ") + refused;
    return Fail(what + text);
}

std::vector<LoadedPlugIn> PlugInManager::GetLoadedPlugIns() const
{
    std::vector<LoadedPlugIn> loaded;
    for (const Entry& entry : fEntries) loaded.push_back(entry.fInfo);
    return loaded;
}

std::vector<PluginID> PlugInManager::GetLoadedPlugInIDs() const
{
    std::vector<PluginID> ids;
    for (const Entry& entry : fEntries) ids.push_back(entry.fInfo.fID);
    return ids;
}

PlugIn* PlugInManager::FindPlugIn(PluginID plugin) const
{
    auto found = std::find_if(fEntries.begin(), fEntries.end(), [plugin](const Entry& e) { return e.fInfo.fID == plugin; });
    return found == fEntries.end() ? nullptr : found->fInfo.fPlugIn;
}

void PlugInManager::UnloadAll()
{
    while (!fEntries.empty()) {
        void* handle = fEntries.back().fHandle;
        fEntries.pop_back();
        if (handle) dlclose(handle);
    }
}
