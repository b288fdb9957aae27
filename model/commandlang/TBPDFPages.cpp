#include "TBPDFPages.h"

#include "pdfpages/TBPDFPageCount.h"

#include "TBLoadedLibrary.h"

#include <iostream>
#include <string>

namespace {

// Beside the host's libraries, where the plug-in and the tests find what they link.
constexpr const char* kPageCountLibrary = "libtzmodel_pdfpages.so";

using PageCount = decltype(&TBPDFPageCountOf);

PageCount LoadPageCount()
{
    TBLoadedLibrary library(kPageCountLibrary, reinterpret_cast<const void*>(&LoadPageCount));
    PageCount count = nullptr;
    library.Take(count, "TBPDFPageCountOf");
    if (!library.Loaded()) {
        std::cerr << library.Why() << ": PDF files cannot be read\n";
        return nullptr;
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
