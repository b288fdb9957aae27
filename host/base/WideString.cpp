/*
 * Holds UTF-16 text, with positions counted in units rather than characters, and leaves the stored
 * form to PMString.
 */
#include "base/WideString.h"

#include "base/IPMStream.h"
#include "base/PMString.h"
#include "base/UnicodeUtils.h"

WideString::WideString(const PMString& text) : fUnits(text.Units()) {}

WideString::WideString(const char* utf8) : fUnits(utf8 ? UnicodeUtils::UTF8ToUTF16(utf8) : std::u16string()) {}

WideString WideString::Substring(int32 position, int32 count) const
{
    // A position equal to the length is allowed and gives an empty string.
    if (position < 0 || position > Length()) return WideString();
    // A negative count means up to the end; substr clips one that is too large.
    size_t n = count < 0 ? std::u16string::npos : static_cast<size_t>(count);
    return WideString(std::u16string_view(fUnits).substr(static_cast<size_t>(position), n));
}

int32 WideString::IndexOf(textchar unit, int32 start) const
{
    if (start < 0 || start > Length()) return -1;
    auto pos = fUnits.find(unit, static_cast<size_t>(start));
    return pos == std::u16string::npos ? -1 : static_cast<int32>(pos);
}

std::string WideString::GetUTF8String() const
{
    return UnicodeUtils::UTF16ToUTF8(fUnits);
}

void WideString::ReadWrite(IPMStream* stream)
{
    PMString text(*this);
    text.ReadWrite(stream);
    // Only reading changes the temporary, so only then is it copied back.
    if (stream->IsReading()) fUnits = text.Units();
}
