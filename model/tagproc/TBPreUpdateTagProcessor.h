#pragma once
// Before a document is updated from the data: collects, in one walk, the distinct image
// URLs of the tagged frames the update will touch, then has the image URL cache download
// them in one batch, so that the update finds every image in the cache. Field markers in
// text add nothing; the restriction of the base decides which frames count.

#include "TBFilteredUpdateTagProcessor.h"

#include "base/K2Vector.h"
#include "base/PMString.h"

#include <set>
#include <string>
#include <utility>

class ITBField;
class ITBProductGroupWrapper;
class ITBProject;

class TBPreUpdateTagProcessor : public TBFilteredUpdateTagProcessor {
public:
    // One image URL of a data source's field; holds a reference on both.
    class TBImageURLEntry {
    public:
        TBImageURLEntry(ITBProject* project, ITBField* field, const PMString& url);
        TBImageURLEntry(const TBImageURLEntry& other);
        TBImageURLEntry& operator=(const TBImageURLEntry& other);
        ~TBImageURLEntry();

        ITBProject* GetProject() const { return fProject; }
        ITBField* GetField() const { return fField; }
        const PMString& GetURL() const { return fURL; }

    private:
        ITBProject* fProject = nullptr;
        ITBField* fField = nullptr;
        PMString fURL;
    };

    TBPreUpdateTagProcessor();
    explicit TBPreUpdateTagProcessor(ITBProductGroupWrapper* wrapper);
    explicit TBPreUpdateTagProcessor(const K2Vector<PMString>& projectNames);
    TBPreUpdateTagProcessor(const PMString& projectName, const PMString& fieldName);
    ~TBPreUpdateTagProcessor() override;

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel* story, int32 lastIndex, ITBPageItemData* data) override;
    bool16 ProcessTable(ITableModel* table) override;
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;

    // An entry of that very data source object with an equal URL is listed.
    bool16 FindProjectAndURL(ITBProject* project, const PMString& url) const;
    // One cache session: the listed URLs queued in list order, downloaded (`checkMetadata`
    // set: the images' metadata fetched first), the failures offered. The list stays, so a
    // second call queues the same URLs again.
    void DownloadImages(int16 checkMetadata) const;

    const K2Vector<TBImageURLEntry>& GetImageURLs() const { return fImageURLs; }

private:
    K2Vector<TBImageURLEntry> fImageURLs;
    // What fImageURLs holds, by data source object and URL, so that each frame's check is a
    // look-up.
    std::set<std::pair<const ITBProject*, std::u16string>> fListed;
};
