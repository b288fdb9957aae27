#pragma once
// Learns on which pages (and where on them) each record's content lies, then writes that
// into the records: a page list ("4-6,9") into a page-number field, or the position and
// size of the content into up to four position fields, or hands it over as data. The
// walks only collect; one of the populate calls writes.
//
// A record's page list is only cleared when the fields are written, never before the
// walks: a walk that stops half-way must not leave every record without its pages.

#include "TBFilteredUpdateTagProcessor.h"

#include "ITBTagUtils.h"
#include "TBRefCountedList.h"
#include "TBStoryLayoutCache.h"

#include "base/K2Vector.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/UID.h"

#include <map>
#include <utility>

class IDataBase;
class IUnitOfMeasure;
class ITBField;
class ITBProductGroupWrapper;
class ITBProject;
class ITBRecord;

class TBUpdatePageNumbersTagProcessor : public TBFilteredUpdateTagProcessor {
public:
    // What was found for one record. A box is only kept once it is measured.
    struct TBFieldInstance {
        K2Vector<PMString> fPages;  // page strings, each once, in the order first met
        PMReal fX = -1;
        PMReal fY = -1;
        PMReal fWidth = -1;
        PMReal fHeight = -1;
        bool16 fMeasured = kFalse;

        void SortPages();
        // Widens the box to hold the one given; an unmeasured box changes nothing.
        void AddBox(bool16 measured, const PMReal& x, const PMReal& y, const PMReal& width, const PMReal& height);
    };
    using Instance = std::pair<ITBRecord*, TBFieldInstance>;

    // Restricted to the records of the wrapper; its page-number fields are cleared when
    // the fields are written.
    TBUpdatePageNumbersTagProcessor(ITBProductGroupWrapper* wrapper, const PMString& pageNumberField,
                                    ITBTagUtils::eOccuranceType occurrence, ITBTagUtils::eTagType tagType,
                                    const PMString& onlyField);
    TBUpdatePageNumbersTagProcessor(const K2Vector<PMString>& dataSourceNames, const PMString& pageNumberField,
                                    ITBTagUtils::eOccuranceType occurrence, ITBTagUtils::eTagType tagType,
                                    const PMString& onlyField);
    ~TBUpdatePageNumbersTagProcessor() override;

    // True: records no longer placed are written with an empty list.
    void SetAllowUpdateWithEmpty(bool16 allow) { fAllowUpdateWithEmpty = allow; }
    void SetDSVReference(const UIDRef& view) { fView = view; }
    void SetCollateInGroups(bool16 collate) { fCollateInGroups = collate; }
    void SetTagOrigin(ITBTagUtils::eTagOrigin origin) { fOrigin = origin; }
    // Switches the processor to measuring positions.
    void SetPagePositionFieldNames(const PMString& x, const PMString& y, const PMString& width,
                                   const PMString& height);
    void SetCollectAllInstances(bool16 all) { fCollectAll = all; }
    // For walks that could not read every document: nothing is cleared before writing, and
    // a record found nowhere keeps its list, since it may stand where nothing was read.
    void KeepListsOfRecordsNotFound()
    {
        fCleared = kTrue;
        fAllowUpdateWithEmpty = kFalse;
    }
    // Drops what was learnt of frames and stories before the next document is walked: a
    // book run meets the same UIDs, and even a database address again, in every chapter.
    void ForgetDocumentFacts()
    {
        fFrameFacts.clear();
        fPageStrings.clear();
        fLayout = TBStoryLayoutCache();
    }

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 MayChangeMarkers() override { return kFalse; }
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessTable(ITableModel*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;
    bool16 ShouldProcessIndividualTags(ITextModel* story) override;

    virtual void PopulatePageNumberFields();
    void PopulatePagePositionFields(const UIDRef& document);
    // False when nothing was collected.
    bool16 CollectAllData(K2Vector<Instance>& out) const;

    void ClearPageNumbers(ITBProductGroupWrapper* wrapper);
    void ClearPageNumbers(const K2Vector<PMString>& dataSourceNames);
    void AddToAffectedProjectsList(ITBProject* project);
    void RecreateFormattedContentForAffectedProjects();

    // "A12" gives "A" and 12; "12" gives "" and 12; "iv" gives "iv" and 0.
    static void GetPrefixAndPageNumber(const PMString& page, PMString& prefix, int32& number);
    struct CompPageNumberStringOrder {
        bool operator()(const PMString& a, const PMString& b) const;
    };
    // Pages joined by ","; with collapseRanges, runs of one prefix and consecutive numbers
    // as first-last.
    static bool16 GetPageListAsString(const K2Vector<PMString>& pages, PMString& out, bool16 collapseRanges);

private:
    void CollatePageNumbersInGroup();
    void PopulateGroupWithPageNumbers(ITBRecord* const* first, ITBRecord* const* last, ITBProject* project);
    void CollectPageNumbersForRecord(ITBRecord* record, K2Vector<PMString>& pages) const;
    void UpatePageNumbersForRecord(ITBRecord* record, const K2Vector<PMString>& pages);
    void UpdateField(ITBField* field, const PMReal& value, const IUnitOfMeasure* unit);
    // Empties the page-number fields that the restriction covers, once per run.
    void ClearBeforeWriting();

    int32 GetPageIndex(ITextModel* story, int32 position);
    void UpdateInstanceList(ITextModel* story, int32 position, ITBProject* project, ITBRecord* record);
    void UpdateInstanceList(IDataBase* db, int32 pageIndex, ITBProject* project, ITBRecord* record,
                            bool16 measured, const PMReal& x, const PMReal& y, const PMReal& width,
                            const PMReal& height);
    bool16 WantsInstances() const;
    TBFieldInstance* FindInstance(ITBRecord* record);

    PMString fXField;
    PMString fYField;
    PMString fWidthField;
    PMString fHeightField;
    bool16 fAllowUpdateWithEmpty = kTrue;
    bool16 fCollateInGroups = kFalse;
    ITBTagUtils::eTagType fTagType;
    PMString fOnlyField;
    UIDRef fView;
    ITBTagUtils::eTagOrigin fOrigin = ITBTagUtils::kPageOrigin;
    ITBTagUtils::eOccuranceType fOccurrence;
    // By record: a record is found and added in logarithmic time, and the records keep one
    // order (their identity) for writing.
    std::map<ITBRecord*, TBFieldInstance> fInstances;
    PMString fPageNumberField;
    TBRefCountedList<ITBProject> fAffectedProjects;
    K2Vector<ITBRecord*> fWrapperRecords;  // sorted
    bool16 fPositionMode = kFalse;
    bool16 fCollectAll = kFalse;
    ITBProductGroupWrapper* fClearWrapper = nullptr;  // one reference held
    K2Vector<PMString> fClearNames;
    bool16 fCleared = kFalse;
    TBStoryLayoutCache fLayout;
    // Per text frame: its document page and, when positions are measured, its box.
    struct FrameFacts {
        int32 fPageIndex = -1;
        bool16 fFurniture = kFalse;
        bool16 fMeasured = kFalse;
        PMReal fX = -1, fY = -1, fWidth = -1, fHeight = -1;
    };
    std::map<uint32, FrameFacts> fFrameFacts;
    std::map<int32, PMString> fPageStrings;
};
