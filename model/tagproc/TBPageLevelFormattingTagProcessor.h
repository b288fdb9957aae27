#pragma once
// Makes the prices on a page look alike: within a group of related records (the view's
// grouping) placed on one page, prices are shown as whole numbers when every one of them is
// whole and with two decimals otherwise; the page's overrides force single item codes one
// way or the other, and a price of zero shows as nothing. Two walks: the first records the
// price marker pairs, the second writes what was worked out between them. Only fields whose
// definition asks for page-level formatting, on the layer active at the start, are touched.

#include "TBFilteredUpdateTagProcessor.h"

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/UID.h"

#include <vector>

class ITBDSV;
class ITBField;
class ITBPageLevelFormattingData;
class ITBProject;
class ITBRecord;
class ITBRecordList;

class TBPageLevelFormattingTagProcessor : public TBFilteredUpdateTagProcessor {
public:
    struct PositionInfo {
        int32 fPageIndex = -1;
        ITBProject* fProject = nullptr;  // borrowed for the run, as are record and field
        ITBRecord* fRecord = nullptr;
        ITBField* fField = nullptr;
        PMString fNewContent;
        // Worked out: the second walk writes only these.
        bool fWorkedOut = false;
    };
    struct PageRecordGroup {
        K2Vector<PositionInfo*> fPositions;
        K2Vector<ITBRecord*> fRecords;  // the founding record's fellows, itself not among them
    };

    TBPageLevelFormattingTagProcessor(ITBProductGroupWrapper* wrapper, const UIDRef& document, ITBDSV* dsv);
    ~TBPageLevelFormattingTagProcessor() override;

    void SetPass(int32 pass)
    {
        fPass = pass;
        fNextPosition = 0;
    }

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef&, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessTable(ITableModel*) override { return kTrue; }
    void PostProcessStory(const UIDRef& story) override;

    int32 GetPageIndex(ITextModel* story, int32 position) const;
    void WorkOutNewContent();
    void AddToCorrectGroup(PositionInfo* position, ITBRecordList* records, const K2Vector<int32>& groupFieldPositions,
                           std::vector<PageRecordGroup>& groups) const;
    void GetRecordsInSameGroup(ITBRecord* record, ITBRecordList* records, const K2Vector<int32>& groupFieldPositions,
                               K2Vector<ITBRecord*>& sameGroup) const;
    void DeterminePriceFormatting(ITBPageLevelFormattingData* pageData, PageRecordGroup& group) const;
    static void VectorizeOverrides(const PMString& text, K2Vector<PMString>& codes);
    static int16 NeedsToBeProcessed(ITBProject* project);
    void RemoveOverridesForDeletedItems() {}

    const std::vector<PositionInfo>& GetPositions() const { return fPositions; }

private:
    // The pair's record and field when the pair is one this run formats.
    bool Counts(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                PositionInfo& found);

    int32 fPass = 1;
    int32 fNextPosition = 0;
    ITBDSV* fDSV = nullptr;  // one reference
    UID fCurrentLayer = kInvalidUID;
    std::vector<PositionInfo> fPositions;
    UIDRef fDocument;
};
