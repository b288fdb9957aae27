// The locales' typographer's quotes come from ICU's i18n library, taken from it when the
// languages' list is first made rather than linked at start: linked, the library was 1.1 MiB
// of the process's resident memory (its symbol tables and relocations) before the program's
// first line, and the plug-in needs it only to sort by a language.
//
// The three calls are defined here, under the versioned names ICU's headers give them, and each
// forwards to the library's own (ICU's headers export them, so a caller that links the library
// itself may reach these first: it gets the same answers). Where the library cannot be
// loaded, opening a locale's data fails as for a locale ICU has no data for, so every language
// takes the English quotes, and the first failure says on standard error which library and why.

#include <unicode/ulocdata.h>
#include <unicode/uvernum.h>

#include <cstdio>

#include "base/LoadedLibrary.h"

#define TZ_LOCALE_DATA_NAME_OF(call) #call
#define TZ_LOCALE_DATA_NAME(call) TZ_LOCALE_DATA_NAME_OF(call)

namespace {

constexpr const char* kLocaleDataLibraryName = "libicui18n.so." U_ICU_VERSION_SHORT;

struct LocaleDataLibrary {
    decltype(&ulocdata_open) fOpen = nullptr;
    decltype(&ulocdata_close) fClose = nullptr;
    decltype(&ulocdata_getDelimiter) fDelimiter = nullptr;
    bool fLoaded = false;

    LocaleDataLibrary()
    {
        LoadedLibrary library(kLocaleDataLibraryName);
        library.Take(fOpen, TZ_LOCALE_DATA_NAME(ulocdata_open));
        library.Take(fClose, TZ_LOCALE_DATA_NAME(ulocdata_close));
        library.Take(fDelimiter, TZ_LOCALE_DATA_NAME(ulocdata_getDelimiter));
        fLoaded = library.Loaded();
        if (!fLoaded)
            std::fprintf(stderr, "%s: every language takes the English quotes\n", library.Why().c_str());
    }
};

const LocaleDataLibrary& LocaleData()
{
    static const LocaleDataLibrary library;
    return library;
}

}  // namespace

extern "C" {

ULocaleData* ulocdata_open(const char* localeID, UErrorCode* status)
{
    if (U_FAILURE(*status)) return nullptr;
    const LocaleDataLibrary& data = LocaleData();
    if (data.fLoaded) return data.fOpen(localeID, status);
    *status = U_MISSING_RESOURCE_ERROR;
    return nullptr;
}

void ulocdata_close(ULocaleData* uld)
{
    const LocaleDataLibrary& data = LocaleData();
    if (data.fLoaded) data.fClose(uld);
}

int32_t ulocdata_getDelimiter(ULocaleData* uld, ULocaleDataDelimiterType type, UChar* result, int32_t resultLength,
                              UErrorCode* status)
{
    if (U_FAILURE(*status)) return 0;
    const LocaleDataLibrary& data = LocaleData();
    if (data.fLoaded) return data.fDelimiter(uld, type, result, resultLength, status);
    *status = U_MISSING_RESOURCE_ERROR;
    return 0;
}

}  // extern "C"
