#include "CSRegEx.h"

#include "TBRegexLibrary.h"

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

// Indexed directly by the error codes, so the order must follow their values: entry 9 belongs to
// kUnbalanced and entry 12, the last, to kTooLong.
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

// Highest count a repeat may name. Counts are stored plus one, so the largest stored bound is
// 65278, just below the 65279 that marks a repeat without maximum.
constexpr uint32 kMaxBound = 65277;
// Groups are read recursively, so their nesting is bounded before it can exhaust the stack;
// Boost refuses far shallower nesting anyway.
constexpr int kMaxNesting = 1000;

// Carries an error code out of the recursive parsing. It does not derive from std::exception, so
// Compile needs a handler of its own for it.
struct Failure {
    uint32 fCode;
};

// Boost's spelling of one literal code point, safe anywhere in a pattern or class.
std::wstring Literal(wchar_t c)
{
    // Only ASCII letters and digits are written as they are. Everything else becomes a number, so
    // "+" turns into \x{2B} and can never act as an operator in Boost.
    if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9'))
        return std::wstring(1, static_cast<wchar_t>(c));
    // The longest result is three opening characters, eight hex digits, the closing brace and the
    // terminator, 13 in all.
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

// The compiled form of the language: a string of 32-bit units, none 0 but the last.
enum : uint32 {
    kCodeString = 1,
    kCodeClass = 2,
    kCodeNegatedClass = 3,
    kCodeStartAnchor = 32,
    kCodeEndAnchor = 33,
    kCodeAny = 34,
    kCodeEndNonCapturing = 35,
    // The group number is added to this and to kCodeStartGroup0. Groups 0 to 9 thus end with 36 to
    // 45 and start with 96 to 105, right up against the next constants, so there is no room for a
    // tenth numbered group.
    kCodeEndGroup0 = 36,
    kCodeBackReference0 = 46,
    kCodeChar = 64,
    kCodeStartGroup0 = 96,
    kCodeAlternative = 106,
    kCodeStartNonCapturing = 108,
    kCodeStar = 109,
    kCodePlus = 110,
    kCodeQuestion = 111,
    // Not a unit of its own here but added to one of the three simple repeats: 109 + 3 = 112 is
    // the lazy star.
    kCodeLazy = 3,
    kCodeCounted = 224,
    kCodeCountedLazy = 225,
    kCodeNoMaximum = 65279,
    kCodeLimit = 65278,
};

// Reads the own language and writes the same pattern in Boost's Perl syntax, and its
// compiled form.
class Translator {
public:
    explicit Translator(std::wstring_view pattern) : fPattern(pattern) {}

    const std::vector<uint32>& Code() const { return fCode; }

    std::wstring Run(bool& startAnchor)
    {
        size_t end = fPattern.size();
        startAnchor = !fPattern.empty() && fPattern[0] == L'^';
        // A "$" that ends the pattern anchors it, unless it is the escaped character.
        bool endAnchor = false;
        // The size test comes first because an empty pattern has no last character to look at. In
        // "^$" both anchors are recognised and the body is empty.
        if (end > (startAnchor ? 1u : 0u) && fPattern[end - 1] == L'$' && !EscapedAt(end - 1)) {
            endAnchor = true;
            --end;
        }
        // The parser sees only the part between the anchors, so a "^" or "$" it meets elsewhere is
        // a plain character.
        fEnd = end;
        fPos = startAnchor ? 1 : 0;
        if (startAnchor) Put(kCodeStartAnchor);
        Put(kCodeStartGroup0);
        // Each group start and each alternative is followed by an offset that is not known yet.
        // Its index waits in fPending until the next alternative or the group end fills it.
        fPending.push_back(Put(0));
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
        // The run must be closed before the offset is filled, since closing a run of one character
        // removes a unit and moves the end.
        CloseRun();
        FillPending();
        Put(kCodeEndGroup0);
        if (endAnchor) Put(kCodeEndAnchor);
        fCode.push_back(0);
        // The extra group makes the anchors hold for the whole body: "^a|b$" becomes \A(?:a|b)\z,
        // while \Aa|b\z would tie each anchor to one alternative only.
        std::wstring out = startAnchor ? L"\\A(?:" : L"(?:";
        out += body;
        out += endAnchor ? L")\\z" : L")";
        return out;
    }

private:
    // Whether the character at `at` is the second of an escape pair.
    bool EscapedAt(size_t at) const
    {
        // Backslashes pair up from the left, so an odd number before the character means it is
        // escaped. One backslash before "$" makes it a plain dollar; two are an escaped backslash
        // followed by an anchor.
        size_t slashes = 0;
        while (at > slashes && fPattern[at - slashes - 1] == L'\\') ++slashes;
        return slashes % 2 == 1;
    }

    bool More() const { return fPos < fEnd; }
    // Returns 0 past the end, so callers can compare with an expected character without a bounds
    // test.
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
            // The run is closed before any element that is not a plain character, because the
            // element's index is taken next and must not shift afterwards.
            if (c == L'(') {
                CloseRun();
                out += Group(depth);
            } else if (c == L'.') {
                ++fPos;
                CloseRun();
                const size_t element = Put(kCodeAny);
                out += L"(?s:.)";
                out += Repeat(true, element);
            } else if (c == L'[') {
                CloseRun();
                const size_t element = fCode.size();
                out += Class();
                out += Repeat(true, element);
            } else if (c == L'\\') {
                out += Escaped();
            } else if (c == L'|') {
                ++fPos;
                CloseRun();
                Alternative();
                out += L"|";
            } else {
                // Repeat marks land here when no element is left for them to repeat: a leading "*"
                // is a plain star, and in "a**" the second star is one too.
                ++fPos;
                out += Literal(c);
                out += LiteralWithRepeat(c);
            }
        }
        if (depth > 0) throw Failure{kUnbalanced};
        return out;
    }

    std::wstring Group(int depth)
    {
        // kTooLong is used because Run passes that code on unchanged even from inside open groups.
        if (depth >= kMaxNesting) throw Failure{kTooLong};
        ++fPos;
        std::wstring open = L"(";
        const size_t element = fCode.size();
        uint32 end = kCodeEndNonCapturing;
        // Only "(?:" is special. It takes no group number, so it does not count towards the limit.
        if (Peek() == L'?' && Peek(1) == L':') {
            fPos += 2;
            open = L"(?:";
            Put(kCodeStartNonCapturing);
        } else if (++fGroups > CSRegEx::kMaxGroups) {
            throw Failure{kTooManyGroups};
        } else {
            // Numbers are given at the opening bracket, from left to right, so in "((a)b)" the
            // outer group is 1 and the inner one 2.
            Put(kCodeStartGroup0 + static_cast<uint32>(fGroups));
            end = kCodeEndGroup0 + static_cast<uint32>(fGroups);
        }
        fPending.push_back(Put(0));
        ++fOpenGroups;
        std::wstring out = open + Sequence(depth + 1);
        if (Peek() != L')') throw Failure{kUnbalanced};
        ++fPos;
        // Counted down only on success. After a failure the count stays above 0, which is how Run
        // knows that a group was open.
        --fOpenGroups;
        CloseRun();
        FillPending();
        Put(end);
        out += L")";
        out += Repeat(true, element);
        return out;
    }

    std::wstring Escaped()
    {
        const wchar_t next = Peek(1);
        if (fPos + 1 >= fEnd) throw Failure{kUnbalanced};
        if (next >= L'1' && next <= L'9') {
            fPos += 2;
            CloseRun();
            const size_t element = Put(kCodeBackReference0 + static_cast<uint32>(next - L'0'));
            // The braces keep a following digit apart: "\12" is back reference 1 and then the
            // character 2, written \g{1}2.
            std::wstring out = L"\\g{";
            out += static_cast<wchar_t>(next);
            out += L"}";
            return out + Repeat(true, element);
        }
        if (next == L'0') throw Failure{kBadBackReference};
        const wchar_t c = Escape();
        return Literal(c) + LiteralWithRepeat(c);
    }

    // The character an escape stands for; fPos is on the backslash and moves past the escape.
    wchar_t Escape()
    {
        const wchar_t c = Peek(1);
        fPos += 2;
        switch (c) {
        // "\b" is a backspace here, not a word boundary as in Perl.
        case L'a': return 7;
        case L'b': return 8;
        case L'f': return 12;
        case L'n': return 10;
        case L'r': return 13;
        case L't': return 9;
        case L'v': return 11;
        case L'x':
        case L'X': return Hex();
        // Any other character stands for itself, so "\d" is the letter d. Inside a class, where
        // Escaped is not involved, "\1" is just the digit 1.
        default: return c;
        }
    }

    wchar_t Hex()
    {
        // Exactly four digits are read: "\x0041" is "A", and a fifth digit would be the next
        // character of the pattern.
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
    std::wstring Repeat(bool counted, size_t element)
    {
        std::wstring out;
        const wchar_t c = Peek();
        uint32 code = 0;
        uint32 minimum = 0, maximum = 0;
        if (c == L'*' || c == L'+' || c == L'?') {
            ++fPos;
            out = std::wstring(1, static_cast<wchar_t>(c));
            code = c == L'*' ? kCodeStar : c == L'+' ? kCodePlus : kCodeQuestion;
        } else if (c == L'{' && counted) {
            out = Counted(minimum, maximum);
            // Counted shortens some bounds to a simple mark, and these get the simple unit, so
            // ".{0,}" and ".*" compile to the same code.
            code = out == L"*" ? kCodeStar : out == L"+" ? kCodePlus : out == L"?" ? kCodeQuestion : kCodeCounted;
        } else {
            return out;
        }
        const bool lazy = Peek() == L'?';
        if (lazy) {
            ++fPos;
            out += L"?";
        }
        if (code == kCodeCounted) {
            Put(lazy ? kCodeCountedLazy : kCodeCounted);
            const size_t back = Put(0);
            // The distance back to the start of the repeated element. For ".*" the units are 96,
            // 4, 34, 109, 2: the 2 stands at index 4 and leads to the 34 at index 2.
            fCode[back] = static_cast<uint32>(back - element);
            // Both bounds are stored plus one so that a minimum of 0 does not look like the
            // terminating unit; {2,5} is stored as 3 and 6.
            Put(minimum + 1);
            Put(maximum + 1);
        } else {
            Put(code + (lazy ? static_cast<uint32>(kCodeLazy) : 0u));
            const size_t back = Put(0);
            fCode[back] = static_cast<uint32>(back - element);
        }
        return out;
    }

    // A character that is not repeated joins the literal run; a repeated one is an element
    // of its own.
    std::wstring LiteralWithRepeat(wchar_t c)
    {
        const wchar_t next = Peek();
        // "{" is left out on purpose: after a plain character it starts no repeat, so "a{2}"
        // matches those four characters literally.
        if (next != L'*' && next != L'+' && next != L'?') {
            AddToRun(c);
            return std::wstring();
        }
        CloseRun();
        const size_t element = Put(kCodeChar);
        Put(static_cast<uint32>(c));
        return Repeat(false, element);
    }

    // ---- The compiled form.
    size_t Put(uint32 unit)
    {
        // The test comes before the unit is added, so the code holds at most 65279 units here.
        // That bounds every offset and run length as well.
        if (fCode.size() > kCodeLimit) throw Failure{kTooLong};
        fCode.push_back(unit);
        return fCode.size() - 1;
    }
    void AddToRun(wchar_t c)
    {
        // A run is kCodeString, its length and its characters: "ab" gives 1, 2, 97, 98. The length
        // unit starts at 0 and grows with each character.
        if (fRun == kNoRun) {
            fRun = Put(kCodeString);
            Put(0);
        }
        Put(static_cast<uint32>(c));
        ++fCode[fRun + 1];
    }
    // A run of one character is the one-character instruction.
    void CloseRun()
    {
        if (fRun == kNoRun) return;
        if (fCode[fRun + 1] == 1) {
            fCode[fRun] = kCodeChar;
            // Dropping the length unit moves the character down by one. No stored index can go
            // stale, because a run is always last in the code and pending offsets lie before it.
            fCode.erase(fCode.begin() + static_cast<std::ptrdiff_t>(fRun) + 1);
        }
        fRun = kNoRun;
    }
    // The innermost open offset points here.
    void FillPending()
    {
        const size_t at = fPending.back();
        fPending.pop_back();
        fCode[at] = static_cast<uint32>(fCode.size() - at);
    }
    void Alternative()
    {
        const size_t separator = fCode.size();
        // The offset leads from its own place to the separator, and the separator's offset then
        // takes its place on the stack. "a|b" becomes 96, 3, 64, 97, 106, 3, 64, 98, 36, 0.
        fCode[fPending.back()] = static_cast<uint32>(separator - fPending.back());
        fPending.pop_back();
        Put(kCodeAlternative);
        fPending.push_back(Put(0));
    }

    bool ReadNumber(uint32& value)
    {
        const size_t start = fPos;
        value = 0;
        while (More() && Peek() >= L'0' && Peek() <= L'9') {
            // The value sticks at 65278, one above the limit, so a long row of digits cannot wrap
            // round to a small number and still fails the range test.
            value = std::min<uint32>(value * 10 + static_cast<uint32>(Peek() - L'0'), kMaxBound + 1);
            ++fPos;
        }
        return fPos > start;
    }

    std::wstring Counted(uint32& minimum, uint32& maximum)
    {
        ++fPos;
        minimum = 0;
        maximum = 0;
        bool bounded = true;
        // The minimum is required, so "{,5}" is a format error.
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
        // These shortcuts must come before the range test, which would otherwise refuse an open
        // repeat's missing maximum or lose the simple form.
        if (minimum == 0 && bounded && maximum == 1) return L"?";
        if (minimum == 0 && !bounded) return L"*";
        if (minimum == 1 && !bounded) return L"+";
        if (minimum > kMaxBound || (bounded && (maximum == 0 || maximum < minimum || maximum > kMaxBound)))
            throw Failure{kBadRepeatRange};
        // Repeat adds one to the maximum, so this arrives in the code as exactly kCodeNoMaximum.
        if (!bounded) maximum = kCodeNoMaximum - 1;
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
            // Three cases cover every overlap: the new range starts inside the old one, ends
            // inside it, or encloses it. After "b-c", the range "a-d" is caught only by the third.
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
            // A "]" directly after "[" or "[^" is a member and does not close the class, so "[]a]"
            // holds "]" and "a".
            if (Peek() == L']' && !first) break;
            first = false;
            const wchar_t low = ClassMember();
            // A "-" just before the closing bracket is a plain member: "[a-]" holds "a" and "-".
            if (Peek() == L'-' && More() && fPos + 1 < fEnd && fPattern[fPos + 1] != L']') {
                ++fPos;
                const wchar_t high = ClassMember();
                // A range needs two different ends in rising order, so "[a-a]" is refused like
                // "[c-a]".
                if (low >= high) throw Failure{kBadRange};
                Add(members, low, high);
            } else {
                Add(members, low, low);
            }
        }
        ++fPos;
        std::vector<uint32> singles, ranges;
        for (const auto& member : members) {
            if (member.first == member.second) {
                singles.push_back(static_cast<uint32>(member.first));
            } else {
                ranges.push_back(static_cast<uint32>(member.first));
                ranges.push_back(static_cast<uint32>(member.second));
            }
        }
        Put(negated ? kCodeNegatedClass : kCodeClass);
        // Counts are stored plus one, as 0 would read as the terminator. Single characters come
        // first, then pairs of range ends: "[a-cx]" becomes 2, 2, 2, 120, 97, 99.
        Put(static_cast<uint32>(singles.size()) + 1);
        Put(static_cast<uint32>(ranges.size() / 2) + 1);
        for (uint32 unit : singles) Put(unit);
        for (uint32 unit : ranges) Put(unit);
        std::wstring out = negated ? L"[^" : L"[";
        for (const auto& member : members) {
            out += Literal(member.first);
            if (member.second != member.first) out += L"-" + Literal(member.second);
        }
        return out + L"]";
    }

    static constexpr size_t kNoRun = static_cast<size_t>(-1);

    // Only a view: the pattern's characters must outlive the Translator.
    std::wstring_view fPattern;
    size_t fEnd = 0;
    size_t fPos = 0;
    int fGroups = 0;
    int fOpenGroups = 0;
    std::vector<uint32> fCode;
    size_t fRun = kNoRun;
    // Indexes of unfilled offsets, innermost group last. Each open group, group 0 included, has
    // exactly one entry.
    std::vector<size_t> fPending;
};

