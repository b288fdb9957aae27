#include "CSRegEx.h"

#include <boost/regex.hpp>

#include <algorithm>
#include <cstdio>
#include <locale>
#include <utility>
#include <vector>

static_assert(sizeof(wchar_t) == 4, "patterns and texts are handed over as code points in wide characters");

namespace {

enum : uint32 {
    kOK = 0,
    kTooManyGroups = 1,
    kOverlappingClass = 3,
    kEscapeAtEnd = 4,
    kMissingBracket = 5,
    kBadHex = 6,
    kBadRepeatFormat = 7,
    kBadRepeatRange = 8,
    kUnbalanced = 9,
    kBadRange = 10,
    kBadBackReference = 11,
    kTooLong = 12,
};

const char* const kMessages[] = {
    "OK.",
    "Back references (round brackets) exceed maximum of 9.",
    "Missing end round bracket.",
    "Overlapping/redundant character specs.",
    "Escape character cannot appear at end of string by itself.",
    "Missing end square bracket.",
    "Invalid hex characters in escape sequence.",
    "Invalid repeat format.",
    "Invalid repeat range.",
    "Unbalanced round brackets.",
    "Invalid range.",
    "Invalid backreference.",
    "Regular expression is too long.",
};

constexpr uint32 kMaxBound = 65277;
// Groups are read recursively, so their nesting is bounded before it can exhaust the stack;
// Boost refuses far shallower nesting anyway.
constexpr int kMaxNesting = 1000;

struct Failure {
    uint32 fCode;
};

// Boost's spelling of one literal code point, safe anywhere in a pattern or class.
std::wstring Literal(wchar_t c)
{
    if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9'))
        return std::wstring(1, static_cast<wchar_t>(c));
    wchar_t buffer[16];
    std::swprintf(buffer, 16, L"\\x{%X}", static_cast<unsigned>(c));
    return buffer;
}

int HexValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9') return static_cast<int>(c - L'0');
    if (c >= L'a' && c <= L'f') return static_cast<int>(c - L'a' + 10);
    if (c >= L'A' && c <= L'F') return static_cast<int>(c - L'A' + 10);
    return -1;
}

// Reads the own language and writes the same pattern in Boost's Perl syntax.
class Translator {
public:
    explicit Translator(std::wstring_view pattern) : fPattern(pattern) {}

    std::wstring Run(bool& startAnchor)
    {
        size_t end = fPattern.size();
        startAnchor = !fPattern.empty() && fPattern[0] == L'^';
        // A "$" that ends the pattern anchors it, unless it is the escaped character.
        bool endAnchor = false;
        if (end > (startAnchor ? 1u : 0u) && fPattern[end - 1] == L'$' && !EscapedAt(end - 1)) {
            endAnchor = true;
            --end;
        }
        fEnd = end;
        fPos = startAnchor ? 1 : 0;
        std::wstring body;
        try {
            body = Sequence(0);
        } catch (const Failure& failure) {
            // Inside a group a failing step leaves the group open, and an open group is what
            // the language reports; only the length limit keeps its own code.
            if (fOpenGroups > 0 && failure.fCode != kTooLong) throw Failure{kUnbalanced};
            throw;
        }
        // Stopping anywhere but the end means a ")" nobody opened.
        if (fPos != fEnd) throw Failure{kUnbalanced};
        std::wstring out = startAnchor ? L"\\A(?:" : L"(?:";
        out += body;
        out += endAnchor ? L")\\z" : L")";
        return out;
    }

private:
    // Whether the character at `at` is the second of an escape pair.
    bool EscapedAt(size_t at) const
    {
        size_t slashes = 0;
        while (at > slashes && fPattern[at - slashes - 1] == L'\\') ++slashes;
        return slashes % 2 == 1;
    }

    bool More() const { return fPos < fEnd; }
    wchar_t Peek(size_t ahead = 0) const { return fPos + ahead < fEnd ? fPattern[fPos + ahead] : 0; }

    // Elements up to the end or a ")" (left unread) at `depth` > 0.
    std::wstring Sequence(int depth)
    {
        std::wstring out;
        while (More()) {
            const wchar_t c = Peek();
            if (c == L')') {
                if (depth == 0) throw Failure{kUnbalanced};
                return out;
            }
            if (c == L'(') {
                out += Group(depth);
            } else if (c == L'.') {
                ++fPos;
                out += L"(?s:.)";
                out += Repeat(true);
            } else if (c == L'[') {
                out += Class();
                out += Repeat(true);
            } else if (c == L'\\') {
                out += Escaped();
            } else if (c == L'|') {
                ++fPos;
                out += L"|";
            } else {
                ++fPos;
                out += Literal(c);
                out += Repeat(false);
            }
        }
        if (depth > 0) throw Failure{kUnbalanced};
        return out;
    }

