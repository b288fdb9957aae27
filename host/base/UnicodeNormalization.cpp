/*
 * Composes UTF-16 text to NFC through ICU, returning the input unchanged when ICU fails.
 */
#include "base/UnicodeNormalization.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace UnicodeNormalization {

std::u16string ToNFC(std::u16string_view text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status) || !nfc) return std::u16string(text);
    // This constructor aliases `text` without copying it; false says that no terminating NUL is
    // promised.
    const icu::UnicodeString source(false, text.data(), static_cast<int32_t>(text.size()));
    icu::UnicodeString normalised = nfc->normalize(source, status);
    if (U_FAILURE(status)) return std::u16string(text);
    return std::u16string(normalised.getBuffer(), static_cast<size_t>(normalised.length()));
}

}  // namespace UnicodeNormalization