// Reads a compiled form back into Boost's syntax; false for units no compilation makes.
class Decompiler {
public:
    explicit Decompiler(const std::vector<uint32>& code) : fCode(code) {}

    bool Run(std::wstring& out, bool& startAnchor)
    {
        size_t at = 0;
        startAnchor = Unit(at) == kCodeStartAnchor;
        if (startAnchor) ++at;
        if (Unit(at) != kCodeStartGroup0) return false;
        // Offsets are stepped over here and below, as the order of the units alone is enough to
        // rebuild the pattern.
        at += 2;
        std::wstring body;
        if (!Body(at, kCodeEndGroup0, body)) return false;
        ++at;
        const bool endAnchor = Unit(at) == kCodeEndAnchor;
        if (endAnchor) ++at;
        if (Unit(at) != 0) return false;
        out = (startAnchor ? L"\\A(?:" : L"(?:") + body + (endAnchor ? L")\\z" : L")");
        return true;
    }

private:
    // Reading past the end gives 0, the terminator, so code that stops too early is handled
    // without an index out of range.
    uint32 Unit(size_t at) const { return at < fCode.size() ? fCode[at] : 0; }

    // Elements up to the group end `end`, which `at` is left on.
    bool Body(size_t& at, uint32 end, std::wstring& out)
    {
        while (at < fCode.size()) {
            const uint32 code = Unit(at);
            if (code == end) return true;
            if (code == 0) return false;
            if (code == kCodeAlternative) {
                out += L"|";
                at += 2;
                continue;
            }
            // The end unit of a different group is no element, so wrongly nested groups fail here.
            if (!Element(at, out)) return false;
        }
        return false;
    }

