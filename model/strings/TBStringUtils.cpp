#include "TBStringUtils.h"

#include "base/PMString.h"
#include "base/UnicodeNormalization.h"
#include "base/UnicodeUtils.h"
#include "base/WideString.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace {

char* NewUTF8Array(std::u16string_view units)
{
    bool valid = true;
    const std::string utf8 = UnicodeUtils::UTF16ToUTF8(units, &valid);
    if (!valid) return nullptr;
    char* bytes = new char[4 * units.size() + 1];
    std::memcpy(bytes, utf8.data(), utf8.size());
    bytes[utf8.size()] = '\0';
    return bytes;
}

PMString Untranslatable(std::u16string_view units)
{
    PMString text(units);
    text.SetTranslatable(kFalse);
    return text;
}

bool EqualLowered(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size()) return false;
    return UnicodeUtils::ToLower(a) == UnicodeUtils::ToLower(b);
}

// The items of `text` split at `separator`: empty items kept, also one after a trailing
// separator. An empty separator splits nothing.
std::vector<std::u16string_view> Split(std::u16string_view text, std::u16string_view separator)
{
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
    std::u16string units;
    UnicodeUtils::AppendCodePoint(units, separator);
    return units;
}

bool IsBraced(std::u16string_view name)
{
    return name.size() >= 2 && name.front() == u'{' && name.back() == u'}';
}

}  // namespace

bool16 TBStringUtils::CompareFieldName(const PMString& a, const PMString& b)
{
    return EqualLowered(a.Units(), b.Units()) ? kTrue : kFalse;
}

bool16 TBStringUtils::CompareFieldName_FirstIsLowerCase(const PMString& lowered, const PMString& other)
{
    if (lowered.CharCount() != other.CharCount()) return kFalse;
    return lowered.Units() == UnicodeUtils::ToLower(other.Units()) ? kTrue : kFalse;
}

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

bool16 TBStringUtils::StartsWith(const PMString& text, const PMString& prefix, int16 caseSensitive)
{
    if (prefix.CharCount() > text.CharCount()) return kFalse;
    const std::u16string_view head = std::u16string_view(text.Units()).substr(0, prefix.Units().size());
    if (caseSensitive) return head == prefix.Units() ? kTrue : kFalse;
    return EqualLowered(head, prefix.Units()) ? kTrue : kFalse;
}

PMString* TBStringUtils::GetItem(const PMString& text, const PMString& separator, int32 index)
{
    if (index < 0 || text.IsEmpty()) return nullptr;
    const std::vector<std::u16string_view> items = Split(text.Units(), separator.Units());
    if (static_cast<size_t>(index) >= items.size()) return nullptr;
    return new PMString(Untranslatable(items[static_cast<size_t>(index)]));
}

void TBStringUtils::GetParts(const PMString& text, const PMString& separator, StringList& parts)
{
    if (text.IsEmpty() || separator.IsEmpty()) return;
    for (std::u16string_view item : Split(text.Units(), separator.Units())) parts.push_back(Untranslatable(item));
}

void TBStringUtils::GetParts(const PMString& text, UTF32TextChar separator, StringList& parts)
{
    const std::u16string units = SeparatorUnits(separator);
    std::vector<std::u16string_view> items = Split(text.Units(), units);
    if (!items.empty() && items.back().empty()) items.pop_back();
    for (std::u16string_view item : items) parts.push_back(Untranslatable(item));
}

void TBStringUtils::Replace(PMString& text, const PMString& search, const PMString& replacement)
{
    if (search.IsEmpty()) return;
    const std::u16string& units = text.Units();
    const std::u16string& what = search.Units();
    size_t at = units.find(what);
    if (at == std::u16string::npos) return;
    // Built anew rather than edited in place, so that a long text with many occurrences is
    // not moved once per occurrence. Going on after each occurrence in the original text is
    // going on after each inserted replacement.
    std::u16string replaced;
    replaced.reserve(units.size());
    size_t from = 0;
    for (; at != std::u16string::npos; at = units.find(what, from)) {
        replaced.append(units, from, at - from);
        replaced += replacement.Units();
        from = at + what.size();
    }
    replaced.append(units, from);
    text.Units() = std::move(replaced);
}

void TBStringUtils::Replace(PMString& text, const UTF32TextChar& search, const PMString& replacement)
{
    Replace(text, PMString(std::u16string_view(SeparatorUnits(search))), replacement);
}

void TBStringUtils::Replace(PMString& text, const char* search, const char* replacement)
{
    Replace(text, PMString(search), PMString(replacement));
}

int32 TBStringUtils::LastIndexOfString(const PMString& text, const PMString& what)
{
    if (what.IsEmpty()) return -1;
    const size_t at = text.Units().rfind(what.Units());
    return at == std::u16string::npos ? -1 : static_cast<int32>(at);
}

void TBStringUtils::RoundString(PMString& digits)
{
    std::u16string rounded;
    bool seenDigit = false;
    bool carry = false;
    const std::u16string& units = digits.Units();
    for (auto it = units.rbegin(); it != units.rend(); ++it) {
        char16_t c = *it;
        if (c == u'.') {
            rounded.insert(rounded.begin(), c);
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
        rounded.insert(rounded.begin(), c);
    }
    if (carry) rounded.insert(rounded.begin(), u'1');
    digits.Units() = std::move(rounded);
}

void TBStringUtils::StripWhiteSpace(PMString& text)
{
    text.StripWhiteSpace(PMString::kLeadingAndTrailingWhiteSpace);
}

void TBStringUtils::NormalizeString(PMString& text)
{
    text.Units() = UnicodeNormalization::ToNFC(text.Units());
}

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
        add(item);
        if (item.IsEmpty() || item[0] != u'.') add(Untranslatable(u".") + item);
    }
    return list;
}

PMString* TBStringUtils::ConvertUTF8ToPMString(const uchar* bytes, size_t length)
{
    if (!bytes && length > 0) return nullptr;
    bool valid = true;
    std::u16string units =
        UnicodeUtils::UTF8ToUTF16(std::string_view(reinterpret_cast<const char*>(bytes), length), &valid);
    if (!valid) return nullptr;
    return new PMString(std::u16string_view(units));
}

char* TBStringUtils::ConvertStringToUTF8(const PMString& text)
{
    return NewUTF8Array(text.Units());
}

char* TBStringUtils::ConvertStringToUTF8(const WideString& text)
{
    return NewUTF8Array(text.Units());
}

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
    if (units.find(u"\r\n") != std::u16string::npos) return Untranslatable(u"\r\n");
    if (units.find(u'\r') != std::u16string::npos) return Untranslatable(u"\r");
    return Untranslatable(u"\n");
}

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
    return text.Units().find(u'}', open + 1) != std::u16string::npos ? kTrue : kFalse;
}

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
