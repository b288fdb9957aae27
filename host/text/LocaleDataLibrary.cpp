// The locales' typographer's quotes come from ICU's i18n library, taken from it when the
// languages' list is first made rather than linked at start: linked, the library was 1.1 MiB
// of the process's resident memory (its symbol tables and relocations) before the program's
// first line, and otherwise a run needs it only to sort by a language.
//
// The three calls forward to the library's own, taken by the versioned names ICU's headers give
// them. Where the library cannot be loaded, opening a locale's data fails as for a locale ICU
// has no data for, so every language takes the English quotes, and the first failure says on
// standard error which library and why.

#include "LocaleDataLibrary.h"

#include <unicode/uvernum.h>

#include <cstdio>

#include "base/LoadedLibrary.h"

#define TZ_LOCALE_DATA_NAME_OF(call) #call
#define TZ_LOCALE_DATA_NAME(call) TZ_LOCALE_DATA_NAME_OF(call)

namespace {

constexpr const char* kLocaleDataLibraryName = "libicui18n.so." U_ICU_VERSION_SHORT;

struct LocaleDataCalls {
    decltype(&ulocdata_open) fOpen = nullptr;
    decltype(&ulocdata_close) fClose = nullptr;
    decltype(&ulocdata_getDelimiter) fDelimiter = nullptr;
    bool fLoaded = false;

    LocaleDataCalls()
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

const LocaleDataCalls& LocaleData()
{
    static const LocaleDataCalls library;
    return library;
}

}  // namespace

ULocaleData* LocaleDataLibrary::Open(const char* localeID, UErrorCode* status)
{
    if (U_FAILURE(*status)) return nullptr;
    const LocaleDataCalls& data = LocaleData();
    if (data.fLoaded) return data.fOpen(localeID, status);
    *status = U_MISSING_RESOURCE_ERROR;
    return nullptr;
}

void LocaleDataLibrary::Close(ULocaleData* uld)
{
    const LocaleDataCalls& data = LocaleData();
    if (data.fLoaded) data.fClose(uld);
}

int32_t LocaleDataLibrary::Delimiter(ULocaleData* uld, ULocaleDataDelimiterType type, UChar* result,
                                     int32_t resultLength, UErrorCode* status)
{
    if (U_FAILURE(*status)) return 0;
    const LocaleDataCalls& data = LocaleData();
    if (data.fLoaded) return data.fDelimiter(uld, type, result, resultLength, status);
    *status = U_MISSING_RESOURCE_ERROR;
    return 0;
}
