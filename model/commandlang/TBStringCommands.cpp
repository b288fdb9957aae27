#include "TBStringCommands.h"

#include "TBCommandTable.h"
#include "TBEmbeddedCommandParser.h"

#include "ITBBase64Utils.h"
#include "ITBRegExUtils.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBID.h"
#include "TBPrefetch.h"
#include "base/FileUtils.h"
#include "base/UnicodeUtils.h"
#include "objectmodel/Utils.h"

#include "TBStringUtils.h"

#include <boost/format.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using StringList = TBStringUtils::StringList;

bool StringIsTrue(const PMString& text)
{
    return text.IsEqual(kTBTrue, false);
}

PMString StringIntegerText(int32 value)
{
    PMString out;
    out.AppendNumber(value);
    out.SetTranslatable(kFalse);
    return out;
}

// Positions and lengths given to and answered by the commands count characters, a surrogate
// pair as one, so that a cut never leaves half of a character behind.
bool StartsPair(const std::u16string& units, size_t at)
{
    return at + 1 < units.size() && units[at] >= 0xD800 && units[at] <= 0xDBFF && units[at + 1] >= 0xDC00 &&
           units[at + 1] <= 0xDFFF;
}

int32 CharacterCount(const std::u16string& units)
{
    int32 count = 0;
    for (size_t at = 0; at < units.size(); at += StartsPair(units, at) ? 2 : 1) ++count;
    return count;
}

// The code unit at which character `index` starts, the text's end for an index past it.
size_t UnitOffset(const std::u16string& units, int32 index)
{
    size_t at = 0;
    for (; index > 0 && at < units.size(); --index) at += StartsPair(units, at) ? 2 : 1;
    return std::min(at, units.size());
}

int32 CharacterIndex(const std::u16string& units, size_t offset)
{
    int32 index = 0;
    for (size_t at = 0; at < offset && at < units.size(); at += StartsPair(units, at) ? 2 : 1) ++index;
    return index;
}

PMString Part(const PMString& text, int32 start, int32 length)
{
    const std::u16string& units = text.Units();
    const int32 size = CharacterCount(units);
    if (length <= 0 || start < 0 || start >= size) return PMString();
    const size_t from = UnitOffset(units, start);
    const size_t to = UnitOffset(units, start + std::min(length, size - start));
    return text.Substring(static_cast<int32>(from), static_cast<int32>(to - from));
}

// Items 0, 1, 2 ... of a text cut at the separator, until there is none.
StringList Items(const PMString& text, const PMString& separator)
{
    return TBStringUtils::GetItems(text, separator);
}

PMString Join(const StringList& items, const PMString& separator)
{
    PMString joined;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) joined.Append(separator);
        joined.Append(items[i]);
    }
    return joined;
}

// ---- Cutting and case ------------------------------------------------------------------------

void HandleSUBSTR(const TBCommandCall& call)
{
    call.SetResult(Part(call.Param(0), call.Param(1).GetAsNumber(), call.Param(2).GetAsNumber()));
}

void HandleLEFTSTR(const TBCommandCall& call)
{
    call.SetResult(Part(call.Param(0), 0, call.Param(1).GetAsNumber()));
}

void HandleRIGHTSTR(const TBCommandCall& call)
{
    const PMString& text = call.Param(0);
    const int32 n = call.Param(1).GetAsNumber();
    if (n <= 0) {
        call.SetResult(PMString());
        return;
    }
    const int32 size = CharacterCount(text.Units());
    call.SetResult(n >= size ? text : text.Substring(static_cast<int32>(UnitOffset(text.Units(), size - n))));
}

void HandleTRUNCATESTR(const TBCommandCall& call)
{
    PMString text = call.Param(0);
    const int32 n = call.Param(1).GetAsNumber();
    const int32 size = CharacterCount(text.Units());
    if (n > 0 && n <= size) text = text.Substring(0, static_cast<int32>(UnitOffset(text.Units(), size - n)));
    call.SetResult(text);
}

void HandleLENGTH(const TBCommandCall& call)
{
    call.SetResult(StringIntegerText(CharacterCount(call.Param(0).Units())));
}

void HandleLOWER(const TBCommandCall& call)
{
    PMString text = call.Param(0);
    text.ToLower();
    call.SetResult(text);
}

void HandleUPPER(const TBCommandCall& call)
{
    PMString text = call.Param(0);
    text.ToUpper();
    call.SetResult(text);
}

bool IsLowerCaseLetter(char16_t c)
{
    const char16_t unit[1] = {c};
    const std::u16string upper = UnicodeUtils::ToUpper(std::u16string_view(unit, 1));
    return upper.size() != 1 || upper[0] != c;
}

// Lower-cases the text and upper-cases the first letter after the start and after each
// character for which `startsWord` holds.
PMString CapitaliseAfter(const PMString& text, const auto& startsWord)
{
    std::u16string out;
    bool start = true;
    for (char16_t c : text.Units()) {
        const char16_t unit[1] = {c};
        std::u16string lowered = UnicodeUtils::ToLower(std::u16string_view(unit, 1));
        if (lowered.size() == 1 && start && IsLowerCaseLetter(lowered[0])) {
            lowered = UnicodeUtils::ToUpper(lowered);
            start = false;
        } else if (startsWord(c)) {
            start = true;
        }
        out += lowered;
    }
    return PMString(out);
}

void HandleTITLECASE(const TBCommandCall& call)
{
    const bool extra = call.Count() > 1;
    const std::u16string& separators = call.Param(1).Units();
    call.SetResult(CapitaliseAfter(call.Param(0), [&](char16_t c) {
        return c == u' ' || c == u'/' || (extra && separators.find(c) != std::u16string::npos);
    }));
}

void HandleSENTENCECASE(const TBCommandCall& call)
{
    call.SetResult(CapitaliseAfter(call.Param(0), [](char16_t c) { return c == u'.'; }));
}

// ---- Searching ---------------------------------------------------------------------------

int32 ClampedStart(const TBCommandCall& call, int32 length)
{
    int32 start = call.Param(2).GetAsNumber();
    if (start < 0) start = 0;
    if (start >= length) start = length - 1;
    return start;
}

void HandleINDEXOF(const TBCommandCall& call)
{
    const PMString& text = call.Param(0);
    const int32 start = call.Count() > 2 ? ClampedStart(call, CharacterCount(text.Units())) : 0;
    const int32 found =
        text.IndexOfString(call.Param(1), static_cast<int32>(UnitOffset(text.Units(), std::max(start, 0))));
    call.SetResult(StringIntegerText(found < 0 ? -1 : CharacterIndex(text.Units(), static_cast<size_t>(found))));
}

void HandleLASTINDEXOF(const TBCommandCall& call)
{
    const std::u16string& text = call.Param(0).Units();
    const std::u16string& find = call.Param(1).Units();
    if (find.empty()) {
        call.SetResult(StringIntegerText(-1));
        return;
    }
    int64 start = static_cast<int64>(text.size()) - static_cast<int64>(find.size());
    if (call.Count() > 2) {
        const int32 given = ClampedStart(call, CharacterCount(text));
        start = given < 0 ? -1 : static_cast<int64>(UnitOffset(text, given));
    }
    for (int64 at = start; at >= 0; --at) {
        if (static_cast<size_t>(at) + find.size() > text.size()) continue;
        if (text.compare(static_cast<size_t>(at), find.size(), find) == 0) {
            call.SetResult(StringIntegerText(CharacterIndex(text, static_cast<size_t>(at))));
            return;
        }
    }
    call.SetResult(StringIntegerText(-1));
}