    bool Element(size_t& at, std::wstring& out)
    {
        const uint32 code = Unit(at);
        if (code == kCodeString) {
            const uint32 length = Unit(at + 1);
            if (length == 0) return false;
            for (uint32 i = 0; i < length; ++i) out += Literal(static_cast<wchar_t>(Unit(at + 2 + i)));
            at += 2 + length;
            // Returns without looking for a repeat, since a repeated character is never part of a
            // run but a kCodeChar of its own.
            return true;
        }
        if (code == kCodeChar) {
            out += Literal(static_cast<wchar_t>(Unit(at + 1)));
            at += 2;
        } else if (code == kCodeAny) {
            out += L"(?s:.)";
            ++at;
        } else if (code == kCodeClass || code == kCodeNegatedClass) {
            const uint32 singles = Unit(at + 1), ranges = Unit(at + 2);
            if (singles == 0 || ranges == 0) return false;
            out += code == kCodeNegatedClass ? L"[^" : L"[";
            size_t unit = at + 3;
            // Counting from 1 undoes the plus one in the stored counts.
            for (uint32 i = 1; i < singles; ++i) out += Literal(static_cast<wchar_t>(Unit(unit++)));
            for (uint32 i = 1; i < ranges; ++i, unit += 2)
                out += Literal(static_cast<wchar_t>(Unit(unit))) + L"-" + Literal(static_cast<wchar_t>(Unit(unit + 1)));
            out += L"]";
            at = unit;
        } else if (code > kCodeBackReference0 && code <= kCodeBackReference0 + static_cast<uint32>(CSRegEx::kMaxGroups)) {
            out += L"\\g{" + std::to_wstring(code - kCodeBackReference0) + L"}";
            ++at;
        } else if (code == kCodeStartNonCapturing ||
                   (code > kCodeStartGroup0 && code <= kCodeStartGroup0 + static_cast<uint32>(CSRegEx::kMaxGroups))) {
            const bool capturing = code != kCodeStartNonCapturing;
            // Start and end units carry the same number: 97 opens group 1 and 37 closes it.
            const uint32 end = capturing ? code - kCodeStartGroup0 + kCodeEndGroup0 : kCodeEndNonCapturing;
            at += 2;
            std::wstring inner;
            if (!Body(at, end, inner)) return false;
            ++at;
            out += (capturing ? L"(" : L"(?:") + inner + L")";
        } else {
            return false;
        }
        return Repeat(at, out);
    }

