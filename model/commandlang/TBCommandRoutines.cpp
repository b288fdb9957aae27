/*
 * Stores numbers as literal results and searches raw bytes for a text. The result routines format
 * the value, mark it as not translatable and hand it to SetResult, which also drops the command's
 * parameters.
 */
#include "TBCommandRoutines.h"

#include "TBCommandAndParams.h"

#include "base/PMString.h"

#include <cctype>
#include <cstring>
#include <string>

namespace TBCommandRoutines {

void SetIntegerResult(TBCommandAndParams& command, int32 value)
{
    PMString text;
    text.AppendNumber(value);
    text.SetTranslatable(kFalse);
    command.SetResult(text);
}

void SetFileSizeResult(TBCommandAndParams& command, uint64 size)
{
    // Formatted at the full 64 bits: 5000000000, too large for an int32, keeps all its digits.
    PMString text(std::to_string(size).c_str());
    text.SetTranslatable(kFalse);
    command.SetResult(text);
}

bool16 IsDecimalDigit(textchar c)
{
    return c >= u'0' && c <= u'9';
}

const char* istrstr(const char* begin, const char* end, const char* needle)
{
    const size_t needleLength = std::strlen(needle);
    // Skipped white space only lengthens a match, so a range shorter than the needle cannot hold
    // one. `needle` itself must not be nil.
    if (!begin || !end || end < begin || static_cast<size_t>(end - begin) < needleLength) return nullptr;
    if (needleLength == 0) return begin;
    const char* want = needle;
    const char* matchStart = nullptr;
    for (const char* p = begin; p < end;) {
        // Unsigned, because isspace and tolower are undefined for negative values other than EOF.
        const unsigned char byte = static_cast<unsigned char>(*p);
        const unsigned char wanted = static_cast<unsigned char>(*want);
        const bool space = std::isspace(byte) != 0;
        if (byte == wanted || (!space && std::tolower(byte) == std::tolower(wanted))) {
            if (!matchStart) matchStart = p;
            if (*++want == '\0') return matchStart;
            ++p;
        } else if (space) {
            ++p;
        } else if (matchStart) {
            // In "//count" the second "/" fails against "c"; compared again with the start of
            // "/count", it begins the match at offset 1.
            want = needle;
            matchStart = nullptr;  // the same byte is compared again with the needle's start
        } else {
            ++p;
        }
    }
    return nullptr;
}

}  // namespace TBCommandRoutines