void HandleCOUNTOF(const TBCommandCall& call)
{
    const std::u16string& text = call.Param(0).Units();
    const std::u16string& find = call.Param(1).Units();
    if (find.empty()) {
        call.SetResult(StringIntegerText(CharacterCount(text)));
        return;
    }
    int32 count = 0;
    for (size_t at = text.find(find); at != std::u16string::npos; at = text.find(find, at + find.size())) ++count;
    call.SetResult(StringIntegerText(count));
}

void HandleCONTAINSANY(const TBCommandCall& call)
{
    for (int32 i = 1; i < call.Count(); ++i)
        if (call.Param(0).Contains(call.Param(i))) {
            call.SetResult(kTBTrue);
            return;
        }
    call.SetResult(kTBFalse);
}

void HandleCONTAINSALL(const TBCommandCall& call)
{
    for (int32 i = 1; i < call.Count(); ++i)
        if (!call.Param(0).Contains(call.Param(i))) {
            call.SetResult(kTBFalse);
            return;
        }
    call.SetResult(kTBTrue);
}

void HandleCOMPARESTR(const TBCommandCall& call)
{
    if (call.Param(0) == call.Param(1))
        call.SetResult(call.Count() > 2 ? call.Param(2) : kTBTrue);
    else
        call.SetResult(call.Count() > 3 ? call.Param(3) : kTBFalse);
}

void HandleCASE(const TBCommandCall& call)
{
    if (call.Count() % 2 == 0) throw TBError(kTBCmdTooFewParametersErr, call.Name());
    for (int32 i = 1; i + 1 < call.Count(); i += 2)
        if (call.Param(i) == call.Param(0)) {
            call.SetResult(call.Param(i + 1));
            return;
        }
    const int32 lastKey = call.Count() - 2;
    call.SetResult(lastKey >= 1 && call.Param(lastKey) == PMString("*") ? call.Param(lastKey + 1) : PMString());
}

void HandleGETNTHPOPULATEDPARAM(const TBCommandCall& call)
{
    int32 wanted = call.Param(0).GetAsNumber();
    for (int32 i = 1; i < call.Count(); ++i) {
        if (call.Param(i).IsEmpty()) continue;
        if (wanted-- == 0) {
            call.SetResult(call.Param(i));
            return;
        }
    }
    call.SetResult(PMString());
}

// ---- Building texts ----------------------------------------------------------------------

void HandleCONCAT(const TBCommandCall& call)
{
    PMString joined;
    for (const PMString& part : call.fParams) joined.Append(part);
    call.SetResult(joined);
}

void HandleCHAR(const TBCommandCall& call)
{
    const PMString& parameter = call.Param(0);
    uint32 code = 0;
    if (parameter.CharCount() >= 2 && parameter[0] == u'%') {
        unsigned value = 0;
        const std::string hex = parameter.Substring(1).GetPlatformString();
        code = std::sscanf(hex.c_str(), "%x", &value) == 1 ? value : 63;
    } else {
        code = static_cast<uint32>(parameter.GetAsNumber());
    }
    PMString out;
    if (code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF))
        out.AppendW(static_cast<UTF32TextChar>(code));
    else
        out.Append("?");
    call.SetResult(out);
}

void HandleSTRIPWHITESPACE(const TBCommandCall& call)
{
    PMString text = call.Param(0);
    text.StripWhiteSpace(StringIsTrue(call.Param(1)) ? PMString::kAllWhiteSpace
                                                     : PMString::kLeadingAndTrailingWhiteSpace);
    call.SetResult(text);
}

void HandleREPLACE(const TBCommandCall& call)
{
    PMString text = call.Param(0);
    // An empty search text finds nothing: inserting at every position would never end.
    if (!call.Param(1).IsEmpty()) TBStringUtils::Replace(text, call.Param(1), call.Param(2));
    call.SetResult(text);
}

void RegularExpression(const TBCommandCall& call, bool newGeneration)
{
    Utils<ITBRegExUtils> regex;
    if (!regex) throw TBError(__FILE__, __LINE__);
    PMString text = call.Param(0);
    if (newGeneration)
        regex->ProcessRegExReplacement_NEW(call.Param(1), call.Param(2), text);
    else
        regex->ProcessRegExReplacement_OLD(call.Param(1), call.Param(2), text);
    call.SetResult(text);
}

void HandleREGEX(const TBCommandCall& call)
{
    RegularExpression(call, true);
}

void HandleREGEXV1(const TBCommandCall& call)
{
    RegularExpression(call, false);
}

void HandleREGEXESCAPE(const TBCommandCall& call)
{
    static const std::u16string kSpecial = u"$()*+.?[\\^{|}";
    std::u16string out;
    for (char16_t c : call.Param(0).Units()) {
        if (kSpecial.find(c) != std::u16string::npos) out.push_back(u'\\');
        out.push_back(c);
    }
    call.SetResult(PMString(out));
}

// Directive numbers (argument position, width, precision) beyond this are refused as an
// ill-formed format: Boost reads them into an int without a bound, and a width or precision
// it does read asks for that many characters of padding or digits.
constexpr unsigned kMaxFormatDirectiveNumber = 65535;

// Whether a directive of `format` holds a number beyond kMaxFormatDirectiveNumber. Directives
// are walked as Boost reads them: "%%" is text, a directive's numbers, flags, precision and
// size modifiers come before its conversion letter, and "%N%" ends at its second "%".
bool HasDirectiveNumberOutOfBounds(const std::string& format)
{
    static const std::string kBeforeConversion = "0123456789$-=_ +#'*.hljzLwI|";
    size_t at = format.find('%');
    while (at != std::string::npos && at + 1 < format.size()) {
        if (format[at + 1] == '%') {
            at = format.find('%', at + 2);
            continue;
        }
        size_t end = at + 1;
        while (end < format.size() && kBeforeConversion.find(format[end]) != std::string::npos) {
            if (!std::isdigit(static_cast<unsigned char>(format[end]))) {
                ++end;
                continue;
            }
            unsigned value = 0;
            for (; end < format.size() && std::isdigit(static_cast<unsigned char>(format[end])); ++end) {
                value = value * 10 + static_cast<unsigned>(format[end] - '0');
                if (value > kMaxFormatDirectiveNumber) return true;
            }
        }
        if (end < format.size() && format[end] == '%') ++end;
        at = format.find('%', end);
    }
    return false;
}

void HandleFORMATSTRBOOST(const TBCommandCall& call)
{
    std::string result;
    try {
        const std::string text = call.Param(0).GetUTF8String();
        if (HasDirectiveNumberOutOfBounds(text)) boost::throw_exception(boost::io::bad_format_string(0, text.size()));
        boost::format format(text);
        for (int32 i = 1; i + 1 < call.Count(); i += 2) {
            PMString type = call.Param(i + 1);
            type.ToLower();
            type.StripWhiteSpace();
            if (type == PMString("float"))
                format % call.Param(i).GetAsDouble();
            else if (type == PMString("integer"))
                format % call.Param(i).GetAsNumber();
            else
                format % call.Param(i).GetUTF8String();
        }
        result = format.str();
    } catch (const std::exception& failure) {
        result = failure.what();
    } catch (...) {
        result = "unknown exception in boost::format";
    }
    PMString out;
    out.SetUTF8String(result);
    call.SetResult(out);
}

