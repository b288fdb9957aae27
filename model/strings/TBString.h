#pragma once
// A wide string that appends and parses integers, and compares with the case and prefix
// options of TBStringUtils::IsEqual.

#include "base/BaseTypes.h"
#include "base/WideString.h"

#include <memory>

class PMString;

class TBString : public WideString {
public:
    // Values of the parse's error: the whole text is the number, the text is empty, something
    // other than (or besides) the number.
    enum ConversionError : int32 { kNoError = 0, kEmptyString = 1, kNotJustNumber = 2 };

    TBString() = default;
    // `length` bytes of UTF-8.
    TBString(const char* bytes, int32 length);
    explicit TBString(const PMString& text);

    int32 GetAsNumber(ConversionError* error, int32* rest) const;
    bool16 IsEqual(const WideString& other, bool caseSensitive, bool prefixOnly) const;
    void AppendNumber(int32 n);
    std::shared_ptr<wchar_t[]> GetWChar_TString() const;
};