    bool Repeat(size_t& at, std::wstring& out)
    {
        const uint32 code = Unit(at);
        if (code >= kCodeStar && code <= kCodeQuestion + kCodeLazy) {
            // Lazy marks lie directly above the plain ones, so 113 minus 3 gives 110, a plus, and
            // a "?" is added after it.
            const uint32 base = code > kCodeQuestion ? code - kCodeLazy : code;
            out += base == kCodeStar ? L"*" : base == kCodePlus ? L"+" : L"?";
            if (code > kCodeQuestion) out += L"?";
            at += 2;
        } else if (code == kCodeCounted || code == kCodeCountedLazy) {
            // The unit between the code and the bounds is the distance back to the element, which
            // is not needed here.
            const uint32 minimum = Unit(at + 2), maximum = Unit(at + 3);
            if (minimum == 0 || maximum == 0) return false;
            out += L"{" + std::to_wstring(minimum - 1) + L",";
            if (maximum != kCodeNoMaximum) out += std::to_wstring(maximum - 1);
            out += L"}";
            if (code == kCodeCountedLazy) out += L"?";
            at += 4;
        }
        return true;
    }

    const std::vector<uint32>& fCode;
};

// Boost folds case through the expression's locale: the classic one knows ASCII letters
// only, so the first UTF-8 locale the system has is taken once, the classic one without.
const std::locale& CaseFoldingLocale()
{
    // Built on the first call and kept for the rest of the program, so pointers to it stay valid.
    // An unknown name makes std::locale throw, and the next one is tried.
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
    TBRegexLibrary::Expression fExpression;
    std::vector<uint32> fCode;
};

