/*
 * Strips spaces in place, at either end or throughout, and defines the shared empty string.
 */
#include "WWString.h"

const WWString kNullWWString;

void WWString::StripWhiteSpace(WhitespaceType kind)
{
    std::u16string& units = Units();
    if (units.empty()) return;
    if (kind == kAllWhitespace) {
        std::erase(units, u' ');
        return;
    }
    if (kind == kTrailingWhitespace || kind == kLeadingAndTrailingWhitespace) {
        const size_t last = units.find_last_not_of(u' ');
        units.erase(last == std::u16string::npos ? 0 : last + 1);
    }
    // For a text without other characters the search answers npos, which min turns into the text's
    // size.
    if (kind == kLeadingWhitespace || kind == kLeadingAndTrailingWhitespace)
        units.erase(0, std::min(units.find_first_not_of(u' '), units.size()));
}
