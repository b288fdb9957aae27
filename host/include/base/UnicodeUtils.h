#pragma once
// UTF-8/UTF-16 conversion and simple (one-to-one) case mapping.

#include "base/BaseTypes.h"

#include <string>
#include <string_view>

namespace UnicodeUtils {

// Invalid UTF-8 becomes U+FFFD per bad sequence; `valid` tells whether any was met.
std::u16string UTF8ToUTF16(std::string_view utf8, bool* valid = nullptr);
// Unpaired surrogates become U+FFFD; `valid` tells whether any was met.
std::string UTF16ToUTF8(std::u16string_view utf16, bool* valid = nullptr);
void AppendCodePoint(std::u16string& text, UTF32TextChar codePoint);
// Code point starting at `index` and how many units it takes (an unpaired surrogate stands for itself).
UTF32TextChar CodePointAt(std::u16string_view text, size_t index, size_t* units = nullptr);

std::u16string ToLower(std::u16string_view text);
std::u16string ToUpper(std::u16string_view text);
std::u16string FoldCase(std::u16string_view text);
bool IsWhiteSpace(textchar unit);

}  // namespace UnicodeUtils
