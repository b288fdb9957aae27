#pragma once
// The HTTP client of URL access: one GET whose body becomes a file.

#include "base/BaseTypes.h"
#include "base/PMString.h"

class IDFile;

class TBHTTPClient {
public:
    // Fetches `url` (http or https only) into `file`, replacing it only when the whole body
    // arrived with a success status. False with a readable reason in `error` otherwise;
    // `file` is then left as it was.
    static bool16 GetToFile(const PMString& url, const IDFile& file, PMString& error);
};