    std::wstring Group(int depth)
    {
        if (depth >= kMaxNesting) throw Failure{kTooLong};
        ++fPos;
        std::wstring open = L"(";
        if (Peek() == L'?' && Peek(1) == L':') {
            fPos += 2;
            open = L"(?:";
        } else if (++fGroups > CSRegEx::kMaxGroups) {
            throw Failure{kTooManyGroups};
        }
        ++fOpenGroups;
        std::wstring out = open + Sequence(depth + 1);
        if (Peek() != L')') throw Failure{kUnbalanced};
        ++fPos;
        --fOpenGroups;
        out += L")";
        out += Repeat(true);
        return out;
    }

    std::wstring Escaped()
    {
        const wchar_t next = Peek(1);
        if (fPos + 1 >= fEnd) throw Failure{kUnbalanced};
        if (next >= L'1' && next <= L'9') {
            fPos += 2;
            std::wstring out = L"\\g{";
            out += static_cast<wchar_t>(next);
            out += L"}";
            return out + Repeat(true);
        }
        if (next == L'0') throw Failure{kBadBackReference};
        const wchar_t c = Escape();
        return Literal(c) + Repeat(false);
    }

    // The character an escape stands for; fPos is on the backslash and moves past the escape.
    wchar_t Escape()
    {
        const wchar_t c = Peek(1);
        fPos += 2;
        switch (c) {
        case L'a': return 7;
        case L'b': return 8;
        case L'f': return 12;
        case L'n': return 10;
        case L'r': return 13;
        case L't': return 9;
        case L'v': return 11;
        case L'x':
        case L'X': return Hex();
        default: return c;
        }
    }

    wchar_t Hex()
    {
        if (fPos + 4 > fEnd) throw Failure{kEscapeAtEnd};
        wchar_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = HexValue(fPattern[fPos++]);
            if (digit < 0) throw Failure{kBadHex};
            value = value * 16 + static_cast<wchar_t>(digit);
        }
        return value;
    }

    // The repeat after an element, with its lazy mark; counted repeats only after elements
    // that are no plain character.
    std::wstring Repeat(bool counted)
    {
        std::wstring out;
        const wchar_t c = Peek();
        if (c == L'*' || c == L'+' || c == L'?') {
            ++fPos;
            out = std::wstring(1, static_cast<wchar_t>(c));
        } else if (c == L'{' && counted) {
            out = Counted();
        } else {
            return out;
        }
        if (Peek() == L'?') {
            ++fPos;
            out += L"?";
        }
        return out;
    }

    bool ReadNumber(uint32& value)
    {
        const size_t start = fPos;
        value = 0;
        while (More() && Peek() >= L'0' && Peek() <= L'9') {
            value = std::min<uint32>(value * 10 + static_cast<uint32>(Peek() - L'0'), kMaxBound + 1);
            ++fPos;
        }
        return fPos > start;
    }

    std::wstring Counted()
    {
        ++fPos;
        uint32 minimum = 0;
        uint32 maximum = 0;
        bool bounded = true;
        if (!ReadNumber(minimum)) throw Failure{kBadRepeatFormat};
        if (Peek() == L'}') {
            maximum = minimum;
        } else if (Peek() == L',') {
            ++fPos;
            if (Peek() == L'}') bounded = false;
            else if (!ReadNumber(maximum) || Peek() != L'}') throw Failure{kBadRepeatFormat};
        } else {
            throw Failure{kBadRepeatFormat};
        }
        ++fPos;
        if (minimum == 0 && bounded && maximum == 1) return L"?";
        if (minimum == 0 && !bounded) return L"*";
        if (minimum == 1 && !bounded) return L"+";
        if (minimum > kMaxBound || (bounded && (maximum == 0 || maximum < minimum || maximum > kMaxBound)))
            throw Failure{kBadRepeatRange};
        std::wstring out = L"{" + std::to_wstring(minimum) + L",";
        if (bounded) out += std::to_wstring(maximum);
        return out + L"}";
    }

    wchar_t ClassMember()
    {
        if (Peek() == L'\\') {
            if (fPos + 1 >= fEnd) throw Failure{kMissingBracket};
            return Escape();
        }
        return fPattern[fPos++];
    }

    static bool Covers(const std::pair<wchar_t, wchar_t>& range, wchar_t c)
    {
        return c >= range.first && c <= range.second;
    }

    // A member that repeats or overlaps an earlier one breaks the rules; touching members
    // are simply joined by the class itself.
    static void Add(std::vector<std::pair<wchar_t, wchar_t>>& members, wchar_t low, wchar_t high)
    {
        for (const auto& member : members) {
            if (Covers(member, low) || Covers(member, high) || (low < member.first && high > member.second))
                throw Failure{kOverlappingClass};
        }
        members.emplace_back(low, high);
    }

    std::wstring Class()
    {
        const size_t open = fPos;
        ++fPos;
        bool negated = false;
        if (Peek() == L'^' && fPos < fEnd) {
            negated = true;
            ++fPos;
        }
        std::vector<std::pair<wchar_t, wchar_t>> members;
        bool first = true;
        for (;;) {
            if (!More()) {
                fPos = open;
                throw Failure{kMissingBracket};
            }
            if (Peek() == L']' && !first) break;
            first = false;
            const wchar_t low = ClassMember();
            if (Peek() == L'-' && More() && fPos + 1 < fEnd && fPattern[fPos + 1] != L']') {
                ++fPos;
                const wchar_t high = ClassMember();
                if (low >= high) throw Failure{kBadRange};
                Add(members, low, high);
            } else {
                Add(members, low, low);
            }
        }
        ++fPos;
        std::wstring out = negated ? L"[^" : L"[";
        for (const auto& member : members) {
            out += Literal(member.first);
            if (member.second != member.first) out += L"-" + Literal(member.second);
        }
        return out + L"]";
    }

    std::wstring_view fPattern;
    size_t fEnd = 0;
    size_t fPos = 0;
    int fGroups = 0;
    int fOpenGroups = 0;
};

