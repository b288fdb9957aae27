#pragma once
// Digests, dates with a locale prefix, the application's locale name, language-aware
// comparison, text differences and the clipboard, for the general utility service (which
// forwards its operations of the same names here).
//
// Date formats are C library strftime/strptime formats that may start with a locale name
// in square brackets ("[de_DE]%A, %d. %B %Y"); without one the application's locale
// applies. The locale is set for the calling thread only and only for the length of the
// call, so that formatting on one thread never changes another thread's dates.

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "text/ITextModel.h"

#include <ctime>
#include <string>

class ILanguage;
class PMString;
class WideString;

class TBTextServices {
public:
    TBTextServices() = delete;

    // SHA-1 (FIPS 180-4) of the bytes: 40 lower-case hexadecimal characters with `hex`,
    // else the 20 digest bytes.
    static std::string SHA1Encode(const std::string& data, int16 hex);
    // The same of `length` bytes; with `hex` the 40 characters, else one code unit per
    // digest byte. False, `digest` untouched, for a negative length or missing bytes.
    static bool16 SHA1Encode(WideString& digest, const char* bytes, int length, int16 hex);
    // SHA-256: 64 lower-case hexadecimal characters.
    static std::string SHA256Encode(const std::string& data);

    // Formats `time` (at most 254 bytes) into `out` as UTF-8 and answers the byte count;
    // 0 and an empty `out` when the result does not fit or is empty.
    static size_t strftime(PMString& out, const char* format, const tm* time);
    // The same of a format as the host holds it: `out` is what strftime of the format's UTF-8
    // form gives, and false stands for its 0 (an empty `out`). The formats of date fields,
    // numbers and names of day and month, are written without the C library: formatted
    // content formats every date of every record.
    static bool16 FormatTime(PMString& out, const PMString& format, const tm& time);
    // Parses `text` into `time`, then normalises it as a UTC time (fields out of range carry
    // over, the weekday and day of the year are set); answers the position after the
    // parsed part, or null when parsing failed.
    static char* strptime(const char* text, const char* format, tm* time);

    // Times as UTC by calendar arithmetic, the same in every zone and without the C
    // library's time functions, which consult the zone database on each call.
    // Seconds since 1970 of the broken-down time; fields out of range carry over.
    static int64 SecondsFromUTC(const tm& time);
    // The broken-down time (weekday and day of the year included) of seconds since 1970;
    // false, `time` untouched, beyond the years a tm holds.
    static bool16 BreakDownUTC(int64 seconds, tm* time);

    // The locale name of a user-interface language number: "en_US" for 1 and the English
    // variants 39 and 40, "de_DE" for 3, "" (the environment's) for 0, "en_US" beyond the
    // table.
    static const char* GetLocaleName(int32 uiLanguage);
    // The locale name of the host's user-interface language.
    static const char* GetApplicationLocale();

    // -1, 0 or 1 under the ICU collation of the language (of the application's locale when
    // none is given). When no collator can be made, the host's case-insensitive comparison,
    // whose answer may be any negative or positive number.
    static int LinguisticCompare(const PMString& a, const PMString& b, ILanguage* language);
    static int LinguisticCompare(const PMString& a, const PMString& b, const char* icuLocale);

    // Appends one replacement (position and length in the old text, new characters) per
    // changed run of the new text against the old; true when it appended any.
    static bool16 TextDiff(
        int oldLength, const unsigned short* oldText, int newLength, const unsigned short* newText,
        K2Vector<ITextModel::SingleReplacementInfo, K2Allocator<ITextModel::SingleReplacementInfo>>& replacements);

    // Puts the text on the system clipboard, where other applications find it: kSuccess,
    // or 2 when the clipboard refuses it.
    static ErrorCode CopyTextToClipboard(const PMString& text);
};
