#pragma once
// Static text functions every subsystem of both plug-ins calls. No instances, no state.
// Positions count UTF-16 code units; lower-casing is the simple Unicode mapping.

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"

#include <cstddef>
#include <memory>
#include <string>

class IDataBase;
class PMReal;
class WideString;

class TBStringUtils {
public:
    using StringList = K2Vector<PMString>;

    TBStringUtils() = delete;

    // The capacity, in UTF-16 units, of the one buffer every UTF-8 decoding goes through;
    // longer input is decoded in steps.
    static constexpr size_t kConversionBufferUnits = 102400;

    // Field names: the same length and the same characters after lower-casing.
    static bool16 CompareFieldName(const PMString& a, const PMString& b);
    // The same, with `lowered` already lower-cased by the caller (lookups lower-case once).
    static bool16 CompareFieldName_FirstIsLowerCase(const PMString& lowered, const PMString& other);
    // With both flags 0: both empty, or the same length and equal characters after
    // lower-casing. `caseSensitive` compares the characters as they are; with `prefix` a
    // text also equals every text it begins or that begins it (the empty text equals all).
    static bool16 IsEqual(const WideString& a, const WideString& b, int16 caseSensitive, int16 prefix);
    // An empty prefix always matches; one longer than the text never does.
    static bool16 StartsWith(const PMString& text, const PMString& prefix, int16 caseSensitive);
    // Exact; false for an empty text or suffix.
    static bool16 EndsWith(const PMString& text, const PMString& suffix);

    // The integer the text starts with, as wcstol reads it in base 10 (leading white space,
    // one sign, digits). `error`: 0 the whole text is the number, 1 the text is empty, 2
    // something follows; `rest` the characters after the number. Beyond the 32-bit range
    // the nearest limit.
    static int32 GetAsNumber(const WideString& text, int32* error, int32* rest);
    // The code points of the text, one wchar_t each, then a zero; no array for an empty text.
    static std::shared_ptr<wchar_t[]> GetWChar_TString(const PMString& text);

    // Item `index` (from 0) of `text` split at `separator`, as a new string the caller
    // deletes, or nil past the last item. Without a separator in the text item 0 is the
    // whole text (nil for an empty text); an item after a trailing separator is empty.
    static PMString* GetItem(const PMString& text, const PMString& separator, int32 index);
    // Every item GetItem gives, in order (items 0, 1, ... until it gives nil), from one split.
    static StringList GetItems(const PMString& text, const PMString& separator);
    // Every item GetItem gives, appended in order: empty items kept, also a trailing one.
    // Nothing for an empty text or separator.
    static void GetParts(const PMString& text, const PMString& separator, StringList& parts);
    // The parts between separators, appended in order: an empty part before a separator is
    // kept, an empty last part is not; nothing is trimmed.
    static void GetParts(const PMString& text, UTF32TextChar separator, StringList& parts);
    // The number of items GetItem yields; 0 for an empty text or separator.
    static int32 CountParts(const PMString& text, const PMString& separator);
    // The texts of [first, last) joined by ", ".
    static PMString CreateCommaSeparatedList(const PMString* first, const PMString* last);

    // Style paths: the host separates style groups by U+E00B, users by ":".
    static void SyleGroupNameToUI(PMString& name);
    static void SyleGroupNameFromUI(PMString& name);
    // The key's text in the user's language, without a colon at its end.
    static PMString TranslateAndStripColon(const char* key);
    // Obfuscates or restores a token stored by earlier versions (its own inverse). It only
    // hides a token from a casual look: nothing new is to be kept secret with it.
    static void TokenEncryptDecrypt(PMString& token);

    // Replaces every occurrence of `search` in `text`, left to right and case-sensitive.
    // The search resumes after each inserted replacement, so the replacement is never
    // searched itself. An empty search text changes nothing.
    static void Replace(PMString& text, const PMString& search, const PMString& replacement);
    // `text` with every `search` replaced into `out` (not `text` itself), whose translatable
    // flag stays; false, `out` untouched, when `search` is empty or does not occur.
    static bool16 Replace(const PMString& text, const PMString& search, const PMString& replacement, PMString& out);
    static void Replace(PMString& text, const UTF32TextChar& search, const PMString& replacement);
    static void Replace(PMString& text, const char* search, const char* replacement);
    static void Replace(WideString& text, const WideString& search, const WideString& replacement);
    // Every occurrence of the character becomes the other; true when any did.
    static bool16 Replace(PMString& text, const UTF32TextChar& search, const UTF32TextChar& replacement);
    static void Replace(WideString& text, const UTF32TextChar& search, const UTF32TextChar& replacement);
    // As Replace, with letters matched whatever their case (character by character on the
    // text itself, so a character whose upper case is longer cannot shift the positions).
    static void ReplaceIgnoreCase(PMString& text, const PMString& search, const PMString& replacement);
    // Removes every occurrence of the character; answers how many went.
    static int32 Remove(WideString& text, const UTF32TextChar& character);
    // Typographer's double and single quotes become the straight ones.
    static void ReplaceSmartQuotes(PMString& text);
    // Index of the last occurrence of `what`, or -1.
    static int32 LastIndexOfString(const PMString& text, const PMString& what);