void HandleREMOVEBLANKLINES(const TBCommandCall& call)
{
    std::u16string text = call.Param(0).Units();
    text.push_back(u'\r');
    size_t lineStart = 0;
    size_t at = text.find(u'\r');
    while (at != std::u16string::npos) {
        bool inTag = false;
        bool blank = true;
        for (size_t i = lineStart; i < at && blank; ++i) {
            if (text[i] == u'<')
                inTag = true;
            else if (text[i] == u'>')
                inTag = false;
            else if (!inTag)
                blank = false;
        }
        if (blank) {
            text.erase(lineStart, at - lineStart + 1);
            at = text.find(u'\r', lineStart);
        } else {
            lineStart = at + 1;
            at = text.find(u'\r', lineStart);
        }
    }
    if (!text.empty() && text.back() == u'\r') text.pop_back();
    call.SetResult(PMString(text));
}

// The text being wrapped: what lies before the latest break is written out, the rest is read
// from the original, so that a break costs its own length and not the text's.
class WrappedText {
public:
    // Room for the text and its breaks, lines at least half the width long as text mostly
    // gives them: a long text that outgrew its room was copied whole into twice the room, and
    // pages of that size come fresh from the system each time.
    WrappedText(const std::u16string& original, size_t width, size_t breakLength) : fOriginal(original)
    {
        fDone.reserve(original.size() + (2 * original.size() / width + 1) * breakLength);
    }

    size_t size() const { return fDone.size() + fOriginal.size() - fRead; }
    char16_t operator[](size_t at) const
    {
        return at < fDone.size() ? fDone[at] : fOriginal[fRead + (at - fDone.size())];
    }
    bool StartsPair(size_t at) const
    {
        if (at + 1 >= size()) return false;
        const char16_t high = (*this)[at];
        const char16_t low = (*this)[at + 1];
        return high >= 0xD800 && high <= 0xDBFF && low >= 0xDC00 && low <= 0xDFFF;
    }
    // Breaks come in order: one before the written part's end lands in the break just
    // written, which is as long as the break at most.
    void Insert(size_t at, const std::u16string& lineBreak)
    {
        if (at < fDone.size()) {
            fDone.insert(at, lineBreak);
            return;
        }
        const size_t taken = at - fDone.size();
        fDone.append(fOriginal, fRead, taken);
        fRead += taken;
        fDone += lineBreak;
    }
    std::u16string Text() &&
    {
        fDone.append(fOriginal, fRead);
        return std::move(fDone);
    }

private:
    const std::u16string& fOriginal;
    size_t fRead = 0;
    std::u16string fDone;
};

void HandleWORDWRAP(const TBCommandCall& call)
{
    const std::u16string& original = call.Param(0).Units();
    const int32 width = call.Param(1).GetAsNumber();
    const std::u16string lineBreak = call.Count() > 2 ? call.Param(2).Units() : std::u16string(1, u'\n');
    if (CharacterCount(original) < width || width < 1) {
        call.SetResult(call.Param(0));
        return;
    }
    WrappedText text(original, static_cast<size_t>(width), lineBreak.size());
    // Characters from `from` up to `to` (negative when `to` lies before it).
    const auto charactersBetween = [&text](size_t from, size_t to) -> int64 {
        const size_t low = std::min(from, to);
        const size_t high = std::max(from, to);
        int64 count = 0;
        for (size_t at = low; at < high; at += text.StartsPair(at) ? 2 : 1) ++count;
        return to < from ? -count : count;
    };
    int64 length = 0;
    int64 breakAt = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (i > 0 && text.StartsPair(i - 1)) continue;
        if (length > 0 && (c == u'.' || c == u',' || c == u' ')) {
            breakAt = static_cast<int64>(i);
            ++length;
        } else if (c == u'\r' || c == u'\n') {
            length = 0;
            breakAt = -1;
        } else {
            ++length;
        }
        if (length <= width || breakAt < 0) continue;
        auto b = static_cast<size_t>(breakAt);
        const size_t last = text.size() - 1;
        if (b != last) {
            ++b;
            while (b < last && text[b] == u' ') ++b;
        }
        text.Insert(b, lineBreak);
        i += lineBreak.size();
        length = charactersBetween(b, i);
        breakAt = -1;
    }
    PMString wrapped;
    wrapped.Units() = std::move(text).Text();
    call.SetResult(std::move(wrapped));
}

// ---- Lists and sorting -------------------------------------------------------------------

void HandlePARTSTR(const TBCommandCall& call)
{
    const int32 index = call.Param(1).GetAsNumber();
    const StringList items = index < 0 ? StringList() : Items(call.Param(0), call.Param(2));
    if (call.Count() < 4) {
        call.SetResult(index >= 0 && index < static_cast<int32>(items.size()) ? items[static_cast<size_t>(index)]
                                                                              : PMString());
        return;
    }
    const int32 count = call.Param(3).GetAsNumber();
    StringList taken;
    for (int32 i = index; count > 0 && i >= 0 && i < static_cast<int32>(items.size()) && i - index < count; ++i)
        taken.push_back(items[static_cast<size_t>(i)]);
    call.SetResult(Join(taken, call.Param(2)));
}

// Items in the order first met, each once (compared exactly): looked up rather than
// searched, so a long list is made distinct in time linear in its items.
class DistinctStringItems {
public:
    void Add(const PMString& item)
    {
        if (fSeen.insert(item.Units()).second) fKept.push_back(item);
    }
    const StringList& Kept() const { return fKept; }

private:
    StringList fKept;
    std::unordered_set<std::u16string> fSeen;
};

void HandleUNIQUESTR(const TBCommandCall& call)
{
    DistinctStringItems kept;
    for (const PMString& item : Items(call.Param(0), call.Param(1))) kept.Add(item);
    call.SetResult(Join(kept.Kept(), call.Param(2)));
}

void HandleDISTINCTLIST(const TBCommandCall& call)
{
    DistinctStringItems kept;
    for (int32 i = 1; i < call.Count(); ++i)
        if (!call.Param(i).IsEmpty()) kept.Add(call.Param(i));
    call.SetResult(Join(kept.Kept(), call.Param(0)));
}

void HandleREMOVEDUPLICATES(const TBCommandCall& call)
{
    DistinctStringItems kept;
    for (int32 i = 1; i < call.Count(); ++i)
        for (const PMString& item : Items(call.Param(i), call.Param(0)))
            if (!item.IsEmpty()) kept.Add(item);
    call.SetResult(Join(kept.Kept(), call.Param(0)));
}

StringList NonEmptyItems(const TBCommandCall& call, int32 from, const PMString& separator)
{
    StringList items;
    for (int32 i = from; i < call.Count(); ++i)
        for (const PMString& item : Items(call.Param(i), separator))
            if (!item.IsEmpty()) items.push_back(item);
    return items;
}

// Leaves the elements a resize adds as their type leaves them: the arrays of a list command
// are written whole before they are read, and zeroing a long list's first took a tenth of it.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <typename U>
    explicit UninitialisedAllocator(const UninitialisedAllocator<U>& /*other*/) noexcept
    {
    }
    template <typename U>
    void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

using ItemViews = std::vector<std::u16string_view>;
using ItemHashes = std::vector<uint64, UninitialisedAllocator<uint64>>;
using ItemPlaces = std::vector<uint32, UninitialisedAllocator<uint32>>;

// Where `unit` is next met in `units` from `from`, eight units a look: list items are short,
// and a look per unit took as long as all the rest of splitting a list.
size_t FindUnit(std::u16string_view units, char16_t unit, size_t from)
{
    size_t at = from;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(unit));
    for (; at + 8 <= units.size(); at += 8) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units.data() + at));
        if (const int found = _mm_movemask_epi8(_mm_cmpeq_epi16(here, wanted)))
            return at + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(found))) / 2;
    }
#endif
    for (; at < units.size(); ++at)
        if (units[at] == unit) return at;
    return std::u16string_view::npos;
}

