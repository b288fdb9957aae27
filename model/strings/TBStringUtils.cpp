#include "TBStringUtils.h"

#include "base/PMString.h"
#include "base/UnicodeUtils.h"
#include "base/WideString.h"

#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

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

}  // namespace

void TBStringUtils::Replace(PMString& text, const PMString& search, const PMString& replacement)
{
    if (search.IsEmpty()) return;
    std::u16string& units = text.Units();
    const std::u16string& what = search.Units();
    const std::u16string& with = replacement.Units();
    for (size_t at = units.find(what); at != std::u16string::npos; at = units.find(what, at + with.size()))
        units.replace(at, what.size(), with);
}

void TBStringUtils::Replace(PMString& text, const char* search, const char* replacement)
{
    Replace(text, PMString(search), PMString(replacement));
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