// Defined after Compiled because the type is complete only from here on; a std::unique_ptr cannot
// destroy a type that is merely declared.
CSRegEx::CSRegEx() = default;
CSRegEx::~CSRegEx() = default;

const char* CSRegEx::GetErrorMessage() const
{
    return fErrorCode < sizeof kMessages / sizeof kMessages[0] ? kMessages[fErrorCode] : kMessages[kUnbalanced];
}

bool CSRegEx::Compile(std::wstring_view pattern, bool ignoreCase)
{
    // Dropped before anything can fail, so after a failed compile Match finds nothing to run
    // rather than the previous pattern.
    fCompiled.reset();
    fErrorCode = kOK;
    try {
        Translator translator(pattern);
        const std::wstring translated = translator.Run(fStartAnchor);
        auto compiled = std::make_unique<Compiled>();
        std::string error;
        compiled->fExpression =
            TBRegexLibrary::Compile(translated, ignoreCase, ignoreCase ? &CaseFoldingLocale() : nullptr, error);
        // A pattern the rules accept but Boost does not (or none, without Boost's library)
        // cannot be run at all.
        if (!compiled->fExpression) {
            fErrorCode = kUnbalanced;
            return false;
        }
        // The Translator is never told about ignoreCase, so the units are the same with and
        // without it.
        compiled->fCode = translator.Code();
        fCompiled = std::move(compiled);
        return true;
    } catch (const Failure& failure) {
        fErrorCode = failure.fCode;
    } catch (const std::exception&) {
        // Nothing compiled: the pattern cannot be run at all.
        fErrorCode = kUnbalanced;
    }
    return false;
}

