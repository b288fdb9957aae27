#pragma once
// The image URL cache, on the utility boss: image fields whose pictures are located by URL
// are downloaded into the project's image folder, one file per URL at a path derived from
// the URL (storage type 0: the URL's host and folders; type 1: one folder named after the
// field). A URL may end in a local storage hint "[$folder/name$]" that chooses the path
// inside the image folder instead; no URL or hint ever leads outside that folder.
//
// Downloads run in sessions: BeginSession, AddURL or BuildListOfUniqueImageURLs, then
// DownloadImages, then EndSession, which reports as asked and the user-interaction level
// allows, offering the failures as "errors.xml" in the workspace's reports folder.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/IDFile.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBField;
class ITBProductGroupWrapper;
class ITBProject;
class ITBRecord;

class ITBImageURLCaching : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBIMAGEURLCACHING;

    // Forgets the lists, counts and log of any earlier session.
    virtual void BeginSession() = 0;
    // Reports as asked (a summary; with askOnErrors the failures, offered as a log), then
    // empties the lists. The counts stay for HasSessionErrors.
    virtual void EndSession(bool16 showSummary, bool16 askOnErrors) = 0;
    virtual bool16 HasSessionErrors() const = 0;
    // Whether the project wants changed images fetched again ("alwaysdownloadlatest").
    virtual bool16 ShouldDownloadURLBasedImageContent(ITBProject* project) = 0;
    // Downloads what the lists hold into the cache: images not cached yet, and with
    // checkMetadata also those whose server time or size differ. 2 when the user cancelled
    // the check, otherwise 0 (failures are counted for the session).
    virtual int32 DownloadImages(bool16 checkMetadata) const = 0;
    // The URL of one image of the field (`image` names it; nil: the field's selected image).
    virtual PMString GetURLFromField(ITBProject* project, ITBRecord* record, ITBField* field,
                                     const PMString* image) const = 0;
    // Whether the field's definition locates its pictures by URL.
    virtual bool16 HasURLBasedContent(ITBField* field) const = 0;
    // The cache file of `url`, without creating anything; empty when the URL gives none.
    virtual IDFile GetCachePathFromURL(ITBProject* project, const ITBField* field, const PMString& url) const = 0;
    // Adds a list with every image URL of the project's records; answers the number of lists.
    virtual int32 BuildListOfUniqueImageURLs(ITBProject* project) = 0;
    // Adds the image URLs of the records of a product and group tree; the number of lists.
    virtual int32 BuildListOfUniqueImageURLs(ITBProductGroupWrapper* wrapper, ITBProject* project) = 0;
    // The URL of the image, or its local storage hint when it carries one.
    virtual PMString GetLocalNameFromField(ITBProject* project, ITBRecord* record, ITBField* field,
                                           const PMString* image) const = 0;
    // Whether `url` ends in a hint "[$...$]"; the outputs given receive the hint's position,
    // the URL without it and the hint's text.
    virtual bool16 URLContainsLocalStorageLocationHint(const PMString& url, int32* start, int32* end,
                                                       PMString* urlOut, PMString* localStorage) const = 0;
    // Deletes the cached images that the cache downloaded and no record refers to any more.
    virtual void DeleteUnusedImages(ITBProject* project) = 0;
    // Adds one image URL of a field to the project's list; `cacheFile` receives its cache file.
    virtual void AddURL(ITBProject* project, const PMString& url, ITBField* field, IDFile* cacheFile) = 0;
};
