#pragma once
// Static text functions every subsystem of both plug-ins calls. No instances, no state.
// Positions count UTF-16 code units; lower-casing is the simple Unicode mapping.

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"

#include <cstddef>

class WideString;

class TBStringUtils {
public:
    using StringList = K2Vector<PMString>;

    TBStringUtils() = delete;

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

    // Item `index` (from 0) of `text` split at `separator`, as a new string the caller
    // deletes, or nil past the last item. Without a separator in the text item 0 is the
    // whole text (nil for an empty text); an item after a trailing separator is empty.
    static PMString* GetItem(const PMString& text, const PMString& separator, int32 index);
    // Every item GetItem gives, appended in order: empty items kept, also a trailing one.
    // Nothing for an empty text or separator.
    static void GetParts(const PMString& text, const PMString& separator, StringList& parts);
    // The parts between separators, appended in order: an empty part before a separator is
    // kept, an empty last part is not; nothing is trimmed.
    static void GetParts(const PMString& text, UTF32TextChar separator, StringList& parts);

    // Replaces every occurrence of `search` in `text`, left to right and case-sensitive.
    // The search resumes after each inserted replacement, so the replacement is never
    // searched itself. An empty search text changes nothing.
    static void Replace(PMString& text, const PMString& search, const PMString& replacement);
    static void Replace(PMString& text, const UTF32TextChar& search, const PMString& replacement);
    static void Replace(PMString& text, const char* search, const char* replacement);
    // Index of the last occurrence of `what`, or -1.
    static int32 LastIndexOfString(const PMString& text, const PMString& what);

    // Rounds a decimal digit text half-up on its last digit, in place: that digit becomes
    // "0", carrying into the digits before it when it was 5 or more; "." stays, any other
    // non-digit is dropped, and a carry out of the first digit puts "1" in front. The
    // caller then removes the last digit.
    static void RoundString(PMString& digits);
    // Leading and trailing white space removed in place.
    static void StripWhiteSpace(PMString& text);
    // Unicode normalisation form C, in place.
    static void NormalizeString(PMString& text);

    // An extension list ("jpg;tif") as the names to try: first the empty extension, then
    // each item as written and, when it does not start with ".", with "." in front; no
    // duplicates, an empty last item adds nothing, nothing trimmed.
    static StringList ParseExtensionList(const PMString& text);

    // A new string the caller deletes, or nil when the bytes are not well-formed UTF-8.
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
