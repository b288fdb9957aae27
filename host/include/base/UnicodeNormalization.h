#pragma once
// Unicode normalisation of UTF-16 text.

#include <string>
#include <string_view>

namespace UnicodeNormalization {

// Normalisation form C (canonical composition). Text that cannot be normalised (an
// unpaired surrogate) comes back unchanged.
std::u16string ToNFC(std::u16string_view text);

}  // namespace UnicodeNormalization
