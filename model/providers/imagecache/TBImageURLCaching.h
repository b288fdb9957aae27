#pragma once
// The image URL cache on the utility boss (see ITBImageURLCaching). The lists belong to the
// service object; the session's counts and error log are class-wide, so one session is
// open at a time in the whole process.
//
// Besides the cached images, each image folder holds a manifest of the files the cache
// downloaded: clean-up deletes only those, never images that other fields keep there.

#include "ITBImageURLCaching.h"
#include "TBImageURLCacheProjectURLList.h"
#include "objectmodel/CPMUnknown.h"

#include <string>
#include <vector>

class ITBLogFile;

class TBImageURLCaching : public CPMUnknown<ITBImageURLCaching> {
public:
    explicit TBImageURLCaching(IPMUnknown* boss);

    void BeginSession() override;
    void EndSession(bool16 showSummary, bool16 askOnErrors) override;
    bool16 HasSessionErrors() const override { return fSessionFailureCount > 0; }
    bool16 ShouldDownloadURLBasedImageContent(ITBProject* project) override;
    int32 DownloadImages(bool16 checkMetadata) const override;
    PMString GetURLFromField(ITBProject* project, ITBRecord* record, ITBField* field,
                             const PMString* image) const override;
    bool16 HasURLBasedContent(ITBField* field) const override;
    IDFile GetCachePathFromURL(ITBProject* project, const ITBField* field, const PMString& url) const override;
    int32 BuildListOfUniqueImageURLs(ITBProject* project) override;
    int32 BuildListOfUniqueImageURLs(ITBProductGroupWrapper* wrapper, ITBProject* project) override;
    PMString GetLocalNameFromField(ITBProject* project, ITBRecord* record, ITBField* field,
                                   const PMString* image) const override;
    bool16 URLContainsLocalStorageLocationHint(const PMString& url, int32* start, int32* end, PMString* urlOut,
                                               PMString* localStorage) const override;
    void DeleteUnusedImages(ITBProject* project) override;
    void AddURL(ITBProject* project, const PMString& url, ITBField* field, IDFile* cacheFile) override;

    // 1 when the field's definition stores its URL images in one folder, else 0.
    static int32 GetStorageType(const ITBField* field);
    // The relative path of a URL's cache file: folders, then the file name. 0, or
    // kNoFileName / kNoComponents when the URL gives no file.
    static int32 SplitURLIntoPathComponents(const ITBField* field, const PMString& url,
                                            std::vector<PMString>& components);
    // The cache file of `url` under `baseFolder`, its folders created. 0, or an error code.
    static int32 BuildFolderStructureForImageStorage(const PMString& baseFolder, const ITBField* field,
                                                     const PMString& url, IDFile& out);
    static bool16 FindLocalStorageLocationHint(const PMString& url, int32* start, int32* end, PMString* urlOut,
                                               PMString* localStorage);
    static bool16 SuppressImageDownload(ITBProject* project);
    // The file exists and is not empty.
    static bool16 IsImageCached(const IDFile& file);
    // The manifest of the files the cache downloaded into `imageFolder`, relative paths.
    static std::vector<std::string> ReadManifest(const IDFile& imageFolder);

    static constexpr int32 kNoComponents = 0x53555;
    static constexpr int32 kCannotCreateFolder = 0x53556;
    static constexpr int32 kNoFileName = 0x53598;

private:
    std::vector<PMString> GetURLsFromField(ITBProject* project, ITBRecord* record, ITBField* field) const;
    PMString GetStringToEvaluateFromField(ITBProject* project, ITBRecord* record, ITBField* field) const;
    int32 Download(K2Vector<TBURLRequest>& requests, bool16 checkMetadata) const;
    TBImageURLCacheProjectURLList BuildProjectList(ITBProject* project) const;

    std::vector<TBImageURLCacheProjectURLList> fLists;
    bool16 fInteractive = kTrue;

    static ITBLogFile* fLogFile;
    static int32 fSessionFailureCount;
    static int32 fSessionDownloadSuccessCount;
};