bool CSRegEx::Match(std::wstring_view text)
{
    // Cleared first, so every way of failing leaves all positions at 0.
    fGroupStart.fill(0);
    fGroupEnd.fill(0);
    if (!fCompiled) return false;
    // Start positions are the text's characters, never its end, unless anchored at the start.
    if (text.empty() && !fStartAnchor) return false;
    // Boost gives up on patterns whose backtracking explodes: no match.
    std::vector<TBRegexGroup> found;
    if (!TBRegexLibrary::Search(*fCompiled->fExpression, text, found)) return false;
    // Rejects a match found only at the very end: "x*$" on "abc" first matches at position 3 and
    // counts as none, while "^$" on an empty text does match.
    if (!fStartAnchor && static_cast<size_t>(found[0].fPosition) >= text.size()) return false;
    for (size_t group = 0; group <= kMaxGroups && group < found.size(); ++group) {
        // A group that took no part in the match has a negative position and keeps 0 for both
        // ends.
        if (found[group].fPosition < 0) continue;
        fGroupStart[group] = static_cast<int32>(found[group].fPosition);
        // The end lies one past the last character: "b+" on "abbc" gives 1 and 3. Group 0 is the
        // whole match.
        fGroupEnd[group] = static_cast<int32>(found[group].fPosition + found[group].fLength);
    }
    return true;
}

