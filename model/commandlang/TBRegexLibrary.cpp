/*
 * Forwards regular-expression calls to an engine in a shared library, through one table of calls
 * fetched on first use. Compile checks that the table is there and reports a failed load as a
 * compile error. Search, EachMatch and Replace use the table unchecked, since they need an
 * expression and a Compile without the table returns null.
 */
#include "TBRegexLibrary.h"

#include "TBLoadedLibrary.h"

#include <cstdio>

namespace {

// Beside the host's libraries, where the plug-in and the tests find what they link.
constexpr const char* kRegexLibraryName = "libtzmodel_regex.so";

struct TBRegexEngineLibrary;
const TBRegexEngineLibrary& RegexEngine();

struct TBRegexEngineLibrary {
    const TBRegexCalls* fCalls = nullptr;
    // Empty while fCalls is set; otherwise the text that Compile hands back as its error.
    std::string fWhy;

    TBRegexEngineLibrary()
    {
        // Kept loaded until the process ends, as the expressions it made may be.
        TBLoadedLibrary library(kRegexLibraryName, reinterpret_cast<const void*>(&RegexEngine));
        // decltype takes just the type from the header's declaration, so the pointer follows its
        // signature without this code having to link against the function itself.
        decltype(&TBRegexCallsOf) entry = nullptr;
        library.Take(entry, "TBRegexCallsOf");
        if (library.Loaded()) fCalls = entry();
        if (!fCalls) {
            fWhy = library.Why() + ": regular expressions cannot be compiled";
            std::fprintf(stderr, "%s\n", fWhy.c_str());
        }
    }
};

const TBRegexEngineLibrary& RegexEngine()
{
    // A local static is built by the first caller while other threads wait. The load is therefore
    // tried once: a failure stays for the rest of the process, and later Compile calls repeat its
    // stored reason.
    static const TBRegexEngineLibrary library;
    return library;
}

}  // namespace

void TBRegexLibrary::Free::operator()(TBRegexExpression* expression) const
{
    // Only the library makes expressions, so it is loaded when there is one to free.
    if (expression) RegexEngine().fCalls->fFree(expression);
}

TBRegexLibrary::Expression TBRegexLibrary::Compile(const std::wstring& pattern, bool ignoreCase,
                                                   const std::locale* locale, std::string& error)
{
    const TBRegexEngineLibrary& engine = RegexEngine();
    if (!engine.fCalls) {
        error = engine.fWhy;
        return nullptr;
    }
    return Expression(engine.fCalls->fCompile(pattern, ignoreCase, locale, error));
}

bool TBRegexLibrary::Search(const TBRegexExpression& expression, std::wstring_view text,
                            std::vector<TBRegexGroup>& groups)
{
    return RegexEngine().fCalls->fSearch(expression, text, groups);
}

bool TBRegexLibrary::EachMatch(const TBRegexExpression& expression, const std::wstring& text,
                               const std::vector<std::wstring>& names,
                               std::vector<std::vector<TBRegexGroup>>& matches, std::string& error)
{
    return RegexEngine().fCalls->fEachMatch(expression, text, names, matches, error);
}

TBRegexReplaced TBRegexLibrary::Replace(const TBRegexExpression& expression, const std::wstring& text,
                                        const std::wstring& format, std::size_t limit, std::ptrdiff_t readLimit,
                                        std::wstring& out)
{
    return RegexEngine().fCalls->fReplace(expression, text, format, limit, readLimit, out);
}
