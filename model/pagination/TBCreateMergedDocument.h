#pragma once
// Lays the records of a data source out on copies of a template document: one record per
// page range, several per page in a grid, or one per document. One object serves one request
// of the merged-document facade and is then destroyed.

#include "base/IDFile.h"
#include "base/K2Vector.h"
#include "base/PMPoint.h"
#include "base/PMRect.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/UID.h"

#include <filesystem>
#include <memory>

class ITBProductGroupWrapper;
class TaskProgressBar;

class TBCreateMergedDocument {
public:
    enum eRecordsPagination : int32 { kSingleItemPerPage = 0, kMultipleItemsPerPage = 1, kSingleItemPerDocument = 2 };

    TBCreateMergedDocument();
    ~TBCreateMergedDocument();
    TBCreateMergedDocument(const TBCreateMergedDocument&) = delete;
    TBCreateMergedDocument& operator=(const TBCreateMergedDocument&) = delete;

    // 0 and 2 fill grids in columns; every other number in rows (1).
    void SetDirectionFromNumber(int32 direction) { fDirection = direction == 0 || direction == 2 ? direction : 1; }
    // 1 and 2 as they are; every other number one record per page range.
    void SetRecordsPaginationFromNumber(int32 mode)
    {
        fRecordsPagination = mode == 1 || mode == 2 ? static_cast<eRecordsPagination>(mode) : kSingleItemPerPage;
    }
    // Takes over the caller's reference, released by Clean; the wrapper held so far goes.
    void SetProductGroupWrapper(ITBProductGroupWrapper* wrapper);
    // Lets the wrapper go, forgets the record count and closes the progress bar.
    void Clean();

    // The whole run; false when it stops before it begins (no template, no data source, no
    // records) and when a copy of the template could not be made (the records that went
    // nowhere named to the user); true otherwise, also when the user cancelled.
    bool16 Paginate(UIDRef& templateDocument, const UIDRef& source);
    // Lays the records of one preview page (from 1) out into the template itself.
    bool16 ShowPreview(UIDRef& templateDocument, const UIDRef& source, int32 previewPage);
    // The number of preview pages.
    int32 GetLastPaginatePage(UIDRef& templateDocument, const UIDRef& source);

    // The documents' own file extension: a name holding it is a saved document's.
    static constexpr const char* kDocumentExtension = ".tzdoc";
    // The next free name after `name` for a copy: "Catalogue.tzdoc" gives "Catalogue-1.tzdoc",
    // "Untitled-3" gives "Untitled-4", taking the first number that neither an open document
    // (compared case-blind) nor an entry of `folder` has. With `number`, no number below it is
    // tried, and it is given the number taken: a run names its copies on past the last it took
    // instead of looking through them all again. False, `name` unchanged, only when the
    // numbers run out.
    static bool16 GetUniqueDocumentName(PMString& name, const std::filesystem::path& folder,
                                        int32* number = nullptr);
    // The records of a run: the wrapper's entries when a wrapper is set, else the records of
    // the source's data source; 0 without a data source.
    int32 ObtainRecordListSource(const UIDRef& source) const;

    int32 GetDirection() const { return fDirection; }
    eRecordsPagination GetRecordsPagination() const { return fRecordsPagination; }
    ITBProductGroupWrapper* GetProductGroupWrapper() const { return fWrapper; }
    // Every document filled by the last run, in order.
    const K2Vector<UIDRef>& GetDocuments() const { return fDocuments; }
    // The records (numbers from 1) that the last run could place nowhere: no copy of the
    // template, page or items could be made for them.
    const K2Vector<int32>& GetRecordsLeftOut() const { return fLeftOut; }
    bool16 ProgressBarWasCancelled() const { return fCancelled; }
    // The mode or direction as 0, 1 or 2.
    int32 GetRecordsPaginationAsNumber() const { return GetPaginationAsNumber(fRecordsPagination); }
    static int32 GetPaginationAsNumber(int32 mode) { return mode == 1 || mode == 2 ? mode : 0; }
    int32 GetDirectionAsNumber() const { return fDirection == 1 || fDirection == 2 ? fDirection : 0; }

    // Document and page operations of the run.
    // A fresh, uniquely named copy of the template, saved in the data source's "Scripts" folder
    // and opened from there; false (the user told once) when none can be made.
    bool16 OpenCopyOfDocument(UIDRef& templateDocument, UIDRef& copy);
    static bool16 SaveDocument(const UIDRef& document);
    static bool16 SaveDocAsCopy2(const IDFile& file, const UIDRef& document);
    static bool16 OpenDocument(const IDFile& file, UIDRef& document, bool16 openAsCopy, bool16 lastFlag);
    // The spread holding page n (from 1), nil when none.
    static UIDRef GetSpreadFromPage(int32 page, const UIDRef& document);
    // Copies of the spreads holding pages 1..n of `source`, after the last spread of `target`.
    static bool16 CopySpreadPages(const UIDRef& source, const UIDRef& target, int32 pages);
    // Takes away the section starting at page n; true, nothing changed, when none starts there.
    static bool16 RemoveSectionStart(const UIDRef& document, int32 page);
    static bool16 RemoveSplineItemsFromPage(const UIDRef& document, int32 page);
    // Moves the items together so that their joint top left lies at `point`.
    static bool16 PositionSplineItems(const UIDList& items, const PMPoint& point);
    static bool16 MoveSplineItem(const UIDRef& item, PMReal dx, PMReal dy);
    static bool16 DuplicateSplineItems(const UIDList& items, UIDList& copies);
    static bool16 DuplicateSplinItem(const UIDRef& item, UIDRef& copy, UID target);
    // Deletes the items in order, stopping with false at the first that fails.
    static bool16 DeleteSplineItems(const UIDList& items);
    // The host's error code, 0 when the item went.
    static ErrorCode DeleteSplineItem(const UIDRef& item);
    static bool16 MoveSplineItemsToSpread(const UIDList& items, const UIDRef& spread);
    static bool16 MoveItemToSpread(const UIDRef& item, const UIDRef& spread);
    // A page added at the end by the pagination module; false without the module.
    static bool16 InsertPage(const UIDRef& document);
    // Deletes the pages at page-list positions first..last (from 0); a failure is not passed on.
    static void DeletePages(const UIDRef& document, int32 first, int32 last);
    static bool16 SaveDocAsCopy(const IDFile& file, const UIDRef& document);
    static IDFile GetDocLocation(const UIDRef& document);
    // Whether the item lies inside the margin box of page n.
    static bool16 SplineItemOnPage(const UIDRef& document, const UIDRef& item, int32 page);

