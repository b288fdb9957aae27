#pragma once
// Loads plug-in libraries and keeps them in load order. Each library is opened once, its
// GetPlugIn called once, its plug-in object initialised (registration walk). Unit tests
// that link a plug-in's objects directly register its plug-in object instead.

#include "base/BaseTypes.h"
#include "objectmodel/IDs.h"

#include <filesystem>
#include <string>
#include <vector>

class PlugIn;

struct LoadedPlugIn {
    PluginID fID;
    std::string fName;
    std::string fPath;  // empty for a plug-in registered statically
    int32 fImplementationCount = 0;
    PlugIn* fPlugIn = nullptr;
};

class PlugInManager {
public:
    static PlugInManager& Get();

    // kSuccess, or kFailure with GetLastErrorText saying why: the library is missing or
    // cannot be opened, exports no GetPlugIn, declares no plug-in ID, is already loaded
    // (by any path) or has the ID of a loaded plug-in. A plug-in whose registration walk
    // met taken implementation IDs stays loaded, and the answer is kFailure.
    ErrorCode LoadPlugIn(const std::filesystem::path& library);
    ErrorCode RegisterStaticPlugIn(PlugIn* plugIn);
    const std::string& GetLastErrorText() const { return fLastError; }

    std::vector<LoadedPlugIn> GetLoadedPlugIns() const;
    std::vector<PluginID> GetLoadedPlugInIDs() const;
    PlugIn* FindPlugIn(PluginID plugin) const;

    // Closes the libraries in reverse load order. Their implementations must be gone
    // and forgotten by the object model first: StopObjectModel does all in that order.
    void UnloadAll();

private:
    PlugInManager() = default;
    struct Entry {
        LoadedPlugIn fInfo;
        void* fHandle = nullptr;
    };
    ErrorCode Adopt(PlugIn* plugIn, void* handle, const std::string& path);
    ErrorCode Fail(std::string text);

    std::vector<Entry> fEntries;
    std::string fLastError;
};
