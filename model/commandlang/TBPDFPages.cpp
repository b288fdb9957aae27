#include "TBPDFPages.h"

#include "pdfpages/TBPDFPageCount.h"

#include <dlfcn.h>

#include <iostream>
#include <string>

namespace {

// Beside the plug-in's own libraries, where the plug-in's and the tests' search path finds it.
constexpr const char* kPageCountLibrary = "libtzmodel_pdfpages.so";

using PageCount = decltype(&TBPDFPageCountOf);

PageCount LoadPageCount()
{
    void* library = dlopen(kPageCountLibrary, RTLD_NOW | RTLD_LOCAL);
    PageCount count = library ? reinterpret_cast<PageCount>(dlsym(library, "TBPDFPageCountOf")) : nullptr;
    if (!count) {
        const char* why = dlerror();
        std::cerr << "PDF files cannot be read: " << kPageCountLibrary << ": " << (why ? why : "not found") << '\n';
    }
    return count;
}

}  // namespace

long long TBPDFPages::CountPages(const std::string& path)
{
    // Loaded once, and kept until the process ends.
    static const PageCount count = LoadPageCount();
    return count ? count(path.c_str()) : -1;
}