// Calls `each` with the non-empty items of `text` between separators, as views of the text:
// a long list is then no copy per item, and the items of one list lie together in memory.
void ForEachNonEmptyItem(const PMString& text, const PMString& separator, const auto& each)
{
    const std::u16string_view units(text.Units());
    if (units.empty()) return;
    const std::u16string_view between(separator.Units());
    if (between.empty()) {
        each(units);
        return;
    }
    for (size_t from = 0;;) {
        const size_t at = between.size() == 1 ? FindUnit(units, between[0], from) : units.find(between, from);
        const size_t end = at == std::u16string_view::npos ? units.size() : at;
        if (end > from) each(units.substr(from, end - from));
        if (at == std::u16string_view::npos) return;
        from = at + between.size();
    }
}

// The hash of a list item's units, eight bytes a step; the standard hash of a view takes
// them a byte at a time, and list items are hashed by the hundred thousand.
uint64 ItemHash(std::u16string_view item)
{
    constexpr uint64 kOdd = 0x9E3779B97F4A7C15ull;
    const char* bytes = reinterpret_cast<const char*>(item.data());
    size_t left = item.size() * sizeof(char16_t);
    uint64 hash = (left + 1) * kOdd;
    for (; left >= 8; bytes += 8, left -= 8) {
        uint64 word = 0;
        std::memcpy(&word, bytes, 8);
        hash = (hash ^ word) * kOdd;
        hash ^= hash >> 29;
    }
    if (left > 0) {
        uint64 word = 0;
        if (left >= 4) {
            uint32 low = 0;
            std::memcpy(&low, bytes, 4);
            word = low;
            if (left == 6) {
                uint16 high = 0;
                std::memcpy(&high, bytes + 4, 2);
                word |= static_cast<uint64>(high) << 32;
            }
        } else {
            uint16 low = 0;
            std::memcpy(&low, bytes, 2);
            word = low;
        }
        hash = (hash ^ word) * kOdd;
    }
    hash ^= hash >> 32;
    hash *= 0xD6E8FEB86659FD93ull;
    hash ^= hash >> 32;
    return hash;
}

// Printable ASCII, what list items mostly start and end with, is answered without the
// character tables.
bool ListIsWhiteSpace(char16_t unit)
{
    if (unit > 0x20 && unit < 0x7F) return false;
    return UnicodeUtils::IsWhiteSpace(unit);
}

std::u16string_view WithoutSurroundingWhiteSpace(std::u16string_view item)
{
    while (!item.empty() && ListIsWhiteSpace(item.back())) item.remove_suffix(1);
    while (!item.empty() && ListIsWhiteSpace(item.front())) item.remove_prefix(1);
    return item;
}

// An item in its sorted place, with the place of its text without surrounding white space in
// the list of known values. 16 bytes: a long list is placed through three arrays of them.
struct PlacedItem {
    const char16_t* fData = nullptr;
    uint32 fLength = 0;
    uint32 fPlace = static_cast<uint32>(-1);

    PlacedItem() = default;
    explicit PlacedItem(std::u16string_view item, uint32 place = static_cast<uint32>(-1))
        : fData(item.data()), fLength(static_cast<uint32>(item.size())), fPlace(place)
    {
    }
    std::u16string_view Item() const { return {fData, fLength}; }
};

// A slot of the table of listed places: the value's text in the list, its place, and the
// top bits of its hash beside its length, so that a probe passing other values' slots
// compares no text of theirs, which would lie anywhere in memory. A free slot is all zero.
struct ListedSlot {
    static constexpr uint32 kLongLength = 0xFFFF;  // and longer: the length is the value's

    const char16_t* fData = nullptr;  // null: the slot is free
    uint32 fPlace = 0;
    uint16 fTag = 0;
    uint16 fLength = 0;

    static uint16 TagOf(uint64 hash) { return static_cast<uint16>(hash >> 48); }
    static uint16 LengthOf(std::u16string_view value)
    {
        return static_cast<uint16>(std::min<size_t>(value.size(), kLongLength));
    }
};

// A value of a list or an item, as looked up part by part: a short text of one-byte units,
// as most values are, is kept whole with it, so that a look-up compares values where they lie
// in their part and not where their texts lie in the lists. 16 bytes, four a line.
struct ListKey {
    static constexpr size_t kKeptUnits = 7;
    static constexpr uint64 kNotKept = 0xFF;

    uint32 fTag;    // the high half of the hash
    uint32 fIndex;  // the value's place in the list, or the item's number
    uint64 fKept;   // the lowest byte the length, then the units a byte each, zero past them; or kNotKept

    void Set(std::u16string_view text, uint64 hash, uint32 index)
    {
        fTag = static_cast<uint32>(hash >> 32);
        fIndex = index;
        fKept = Kept(text);
    }
    // Whether the texts the keys stand for are the same, `text()` and `otherText()` answering
    // them where they are not kept: their views lie all over memory.
    bool SameAs(const ListKey& other, const auto& text, const auto& otherText) const
    {
        if (fTag != other.fTag || fKept != other.fKept) return false;
        return fKept != kNotKept || text() == otherText();
    }

private:
    static uint64 Kept(std::u16string_view text)
    {
        if (text.size() > kKeptUnits) return kNotKept;
        uint64 kept = text.size();
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] > 0xFF) return kNotKept;
            kept |= static_cast<uint64>(text[i]) << (8 * (i + 1));
        }
        return kept;
    }
};

// The working arrays of one list command, kept from one run to the next. A list of 100,000
// items takes some 15 MB of them; fresh from the system on every run, each of its pages
// faulted in anew and that took a third of the run. Each command takes a set of its own (a
// nested one while the outer is running too), left empty; a set grown past kKeptBytes gives
// its memory back when the command ends.
struct ListArrays {
    ItemViews fOrder;
    ItemViews fItems;
    ItemHashes fOrderHashes;
    std::vector<ListedSlot> fSlots;
    std::vector<PlacedItem> fListed;
    std::vector<PlacedItem> fByPlace;
    std::vector<PlacedItem> fSorted;
    std::vector<uint32> fStarts;
    ItemPlaces fItemPlaces;
    std::vector<ListKey, UninitialisedAllocator<ListKey>> fStagedOrder;
    std::vector<ListKey, UninitialisedAllocator<ListKey>> fStagedItems;
    std::vector<ListKey, UninitialisedAllocator<ListKey>> fOrderKeys;
    std::vector<ListKey, UninitialisedAllocator<ListKey>> fItemKeys;
    std::vector<uint32> fOrderBuckets;
    std::vector<uint32> fItemBuckets;
    std::vector<uint32> fPartSlots;
    std::vector<uint32> fPartStarts;
    std::vector<uint32> fUnlisted;
    std::vector<uint64> fDistinctSlots;
    bool fAllAsWritten = true;  // no item has surrounding white space

    template <typename Each>
    void ForEachArray(Each&& each)
    {
        each(fOrder);
        each(fItems);
        each(fOrderHashes);
        each(fSlots);
        each(fListed);
        each(fByPlace);
        each(fSorted);
        each(fStarts);
        each(fItemPlaces);
        each(fStagedOrder);
        each(fStagedItems);
        each(fOrderKeys);
        each(fOrderBuckets);
        each(fItemBuckets);
        each(fItemKeys);
        each(fPartSlots);
        each(fPartStarts);
        each(fUnlisted);
        each(fDistinctSlots);
    }
};

class ListArraysLease {
public:
    static constexpr size_t kKeptBytes = size_t{64} << 20;

