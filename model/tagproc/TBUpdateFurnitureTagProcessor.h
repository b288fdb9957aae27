#pragma once
// Fills page furniture (running heads and the like) with the first or last product of its
// page, spread or document. The walks collect where each tagged item lies, keeping per
// story (or frame), page and data source only its first and last place; UpdateFurniture
// then sorts them into reading order and fills every furniture frame of the pages in
// range, overriding master furniture onto each page first.

#include "TBStoryLayoutCache.h"
#include "TBTagProcessor.h"

#include "base/K2Vector.h"
#include "base/PMPoint.h"
#include "base/PMString.h"
#include "base/UID.h"

#include <map>
#include <string>
#include <tuple>
#include <utility>

class IDocument;
class IHierarchy;
class ISpread;

// Where one tagged item lies.
struct PositionInfo {
    PositionInfo() = default;
    PositionInfo(int32 page, int32 spread, const PMPoint& point, const PMString& projectName,
                 const PMString& uniqueIdentifier, const UIDRef& item, int32 columnIndex, int32 textIndex);
    void Copy(const PositionInfo& other) { *this = other; }
    void Trace() const;

    int32 fTextIndex = -1;  // -1 for a frame's corner
    PMPoint fPoint;         // pasteboard coordinates
    int32 fPage = -1;       // in the document
    int32 fSpread = -1;
    PMString fProjectName;
    PMString fUniqueIdentifier;
    UIDRef fItemRef;  // the story of a marker, the frame of a corner
    int32 fColumnIndex = 0;
};

class TBUpdateFurnitureTagProcessor : public TBTagProcessor {
public:
    // Pages by document index from firstPage to lastPage (-1 leaves an end open), or only
    // those of `pages` when it is given.
    TBUpdateFurnitureTagProcessor(const UIDRef& document, int32 firstPage, int32 lastPage, const UIDList* pages);
    ~TBUpdateFurnitureTagProcessor() override;

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 MayChangeMarkers() override { return kFalse; }
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessTable(ITableModel*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;

    virtual void UpdateFurniture(IDocument* document);
    bool16 HasOverriddenFurniture();
    void DeleteOverriddenFurniture();

    // Not on a locked layer, and furniture itself or holding furniture anchored in its text.
    bool16 IsFurnitureFrame(const UIDRef& item) const;
    bool16 IsUpdateFurniturePage(UID page) const;
    int32 GetPageIndexFromPageUID(UID page) const;
    int32 GetSpreadForPage(int32 page) const;

    // The positions a furniture kind chooses, one per data source: those of the page (or
    // spread) itself first, then those taken over from earlier ones. Empty for a kind that
    // is none of the module's six.
    K2Vector<PositionInfo*> RelationalGetFurnitureValue(int32 page, int32 spread, const PMString& kind) const;
    PositionInfo* GetFirstOnPage(int32 page, int32 spread, bool16& onPage, const PMString* project) const;
    PositionInfo* GetLastOnPage(int32 page, int32 spread, bool16& onPage, const PMString* project) const;
    PositionInfo* GetFirstOnSpread(int32 spread, bool16& onPage, const PMString* project) const;
    PositionInfo* GetLastOnSpread(int32 spread, bool16& onPage, const PMString* project) const;
    PositionInfo* GetFirstOnDocument(const PMString* project) const;
    PositionInfo* GetLastOnDocument(const PMString* project) const;

    // In registration order until UpdateFurniture sorts them.
    const K2Vector<PositionInfo*>& GetPositions() const { return fPositions; }
    const K2Vector<PMString>& GetProjectNames() const { return fProjectNames; }
    // Reading order: spread, page, then top to bottom and left to right, the two places of
    // a story that runs over columns kept together in column order.
    void SortPositions();

private:
    bool16 ProcessTextTag(ITextModel* story, int32 textIndex, const PMString& projectName,
                          const PMString& uniqueIdentifier);
    bool16 GetFramesPageAndSpread(const UIDRef& item, int32& page, int32& spread) const;
    void RegisterPosition(const PositionInfo& position);
    void TraceAll() const;

    void FilterOnPage(K2Vector<PositionInfo*>& out, int32 page, int32 spread, const PMString* project) const;
    void FilterOnSpread(K2Vector<PositionInfo*>& out, int32 spread, const PMString* project) const;
    bool16 ShouldUsePreviousPosition(const PositionInfo* position) const;
    // Where the walks over the places of a spread and page (-1: the whole spread) may start.
    K2Vector<PositionInfo*>::const_iterator FirstSortedFrom(int32 spread, int32 page) const;

    void ProcessSpread(ISpread* spread);
    bool16 ProcessSpreadMasterItems(ISpread* spread);
    void GetFurnitureFrames(const UIDList& items, UIDList& out) const;
    bool16 ProcessFurnitureUIDList(const UIDList& frames);
    bool16 ProcessFurnitureUID(const UIDRef& frame);

    // A story's (or frame's) places on a page for a data source: its first and last.
    using PlaceKey = std::tuple<IDataBase*, uint32, int32, std::u16string>;
    static PlaceKey PlaceKeyOf(const PositionInfo& position);

    K2Vector<PositionInfo*> fPositions;
    std::map<PlaceKey, std::pair<PositionInfo*, PositionInfo*>> fPlaces;
    bool fSorted = false;  // by spread and page, since the last place came
    UIDRef fDocument;
    K2Vector<PMString> fProjectNames;
    int32 fFirstPage = -1;
    int32 fLastPage = -1;
    UIDList fPages;
    // The walks and the choice read the stories' composition; filling changes only furniture.
    mutable TBStoryLayoutCache fLayout;
};