    // Texts headed for XML.
    // A vertical bar or a bullet, which callers do not write into an element's text.
    static bool16 ContainsIllegalXMLNodeContent(const PMString& text);
    // Rewrites the text into an element name: "N_" before a leading number, separators and
    // spaces as "_", anything but letters, numbers, "_", "-" and "." dropped. May leave it empty.
    static void MakeXMLNodeFriendly(PMString& text);
    // Only the characters XML 1.0 allows, in order.
    static PMString StripIllegalXMLContent(const PMString& text);

    // Measurements as text, read and written through the host's units of measure. A nil
    // database: the application session's settings. 0 success, 1 failure.
    // The document's horizontal (or vertical) unit reads the text first, then every other
    // unit in the measurement system's order.
    static ErrorCode ConvertStringToPoints(const PMString& text, PMReal& points, bool16 horizontal, IDataBase* database);
    // The session's horizontal unit first, then every unit; `points` changes only on true.
    static bool16 ConvertStringToPoints(const PMString& text, PMReal& points);
    // `points` written in the first unit (in list order) that reads `sample`, else in the
    // workspace's horizontal or vertical unit; with a separator, the decimal point becomes it.
    static ErrorCode ConvertPointsToString(const PMString& sample, PMReal& points, PMString& out, bool16 horizontal,
                                           IDataBase* database, PMString* decimalSeparator);
    // `value` becomes `points` in the unit named `unitName` (any letter case); false, with
    // `value` equal to `points`, when no unit has that name.
    static bool16 ConvertPointsToUnits(PMReal points, PMReal& value, PMString& unitName);

    // Rounds a decimal digit text half-up on its last digit, in place: that digit becomes
    // "0", carrying into the digits before it when it was 5 or more; "." stays, any other
    // non-digit is dropped, and a carry out of the first digit puts "1" in front. The
    // caller then removes the last digit.
    static void RoundString(PMString& digits);
    // The most decimal places RoundString gives: places come from data, and each one is a
    // character of the result.
    static constexpr int32 kMaxRoundPlaces = 100;
    // The number text rounded half away from zero to `places` decimals (digit by digit, no
    // binary fractions): white space, leading zeros and grouping characters go, a leading
    // minus stays, and with `removeTrailingZeros` the decimals end in a non-zero digit. A
    // negative `places` is 0; more than kMaxRoundPlaces leaves the number as it was and
    // answers false.
    static bool16 RoundString(PMString& number, int32 places, bool16 removeTrailingZeros);
    // The last "." of the number becomes `separator`.
    static void ReplaceDecimalPointWithUserDecimal(PMString& number, const PMString& separator);
    // Leading and trailing white space removed in place.
    static void StripWhiteSpace(PMString& text);
    // Unicode normalisation form C, in place.
    static void NormalizeString(PMString& text);

    // An extension list ("jpg;tif") as the names to try: first the empty extension, then
    // each item as written and, when it does not start with ".", with "." in front; no
    // duplicates, an empty last item adds nothing, nothing trimmed.
    static StringList ParseExtensionList(const PMString& text);

    static std::string GetUTF8String(const PMString& text);
    // A new string the caller deletes, or nil when the bytes are not well-formed UTF-8 (also
    // when they end inside a sequence): never a part of the text.
    static PMString* ConvertUTF8ToPMString(const uchar* bytes, size_t length);
    // A new NUL-terminated UTF-8 array (4 bytes per code unit plus one) that the caller
    // frees with delete[], or nil when the text holds an unpaired surrogate.
    static char* ConvertStringToUTF8(const PMString& text);
    static char* ConvertStringToUTF8(const WideString& text);
    // `text` becomes the decoded NUL-terminated UTF-8 bytes; empty when they are not
    // well-formed (or nil).
    static void SetUTF8String(PMString& text, const char* utf8);

    // Several image names in one field content, one per line; the selected one is
    // written between "{" and "}".
    // A carriage return or a line feed anywhere.
    static bool16 DoesFieldContainMultipleImages(const PMString& text);
    // CR LF when the text holds that pair, else CR when it holds one, else LF.
    static PMString DetermineImageSeparator(const PMString& text);
    // The names of the trimmed text, braces removed; `selected` is the braced name, else
    // the first. None for an empty text.
    static StringList GetImageList(const PMString& text, PMString& selected);
    // A "{" followed later by a "}".
    static bool16 HasSelectedImage(const PMString& text);
    // The text between the first "{" and the next "}", else the first name.
    static PMString GetSelectedImage(const PMString& text);
    // The list again, joined with its separator, with `image` braced and the others not.
    static PMString SetSelectedImage(const PMString& text, const PMString& image);
};
