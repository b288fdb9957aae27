// minizip's calls, taken from the library when the first workbook is read: a run that reads
// none (a delimited file's load among them) neither maps nor relocates it, nor the compression
// library under it.
//
// Defined here, hidden inside the workbook reader. Where the library cannot be loaded no
// archive opens, as for a file that is no workbook, so the reading fails and changes nothing,
// and the first failure says on standard error which library and why.

#include <minizip/unzip.h>

#include <cstdio>

#include "TBLoadedLibrary.h"

namespace {

// The library's ABI name, the same for every 1.x release.
constexpr const char* kMinizipLibraryName = "libminizip.so.1";

struct TBMinizipLibrary {
    decltype(&unzClose) fClose = nullptr;
    decltype(&unzCloseCurrentFile) fCloseCurrentFile = nullptr;
    decltype(&unzLocateFile) fLocateFile = nullptr;
    decltype(&unzOpen64) fOpen64 = nullptr;
    decltype(&unzOpenCurrentFile) fOpenCurrentFile = nullptr;
    decltype(&unzReadCurrentFile) fReadCurrentFile = nullptr;
    bool fLoaded = false;

    TBMinizipLibrary()
    {
        TBLoadedLibrary library(kMinizipLibraryName);
        library.Take(fClose, "unzClose");
        library.Take(fCloseCurrentFile, "unzCloseCurrentFile");
        library.Take(fLocateFile, "unzLocateFile");
        library.Take(fOpen64, "unzOpen64");
        library.Take(fOpenCurrentFile, "unzOpenCurrentFile");
        library.Take(fReadCurrentFile, "unzReadCurrentFile");
        fLoaded = library.Loaded();
        if (!fLoaded) std::fprintf(stderr, "%s: workbooks cannot be read\n", library.Why().c_str());
    }
};

const TBMinizipLibrary& Minizip()
{
    static const TBMinizipLibrary library;
    return library;
}

}  // namespace

#pragma GCC visibility push(hidden)
extern "C" {

int ZEXPORT unzClose(unzFile file)
{
    const TBMinizipLibrary& zip = Minizip();
    return zip.fLoaded ? zip.fClose(file) : UNZ_PARAMERROR;
}

int ZEXPORT unzCloseCurrentFile(unzFile file)
{
    const TBMinizipLibrary& zip = Minizip();
    return zip.fLoaded ? zip.fCloseCurrentFile(file) : UNZ_PARAMERROR;
}

int ZEXPORT unzLocateFile(unzFile file, const char* szFileName, int iCaseSensitivity)
{
    const TBMinizipLibrary& zip = Minizip();
    return zip.fLoaded ? zip.fLocateFile(file, szFileName, iCaseSensitivity) : UNZ_PARAMERROR;
}

unzFile ZEXPORT unzOpen64(const void* path)
{
    const TBMinizipLibrary& zip = Minizip();
    return zip.fLoaded ? zip.fOpen64(path) : nullptr;
}

int ZEXPORT unzOpenCurrentFile(unzFile file)
{
    const TBMinizipLibrary& zip = Minizip();
    return zip.fLoaded ? zip.fOpenCurrentFile(file) : UNZ_PARAMERROR;
}

int ZEXPORT unzReadCurrentFile(unzFile file, voidp buf, unsigned len)
{
    const TBMinizipLibrary& zip = Minizip();
    return zip.fLoaded ? zip.fReadCurrentFile(file, buf, len) : UNZ_PARAMERROR;
}

}  // extern "C"
#pragma GCC visibility pop