    ListArraysLease()
    {
        std::vector<std::unique_ptr<ListArrays>>& pool = Pool();
        if (pool.empty()) {
            fArrays = std::make_unique<ListArrays>();
            return;
        }
        fArrays = std::move(pool.back());
        pool.pop_back();
    }
    ~ListArraysLease()
    {
        size_t bytes = 0;
        fArrays->ForEachArray([&](auto& array) {
            bytes += array.capacity() * sizeof(array[0]);
            array.clear();
        });
        fArrays->fAllAsWritten = true;
        if (bytes > kKeptBytes) return;
        Pool().push_back(std::move(fArrays));
    }
    ListArraysLease(const ListArraysLease&) = delete;
    ListArraysLease& operator=(const ListArraysLease&) = delete;

    ListArrays& operator*() const { return *fArrays; }
    ListArrays* operator->() const { return fArrays.get(); }

private:
    static std::vector<std::unique_ptr<ListArrays>>& Pool()
    {
        thread_local std::vector<std::unique_ptr<ListArrays>> pool;
        return pool;
    }
    std::unique_ptr<ListArrays> fArrays;
};

void HashAll(const ItemViews& values, ItemHashes& hashes)
{
    hashes.resize(values.size());
    for (size_t i = 0; i < values.size(); ++i) hashes[i] = ItemHash(values[i]);
}

// The place of each value of a list of known values, the first where one is listed twice.
// An open-addressed table of 16-byte slots pointing into the list's own text: a long list
// makes no node per item. Probes of a long list land all over memory, so values are placed
// and looked up a batch ahead: the slots, and then the texts they point to, are fetched for
// later values while the current one is compared, instead of each waiting for memory in turn.
class ListedPlaces {
public:
    static constexpr uint32 kUnlisted = static_cast<uint32>(-1);

    // `order` and its hashes stay with the caller; the slots are made in `slots`.
    ListedPlaces(const ItemViews& order, const ItemHashes& hashes, std::vector<ListedSlot>& slots)
        : fOrder(order), fSlots(slots)
    {
        size_t capacity = 16;
        while (capacity < order.size() * 2) capacity *= 2;
        fSlots.assign(capacity, ListedSlot());
        fMask = capacity - 1;
        for (size_t i = 0; i < order.size(); ++i) {
            FetchAhead(hashes, i);
            ListedSlot& slot = fSlots[Probe(order[i], hashes[i])];
            if (slot.fData) continue;
            slot = {order[i].data(), static_cast<uint32>(i), ListedSlot::TagOf(hashes[i]), ListedSlot::LengthOf(order[i])};
        }
    }
    // Call before the look-up or placing of value `at` of `hashes`.
    void FetchAhead(const ItemHashes& hashes, size_t at) const
    {
        constexpr size_t kSlotsAhead = 16;
        constexpr size_t kTextsAhead = 8;
        if (at + kSlotsAhead < hashes.size()) TBPrefetch(&fSlots[hashes[at + kSlotsAhead] & fMask]);
        if (at + kTextsAhead < hashes.size()) {
            const uint64 hash = hashes[at + kTextsAhead];
            const ListedSlot& slot = fSlots[hash & fMask];
            if (slot.fData && slot.fTag == ListedSlot::TagOf(hash)) TBPrefetch(slot.fData);
        }
    }
    uint32 PlaceOf(std::u16string_view value) const { return PlaceOf(value, ItemHash(value)); }
    uint32 PlaceOf(std::u16string_view value, uint64 hash) const
    {
        const ListedSlot& slot = fSlots[Probe(value, hash)];
        return slot.fData ? slot.fPlace : kUnlisted;
    }

private:
    // The slot holding `value`, or the free one where it would go (the table is never full).
    size_t Probe(std::u16string_view value, uint64 hash) const
    {
        const uint16 tag = ListedSlot::TagOf(hash);
        const uint16 length = ListedSlot::LengthOf(value);
        for (size_t i = hash & fMask;; i = (i + 1) & fMask) {
            const ListedSlot& slot = fSlots[i];
            if (!slot.fData) return i;
            if (slot.fTag != tag || slot.fLength != length) continue;
            if (length < ListedSlot::kLongLength ? std::u16string_view(slot.fData, length) == value
                                                 : fOrder[slot.fPlace] == value)
                return i;
        }
    }
    const ItemViews& fOrder;
    std::vector<ListedSlot>& fSlots;
    size_t fMask = 0;
};

using ListKeys = std::vector<ListKey, UninitialisedAllocator<ListKey>>;

// Keys are counted by the top kBucketBits bits of their tags as they are made, before the list
// is known to need parts, and a list is cut into as many parts at the most.
constexpr uint32 kBucketBits = 8;

// Stages the key of `text`, item `index` of its list, in `staged`, and counts it in `buckets`.
void StageKey(std::u16string_view text, size_t index, ListKeys& staged, std::vector<uint32>& buckets)
{
    if (buckets.empty()) buckets.assign(size_t{1} << kBucketBits, 0);
    ListKey& key = staged.emplace_back();
    key.Set(text, ItemHash(text), static_cast<uint32>(index));
    ++buckets[key.fTag >> (32 - kBucketBits)];
}

// The list of known values `text` into `arrays.fOrder`, each value's key staged as it is met.
void SplitListed(ListArrays& arrays, const PMString& text, const PMString& separator)
{
    ForEachNonEmptyItem(text, separator, [&arrays](std::u16string_view value) {
        StageKey(value, arrays.fOrder.size(), arrays.fStagedOrder, arrays.fOrderBuckets);
        arrays.fOrder.push_back(value);
    });
}

// Stages the key of item `index`, `item`, of its text without its surrounding white space.
void StageItemKey(ListArrays& arrays, std::u16string_view item, size_t index)
{
    const std::u16string_view stripped = WithoutSurroundingWhiteSpace(item);
    arrays.fAllAsWritten = arrays.fAllAsWritten && stripped.size() == item.size();
    StageKey(stripped, index, arrays.fStagedItems, arrays.fItemBuckets);
}

// The items of `text` appended to `arrays.fItems`, each item's key staged as it is met.
void SplitItems(ListArrays& arrays, const PMString& text, const PMString& separator)
{
    ForEachNonEmptyItem(text, separator, [&arrays](std::u16string_view item) {
        StageItemKey(arrays, item, arrays.fItems.size());
        arrays.fItems.push_back(item);
    });
}

// The non-empty items of `text` appended to `views`, no key made: CREATERANGES mostly needs none.
void SplitViews(ItemViews& views, const PMString& text, const PMString& separator)
{
    ForEachNonEmptyItem(text, separator, [&views](std::u16string_view item) { views.push_back(item); });
}

// The keys SplitListed and SplitItems stage as they split, for lists split by SplitViews.
void StageAllKeys(ListArrays& arrays)
{
    for (size_t i = 0; i < arrays.fOrder.size(); ++i)
        StageKey(arrays.fOrder[i], i, arrays.fStagedOrder, arrays.fOrderBuckets);
    for (size_t i = 0; i < arrays.fItems.size(); ++i) StageItemKey(arrays, arrays.fItems[i], i);
}

// Whether no value is listed twice in `values`. Slots of 8 bytes, the high half of a value's
// hash beside its number plus one, half the table of places that a long list outgrows the
// caches with; texts are compared only where the halves agree.
bool AllDistinct(const ItemViews& values, ItemHashes& hashes, std::vector<uint64>& slots)
{
    HashAll(values, hashes);
    size_t capacity = 16;
    while (capacity < values.size() * 2) capacity *= 2;
    slots.assign(capacity, 0);
    const size_t mask = capacity - 1;
    constexpr size_t kAhead = 16;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i + kAhead < values.size()) TBPrefetch(&slots[hashes[i + kAhead] & mask]);
        const uint64 tag = hashes[i] >> 32;
        for (size_t at = hashes[i] & mask;; at = (at + 1) & mask) {
            const uint64 slot = slots[at];
            if (slot == 0) {
                slots[at] = (tag << 32) | (i + 1);
                break;
            }
            if ((slot >> 32) == tag && values[(slot & 0xFFFFFFFFu) - 1] == values[i]) return false;
        }
    }
    return true;
}

