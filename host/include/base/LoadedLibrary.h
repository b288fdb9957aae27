#pragma once

// A system library opened when a host module or a plug-in first calls into it rather than
// linked at start, so that a run which never calls it neither maps nor relocates it. It stays
// open until the process ends: what its calls hand out (contexts, handles) may outlive any owner.
// The one way both sides load a library at its first use: the plug-ins name it TBLoadedLibrary.

#include <dlfcn.h>

#include <string>
#include <type_traits>

class LoadedLibrary {
public:
    // Opens `name` (an ABI name such as "libz.so.1"); where it cannot be opened, Loaded() is
    // false and Why() says so.
    explicit LoadedLibrary(const char* name) : fName(name), fLibrary(dlopen(name, RTLD_NOW | RTLD_LOCAL))
    {
        if (!fLibrary) {
            const char* why = dlerror();
            fWhy = fName + " could not be loaded: " + (why ? why : "unknown reason");
        }
    }

    // `call` set to the library's function `symbol`; the first one missing is what Why() tells.
    template <typename Call>
    void Take(Call& call, const char* symbol)
    {
        call = fLibrary ? reinterpret_cast<std::remove_reference_t<Call>>(dlsym(fLibrary, symbol)) : nullptr;
        if (!call && fWhy.empty()) fWhy = fName + " lacks " + symbol;
    }

    // Opened, and every call taken found.
    bool Loaded() const { return fWhy.empty(); }
    const std::string& Why() const { return fWhy; }

private:
    std::string fName;
    void* fLibrary;
    std::string fWhy;
};
