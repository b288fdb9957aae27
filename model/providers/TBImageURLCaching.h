#pragma once
// The image URL cache on the utility boss: one download session at a time, cache files in
// the application's cache folder, one folder per data source and one file per URL.

#include "ITBImageURLCaching.h"
#include "objectmodel/CPMUnknown.h"

#include <string>
#include <vector>

class TBImageURLCaching : public CPMUnknown<ITBImageURLCaching> {
public:
    explicit TBImageURLCaching(IPMUnknown* boss);

    int16 HasURLBasedContent(ITBField* field) const override;
    void BeginSession() override;
    PMString GetURLFromField(ITBProject* project, ITBRecord* record, ITBField* field,
                             const PMString* content) const override;
    void AddURL(ITBProject* project, const PMString& url, ITBField* field, IDFile* file) override;
    int16 ShouldDownloadURLBasedImageContent(ITBProject* project) override;
    void DownloadImages(int16 all) const override;
    void EndSession(int16 showSummary, int16 offerErrorLog) override;
    IDFile GetCachePathFromURL(ITBProject* project, ITBField* field, const PMString& url) const override;

private:
    struct Entry {
        PMString fURL;
        IDFile fFile;
    };
    // Downloading is a const operation of the interface; the session's counts and log
    // are what it changes.
    struct Session {
        std::vector<Entry> fQueue;
        int32 fDownloaded = 0;
        int32 fFailed = 0;
        std::vector<std::string> fLog;
        bool fReportsAllowed = true;
    };
    mutable Session fSession;
};