// The place in `order` of each of `items` where they come in its order, as a list of ranges
// mostly gives them, each written as listed and the list holding no value twice: walking the
// list beside the items then finds them all, with no table of keys, no look-up and no sort.
// Answers false where an item is not found further on, has surrounding white space, or the
// list holds a value twice (the walk could pass a value's first place).
bool PlacesInListedOrder(ListArrays& arrays, ItemPlaces& places)
{
    const ItemViews& order = arrays.fOrder;
    const ItemViews& items = arrays.fItems;
    places.resize(items.size());
    size_t next = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const std::u16string_view item = items[i];
        if (WithoutSurroundingWhiteSpace(item).size() != item.size()) return false;
        while (next < order.size() && order[next] != item) ++next;
        if (next == order.size()) return false;
        places[i] = static_cast<uint32>(next++);
    }
    return AllDistinct(order, arrays.fOrderHashes, arrays.fDistinctSlots);
}

// The `staged` keys grouped by part, the top `bits` bits of their tags (at most kBucketBits),
// each part's in the order staged, given how many each bucket has: `starts` gets where each
// part begins and, last, the number of keys. One part is the staged keys themselves, taken
// over.
void KeysByPart(ListKeys& staged, const std::vector<uint32>& buckets, uint32 bits, std::vector<uint32>& starts,
                ListKeys& keys)
{
    starts.assign((size_t{1} << bits) + 1, 0);
    for (size_t bucket = 0; bucket < buckets.size(); ++bucket)
        starts[(bucket >> (kBucketBits - bits)) + 1] += buckets[bucket];
    for (size_t part = 1; part < starts.size(); ++part) starts[part] += starts[part - 1];
    if (bits == 0) {
        keys.swap(staged);
        return;
    }
    keys.resize(staged.size());
    std::vector<uint32> at(starts.begin(), starts.end() - 1);
    for (const ListKey& key : staged) keys[at[key.fTag >> (32 - bits)]++] = key;
}

// The place in the list of known values `arrays.fOrder` of each item of `arrays.fItems`
// without its surrounding white space (the first place where a value is listed twice): the
// numbers of the items not listed, in order, into `arrays.fUnlisted`; answers whether every
// item is written without surrounding white space, and then counts the items of each place
// into `arrays.fStarts`, else puts each item's place (or kUnlisted) into `arrays.fItemPlaces`.
// A long list's table of values and its texts lie all over memory and a look-up waited for
// both; values and items are cut by their hashes into parts whose tables and keys stay in the
// cache while the part's items are looked up, each part's keys written and read in turn.
bool LookUpItemsByParts(ListArrays& arrays)
{
    constexpr size_t kPartValues = 4096;
    const ItemViews& order = arrays.fOrder;
    const ItemViews& items = arrays.fItems;
    const auto orderText = [&order](size_t i) { return order[i]; };
    const auto itemText = [&items](size_t i) { return WithoutSurroundingWhiteSpace(items[i]); };
    const bool asWritten = arrays.fAllAsWritten;
    uint32 bits = 0;
    while (bits < kBucketBits && (order.size() >> bits) > kPartValues) ++bits;
    std::vector<uint32>& starts = arrays.fPartStarts;
    KeysByPart(arrays.fStagedOrder, arrays.fOrderBuckets, bits, starts, arrays.fOrderKeys);
    const std::vector<uint32> orderStarts(starts);
    KeysByPart(arrays.fStagedItems, arrays.fItemBuckets, bits, starts, arrays.fItemKeys);
    // Items written as listed are counted by place as they are found.
    std::vector<uint32>& counts = arrays.fStarts;
    counts.assign(asWritten ? order.size() : 0, 0);
    const ListKeys& orderKeys = arrays.fOrderKeys;
    const ListKeys& itemKeys = arrays.fItemKeys;
    std::vector<uint32>& slots = arrays.fPartSlots;  // a key's number in its part plus one, 0: free
    auto& itemPlaces = arrays.fItemPlaces;
    itemPlaces.resize(asWritten ? 0 : items.size());
    std::vector<uint32>& unlisted = arrays.fUnlisted;
    for (size_t part = 0; part + 1 < starts.size(); ++part) {
        const ListKey* values = orderKeys.data() + orderStarts[part];
        const size_t valueCount = orderStarts[part + 1] - orderStarts[part];
        size_t capacity = 16;
        while (capacity < valueCount * 2) capacity *= 2;
        const size_t mask = capacity - 1;
        slots.assign(capacity, 0);
        // The slot holding the text of `key`, `text()`, or the free one where it would go.
        const auto probe = [&](const ListKey& key, const auto& text) -> uint32& {
            for (size_t i = key.fTag & mask;; i = (i + 1) & mask) {
                uint32& slot = slots[i];
                if (slot == 0) return slot;
                const ListKey& value = values[slot - 1];
                if (key.SameAs(value, text, [&] { return orderText(value.fIndex); })) return slot;
            }
        };
        for (size_t v = 0; v < valueCount; ++v) {
            uint32& slot = probe(values[v], [&] { return orderText(values[v].fIndex); });
            if (slot == 0) slot = static_cast<uint32>(v + 1);
        }
        for (size_t k = starts[part]; k < starts[part + 1]; ++k) {
            const ListKey& key = itemKeys[k];
            const uint32 slot = probe(key, [&] { return itemText(key.fIndex); });
            const uint32 place = slot == 0 ? ListedPlaces::kUnlisted : values[slot - 1].fIndex;
            if (place == ListedPlaces::kUnlisted)
                unlisted.push_back(key.fIndex);
            else if (asWritten)
                ++counts[place];
            if (!asWritten) itemPlaces[key.fIndex] = place;
        }
    }
    // Parts took the items out of their order.
    if (bits > 0) std::sort(unlisted.begin(), unlisted.end());
    return asWritten;
}

// The listed items in their places, each place's in the order of the items, by counting:
// `listed` holds them in the order of the items.
void PlaceByStarts(ListArrays& arrays, const std::vector<PlacedItem>& listed)
{
    std::vector<uint32>& starts = arrays.fStarts;
    starts.assign(arrays.fOrder.size() + 1, 0);
    for (const PlacedItem& entry : listed) ++starts[entry.fPlace + 1];
    for (size_t place = 1; place < starts.size(); ++place) starts[place] += starts[place - 1];
    std::vector<PlacedItem>& byPlace = arrays.fByPlace;
    byPlace.resize(listed.size());
    // Items land all over the array in their places: the counts, then the places, of later
    // items are fetched while the current one is written.
    constexpr size_t kStartsAhead = 16;
    constexpr size_t kPlacesAhead = 8;
    for (size_t i = 0; i < listed.size(); ++i) {
        if (i + kStartsAhead < listed.size()) TBPrefetch(&starts[listed[i + kStartsAhead].fPlace]);
        if (i + kPlacesAhead < listed.size()) TBPrefetch(&byPlace[starts[listed[i + kPlacesAhead].fPlace]]);
        byPlace[starts[listed[i].fPlace]++] = listed[i];
    }
}

