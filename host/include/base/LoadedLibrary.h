#pragma once

// A library opened when a host module or a plug-in first calls into it rather than linked at
// start, so that a run which never calls it neither maps nor relocates it. It stays open until
// the process ends: what its calls hand out (contexts, handles) may outlive any owner.
// The one way both sides load a library at its first use: the plug-ins name it TBLoadedLibrary.
// Header only, as engines that link no host module load their libraries with it too.

#include <dlfcn.h>
#include <unistd.h>

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

class LoadedLibrary {
public:
    // Opens the system library `name` (an ABI name such as "libz.so.1"); where it cannot be
    // opened, Loaded() is false and Why() says so.
    explicit LoadedLibrary(const char* name) : fName(name) { Open(fName); }

    // Opens one of our own libraries, the file `fileName`, where the library that holds
    // `inLoader` (the address of any function of its own) finds what it links. A bare name is
    // looked for where the caller of dlopen looks, and that is not always the library that
    // means it: under the sanitizers it is their own, whose run path knows none of ours.
    LoadedLibrary(const char* fileName, const void* inLoader) : fName(fileName) { Open(PathFor(fileName, inLoader)); }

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

    // Where the library that holds `inLoader` finds `fileName`: the first of these folders that
    // holds the file: the loader's own, then those it searches for what it links (its run path,
    // made from its own place, then the system's). The bare name when none does or the loader is
    // not known.
    static std::string PathFor(const char* fileName, const void* inLoader)
    {
        Dl_info info{};
        if (!inLoader || !dladdr(inLoader, &info) || !info.dli_fname || !*info.dli_fname) return fileName;
        const std::string own = info.dli_fname;
        std::vector<std::string> folders{own.find('/') == std::string::npos ? "." : own.substr(0, own.rfind('/'))};
        // The loader is open already: this only takes another reference to it. A library that
        // links none of ours has no run path: its own folder is all it names.
        void* loader = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
        Dl_serinfo size{};
        if (loader && dlinfo(loader, RTLD_DI_SERINFOSIZE, &size) == 0 && size.dls_size >= sizeof(Dl_serinfo)) {
            std::vector<std::max_align_t> buffer(size.dls_size / sizeof(std::max_align_t) + 1);
            auto* search = reinterpret_cast<Dl_serinfo*>(buffer.data());
            search->dls_size = size.dls_size;
            search->dls_cnt = size.dls_cnt;
            if (dlinfo(loader, RTLD_DI_SERINFO, search) == 0)
                for (unsigned int i = 0; i < search->dls_cnt; ++i) folders.emplace_back(search->dls_serpath[i].dls_name);
        }
        if (loader) dlclose(loader);
        for (const std::string& folder : folders) {
            const std::string path = folder + "/" + fileName;
            if (access(path.c_str(), F_OK) == 0) return path;
        }
        return fileName;
    }

private:
    void Open(const std::string& path)
    {
        fLibrary = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (fLibrary) return;
        const char* why = dlerror();
        fWhy = fName + " could not be loaded: " + (why ? why : "unknown reason");
    }

    std::string fName;
    void* fLibrary = nullptr;
    std::string fWhy;
};
