#pragma once
// One image fetched by URL into a cache file: who asked for it, what is fetched, where it
// goes, how, and what came back. A plain value; the pointers are borrowed.

#include "TBURLConnectionSettings.h"
#include "base/BaseTypes.h"
#include "base/IDFile.h"
#include "base/IDTime.h"
#include "base/K2Vector.h"
#include "base/PMString.h"

class ITBField;
class ITBProject;

struct TBURLRequest {
    // What the transfer does.
    enum eKind : int32 { kSkip = 0, kDownload = 1, kCheckOnly = 2 };

    explicit TBURLRequest(int32 kind = kDownload) : fKind(kind) {}

    // Fills the request from a URL taken from `field` of `project`: the project's provider
    // may rewrite it, a local storage hint chooses the cache file and is not fetched. False
    // leaves the request unusable (no URL, no cache file).
    bool16 Initialise(ITBProject* project, const PMString& url, ITBField* field);

    int32 fKind = kDownload;
    ITBProject* fProject = nullptr;
    ITBField* fField = nullptr;
    bool16 fProviderURL = kFalse;
    PMString fURL;
    IDFile fLocalFile;
    const K2Vector<PMString>* fRequestHeaders = nullptr;
    const TBURLConnectionSettings* fConnectionSettings = nullptr;
    IDTime fModificationTime;
    int64 fContentLength = 0;
    // 0 success (or not run), 2 cancelled, ITBURLAccess::kFileNotWritable, else libcurl's code.
    int32 fStatus = 0;
    PMString fErrorText;
};