// The listed items in their places where each is written as the list writes it, as most
// are: all of a place are then the same text, the list's own, so only their number is
// counted (`arrays.fStarts`, by the look-up) and the texts are taken in the list's order. No
// item is moved to its place across memory, and no item's text is fetched from wherever it
// lies.
void PlaceByCounts(ListArrays& arrays)
{
    const ItemViews& order = arrays.fOrder;
    const std::vector<uint32>& counts = arrays.fStarts;
    std::vector<PlacedItem>& byPlace = arrays.fByPlace;
    byPlace.reserve(arrays.fItems.size());
    for (size_t place = 0; place < order.size(); ++place)
        for (uint32 n = counts[place]; n > 0; --n) byPlace.emplace_back(order[place], static_cast<uint32>(place));
}

// Listed items (compared without their surrounding white space) in the order of the list
// `arrays.fOrder`, the others by SortCompare, and the two merged by SortCompare. Where the
// list's order agrees with SortCompare this is the one strict order of the comparison; where
// it does not, listed and unlisted items make no consistent order, and the merge still gives
// every item once. Listed items are placed by counting, in time linear in the items and the
// list. The list must not be empty. The result is `arrays.fSorted`; or, where `countsWillDo`
// and every item is listed and written as listed, the answer is true and the result is the
// number of items of each place, `arrays.fStarts`.
bool SortByListedOrder(ListArrays& arrays, bool countsWillDo)
{
    const bool asWritten = LookUpItemsByParts(arrays);
    const ItemViews& items = arrays.fItems;
    const auto& itemPlaces = arrays.fItemPlaces;
    std::vector<std::pair<PMString, uint32>> unlisted;  // (item without white space, item)
    for (const uint32 i : arrays.fUnlisted) unlisted.emplace_back(PMString(WithoutSurroundingWhiteSpace(items[i])), i);
    if (asWritten && unlisted.empty() && countsWillDo) return true;
    if (asWritten) {
        PlaceByCounts(arrays);
    } else {
        std::vector<PlacedItem>& listed = arrays.fListed;
        for (size_t i = 0; i < items.size(); ++i)
            if (itemPlaces[i] != ListedPlaces::kUnlisted) listed.emplace_back(items[i], itemPlaces[i]);
        PlaceByStarts(arrays, listed);
    }
    std::stable_sort(unlisted.begin(), unlisted.end(),
                     [](const auto& a, const auto& b) { return TBStringCommands::SortCompare(a.first, b.first); });

    std::vector<PlacedItem>& byPlace = arrays.fByPlace;
    std::vector<PlacedItem>& sorted = arrays.fSorted;
    // Every item listed, as a list of known values mostly gives them: they are in order.
    if (unlisted.empty()) {
        sorted.swap(byPlace);
        return false;
    }
    sorted.reserve(items.size());
    size_t a = 0;
    size_t b = 0;
    while (a < byPlace.size() && b < unlisted.size()) {
        if (TBStringCommands::SortCompare(unlisted[b].first, PMString(WithoutSurroundingWhiteSpace(byPlace[a].Item()))))
            sorted.emplace_back(items[unlisted[b++].second]);
        else
            sorted.push_back(byPlace[a++]);
    }
    while (a < byPlace.size()) sorted.push_back(byPlace[a++]);
    while (b < unlisted.size()) sorted.emplace_back(items[unlisted[b++].second]);
    return false;
}

PMString JoinPlaced(const std::vector<PlacedItem>& items, const PMString& separator, bool reversed)
{
    size_t length = 0;
    for (const PlacedItem& item : items) length += item.fLength + separator.Units().size();
    PMString joined;
    std::u16string& units = joined.Units();
    units.reserve(length);
    // In their sorted order the items' texts lie all over their lists: later ones are fetched
    // while the current one is copied.
    constexpr size_t kAhead = 8;
    const auto at = [&](size_t i) { return items[reversed ? items.size() - 1 - i : i].Item(); };
    for (size_t i = 0; i < items.size(); ++i) {
        if (i + kAhead < items.size()) TBPrefetch(at(i + kAhead).data());
        if (i > 0) units.append(separator.Units());
        units.append(at(i));
    }
    return joined;
}

// Each value of `order` as many times as `counts` gives, in the order of the list or against it.
PMString JoinCounted(const ItemViews& order, const std::vector<uint32>& counts, const PMString& separator,
                     bool reversed)
{
    const std::u16string_view between(separator.Units());
    size_t length = 0;
    for (size_t place = 0; place < order.size(); ++place) length += counts[place] * (order[place].size() + between.size());
    PMString joined;
    std::u16string& units = joined.Units();
    units.reserve(length);
    for (size_t i = 0; i < order.size(); ++i) {
        const size_t place = reversed ? order.size() - 1 - i : i;
        for (uint32 n = counts[place]; n > 0; --n) {
            if (!units.empty()) units.append(between);
            units.append(order[place]);
        }
    }
    return joined;
}

void JoinSorted(const TBCommandCall& call, StringList& items)
{
    if (!StringIsTrue(call.Param(0))) std::reverse(items.begin(), items.end());
    call.SetResult(Join(items, call.Param(1)));
}

void HandleSORT(const TBCommandCall& call)
{
    StringList items = NonEmptyItems(call, 2, call.Param(1));
    std::stable_sort(items.begin(), items.end(), &TBStringCommands::SortCompare);
    JoinSorted(call, items);
}

void HandleSORTSPECIAL(const TBCommandCall& call)
{
    const ListArraysLease arrays;
    SplitListed(*arrays, call.Param(2), call.Param(1));
    if (arrays->fOrder.empty()) {
        // Without a list the order is SORT's.
        StringList items = NonEmptyItems(call, 3, call.Param(1));
        std::stable_sort(items.begin(), items.end(), &TBStringCommands::SortCompare);
        return JoinSorted(call, items);
    }
    for (int32 i = 3; i < call.Count(); ++i) SplitItems(*arrays, call.Param(i), call.Param(1));
    const bool reversed = !StringIsTrue(call.Param(0));
    if (SortByListedOrder(*arrays, true))
        return call.SetResult(JoinCounted(arrays->fOrder, arrays->fStarts, call.Param(1), reversed));
    call.SetResult(JoinPlaced(arrays->fSorted, call.Param(1), reversed));
}

// The ranges of `count` values in the listed order: `item(i)` is value i as written,
// `place(i)` its place in `valid` (or kUnlisted) and `follows(k, next)` whether value k is the
// value listed at `next`.
PMString JoinRanges(const TBCommandCall& call, const ItemViews& valid, size_t count, const auto& item,
                    const auto& place, const auto& follows)
{
    const std::u16string_view between(call.Param(2).Units());
    const std::u16string_view through(call.Param(3).Units());
    PMString out;
    std::u16string& units = out.Units();
    // The values' own text holds them and a separator after each.
    units.reserve(call.Param(4).Units().size() + count * std::max(between.size(), through.size()));
    for (size_t i = 0; i < count; ++i) {
        if (!units.empty()) units.append(between);
        units.append(item(i));
        const uint32 at = place(i);
        if (at == ListedPlaces::kUnlisted) continue;
        size_t run = 0;
        for (size_t next = at + 1; next < valid.size() && i + run + 1 < count && follows(i + run + 1, next); ++next)
            ++run;
        if (run == 1) {
            units.append(between);
            units.append(item(i + 1));
        } else if (run > 1) {
            units.append(through);
            units.append(item(i + run));
        }
        i += run;
    }
    return out;
}

