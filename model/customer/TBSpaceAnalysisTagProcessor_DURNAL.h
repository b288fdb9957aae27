#pragma once
// How much vertical space each notice takes in a document: the walks record, for every placed
// field and tagged frame, the top and bottom of its content on each page it reaches (points
// from the page's top edge). ComputeRecordExtents then adds them up per record and writes
// the figure in millimetres into a field of each notice, and saves the notices.
//
// Content of a "NoticeBody" or "NoticeFile" data source counts for the notice its
// "NoticeID" names in a sibling "NOTICES" data source.

#include "TBTagProcessor.h"

#include "base/K2Vector.h"
#include "base/PMRect.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/UID.h"

class ITBProject;
class ITBRecord;

class TBSpaceAnalysisTagProcessor_DURNAL : public TBTagProcessor {
public:
    struct FieldExtent {
        int32 fPage = -1;  // the document page's index
        PMReal fStart;     // top of the content, points from the page's top edge
        PMReal fEnd;       // bottom of the content, the same way
        PMString fProjectName;
        PMString fKey;
        PMString fFieldName;
    };
    // A selection of the recorded extents; it owns none of them.
    using ExtentList = K2Vector<FieldExtent*>;

    explicit TBSpaceAnalysisTagProcessor_DURNAL(const UIDRef& document);
    ~TBSpaceAnalysisTagProcessor_DURNAL() override;

    bool16 ProcessTag(ITextModel* model, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessTable(ITableModel*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;
    void PreProcessStory(const UIDRef&) override {}

    // Writes each notice's figure into its field `fieldName` and saves the data source (a
    // failed save is shown in an alert). 0, or 2 without the record list or project utilities.
    virtual int32 ComputeRecordExtents(ITBProject* dataSource, const PMString& fieldName);

    // Re-points notice content to its notice: 1 re-pointed or not notice content, 0 no notice
    // found, 2 something needed is missing. Only the names matter to the callers.
    int32 ResolveFieldToSignificantOther(PMString& dataSource, PMString& key, PMString& field) const;
    // The first record whose "NoticeID" is exactly `noticeID` (borrowed); a record without
    // that field ends the search.
    static ITBRecord* FindRecordByNoticeID(ITBProject* dataSource, const PMString& noticeID);
    // The page's width and height and its four margin widths (left, top, right, bottom);
    // nothing is set when the page or its margins cannot be had.
    void GetMargins(int32 pageIndex, PMRect& margins, PMReal& width, PMReal& height) const;
    // True when `a` comes before `b`: by page, start and end, ties by identity.
    static int16 CompareProc(FieldExtent* a, FieldExtent* b);
    // Per page, from the first start to the end of the extent starting lowest; summed, points.
    static PMReal ComputeExtent(ExtentList& extents);
    PMReal GetExtentOfRecord(const PMString& key) const;
    // Points in millimetres, -1 without the measurement system's millimetre unit.
    PMReal ConvertToMM(const PMReal& points) const;

    const K2Vector<FieldExtent*>& GetExtents() const { return fExtents; }

private:
    // Adds the extents of content running from `start` on `startPage` to `end` on `endPage`.
    void Record(int32 startPage, const PMReal& start, int32 endPage, const PMReal& end, const PMString& dataSource,
                const PMString& key, const PMString& field);
    // The page showing the story's character, and the character's top and bottom on it;
    // false in overset text or on the pasteboard.
    bool16 CharacterOnPage(ITextModel* model, int32 index, int32& page, PMReal& top, PMReal& bottom) const;
    // The page's bounds in pasteboard coordinates; false without the page.
    bool16 PageBounds(UID page, PMRect& bounds) const;

    UIDRef fDocument;
    K2Vector<FieldExtent*> fExtents;
};
