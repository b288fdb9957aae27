/*
 * Adapts TBStringUtils and PMString to a wide string; each method converts its arguments and
 * leaves the work to them.
 */
#include "TBString.h"

#include "TBStringUtils.h"
#include "base/PMString.h"

#include <string_view>

// Null bytes give an empty text whatever the length; otherwise length must not be negative, as it
// becomes a size_t.
TBString::TBString(const char* bytes, int32 length)
    : WideString(std::u16string_view(PMString(std::string(bytes ? bytes : "", bytes ? static_cast<size_t>(length) : 0)).Units()))
{
}

TBString::TBString(const PMString& text) : WideString(std::u16string_view(text.Units())) {}

int32 TBString::GetAsNumber(ConversionError* error, int32* rest) const
{
    int32 code = kNoError;
    const int32 value = TBStringUtils::GetAsNumber(*this, &code, rest);
    // The codes 0, 1 and 2 set by TBStringUtils must stay equal to the values of ConversionError.
    if (error) *error = static_cast<ConversionError>(code);
    return value;
}

bool16 TBString::IsEqual(const WideString& other, bool caseSensitive, bool prefixOnly) const
{
    return TBStringUtils::IsEqual(*this, other, caseSensitive ? kTrue : kFalse, prefixOnly ? kTrue : kFalse);
}

void TBString::AppendNumber(int32 n)
{
    Append(WideString(std::u16string_view(PMString::AsNumber(n).Units())));
}

std::shared_ptr<wchar_t[]> TBString::GetWChar_TString() const
{
    return TBStringUtils::GetWChar_TString(PMString(std::u16string_view(Units())));
}
