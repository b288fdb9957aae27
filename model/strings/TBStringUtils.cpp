/*
 * Works on UTF-16 text: compares, splits and replaces, rounds decimal numbers held as text, builds
 * XML names, converts to and from UTF-8, and reads lists of image names in which braces mark the
 * selected one. Splitting goes through one helper whose results are views into the given text, so
 * the public functions copy the items before they hand them out. The case-sensitive replacements
 * all end in the one overload that builds its result in a separate text. Between calls only two
 * things live on: a decoding buffer and, per thread, the text Replace swapped out.
 */
#include "TBStringUtils.h"

#include "ConvertUTF.h"
#include "TBUntranslatable.h"
#include "base/PMString.h"
#include "base/UnicodeNormalization.h"
#include "base/UnicodeUtils.h"
#include "base/WideString.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <cwchar>
#include <limits>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Room in UTF-16 units that the thread's spare text may keep between two calls of Replace.
constexpr size_t kKeptReplaceUnits = 4096;

// The target of every UTF-8 decoding step: decoding allocates nothing but its result.
std::array<UTF16, TBStringUtils::kConversionBufferUnits> gConversionBuffer;

// Answers a zero-terminated array the caller must release with delete[], or null when memory runs
// out or the text holds a lone surrogate, which strict conversion refuses. An empty text gives an
// array with just the terminator.
char* NewUTF8Array(std::u16string_view units)
{
    // A single unit needs at most 3 bytes and a surrogate pair 4, so four bytes per unit always
    // suffice. The extra byte is for the terminator and is not offered to the converter.
    auto bytes = std::unique_ptr<char[]>(new (std::nothrow) char[4 * units.size() + 1]);
    if (!bytes) return nullptr;
    const UTF16* source = reinterpret_cast<const UTF16*>(units.data());
    UTF8* target = reinterpret_cast<UTF8*>(bytes.get());
    if (ConvertUTF16toUTF8(&source, source + units.size(), &target, target + 4 * units.size(), strictConversion) !=
        conversionOK)
        return nullptr;
    *target = 0;
    return bytes.release();
}

bool EqualLowered(std::u16string_view a, std::u16string_view b)
{
    // Tells most unequal texts apart without building two lowered copies. Texts whose lengths
    // differ are unequal here even if lowering would make them the same.
    if (a.size() != b.size()) return false;
    return UnicodeUtils::ToLower(a) == UnicodeUtils::ToLower(b);
}