void HandleCREATERANGES(const TBCommandCall& call)
{
    const PMString& separator = call.Param(0);
    const ListArraysLease arrays;
    const ItemViews& valid = arrays->fOrder;
    SplitViews(arrays->fOrder, call.Param(1), separator);
    SplitViews(arrays->fItems, call.Param(4), separator);
    if (valid.empty()) {
        // Nothing is listed: no ranges, the values in SORT's order.
        StringList values;
        for (std::u16string_view item : arrays->fItems) values.push_back(PMString(item));
        std::stable_sort(values.begin(), values.end(), &TBStringCommands::SortCompare);
        return call.SetResult(Join(values, call.Param(2)));
    }
    ItemPlaces& inOrder = arrays->fItemPlaces;
    if (PlacesInListedOrder(*arrays, inOrder)) {
        const ItemViews& items = arrays->fItems;
        return call.SetResult(JoinRanges(
            call, valid, items.size(), [&](size_t i) { return items[i]; }, [&](size_t i) { return inOrder[i]; },
            [&](size_t k, size_t next) { return inOrder[k] == next; }));
    }
    StageAllKeys(*arrays);
    SortByListedOrder(*arrays, false);
    const std::vector<PlacedItem>& values = arrays->fSorted;
    // Values written with surrounding white space are looked up once more as they are
    // written, in a table of the whole list made for the first of them.
    std::optional<ListedPlaces> places;
    const auto placeAsWritten = [&](std::u16string_view value) {
        if (!places) {
            HashAll(arrays->fOrder, arrays->fOrderHashes);
            places.emplace(arrays->fOrder, arrays->fOrderHashes, arrays->fSlots);
        }
        return places->PlaceOf(value);
    };
    // A range runs on the values as they are written; the sort's place was of the value
    // without its surrounding white space.
    const auto place = [&](size_t i) {
        return values[i].fLength == WithoutSurroundingWhiteSpace(values[i].Item()).size()
                   ? values[i].fPlace
                   : placeAsWritten(values[i].Item());
    };
    call.SetResult(JoinRanges(
        call, valid, values.size(), [&](size_t i) { return values[i].Item(); }, place,
        [&](size_t k, size_t next) { return values[k].Item() == valid[next]; }));
}

// ---- Encodings -----------------------------------------------------------------------------

void HandleHTMLCLEAN(const TBCommandCall& call)
{
    PMString text = call.Param(0);
    if (!text.IsEmpty()) {
        Utils<ITBUtils> utils;
        if (!utils) throw TBError(__FILE__, __LINE__);
        utils->CleanUpHTML(text);
    }
    call.SetResult(text);
}

void HandleHTMLENTITYDECODE(const TBCommandCall& call)
{
    PMString text = call.Param(0);
    Utils<ITBUtils> utils;
    if (!utils) throw TBError(__FILE__, __LINE__);
    utils->DecodeEntities(text);
    call.SetResult(text);
}

void HandleBASE64ENCODE(const TBCommandCall& call)
{
    Utils<ITBBase64Utils> base64;
    if (!base64) throw TBError(__FILE__, __LINE__);
    const std::string bytes = call.Param(0).GetPlatformString();
    char* text = nullptr;
    const int64 length = base64->Encode(bytes.data(), bytes.size(), &text);
    PMString out;
    if (text && length > 0) out.SetUTF8String(std::string_view(text, static_cast<size_t>(length)));
    std::free(text);
    call.SetResult(out);
}

void HandleBASE64DECODE(const TBCommandCall& call)
{
    Utils<ITBBase64Utils> base64;
    if (!base64) throw TBError(__FILE__, __LINE__);
    const std::string text = call.Param(0).GetPlatformString();
    char* data = nullptr;
    const int64 length = base64->Decode(text.data(), text.size(), &data);
    PMString out;
    if (data && length > 0) out.SetUTF8String(std::string_view(data, static_cast<size_t>(length)));
    std::free(data);
    call.SetResult(out);
}

void HandleURLENCODE(const TBCommandCall& call)
{
    call.SetResult(TBStringCommands::URLEncode(call.Param(0)));
}

void HandleURLDECODE(const TBCommandCall& call)
{
    call.SetResult(FileUtils::URLToPMString(call.Param(0)));
}

}  // namespace

bool TBStringCommands::SortCompare(const PMString& a, const PMString& b)
{
    // Numbers before words, numbers by value, words ignoring case, and the exact text to
    // break every tie: a strict order, so that sorting a list cannot scramble it.
    bool aNotNumber = false;
    bool bNotNumber = false;
    const double x = a.GetAsDouble(&aNotNumber);
    const double y = b.GetAsDouble(&bNotNumber);
    if (aNotNumber != bNotNumber) return !aNotNumber;
    if (!aNotNumber && x != y) return x < y;
    const int32 byWords = a.Compare(kFalse, b);
    if (byWords != 0) return byWords < 0;
    return a.Units() < b.Units();
}

PMString TBStringCommands::URLEncode(const PMString& text)
{
    const std::string utf8 = text.GetUTF8String();
    std::string prefix;
    if (utf8.rfind("http://", 0) == 0) prefix = "http://";
    if (utf8.rfind("https://", 0) == 0) prefix = "https://";
    if (prefix.empty()) return PMString(FileUtils::UTF8ToURL(utf8));
    const std::string rest = utf8.substr(prefix.size());
    const size_t query = rest.find('?');
    const std::string path = rest.substr(0, query);
    // The authority keeps its ":" and "@" up to the first "/".
    const size_t slash = path.find('/');
    std::string out = prefix + FileUtils::UTF8ToURL(path.substr(0, slash), "/:@");
    if (slash != std::string::npos) out += FileUtils::UTF8ToURL(path.substr(slash), "/");
    if (query != std::string::npos) out += rest.substr(query);
    return PMString(out);
}

void TBStringCommands::Register(TBCommandHandler* table)
{
    table[1] = &HandleSUBSTR;
    table[2] = &HandleLEFTSTR;
    table[3] = &HandleRIGHTSTR;
    table[6] = &HandlePARTSTR;
    table[7] = &HandleCOMPARESTR;
    table[10] = &HandleLOWER;
    table[11] = &HandleUPPER;
    table[35] = &HandleCONCAT;
    table[39] = &HandleREGEX;
    table[40] = &HandleSTRIPWHITESPACE;
    table[44] = &HandleTITLECASE;
    table[45] = &HandleSENTENCECASE;
    table[46] = &HandleCONTAINSANY;
    table[47] = &HandleCONTAINSALL;
    table[48] = &HandleCOUNTOF;
    table[50] = &HandleINDEXOF;
    table[51] = &HandleLENGTH;
    table[52] = &HandleLASTINDEXOF;
    table[53] = &HandleCHAR;
    table[57] = &HandleGETNTHPOPULATEDPARAM;
    table[61] = &HandleREMOVEBLANKLINES;
    table[70] = &HandleURLENCODE;
    table[71] = &HandleURLDECODE;
    table[82] = &HandleDISTINCTLIST;
    table[84] = &HandleSORT;
    table[85] = &HandleREMOVEDUPLICATES;
    table[93] = &HandleREGEXV1;
    table[99] = &HandleCASE;
    table[104] = &HandleWORDWRAP;
    table[107] = &HandleHTMLCLEAN;
    table[118] = &HandleBASE64ENCODE;
    table[119] = &HandleBASE64DECODE;
    table[121] = &HandleTRUNCATESTR;
    table[122] = &HandleFORMATSTRBOOST;
    table[126] = &HandleHTMLENTITYDECODE;
    table[127] = &HandleUNIQUESTR;
    table[130] = &HandleREPLACE;
    table[140] = &HandleREGEXESCAPE;
    table[145] = &HandleSORTSPECIAL;
    table[148] = &HandleCREATERANGES;
}