// Boost folds case through the expression's locale: the classic one knows ASCII letters
// only, so the first UTF-8 locale the system has is taken once, the classic one without.
const std::locale& CaseFoldingLocale()
{
    static const std::locale locale = [] {
        for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
            try {
                return std::locale(name);
            } catch (const std::exception&) {
            }
        }
        return std::locale::classic();
    }();
    return locale;
}

}  // namespace

struct CSRegEx::Compiled {
    boost::wregex fExpression;
};

CSRegEx::CSRegEx() = default;
CSRegEx::~CSRegEx() = default;

const char* CSRegEx::GetErrorMessage() const
{
    return fErrorCode < sizeof kMessages / sizeof kMessages[0] ? kMessages[fErrorCode] : kMessages[kUnbalanced];
}

bool CSRegEx::Compile(std::wstring_view pattern, bool ignoreCase)
{
    fCompiled.reset();
    fErrorCode = kOK;
    try {
        const std::wstring translated = Translator(pattern).Run(fStartAnchor);
        auto compiled = std::make_unique<Compiled>();
        boost::regex_constants::syntax_option_type flags = boost::regex_constants::perl;
        if (ignoreCase) {
            compiled->fExpression.imbue(CaseFoldingLocale());
            flags |= boost::regex_constants::icase;
        }
        compiled->fExpression.assign(translated, flags);
        fCompiled = std::move(compiled);
        return true;
    } catch (const Failure& failure) {
        fErrorCode = failure.fCode;
    } catch (const std::exception&) {
        // A pattern the rules accept but Boost does not cannot be run at all.
        fErrorCode = kUnbalanced;
    }
    return false;
}

bool CSRegEx::Match(std::wstring_view text)
{
    fGroupStart.fill(0);
    fGroupEnd.fill(0);
    if (!fCompiled) return false;
    // Start positions are the text's characters, never its end, unless anchored at the start.
    if (text.empty() && !fStartAnchor) return false;
    boost::match_results<std::wstring_view::const_iterator> found;
    try {
        if (!boost::regex_search(text.begin(), text.end(), found, fCompiled->fExpression)) return false;
    } catch (const std::exception&) {
        // Boost gives up on patterns whose backtracking explodes: no match.
        return false;
    }
    using Size = decltype(found)::size_type;
    if (!fStartAnchor && static_cast<size_t>(found.position(Size{0})) >= text.size()) return false;
    for (Size group = 0; group <= kMaxGroups && group < found.size(); ++group) {
        if (!found[static_cast<int>(group)].matched) continue;
        fGroupStart[group] = static_cast<int32>(found.position(group));
        fGroupEnd[group] = static_cast<int32>(found.position(group) + found.length(static_cast<int>(group)));
    }
    return true;
}