// The items of `text` split at `separator`: empty items kept, also one after a trailing
// separator. An empty separator splits nothing.
std::vector<std::u16string_view> Split(std::u16string_view text, std::u16string_view separator)
{
    // The views point into `text`, which must outlive them and stay unchanged. There is always at
    // least one item: an empty text gives one empty item, and "a;b;" split at ";" gives "a", "b"
    // and "".
    std::vector<std::u16string_view> items;
    if (separator.empty()) {
        items.push_back(text);
        return items;
    }
    size_t from = 0;
    for (size_t at = text.find(separator); at != std::u16string_view::npos; at = text.find(separator, from)) {
        items.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
    items.push_back(text.substr(from));
    return items;
}

std::u16string SeparatorUnits(UTF32TextChar separator)
{
    // A character above U+FFFF becomes two units, so callers must search for the whole string and
    // not for a single unit.
    std::u16string units;
    UnicodeUtils::AppendCodePoint(units, separator);
    return units;
}

bool IsAnyNumber(UChar32 c)
{
    const int8_t type = u_charType(c);
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

bool IsXMLChar(UTF32TextChar c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The name characters of XML 1.0 (fifth edition), without the colon that namespaces take.
bool IsXMLNameStartChar(UTF32TextChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsXMLNameChar(UTF32TextChar c)
{
    return IsXMLNameStartChar(c) || c == u'-' || c == u'.' || (c >= u'0' && c <= u'9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// One character of a case-insensitive comparison: both sides folded to their simple lower case.
bool EqualIgnoringCase(char16_t a, char16_t b)
{
    // Compares single units, so a letter outside the basic plane, being a surrogate pair, matches
    // only itself.
    return a == b || u_tolower(a) == u_tolower(b);
}

// The scrambler's key of stored tokens; changing it makes every stored token unreadable.
constexpr char16_t kTokenKey = u'\x5A';

constexpr char16_t kStyleGroupSeparator = 0xE00B;

bool IsBraced(std::u16string_view name)
{
    return name.size() >= 2 && name.front() == u'{' && name.back() == u'}';
}

}  // namespace

// Ignores case but nothing else: spaces and accents count.
bool16 TBStringUtils::CompareFieldName(const PMString& a, const PMString& b)
{
    return EqualLowered(a.Units(), b.Units()) ? kTrue : kFalse;
}

// Lowers only the second name, which saves work when one name is compared with many. The first
// must already be lower case; "Name" as the first argument does not even match "Name".
bool16 TBStringUtils::CompareFieldName_FirstIsLowerCase(const PMString& lowered, const PMString& other)
{
    if (lowered.CharCount() != other.CharCount()) return kFalse;
    return lowered.Units() == UnicodeUtils::ToLower(other.Units()) ? kTrue : kFalse;
}

// With `prefix` set, the longer text is cut to the length of the shorter, whichever side it is on:
// "ab" equals "abc" and "abc" equals "ab". An empty text then equals everything.
bool16 TBStringUtils::IsEqual(const WideString& a, const WideString& b, int16 caseSensitive, int16 prefix)
{
    std::u16string_view left(a.Units());
    std::u16string_view right(b.Units());
    if (left.size() != right.size()) {
        if (!prefix) return kFalse;
        const size_t common = std::min(left.size(), right.size());
        left = left.substr(0, common);
        right = right.substr(0, common);
    }
    if (caseSensitive) return left == right ? kTrue : kFalse;
    return EqualLowered(left, right) ? kTrue : kFalse;
}

bool16 TBStringUtils::EndsWith(const PMString& text, const PMString& suffix)
{
    // An empty suffix answers kFalse, unlike StartsWith, where an empty prefix fits every text.
    if (text.IsEmpty() || suffix.IsEmpty() || suffix.CharCount() > text.CharCount()) return kFalse;
    return std::u16string_view(text.Units()).substr(text.Units().size() - suffix.Units().size()) == suffix.Units()
               ? kTrue
               : kFalse;
}

// Reads a decimal number from the front; `rest` gets the count of units behind it. "12" gives 12
// with error 0, "12abc" gives 12 with error 2 and rest 3, "abc" gives 0 with error 2 and rest 3.
// An empty text is error 1. Both pointers may be null.
int32 TBStringUtils::GetAsNumber(const WideString& text, int32* error, int32* rest)
{
    if (rest) *rest = 0;
    if (text.empty()) {
        if (error) *error = 1;
        return 0;
    }
    std::wstring wide(text.Units().begin(), text.Units().end());
    wchar_t* end = nullptr;
    // wcstol skips white space in front, so " 12" is still just a number; a space behind it counts
    // as rest.
    const long value = std::wcstol(wide.c_str(), &end, 10);
    const int32 after = static_cast<int32>(wide.size() - static_cast<size_t>(end - wide.c_str()));
    if (rest) *rest = after;
    if (error) *error = after == 0 ? 0 : 2;
    // A number outside the int32 range becomes the nearest limit and is not reported as an error.
    return static_cast<int32>(std::clamp<long>(value, std::numeric_limits<int32>::min(),
                                               std::numeric_limits<int32>::max()));
}

// Gives one element per code point, so a surrogate pair takes one element and not two. An empty
// text answers a null pointer rather than an empty string, which callers have to check.
std::shared_ptr<wchar_t[]> TBStringUtils::GetWChar_TString(const PMString& text)
{
    if (text.IsEmpty()) return {};
    std::vector<wchar_t> points;
    const std::u16string& units = text.Units();
    for (size_t i = 0; i < units.size();) {
        size_t used = 1;
        points.push_back(static_cast<wchar_t>(UnicodeUtils::CodePointAt(units, i, &used)));
        i += used;
    }
    std::shared_ptr<wchar_t[]> array(new wchar_t[points.size() + 1]);
    std::copy(points.begin(), points.end(), array.get());
    array[points.size()] = 0;
    return array;
}

bool16 TBStringUtils::StartsWith(const PMString& text, const PMString& prefix, int16 caseSensitive)
{
    if (prefix.CharCount() > text.CharCount()) return kFalse;
    const std::u16string_view head = std::u16string_view(text.Units()).substr(0, prefix.Units().size());
    if (caseSensitive) return head == prefix.Units() ? kTrue : kFalse;
    return EqualLowered(head, prefix.Units()) ? kTrue : kFalse;
}

// The caller owns the result. Null means an index out of range or an empty text; an item that is
// there but empty gives an empty string. In "a;;b" index 1 is such an item.
PMString* TBStringUtils::GetItem(const PMString& text, const PMString& separator, int32 index)
{
    if (index < 0 || text.IsEmpty()) return nullptr;
    const std::vector<std::u16string_view> items = Split(text.Units(), separator.Units());
    if (static_cast<size_t>(index) >= items.size()) return nullptr;
    return new PMString(Untranslatable(items[static_cast<size_t>(index)]));
}

// With an empty separator the whole text is the only item, whereas GetParts then adds nothing.
TBStringUtils::StringList TBStringUtils::GetItems(const PMString& text, const PMString& separator)
{
    StringList items;
    if (text.IsEmpty()) return items;
    for (std::u16string_view item : Split(text.Units(), separator.Units())) items.push_back(Untranslatable(item));
    return items;
}

// Appends to `parts` without clearing it, so several texts can be gathered in one list.
void TBStringUtils::GetParts(const PMString& text, const PMString& separator, StringList& parts)
{
    if (text.IsEmpty() || separator.IsEmpty()) return;
    for (std::u16string_view item : Split(text.Units(), separator.Units())) parts.push_back(Untranslatable(item));
}

void TBStringUtils::GetParts(const PMString& text, UTF32TextChar separator, StringList& parts)
{
    const std::u16string units = SeparatorUnits(separator);
    std::vector<std::u16string_view> items = Split(text.Units(), units);
    // Here a separator at the end closes the last item and does not open another: "a;b;" gives two
    // parts. Just one empty item is dropped, so "a;;" still gives "a" and "". An empty text gives
    // none.
    if (!items.empty() && items.back().empty()) items.pop_back();
    for (std::u16string_view item : items) parts.push_back(Untranslatable(item));
}

void TBStringUtils::Replace(PMString& text, const PMString& search, const PMString& replacement)
{
    // Built anew rather than edited in place, so that a long text with many occurrences is
    // not moved once per occurrence. The thread keeps the room of the text it swapped out for
    // the next call: cleansing replaces in every field of every record.
    thread_local PMString replaced;
    // Nothing found leaves the text as it is, without copying it.
    if (!Replace(text, search, replacement, replaced)) return;
    text.Units().swap(replaced.Units());
    // A long text's room is not kept past its call.
    if (replaced.Units().capacity() > kKeptReplaceUnits) std::u16string().swap(replaced.Units());
}

// `out` must be a different object from the three inputs, since it is cleared before they are read
// to the end. When nothing is found the answer is kFalse and `out` keeps its old content.
bool16 TBStringUtils::Replace(const PMString& text, const PMString& search, const PMString& replacement, PMString& out)
{
    if (search.IsEmpty()) return kFalse;
    const std::u16string& units = text.Units();
    const std::u16string& what = search.Units();
    size_t at = units.find(what);
    if (at == std::u16string::npos) return kFalse;
    // Going on after each occurrence in the original text is going on after each inserted
    // replacement.
    std::u16string& replaced = out.Units();
    replaced.clear();
    size_t from = 0;
    // Inserted text is not searched again: replacing "aa" by "a" in "aaa" gives "aa". This also
    // ends the loop when the replacement contains the search text.
    for (; at != std::u16string::npos; at = units.find(what, from)) {
        replaced.append(units, from, at - from);
        replaced += replacement.Units();
        from = at + what.size();
    }
    replaced.append(units, from);
    return kTrue;
}

// Counts as the string overload of GetParts splits, so a trailing separator adds an empty part:
// "a,b," has 3.
int32 TBStringUtils::CountParts(const PMString& text, const PMString& separator)
{
    if (text.IsEmpty() || separator.IsEmpty()) return 0;
    return static_cast<int32>(Split(text.Units(), separator.Units()).size());
}

// Takes a half-open range; equal pointers give an empty list. The items are joined as they are, so
// a comma within one cannot be told from a separator.
PMString TBStringUtils::CreateCommaSeparatedList(const PMString* first, const PMString* last)
{
    PMString list = Untranslatable(u"");
    for (const PMString* it = first; it != last; ++it) {
        if (it != first) list.Append(Untranslatable(u", "));
        list.Append(*it);
    }
    return list;
}

void TBStringUtils::Replace(WideString& text, const WideString& search, const WideString& replacement)
{
    PMString units{std::u16string_view(text.Units())};
    Replace(units, PMString(std::u16string_view(search.Units())), PMString(std::u16string_view(replacement.Units())));
    text.Units() = std::move(units.Units());
}

bool16 TBStringUtils::Replace(PMString& text, const UTF32TextChar& search, const UTF32TextChar& replacement)
{
    const PMString before(text);
    Replace(text, search, PMString(std::u16string_view(SeparatorUnits(replacement))));
    // Answers whether the text changed, so replacing a character by itself is kFalse even when it
    // occurs.
    return text == before ? kFalse : kTrue;
}

void TBStringUtils::Replace(WideString& text, const UTF32TextChar& search, const UTF32TextChar& replacement)
{
    PMString units{std::u16string_view(text.Units())};
    Replace(units, search, replacement);
    text.Units() = std::move(units.Units());
}

void TBStringUtils::ReplaceIgnoreCase(PMString& text, const PMString& search, const PMString& replacement)
{
    const std::u16string& what = search.Units();
    if (what.empty()) return;
    const std::u16string& units = text.Units();
    std::u16string replaced;
    replaced.reserve(units.size());
    size_t from = 0;
    for (size_t at = 0; at + what.size() <= units.size();) {
        // The comparison goes unit by unit, so a match is always as long as the search text and
        // `at` can move on by that length.
        if (std::equal(what.begin(), what.end(), units.begin() + static_cast<std::ptrdiff_t>(at), EqualIgnoringCase)) {
            replaced.append(units, from, at - from);
            replaced += replacement.Units();
            at += what.size();
            from = at;
        } else {
            ++at;
        }
    }
    replaced.append(units, from);
    text.Units() = std::move(replaced);
}

int32 TBStringUtils::Remove(WideString& text, const UTF32TextChar& character)
{
    const std::u16string what = SeparatorUnits(character);
    std::u16string& units = text.Units();
    int32 removed = 0;
    // The search resumes at the place of the removal, where the next character has moved up;
    // neighbouring occurrences are thus all found and counted.
    for (size_t at = units.find(what); at != std::u16string::npos; at = units.find(what, at)) {
        units.erase(at, what.size());
        ++removed;
    }
    return removed;
}

void TBStringUtils::ReplaceSmartQuotes(PMString& text)
{
    Replace(text, UTF32TextChar(0x201C), UTF32TextChar('"'));
    Replace(text, UTF32TextChar(0x201D), UTF32TextChar('"'));
    Replace(text, UTF32TextChar(0x2018), UTF32TextChar('\''));
    Replace(text, UTF32TextChar(0x2019), UTF32TextChar('\''));
}

// Looks for two characters only, the bar and the bullet U+2022. The XML character ranges play no
// part here; StripIllegalXMLContent goes by those.
bool16 TBStringUtils::ContainsIllegalXMLNodeContent(const PMString& text)
{
    return text.Units().find_first_of(u"|\u2022") != std::u16string::npos ? kTrue : kFalse;
}

// Separating characters become "_", letters and numbers stay, and the rest is dropped: "2 Size/EU"
// becomes "N_2_Size_EU" and "(a)" becomes "a". A text with nothing usable comes out empty.
void TBStringUtils::MakeXMLNodeFriendly(PMString& text)
{
    // Stylesheets name the elements this makes, so a character that was dropped or replaced
    // before stays dropped or replaced; only what could not stand in a name changes.
    const std::u16string& units = text.Units();
    std::u16string name;
    for (size_t i = 0; i < units.size();) {
        size_t used = 1;
        const UTF32TextChar c = UnicodeUtils::CodePointAt(units, i, &used);
        i += used;
        // The test against 0x80 matters because the cast cuts off the upper bits: U+1002F would
        // otherwise pass for "/".
        if (std::u16string_view(u"/:=@*?>< ").find(static_cast<char16_t>(c)) != std::u16string_view::npos && c < 0x80)
            name += u'_';
        else if (c == u'_' || c == u'-' || c == u'.' || IsAnyNumber(static_cast<UChar32>(c)) ||
                 u_isalpha(static_cast<UChar32>(c)))
            UnicodeUtils::AppendCodePoint(name, IsXMLNameChar(c) ? c : UTF32TextChar(u'_'));
    }
    if (!name.empty()) {
        size_t used = 1;
        const UTF32TextChar first = UnicodeUtils::CodePointAt(name, 0, &used);
        // Checked before the start character rule, because XML lets some numbers, such as Roman
        // numeral characters, start a name; they get "N_" too. A name starting with "-" or "."
        // gets "_".
        if (IsAnyNumber(static_cast<UChar32>(first)))
            name.insert(0, u"N_");
        else if (!IsXMLNameStartChar(first))
            name.insert(0, u"_");
    }
    text.Units() = std::move(name);
}

// Copies each allowed character with all its units, so surrogate pairs stay whole, and carries the
// translatable flag over to the result.
PMString TBStringUtils::StripIllegalXMLContent(const PMString& text)
{
    const std::u16string& units = text.Units();
    std::u16string kept;
    kept.reserve(units.size());
    for (size_t i = 0; i < units.size();) {
        size_t used = 1;
        const UTF32TextChar c = UnicodeUtils::CodePointAt(units, i, &used);
        // A lone surrogate reads as its own value, which lies outside every allowed range.
        if (IsXMLChar(c)) kept.append(units, i, used);
        i += used;
    }
    PMString stripped{std::u16string_view(kept)};
    stripped.SetTranslatable(text.GetTranslatable());
    return stripped;
}

void TBStringUtils::SyleGroupNameToUI(PMString& name)
{
    // Separator and colon are one unit each, so the exchange works in place and the length stays
    // the same.
    std::replace(name.Units().begin(), name.Units().end(), kStyleGroupSeparator, u':');
}

void TBStringUtils::SyleGroupNameFromUI(PMString& name)
{
    std::replace(name.Units().begin(), name.Units().end(), u':', kStyleGroupSeparator);
}

PMString TBStringUtils::TranslateAndStripColon(const char* key)
{
    PMString text(key, PMString::kTranslateDuringCall);
    if (!text.IsEmpty() && text.Units().back() == u':') text.Truncate(1);
    return text;
}

// The same call goes both ways, because XOR with the same key a second time restores each unit.
// The result may hold control characters.
void TBStringUtils::TokenEncryptDecrypt(PMString& token)
{
    for (char16_t& unit : token.Units()) unit = static_cast<char16_t>(unit ^ kTokenKey);
}

void TBStringUtils::Replace(PMString& text, const UTF32TextChar& search, const PMString& replacement)
{
    Replace(text, PMString(std::u16string_view(SeparatorUnits(search))), replacement);
}

void TBStringUtils::Replace(PMString& text, const char* search, const char* replacement)
{
    Replace(text, PMString(search), PMString(replacement));
}

// The index counts UTF-16 units. An empty search text answers -1, where rfind would answer the end
// of the text.
int32 TBStringUtils::LastIndexOfString(const PMString& text, const PMString& what)
{
    if (what.IsEmpty()) return -1;
    const size_t at = text.Units().rfind(what.Units());
    return at == std::u16string::npos ? -1 : static_cast<int32>(at);
}

// Rounds at the last digit, half away from zero, and leaves a 0 in its place: "2.5" becomes "3.0"
// and "9.96" becomes "10.00". Characters other than digits, points and a leading minus are
// dropped. The number keeps its last place, which the overload with `places` cuts off afterwards.
void TBStringUtils::RoundString(PMString& digits)
{
    const std::u16string& units = digits.Units();
    // A minus in front survives the rounding: dropping it would turn -2.5 into 3.
    const size_t first = units.find_first_not_of(u" \t");
    const bool negative = first != std::u16string::npos && units[first] == u'-';
    std::u16string rounded;
    bool seenDigit = false;
    bool carry = false;
    // Runs from the last digit to the first, as the carry does, and collects the result back to
    // front until it is reversed at the end.
    for (auto it = units.rbegin(); it != units.rend(); ++it) {
        char16_t c = *it;
        if (c == u'.') {
            rounded.push_back(c);
            continue;
        }
        if (c < u'0' || c > u'9') continue;
        if (!seenDigit) {
            seenDigit = true;
            carry = c >= u'5';
            c = u'0';
        } else if (carry) {
            carry = c == u'9';
            c = carry ? u'0' : static_cast<char16_t>(c + 1);
        }
        rounded.push_back(c);
    }
    // A carry left after the first digit adds a place in front: "99" becomes "100".
    if (carry) rounded.push_back(u'1');
    if (negative) rounded.push_back(u'-');
    std::reverse(rounded.begin(), rounded.end());
    digits.Units() = std::move(rounded);
}

// Brings the number to exactly one digit more than wanted, rounds that digit away and cuts it off.
// "12.345" to 2 places becomes "12.350" and then "12.35"; "7" becomes "7.000" and then "7.00". Too
// many places answer kFalse with the number untouched, and a negative count means 0.
bool16 TBStringUtils::RoundString(PMString& number, int32 places, bool16 removeTrailingZeros)
{
    if (places > kMaxRoundPlaces) return kFalse;
    places = std::max(places, 0);
    number.StripWhiteSpace(PMString::kLeadingAndTrailingWhiteSpace);
    std::u16string& units = number.Units();
    const bool negative = !units.empty() && units.front() == u'-';
    // Taken off so that the positions below count digits only, and put back at the end.
    if (negative) units.erase(0, 1);
    size_t dot = units.rfind(u'.');
    if (dot == std::u16string::npos) {
        units.push_back(u'.');
        dot = units.size() - 1;
    }
    if (dot == 0) {
        units.insert(units.begin(), u'0');
        dot = 1;
    }
    // One digit always stays in front of the point: "007.1" becomes "7.1" and "000.5" becomes
    // "0.5".
    size_t leading = 0;
    while (leading + 1 < dot && units[leading] == u'0') ++leading;
    units.erase(0, leading);
    dot -= leading;
    // Point, wanted places and one digit to round by. Cutting the rest first means only the first
    // surplus digit decides: 0.449 to 0 places looks at the 4 and gives 0.
    units.resize(dot + static_cast<size_t>(places) + 2, u'0');
    RoundString(number);
    number.Truncate(1);
    if (places > 0 && removeTrailingZeros) {
        while (units.size() > 1 && units.back() == u'0') units.pop_back();
    }
    // The point goes last because it stops the loop above: "100.00" shrinks to "100." and then
    // "100", without losing zeros of the whole part.
    if (!units.empty() && units.back() == u'.') units.pop_back();
    if (negative) units.insert(units.begin(), u'-');
    return kTrue;
}

void TBStringUtils::ReplaceDecimalPointWithUserDecimal(PMString& number, const PMString& separator)
{
    // Only the last point is exchanged, for a separator of any length: "12.5" with "," gives
    // "12,5".
    const int32 at = LastIndexOfString(number, PMString("."));
    if (at < 0) return;
    number.Units().replace(static_cast<size_t>(at), 1, separator.Units());
}

void TBStringUtils::StripWhiteSpace(PMString& text)
{
    text.StripWhiteSpace(PMString::kLeadingAndTrailingWhiteSpace);
}

void TBStringUtils::NormalizeString(PMString& text)
{
    text.Units() = UnicodeNormalization::ToNFC(text.Units());
}

// The list begins with an empty entry, and a name without a point is followed by the same name
// with one: "jpg;.png" gives "", "jpg", ".jpg" and ".png". Duplicates are left out, so "jpg;.jpg"
// adds two entries.
TBStringUtils::StringList TBStringUtils::ParseExtensionList(const PMString& text)
{
    StringList list;
    list.push_back(Untranslatable(u""));
    StringList items;
    GetParts(text, UTF32TextChar(';'), items);
    const auto add = [&list](const PMString& entry) {
        if (list.Location(entry) < 0) list.push_back(entry);
    };
    for (const PMString& item : items) {
        // ";;" or a trailing ";" names no extension: a lone "." would be tried as one.
        if (item.IsEmpty()) continue;
        add(item);
        if (item[0] != u'.') add(Untranslatable(u".") + item);
    }
    return list;
}

std::string TBStringUtils::GetUTF8String(const PMString& text)
{
    return text.GetUTF8String();
}

// The caller owns the result. Malformed or cut-off UTF-8 gives null and no partial text; length 0
// gives an empty text, even with null bytes.
PMString* TBStringUtils::ConvertUTF8ToPMString(const uchar* bytes, size_t length)
{
    if (!bytes && length > 0) return nullptr;
    auto text = std::make_unique<PMString>();
    text->SetTranslatable(kFalse);
    const UTF8* source = bytes;
    const UTF8* const end = bytes + length;
    ConversionResult result = targetExhausted;
    // A full buffer is not an error: what it holds is appended and decoding goes on from where
    // `source` stopped. The buffer needs room for at least two units, or a surrogate pair could
    // never be written and the loop would not end.
    while (result == targetExhausted) {
        UTF16* target = gConversionBuffer.data();
        result = ConvertUTF8toUTF16(&source, end, &target, gConversionBuffer.data() + gConversionBuffer.size(),
                                    strictConversion);
        if (result != conversionOK && result != targetExhausted) return nullptr;
        text->Units().append(reinterpret_cast<const char16_t*>(gConversionBuffer.data()),
                             static_cast<size_t>(target - gConversionBuffer.data()));
    }
    return text.release();
}

char* TBStringUtils::ConvertStringToUTF8(const PMString& text)
{
    return NewUTF8Array(text.Units());
}

char* TBStringUtils::ConvertStringToUTF8(const WideString& text)
{
    return NewUTF8Array(text.Units());
}

// The old content goes first, so null or malformed input leaves the text empty.
void TBStringUtils::SetUTF8String(PMString& text, const char* utf8)
{
    text.clear();
    if (!utf8) return;
    std::unique_ptr<PMString> converted(
        ConvertUTF8ToPMString(reinterpret_cast<const uchar*>(utf8), std::strlen(utf8)));
    if (converted) text.Units() = std::move(converted->Units());
}

bool16 TBStringUtils::DoesFieldContainMultipleImages(const PMString& text)
{
    return text.Units().find_first_of(u"\r\n") != std::u16string::npos ? kTrue : kFalse;
}

PMString TBStringUtils::DetermineImageSeparator(const PMString& text)
{
    const std::u16string& units = text.Units();
    // The pair must be looked for first; splitting "a\r\nb" at "\r" alone would leave "\n" in
    // front of the second name. A text without breaks answers "\n", which then splits nothing.
    if (units.find(u"\r\n") != std::u16string::npos) return Untranslatable(u"\r\n");
    if (units.find(u'\r') != std::u16string::npos) return Untranslatable(u"\r");
    return Untranslatable(u"\n");
}

// Answers the names without braces: lines a, {b} and c give a, b, c with b selected. If several
// are braced, the last is selected; if none is, the first. An empty text gives an empty list and
// leaves `selected` alone.
TBStringUtils::StringList TBStringUtils::GetImageList(const PMString& text, PMString& selected)
{
    StringList images;
    PMString trimmed(text);
    StripWhiteSpace(trimmed);
    if (trimmed.IsEmpty()) return images;
    const PMString separator = DetermineImageSeparator(trimmed);
    bool braced = false;
    for (std::u16string_view name : Split(trimmed.Units(), separator.Units())) {
        if (IsBraced(name)) {
            name = name.substr(1, name.size() - 2);
            selected = Untranslatable(name);
            braced = true;
        }
        images.push_back(Untranslatable(name));
    }
    if (!braced) selected = images.front();
    return images;
}

bool16 TBStringUtils::HasSelectedImage(const PMString& text)
{
    const size_t open = text.Units().find(u'{');
    if (open == std::u16string::npos) return kFalse;
    // The closing brace has to come after the opening one, so "}{" does not count.
    return text.Units().find(u'}', open + 1) != std::u16string::npos ? kTrue : kFalse;
}

// Takes what stands between the first pair of braces without splitting the text. Without a pair it
// answers the first image, or an empty string when there is none.
PMString TBStringUtils::GetSelectedImage(const PMString& text)
{
    const std::u16string& units = text.Units();
    const size_t open = units.find(u'{');
    const size_t close = open == std::u16string::npos ? open : units.find(u'}', open + 1);
    if (close != std::u16string::npos)
        return Untranslatable(std::u16string_view(units).substr(open + 1, close - open - 1));
    PMString selected;
    const StringList images = GetImageList(text, selected);
    return images.empty() ? Untranslatable(u"") : images.front();
}

// Rebuilds the list from the bare names, which drops the old braces: lines {a} and b with image b
// become a and {b}. An image that is not in the list leaves no name braced, and one listed twice
// is braced both times.
PMString TBStringUtils::SetSelectedImage(const PMString& text, const PMString& image)
{
    PMString selected;
    const StringList images = GetImageList(text, selected);
    const PMString separator = DetermineImageSeparator(text);
    PMString joined = Untranslatable(u"");
    for (size_t i = 0; i < images.size(); ++i) {
        if (i > 0) joined.Append(separator);
        if (images[i] == image) joined.Append(Untranslatable(u"{") + images[i] + Untranslatable(u"}"));
        else joined.Append(images[i]);
    }
    return joined;
}