bool CSRegEx::MatchRE(std::wstring_view text, std::wstring_view pattern)
{
    // The pattern stays compiled in this object and replaces the earlier one, so later calls to
    // Match use it.
    return Compile(pattern) && Match(text);
}

std::vector<uint32> CSRegEx::GetCompiledString() const
{
    return fCompiled ? fCompiled->fCode : std::vector<uint32>{};
}

bool CSRegEx::SetCompiledString(const std::vector<uint32>& code)
{
    // Everything is built in locals and stored only after success, so refused units leave the
    // current pattern, anchor and error code as they were, unlike Compile.
    std::wstring pattern;
    bool startAnchor = false;
    auto compiled = std::make_unique<Compiled>();
    try {
        if (!Decompiler(code).Run(pattern, startAnchor)) return false;
        std::string error;
        compiled->fExpression = TBRegexLibrary::Compile(pattern, error);
        if (!compiled->fExpression) return false;
    } catch (const std::exception&) {
        return false;
    }
    compiled->fCode = code;
    fCompiled = std::move(compiled);
    fStartAnchor = startAnchor;
    fErrorCode = kOK;
    return true;
}

bool CSRegEx::Match(std::wstring_view text, const std::vector<uint32>& code)
{
    // A temporary object runs the units, so this object's own compiled pattern is kept and only
    // the group positions change.
    CSRegEx other;
    if (!other.SetCompiledString(code) || !other.Match(text)) {
        fGroupStart.fill(0);
        fGroupEnd.fill(0);
        return false;
    }
    fGroupStart = other.fGroupStart;
    fGroupEnd = other.fGroupEnd;
    return true;
}
