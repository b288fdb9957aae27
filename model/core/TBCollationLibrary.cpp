// ICU's collation, taken from its i18n library when the first collator is made: sorting by a
// language (a data source's order, a table's sort, a group's order, the rules' names). Linked
// at start, that library was 1.1 MiB of the process's resident memory (its symbol tables and
// relocations) before the program's first line, in a run that sorts nothing by language, as
// a file's load does.
//
// The plug-in makes collators in one call only, Collator::createInstance; what it then asks
// of a collator (compare, sort keys, its deletion) goes through the collator's own virtual
// table, inside the library. That one call is defined here, inside the plug-in (and inside its
// testable library), and made through the library's C entry point for it, whose name ICU's
// headers give with the library's version. Where the library cannot be loaded, no collator is
// made and the status says so, as when ICU has no data for the locale: every caller then
// compares the texts by their character codes, and the first failure says on standard error
// which library and why.

#include <unicode/coll.h>
#include <unicode/ucol.h>
#include <unicode/uvernum.h>

#include <cstdio>

#include "TBLoadedLibrary.h"

#define TB_COLLATION_NAME_OF(call) #call
#define TB_COLLATION_NAME(call) TB_COLLATION_NAME_OF(call)

namespace {

// The library of the ICU the plug-in was built against: its ABI name carries the major version.
constexpr const char* kCollationLibraryName = "libicui18n.so." U_ICU_VERSION_SHORT;

struct TBCollationLibrary {
    decltype(&ucol_open) fOpen = nullptr;
    bool fLoaded = false;

    TBCollationLibrary()
    {
        TBLoadedLibrary library(kCollationLibraryName);
        // ucol_open stands for its versioned name (ucol_open_72), which is what the library exports.
        library.Take(fOpen, TB_COLLATION_NAME(ucol_open));
        fLoaded = library.Loaded();
        if (!fLoaded)
            std::fprintf(stderr, "%s: texts are sorted by their character codes, not by their language\n",
                         library.Why().c_str());
    }
};

const TBCollationLibrary& Collation()
{
    static const TBCollationLibrary library;
    return library;
}

}  // namespace

U_NAMESPACE_BEGIN

Collator* Collator::createInstance(const Locale& locale, UErrorCode& status)
{
    if (U_FAILURE(status)) return nullptr;
    if (locale.isBogus()) {
        status = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    const TBCollationLibrary& collation = Collation();
    if (!collation.fLoaded) {
        status = U_MISSING_RESOURCE_ERROR;
        return nullptr;
    }
    UCollator* made = collation.fOpen(locale.getName(), &status);
    return made ? Collator::fromUCollator(made) : nullptr;
}

U_NAMESPACE_END
