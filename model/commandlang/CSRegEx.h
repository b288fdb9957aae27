#pragma once
// The system's own small regular-expression language, used by "REGEX:" cleansing pairs,
// the first-generation regular-expression command and the token replacement. Patterns are
// checked against that language's rules and then run by Boost.Regex:
//  - "^" first and "$" last anchor the whole pattern; elsewhere they are plain characters;
//  - "." matches any character, line ends included; matching is case-sensitive unless the
//    pattern is compiled to ignore case (letters of every script then match either case);
//  - "(...)" captures (at most 9 groups), "(?:...)" does not; "\1" to "\9" refer back;
//  - "*", "+", "?" repeat the element before them, a further "?" makes that lazy;
//    "{m}", "{m,}", "{m,n}" repeat a group, class, "." or back reference (after a plain
//    character "{" is a plain character);
//  - "[...]" classes with ranges; members may not repeat or overlap;
//  - escapes "\a \b \f \n \r \t \v", "\xHHHH"; any other escaped character is itself
//    (there are no class shorthands: "\d" is the letter d).
// Texts are sequences of code points (a wide character holds one on the platforms we build
// for); a match never starts at the end of the text, so an empty text only matches an
// anchored pattern.

#include "base/BaseTypes.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CSRegEx {
public:
    enum { kMaxGroups = 9 };

    CSRegEx();
    ~CSRegEx();
    CSRegEx(const CSRegEx&) = delete;
    CSRegEx& operator=(const CSRegEx&) = delete;

    // False when the pattern breaks the language's rules, or nests groups more than 1000
    // deep (error 12, too long); GetErrorCode and GetErrorMessage then tell why.
    bool Compile(std::wstring_view pattern, bool ignoreCase = false);
    // Whether the compiled pattern matches `text`, trying the start positions from the
    // left. Afterwards the match and groups 1 to 9 are known (0 and 0 for a group that
    // captured nothing).
    bool Match(std::wstring_view text);
    // The same with a compiled form the caller gives; the engine's own stays as it is.
    bool Match(std::wstring_view text, const std::vector<uint32>& code);
    // Compile, then Match; false when the pattern breaks the rules.
    bool MatchRE(std::wstring_view text, std::wstring_view pattern);
    // The compiled form of the last pattern compiled: 32-bit units, none 0 but the last (a
    // string of the language's own instructions, which a later SetCompiledString takes back);
    // empty when nothing is compiled.
    std::vector<uint32> GetCompiledString() const;
    // The engine takes a compiled form as if it had compiled its pattern; false, nothing
    // changed, for units no compilation makes.
    bool SetCompiledString(const std::vector<uint32>& code);

    bool IsAnchoredAtStart() const { return fStartAnchor; }
    int32 GetMatchStart() const { return fGroupStart[0]; }
    int32 GetMatchEnd() const { return fGroupEnd[0]; }
    int32 GetGroupStart(int32 group) const { return fGroupStart[static_cast<size_t>(group)]; }
    int32 GetGroupEnd(int32 group) const { return fGroupEnd[static_cast<size_t>(group)]; }
    uint32 GetErrorCode() const { return fErrorCode; }
    const char* GetErrorMessage() const;

private:
    struct Compiled;

    std::unique_ptr<Compiled> fCompiled;
    bool fStartAnchor = false;
    uint32 fErrorCode = 0;
    std::array<int32, kMaxGroups + 1> fGroupStart{};
    std::array<int32, kMaxGroups + 1> fGroupEnd{};
};
