#pragma once
// The regular expressions' engine (Boost.Regex over wide text), in a library of its own
// (libtzmodel_regex.so) that TBRegexLibrary loads when the first expression is compiled: Boost's
// library needs ICU's i18n library, and the two were mapped and relocated at start-up by every
// run, most of which compile no expression. Nothing thrown crosses the library's edge: each
// call answers what failed.

#include <cstddef>
#include <locale>
#include <string>
#include <string_view>
#include <vector>

// A compiled expression, made and freed by the library.
struct TBRegexExpression;

// A group's place in the text searched; fPosition -1 when the group took no part in the match.
struct TBRegexGroup {
    std::ptrdiff_t fPosition = -1;
    std::ptrdiff_t fLength = 0;
};

enum class TBRegexReplaced { kReplaced, kTooLong, kFailed };

struct TBRegexCalls {
    // The Perl syntax; `ignoreCase` folds case through `locale` (nullptr: the expression's own).
    // Null, with the engine's message in `error`, when the pattern is no expression.
    TBRegexExpression* (*fCompile)(const std::wstring& pattern, bool ignoreCase, const std::locale* locale,
                                   std::string& error);
    void (*fFree)(TBRegexExpression* expression);
    // The first match: groups 0 to the expression's last. False when there is none, or when the
    // engine gave up on it (a backtracking that explodes).
    bool (*fSearch)(const TBRegexExpression& expression, std::wstring_view text, std::vector<TBRegexGroup>& groups);
    // Each match in turn, non-overlapping as the engine's iterator finds them, and for each the
    // places of the groups `names` names, in that order. False, with the matches found until then
    // and the engine's message in `error`, when the engine gave up.
    bool (*fEachMatch)(const TBRegexExpression& expression, const std::wstring& text,
                       const std::vector<std::wstring>& names, std::vector<std::vector<TBRegexGroup>>& matches,
                       std::string& error);
    // Every match replaced by `format` (its $n and \n groups) into `out`: kTooLong when `out`
    // would pass `limit` characters, kFailed when the searches read more than `readLimit`
    // characters in all or the engine gave up.
    TBRegexReplaced (*fReplace)(const TBRegexExpression& expression, const std::wstring& text,
                                const std::wstring& format, std::size_t limit, std::ptrdiff_t readLimit,
                                std::wstring& out);
};

// The library's calls; a C name, so that it is found by its name.
extern "C" const TBRegexCalls* TBRegexCallsOf();
