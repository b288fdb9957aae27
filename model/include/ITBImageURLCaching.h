#pragma once
// The image URL cache: image fields whose pictures are named by URL are downloaded, one
// file per URL, into a cache folder of their data source before they are placed. Work is
// done in sessions: begin, queue URLs, download, end (which reports to the user).
//
// Only what the subsystems built so far call is declared; URL access gives it the rest.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/IDFile.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBField;
class ITBProject;
class ITBRecord;

class ITBImageURLCaching : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBIMAGEURLCACHING;

    // 1 when the field's content names an image by URL, else 0.
    virtual int16 HasURLBasedContent(ITBField* field) const = 0;
    // Empties the session's queue, its counts and its log.
    virtual void BeginSession() = 0;
    // The field's image URL for the record; `content`, when given, stands for the field's content.
    virtual PMString GetURLFromField(ITBProject* project, ITBRecord* record, ITBField* field,
                                     const PMString* content) const = 0;
    // Queues `url` once per data source; `file`, when given, receives its cache file.
    virtual void AddURL(ITBProject* project, const PMString& url, ITBField* field, IDFile* file) = 0;
    // Whether the project wants URL images fetched again although they are cached.
    virtual int16 ShouldDownloadURLBasedImageContent(ITBProject* project) = 0;
    // Downloads the queued URLs into the cache; with `all` 0 those cached already are kept.
    virtual void DownloadImages(int16 all) const = 0;
    // Reports the session (a summary, failures offered as "errors.xml") as the flags ask
    // and the user-interaction level allows, then forgets the session.
    virtual void EndSession(int16 showSummary, int16 offerErrorLog) = 0;
    // The cache file of `url` for the project's data source (it may not exist yet).
    virtual IDFile GetCachePathFromURL(ITBProject* project, ITBField* field, const PMString& url) const = 0;
};