    // Page geometry, pages from 1, rectangles in pasteboard coordinates.
    static int32 GetNumberOfPages(const UIDRef& document);
    static UID GetPageUID(int32 page, const UIDRef& document);
    static bool16 GetPageBounds(int32 page, const UIDRef& document, PMRect& bounds);
    static bool16 GetPageMargins(const UIDRef& document, int32 page, PMRect& margins);
    // The page's bounds less its margins; a left-hand page takes its right margin on the left.
    static bool16 GetPageBoundsWithMargin(int32 page, const UIDRef& document, PMRect& box);
    static bool16 GetItemPageBounds(const UIDRef& item, PMRect& bounds);
    static bool16 GetBoundingFrame(const UIDList& items, PMRect& bounds);
    // Page items of page n, as the spread reports them.
    static void GetPageItems(int32 page, const UIDRef& document, UIDList& items);
    // The grid entry: page 1's items that may be laid out.
    static UIDList GetBoxesOnPageForEntry(const UIDRef& document);
    static int32 GetBoxesInPageRangeForEntry(const UIDRef& document, UIDList& items, int32 first, int32 last);
    static bool16 IsValidSplineItem(const UIDRef& item);
    // The grid cells of page 1 in row order, at most the record count.
    int32 MaxRecordsCanFitOnPage(const UIDRef& document) const;

    PMReal fHorizontalGap{0.0};
    PMReal fVerticalGap{0.0};
    int32 fMaxPagesPerDocument = 50;
    bool16 fLimitPagesPerDocument = 0;
    int32 fMaxDocuments = 5;
    bool16 fLimitDocuments = 0;
    int32 fMaxRecordsPerDocument = 50;
    bool16 fLimitRecordsPerDocument = 0;
    bool16 fShowReport = 0;
    bool16 fRemoveEmptyFieldParas = 0;

private:
    struct GridAxes;

    ITBProductGroupWrapper* CreateProductGroupWrapper(int32 record) const;
    bool16 PlaceTBProductOnDocument(const UIDList& items, int32 record);
    bool16 PaginateItems(const UIDRef& document);
    bool16 PaginateSingleItemPerPageRange(const UIDRef& document, int32 start);
    bool16 PaginateSingleItemPerDocument(const UIDRef& document);
    bool16 PaginateSingleItemOnDocument(const UIDRef& document, int32 record);
    bool16 PaginateMultipleItemsPerPage(const UIDRef& document, int32 start, bool inRows);
    bool16 OpenCopyOfDocumentWithNewName(UIDRef& templateDocument, UIDRef& copy);
    // A new page i at the end of the document, holding none of the template's items.
    bool16 AddGridPage(const UIDRef& document, int32 page);
    int32 GetStartRecordIndex() const;
    int32 GetEndRecordIndex() const;
    int32 GetRecordsPerPageViaMode(const UIDRef& document) const;
    void CalculateStartAndEndRecord(const UIDRef& document, int32 page, int32& start, int32& end) const;
    void SetPreviewMode(bool16 on);
    void ProgressBarShow();
    void ProgressBarUpdate();
    void ProgressBarClose();
    bool16 ProgressBarNotCancelled() const { return !fCancelled; }
    void ShowReport();
    // Records r..last went nowhere.
    void LeaveOut(int32 first, int32 last);
    // The key of record n (a group entry's name), or its number when it has neither.
    PMString RecordName(int32 record) const;
    // Tells the user which records went nowhere, by key.
    void ShowRecordsLeftOut() const;
    void RemoveEmptyFieldParaTagsAllDocs();
    static void RemoveEmptyFieldParaTags(const UIDRef& document);

    UIDRef fTemplateDocument;
    ITBProductGroupWrapper* fWrapper = nullptr;
    UIDRef fRecordSource;
    int32 fDirection = 1;
    eRecordsPagination fRecordsPagination = kSingleItemPerPage;
    bool16 fOpenCopy = 1;
    int32 fRecordCount = 0;
    bool16 fPreviewMode = 0;
    int32 fPreviewStartRecord = 0;
    int32 fPreviewEndRecord = 0;
    int32 fSavedMaxPagesPerDocument = 0;
    bool16 fSavedLimitPagesPerDocument = 0;
    int32 fSavedMaxDocuments = 0;
    bool16 fSavedLimitDocuments = 0;
    int32 fSavedMaxRecordsPerDocument = 0;
    bool16 fSavedLimitRecordsPerDocument = 0;
    K2Vector<UIDRef> fDocuments;
    std::unique_ptr<TaskProgressBar> fProgressBar;
    bool16 fCancelled = 0;
    // A copy that could not be made is told once a run; later ones fail without a word.
    bool16 fCopyFailureShown = 0;
    bool16 fCopyFailed = 0;
    // The number the run's next copy is named from.
    int32 fNextCopyNumber = 0;
    K2Vector<int32> fLeftOut;
};
