#pragma once
// Static text functions every subsystem of both plug-ins calls. No instances, no state.

#include "base/BaseTypes.h"

#include <cstddef>

class PMString;
class WideString;

class TBStringUtils {
public:
    TBStringUtils() = delete;

    // Replaces every occurrence of `search` in `text`, left to right and case-sensitive.
    // The search resumes after each inserted replacement, so the replacement is never
    // searched itself. An empty search text changes nothing.
    static void Replace(PMString& text, const PMString& search, const PMString& replacement);
    static void Replace(PMString& text, const char* search, const char* replacement);

    // A new string that the caller deletes, or nil when the bytes are not well-formed UTF-8.
    static PMString* ConvertUTF8ToPMString(const uchar* bytes, size_t length);
    // A new NUL-terminated UTF-8 array (4 bytes per code unit plus one) that the caller
    // frees with delete[], or nil when the text holds an unpaired surrogate.
    static char* ConvertStringToUTF8(const PMString& text);
    static char* ConvertStringToUTF8(const WideString& text);
    // `text` becomes the decoded NUL-terminated UTF-8 bytes; empty when they are not
    // well-formed (or nil).
    static void SetUTF8String(PMString& text, const char* utf8);
};
