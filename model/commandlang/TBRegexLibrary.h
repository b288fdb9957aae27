#pragma once
// The regular expressions' engine, loaded with its library (libtzmodel_regex.so, see
// regex/TBRegexCalls.h) when the first expression is compiled.

#include "regex/TBRegexCalls.h"

#include <memory>

class TBRegexLibrary {
public:
    struct Free {
        void operator()(TBRegexExpression* expression) const;
    };
    using Expression = std::unique_ptr<TBRegexExpression, Free>;

    // Null, with the engine's message in `error`, when the pattern is no expression; and when
    // the engine's library cannot be loaded, with why (said once on standard error too).
    static Expression Compile(const std::wstring& pattern, bool ignoreCase, const std::locale* locale,
                              std::string& error);
    static Expression Compile(const std::wstring& pattern, std::string& error)
    {
        return Compile(pattern, false, nullptr, error);
    }

    // What the calls of the same names in TBRegexCalls do, over an expression Compile made.
    static bool Search(const TBRegexExpression& expression, std::wstring_view text, std::vector<TBRegexGroup>& groups);
    static bool EachMatch(const TBRegexExpression& expression, const std::wstring& text,
                          const std::vector<std::wstring>& names, std::vector<std::vector<TBRegexGroup>>& matches,
                          std::string& error);
    static TBRegexReplaced Replace(const TBRegexExpression& expression, const std::wstring& text,
                                   const std::wstring& format, std::size_t limit, std::ptrdiff_t readLimit,
                                   std::wstring& out);
};
