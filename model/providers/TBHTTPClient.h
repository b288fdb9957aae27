#pragma once
// The HTTP client of URL access: one GET whose body becomes a file.

#include "base/BaseTypes.h"
#include "base/PMString.h"

class IDFile;

class TBHTTPClient {
public:
    // What one download may take: the bytes of its body and the seconds of the whole transfer.
    struct Limits {
        int64 fMaxBytes = 500 * 1024 * 1024;
        int32 fTimeoutSeconds = 600;
    };

    // Fetches `url` (http or https only) into `file`, replacing it only when the whole body
    // arrived with a success status within `limits`. False with a readable reason in `error`
    // otherwise; `file` is then left as it was.
    static bool16 GetToFile(const PMString& url, const IDFile& file, PMString& error, const Limits& limits);
    // The same within the default limits.
    static bool16 GetToFile(const PMString& url, const IDFile& file, PMString& error);
};
