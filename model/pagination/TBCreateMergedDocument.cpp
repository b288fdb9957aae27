// The run of a merged document: which record goes on which items, where the items go, and
// when pages and copies of the template are added. The page and document operations it
// uses are in TBCreateMergedDocumentPages.cpp.

#include "TBCreateMergedDocument.h"

#include "ITBClassFactory.h"
#include "ITBImageURLCaching.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductStyle.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBReports.h"
#include "TBError.h"
#include "TBID.h"

#include "database/IDataBase.h"
#include "drawing/StringUtils.h"
#include "layout/DocumentManager.h"
#include "layout/IDocument.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"
#include "user/CAlert.h"
#include "user/TaskProgressBar.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>
#include <system_error>

namespace {

// A reference needs both a database and a UID before an interface is asked of it.
bool MergedIsValid(const UIDRef& ref)
{
    return ref.GetDataBase() && ref.GetUID() != kInvalidUID;
}

std::string MergedLower(std::string text)
{
    // The unsigned char parameter matters: UTF-8 bytes above 127 would otherwise reach tolower as
    // negative values, for which its behaviour is undefined.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Looks at the open documents by name, ignoring case. GetUniqueDocumentName needs this beside its
// look into the folder, because an open document need not have been saved there.
bool IsOpenDocumentName(const std::string& candidate)
{
    DocumentManager& manager = DocumentManager::Get();
    const std::string wanted = MergedLower(candidate);
    for (int32 i = 0; i < manager.GetDocumentCount(); ++i) {
        InterfacePtr<IDocument> document(manager.GetNthDocument(i), IID_IDOCUMENT);
        if (document && MergedLower(document->GetName().GetUTF8String()) == wanted) return true;
    }
    return false;
}

InterfacePtr<ITBProductStyle> NewMergedProductStyle()
{
    return InterfacePtr<ITBProductStyle>(
        static_cast<ITBProductStyle*>(::CreateObject(kTBProductStyleBoss, IID_ITBPRODUCTSTYLE)));
}

PMString MergedProgressTitle()
{
    PMString title("0x53500kTBSCreateMergedDocumentProgressTextKey");
    title.Translate();
    return title;
}

}  // namespace

// The two ways of filling a grid as one: `along` is the axis cells follow each other on
// (x in rows, y in columns), `across` the one lines of cells follow each other on.
struct TBCreateMergedDocument::GridAxes {
    // Cell size is that of the frame around the template's items; the gaps lie between cells and
    // are not added at the page margins.
    bool fInRows;
    PMReal fWidth, fHeight, fHorizontalGap, fVerticalGap;

    // No further cell after the one at `at` on its line.
    bool LineFull(const PMPoint& at, const PMRect& box) const
    {
        // The test asks whether the next cell would still end inside the box. With width 100, gap
        // 10 and a right edge at 320, a cell at 0 leaves room (210), one at 110 just does (320 is
        // not greater than 320), and one at 220 ends the line (430).
        return fInRows ? at.X() + fWidth + fHorizontalGap + fWidth > box.Right()
                       : at.Y() + fHeight + fVerticalGap + fHeight > box.Bottom();
    }
    // No further line after the one of `at` on the page.
    bool PageFull(const PMPoint& at, const PMRect& box) const
    {
        return fInRows ? at.Y() + fHeight + fVerticalGap + fHeight > box.Bottom()
                       : at.X() + fWidth + fHorizontalGap + fWidth > box.Right();
    }
    PMPoint NextCell(const PMPoint& at) const
    {
        return fInRows ? PMPoint(at.X() + fWidth + fHorizontalGap, at.Y())
                       : PMPoint(at.X(), at.Y() + fHeight + fVerticalGap);
    }
    PMPoint NextLine(const PMPoint& at, const PMRect& box) const
    {
        // A new line starts again at the margin: the left one in rows, the top one in columns.
        return fInRows ? PMPoint(box.Left(), at.Y() + fHeight + fVerticalGap)
                       : PMPoint(at.X() + fWidth + fHorizontalGap, box.Top());
    }
};

TBCreateMergedDocument::TBCreateMergedDocument() = default;

TBCreateMergedDocument::~TBCreateMergedDocument()
{
    Clean();
}

void TBCreateMergedDocument::SetProductGroupWrapper(ITBProductGroupWrapper* wrapper)
{
    Clean();
    if (wrapper) fWrapper = wrapper;
}

void TBCreateMergedDocument::Clean()
{
    // The pointer is cleared after the release, so a second call, such as the destructor's,
    // releases nothing again. The record count goes too, as it may have come from this wrapper.
    if (fWrapper) fWrapper->Release();
    fWrapper = nullptr;
    fRecordCount = 0;
    ProgressBarClose();
}

// Finds a free name of the form stem-number and writes it back to name. A number passed in is the
// lowest one to try and comes back as the one used, so a run of copies need not start counting
// from 1 each time. On kFalse both stay unchanged.
bool16 TBCreateMergedDocument::GetUniqueDocumentName(PMString& name, const std::filesystem::path& folder,
                                                     int32* number)
{
    const std::string given = name.GetUTF8String();
    std::string stem = given;
    std::string tail;
    int32 next = 1;
    const size_t extension = given.find(kDocumentExtension);
    if (extension != std::string::npos) {
        // A name with the extension keeps its whole stem: "List-3" plus extension becomes
        // "List-3-1" plus extension. Without the extension, "Untitled-3" becomes "Untitled-4".
        stem = given.substr(0, extension);
        tail = given.substr(extension);
    } else {
        // An untitled document's own number counts on from itself.
        const size_t dash = given.rfind('-');
        const std::string digits = dash == std::string::npos ? std::string() : given.substr(dash + 1);
        // Fewer than nine digits keeps std::stoi and the 1 added to it within int32. A longer
        // number is left as part of the stem.
        if (!digits.empty() && digits.size() < 9 &&
            std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); })) {
            stem = given.substr(0, dash);
            next = std::stoi(digits) + 1;
        }
    }
    if (number && *number > next) next = *number;
    // Every entry of the folder counts, a link that leads nowhere too: writing through it
    // would put the copy somewhere else.
    for (; next > 0 && next < std::numeric_limits<int32>::max(); ++next) {
        const std::string candidate = stem + "-" + std::to_string(next) + tail;
        std::error_code error;
        const auto entry = std::filesystem::symlink_status(folder / candidate, error);
        const bool taken = entry.type() != std::filesystem::file_type::not_found &&
                           entry.type() != std::filesystem::file_type::none;
        // A name must be free in the folder and among the open documents; otherwise the next
        // number is tried.
        if (taken || IsOpenDocumentName(candidate)) continue;
        name = PMString(candidate.c_str(), PMString::kDontTranslateDuringCall);
        if (number) *number = next;
        return kTrue;
    }
    return kFalse;
}

// The wrapper's children decide the count where there is one, otherwise the project's record list
// does. A source without a project counts 0 even when a wrapper is set.
int32 TBCreateMergedDocument::ObtainRecordListSource(const UIDRef& source) const
{
    if (!MergedIsValid(source)) return 0;
    InterfacePtr<ITBProject> project(source, IID_ITBPROJECT);
    if (!project) return 0;
    if (fWrapper) return fWrapper->Length();
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    return records ? records->Length() : 0;
}

// Used where no wrapper was given. The new wrapper comes back without a reference added here, so
// callers take one with AddRef and give it back with Release when done.
ITBProductGroupWrapper* TBCreateMergedDocument::CreateProductGroupWrapper(int32 record) const
{
    InterfacePtr<ITBProject> project(fRecordSource, IID_ITBPROJECT);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    Utils<ITBClassFactory> factory;
    if (!project || !records || !factory || record < 1) return nullptr;
    // Record n is the one the data source numbers n - 1, wherever the list holds it.
    ITBRecord* found = nullptr;
    for (int32 i = 0; i < records->Length() && !found; ++i) {
        ITBRecord* candidate = records->GetAt(i);
        if (candidate && candidate->GetIndex() == record - 1) found = candidate;
    }
    // No record carries that index, so the position in the list decides: for record 3 first the
    // index 2 is looked for, then the list's third place is taken.
    if (!found && record <= records->Length()) found = records->GetAt(record - 1);
    return found ? factory->NewProductWrapper(project, found, kFalse) : nullptr;
}

// Populates items with one record, numbered from 1. The record's entry is put into a temporary
// group of its own, so the style sees that record alone and not the rest of the run's tree.
bool16 TBCreateMergedDocument::PlaceTBProductOnDocument(const UIDList& items, int32 record)
{
    InterfacePtr<ITBProject> project(fRecordSource, IID_ITBPROJECT);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    Utils<ITBClassFactory> factory;
    if (!project || !records || !factory || items.IsEmpty()) return kFalse;
    ITBProductGroupWrapper* group = factory->NewGroupWrapper(kFalse);
    if (!group) return kFalse;
    group->AddRef();
    ITBProductGroupWrapper* entry = fWrapper ? fWrapper->GetByIndex(static_cast<uint32>(record - 1))
                                             : CreateProductGroupWrapper(record);
    if (!entry) {
        group->Release();
        return kFalse;
    }
    // The run's own tree keeps the entry: it goes back to its parent there afterwards.
    ITBProductGroupWrapper* parent = entry->GetParent();
    // This reference keeps the entry alive while it is taken out of the group again. For an entry
    // made just for this call, the matching Release gives it up.
    entry->AddRef();
    group->Append(entry);
    ErrorCode result = 1;
    PMString message;
    if (InterfacePtr<ITBProductStyle> style = NewMergedProductStyle(); style) {
        try {
            style->SetNoExpansion(kTrue);
            style->Initialise(items, group, 0, 15, kFalse, 0);
            result = style->PopulateAndApplyPaginationRules(&message);
        } catch (const TBError& failure) {
            message = failure.GetErrorText();
        }
    }
    group->RemoveByIndex(0);
    entry->SetParent(parent);
    entry->Release();
    group->Release();
    return result != kSuccess && !message.IsEmpty() ? kFalse : kTrue;
}

// Starts a whole run: state of an earlier run is reset, the records are counted, images are
// fetched, and the items are then filled in a copy or in the template itself, depending on
// fOpenCopy. The count has to come before the progress bar, which is sized by it.
bool16 TBCreateMergedDocument::Paginate(UIDRef& templateDocument, const UIDRef& source)
{
    if (!MergedIsValid(templateDocument) || !MergedIsValid(source)) return kFalse;
    fRecordSource = source;
    fCancelled = kFalse;
    fCopyFailureShown = kFalse;
    fCopyFailed = kFalse;
    fNextCopyNumber = 0;
    fLeftOut.clear();
    fDocuments.clear();
    InterfacePtr<ITBProject> project(source, IID_ITBPROJECT);
    if (!project) return kFalse;
    fRecordCount = ObtainRecordListSource(source);
    fTemplateDocument = templateDocument;
    if (fRecordCount <= 0) return kFalse;

    // Images named by URL come down together, before the first record is placed.
    if (Utils<ITBImageURLCaching> images; images) {
        images->BeginSession();
        if (fWrapper)
            images->BuildListOfUniqueImageURLs(fWrapper, project);
        else
            images->BuildListOfUniqueImageURLs(project);
        images->DownloadImages(kTrue);
        images->EndSession(kFalse, kTrue);
    }

    ProgressBarShow();
    if (fOpenCopy) {
        UIDRef copy;
        if (OpenCopyOfDocument(templateDocument, copy))
            PaginateItems(copy);
        else
            LeaveOut(GetStartRecordIndex(), GetEndRecordIndex());
    } else {
        PaginateItems(templateDocument);
    }
    // The bar is closed before the report and the alert come up. After a cancelled run the report
    // and the clean-up of empty paragraphs are skipped.
    ProgressBarClose();
    if (fShowReport && !fCancelled) ShowReport();
    if (fRemoveEmptyFieldParas && !fCancelled) RemoveEmptyFieldParaTagsAllDocs();
    // The documents made stay open for the user; what went nowhere is said, and the run is
    // not reported as done.
    if (!fLeftOut.empty()) ShowRecordsLeftOut();
    // Cancelling alone does not make the result kFalse; records left out or a failed copy do.
    return fLeftOut.empty() && !fCopyFailed ? kTrue : kFalse;
}

bool16 TBCreateMergedDocument::PaginateItems(const UIDRef& document)
{
    // Documents are listed as soon as they are to be filled, since the report and the paragraph
    // clean-up work from this list. The start of 0 passed below stands for the first record of the
    // run.
    fDocuments.push_back(document);
    switch (fRecordsPagination) {
        case kSingleItemPerDocument:
            return PaginateSingleItemPerDocument(document);
        case kMultipleItemsPerPage:
            return PaginateMultipleItemsPerPage(document, 0, fDirection == 1);
        default:
            return PaginateSingleItemPerPageRange(document, 0);
    }
}

int32 TBCreateMergedDocument::GetStartRecordIndex() const
{
    // Record numbers count from 1, and both ends are included. Outside the preview the run goes
    // from 1 to fRecordCount, so lowering that count shortens it.
    return fPreviewMode && fPreviewStartRecord > 0 ? fPreviewStartRecord : 1;
}

int32 TBCreateMergedDocument::GetEndRecordIndex() const
{
    return fPreviewMode && fPreviewEndRecord > 0 ? fPreviewEndRecord : fRecordCount;
}

// Repeats the template's full set of pages for each record behind the first. When a document has
// its share of records, a new copy is opened and the method calls itself with the next record as
// start.
bool16 TBCreateMergedDocument::PaginateSingleItemPerPageRange(const UIDRef& document, int32 start)
{
    // Taken before any page is added: this is the size of one record's block of pages from here
    // on.
    const int32 range = GetNumberOfPages(document);
    UIDList items(document.GetDataBase());
    if (GetBoxesInPageRangeForEntry(document, items, 1, range) == 0) return kFalse;
    const int32 first = start > 0 ? start : GetStartRecordIndex();
    PlaceTBProductOnDocument(items, first);
    ProgressBarUpdate();
    if (fPreviewMode) return kTrue;
    for (int32 r = first + 1; r <= GetEndRecordIndex() && ProgressBarNotCancelled(); ++r) {
        // With a limit of 3 and first at 1, record 4 gives 4 and goes to a new document, where
        // first is 4 and the count begins again. If no copy can be opened, the record is added to
        // this document instead.
        if (fLimitRecordsPerDocument && fMaxRecordsPerDocument > 0 && r - first + 1 > fMaxRecordsPerDocument) {
            UIDRef copy;
            if (OpenCopyOfDocument(fTemplateDocument, copy)) {
                fDocuments.push_back(copy);
                return PaginateSingleItemPerPageRange(copy, r);
            }
        }
        // The template's own pages: the document's hold the first record, and what record r
        // does not replace (a picture it has not) would stay.
        const int32 before = GetNumberOfPages(document);
        if (CopySpreadPages(fOpenCopy ? fTemplateDocument : document, document, range)) {
            RemoveSectionStart(document, before + 1);
            const int32 after = GetNumberOfPages(document);
            UIDList copied(document.GetDataBase());
            // The block just added is the last one: with a two-page template and four pages now in
            // the document, the items come from pages 3 to 4.
            if (GetBoxesInPageRangeForEntry(document, copied, after - range + 1, after) > 0)
                PlaceTBProductOnDocument(copied, r);
        } else {
            LeaveOut(r, r);
        }
        ProgressBarUpdate();
    }
    return kTrue;
}

bool16 TBCreateMergedDocument::PaginateSingleItemOnDocument(const UIDRef& document, int32 record)
{
    UIDList items(document.GetDataBase());
    if (GetBoxesInPageRangeForEntry(document, items, 1, GetNumberOfPages(document)) == 0) return kFalse;
    return PlaceTBProductOnDocument(items, record);
}

// Gives each record a document of its own: the first goes into the document passed in, the others
// into fresh copies of the template. A copy that cannot be opened costs its own record only, and
// the run goes on.
bool16 TBCreateMergedDocument::PaginateSingleItemPerDocument(const UIDRef& document)
{
    // The limit is applied by lowering the count itself: with 50 records and a limit of 20 the run
    // ends at record 20, and the other 30 are not listed as left out.
    if (!fPreviewMode && fLimitDocuments && fMaxDocuments > 0 && fMaxDocuments < fRecordCount)
        fRecordCount = fMaxDocuments;
    const int32 first = GetStartRecordIndex();
    PaginateSingleItemOnDocument(document, first);
    ProgressBarUpdate();
    if (fPreviewMode) return kTrue;
    for (int32 r = first + 1; r <= GetEndRecordIndex() && ProgressBarNotCancelled(); ++r) {
        UIDRef copy;
        if (OpenCopyOfDocument(fTemplateDocument, copy)) {
            fDocuments.push_back(copy);
            PaginateSingleItemOnDocument(copy, r);
        } else {
            LeaveOut(r, r);
        }
        ProgressBarUpdate();
    }
    return kTrue;
}

bool16 TBCreateMergedDocument::AddGridPage(const UIDRef& document, int32 page)
{
    // The count before copying marks where the new pages begin; a spread can bring more than one.
    // The result tells whether the wanted page exists now.
    const int32 before = GetNumberOfPages(document);
    if (!CopySpreadPages(fTemplateDocument, document, 1)) return kFalse;
    RemoveSectionStart(document, before + 1);
    // The template's items came along with its spread: the new pages start empty.
    for (int32 p = before + 1; p <= GetNumberOfPages(document); ++p) RemoveSplineItemsFromPage(document, p);
    return GetNumberOfPages(document) >= page ? kTrue : kFalse;
}

// Lays records out in a grid of equal cells, moving to a new page when the grid is full and to a
// new document when the page limit is reached. In between, at holds the cell of the record placed
// last.
bool16 TBCreateMergedDocument::PaginateMultipleItemsPerPage(const UIDRef& document, int32 start, bool inRows)
{
    const UIDList entry = GetBoxesOnPageForEntry(document);
    if (entry.IsEmpty()) return kFalse;
    PMRect bounds;
    if (!GetBoundingFrame(entry, bounds)) return kFalse;
    const GridAxes grid{inRows, bounds.Width(), bounds.Height(), fHorizontalGap, fVerticalGap};
    int32 page = 1;
    PMRect box;
    if (!GetPageBoundsWithMargin(page, document, box)) return kFalse;
    PMPoint at(box.Left(), box.Top());
    // The entry is moved to the first cell before the blank set is duplicated and before it is
    // filled.
    PositionSplineItems(entry, at);
    // Each further record's items are made from a set the first record has not filled: a
    // duplicate of the filled entry would keep what the next record does not replace (the
    // first record's picture where the next has none).
    const int32 first = start > 0 ? start : GetStartRecordIndex();
    UIDList blank(document.GetDataBase());
    // Duplicates are needed only when more than one record follows from here. If they cannot be
    // made completely, the partial set is deleted and the filled entry serves as the source.
    if (GetEndRecordIndex() > first && !DuplicateSplineItems(entry, blank)) {
        DeleteSplineItems(blank);
        blank = UIDList(document.GetDataBase());
    }
    const UIDList& source = blank.IsEmpty() ? entry : blank;
    // The blank set is a working copy that must not stay in the document, so this runs on both
    // ways out of the loop: at its end and before the switch to a new document.
    const auto dropBlank = [&blank] {
        if (!blank.IsEmpty()) DeleteSplineItems(blank);
        blank = UIDList(blank.GetDataBase());
    };
    PlaceTBProductOnDocument(entry, first);
    ProgressBarUpdate();

    // The page count and the current page's spread are known here: asking the document for them
    // walks its spreads, once a record would make a long run slow.
    int32 pages = GetNumberOfPages(document);
    UIDRef pageSpread = GetSpreadFromPage(page, document);
    for (int32 r = first + 1; r <= GetEndRecordIndex() && ProgressBarNotCancelled(); ++r) {
        UIDList copy(document.GetDataBase());
        // When duplicating fails, at is not moved on, so the next record takes the cell and no gap
        // is left in the grid.
        if (!DuplicateSplineItems(source, copy)) {
            // A record without all its items is not placed: the duplicates made go again.
            DeleteSplineItems(copy);
            LeaveOut(r, r);
            ProgressBarUpdate();
            continue;
        }
        bool placed = true;
        if (grid.LineFull(at, box) && grid.PageFull(at, box)) {
            ++page;
            // Only a page that would have to be added counts against the limit; pages the document
            // already has are filled first. With one page and a limit of 2, page 2 is added here,
            // while the record that needs page 3 opens the next document.
            if (page > pages && fLimitPagesPerDocument && fMaxPagesPerDocument > 0 && page > fMaxPagesPerDocument) {
                // The next copy is opened before this record's items go: a copy that cannot be
                // made leaves the record to a page added here.
                UIDRef next;
                if (OpenCopyOfDocument(fTemplateDocument, next)) {
                    DeleteSplineItems(copy);
                    dropBlank();
                    fDocuments.push_back(next);
                    return PaginateMultipleItemsPerPage(next, r, inRows);
                }
            }
            if (page > pages) {
                AddGridPage(document, page);
                // Counted again rather than raised by one, because a copied spread can hold
                // several pages. If none was added, the page bounds below cannot be had and the
                // record is left out.
                pages = GetNumberOfPages(document);
            }
            pageSpread = GetSpreadFromPage(page, document);
            // The box is read anew for the page, as its margins may differ from the last one's.
            // The items have to be on the page's spread before they are positioned.
            placed = GetPageBoundsWithMargin(page, document, box) && pageSpread.GetDataBase() &&
                     MoveSplineItemsToSpread(copy, pageSpread);
            if (placed) {
                at = PMPoint(box.Left(), box.Top());
            } else {
                // The page step is taken back, so the next record finds the grid full again and
                // makes its own attempt at a new page.
                --page;
                pageSpread = GetSpreadFromPage(page, document);
            }
        } else {
            // The source set stands on the first page's spread, so duplicates meant for a later
            // page are moved to that page's spread first.
            if (page > 1 && pageSpread.GetDataBase()) MoveSplineItemsToSpread(copy, pageSpread);
            at = grid.LineFull(at, box) ? grid.NextLine(at, box) : grid.NextCell(at);
        }
        if (placed) {
            PositionSplineItems(copy, at);
            PlaceTBProductOnDocument(copy, r);
        } else {
            DeleteSplineItems(copy);
            LeaveOut(r, r);
        }
        ProgressBarUpdate();
    }
    dropBlank();
    return kTrue;
}

// Walks the same grid as the run without placing anything. Going in rows is enough, since equal
// cells give the same number per page in columns. The count stops at fRecordCount, which must be
// set before: a page with 3 by 2 cells gives 6, but only 4 when there are 4 records.
int32 TBCreateMergedDocument::MaxRecordsCanFitOnPage(const UIDRef& document) const
{
    const UIDList entry = GetBoxesOnPageForEntry(document);
    PMRect bounds, box;
    if (entry.IsEmpty() || !GetBoundingFrame(entry, bounds) || !GetPageBoundsWithMargin(1, document, box)) return 0;
    const GridAxes grid{true, bounds.Width(), bounds.Height(), fHorizontalGap, fVerticalGap};
    PMPoint at(box.Left(), box.Top());
    int32 count = 1;
    for (int32 k = 2; k <= fRecordCount; ++k) {
        if (grid.LineFull(at, box)) {
            if (grid.PageFull(at, box)) return count;
            at = grid.NextLine(at, box);
        } else {
            at = grid.NextCell(at);
        }
        ++count;
    }
    return count;
}

int32 TBCreateMergedDocument::GetRecordsPerPageViaMode(const UIDRef& document) const
{
    if (fRecordsPagination != kMultipleItemsPerPage) return 1;
    const int32 capacity = MaxRecordsCanFitOnPage(document);
    // At least 1, so the page arithmetic built on it cannot give an end before its start on the
    // first page.
    return capacity > 0 ? capacity : 1;
}

void TBCreateMergedDocument::CalculateStartAndEndRecord(const UIDRef& document, int32 page, int32& start,
                                                        int32& end) const
{
    start = end = page;
    if (fRecordsPagination != kMultipleItemsPerPage) return;
    const int32 perPage = GetRecordsPerPageViaMode(document);
    // With 6 records a page and 15 in all, page 3 runs from 13 to 15. Page 4 would start at 19,
    // past the count, which ShowPreview takes as no such page.
    start = page * perPage - perPage + 1;
    end = std::min(page * perPage, fRecordCount);
}

int32 TBCreateMergedDocument::GetLastPaginatePage(UIDRef& templateDocument, const UIDRef& source)
{
    if (!MergedIsValid(templateDocument) || !MergedIsValid(source)) return 1;
    fRecordSource = source;
    fRecordCount = ObtainRecordListSource(source);
    if (fRecordCount <= 0) return 1;
    fTemplateDocument = templateDocument;
    const int32 perPage = fRecordsPagination == kMultipleItemsPerPage ? MaxRecordsCanFitOnPage(templateDocument) : 1;
    if (perPage <= 0) return 1;
    // Rounds up, so a last page that is only partly filled counts: 15 records at 6 a page give 20
    // / 6, which is 3.
    return (fRecordCount + perPage - 1) / perPage;
}

// Fills the given document itself with the records of one page; no copy is opened first. The
// record count and the template are set before the start and end are worked out, because the
// capacity of a page depends on them.
bool16 TBCreateMergedDocument::ShowPreview(UIDRef& templateDocument, const UIDRef& source, int32 previewPage)
{
    if (!MergedIsValid(templateDocument) || !MergedIsValid(source)) return kTrue;
    fRecordSource = source;
    fCancelled = kFalse;
    ProgressBarClose();
    fRecordCount = ObtainRecordListSource(source);
    fTemplateDocument = templateDocument;
    if (fRecordCount <= 0) return kFalse;
    int32 start = 0, end = 0;
    CalculateStartAndEndRecord(templateDocument, previewPage, start, end);
    if (fRecordCount < start) return kFalse;
    fPreviewStartRecord = start;
    fPreviewEndRecord = end;
    // The preview limits are in force only around PaginateItems. Switching them off again also
    // resets the preview's record range, so a later full run starts at record 1.
    SetPreviewMode(kTrue);
    PaginateItems(templateDocument);
    SetPreviewMode(kFalse);
    return kTrue;
}

// Switching on saves the user's limits and switching off puts them back, so the calls must come in
// pairs: a second switch on would save the preview's own limits over the user's.
void TBCreateMergedDocument::SetPreviewMode(bool16 on)
{
    if (on) {
        fSavedMaxPagesPerDocument = fMaxPagesPerDocument;
        fSavedLimitPagesPerDocument = fLimitPagesPerDocument;
        fSavedMaxDocuments = fMaxDocuments;
        fSavedLimitDocuments = fLimitDocuments;
        fSavedMaxRecordsPerDocument = fMaxRecordsPerDocument;
        fSavedLimitRecordsPerDocument = fLimitRecordsPerDocument;
        fPreviewMode = kTrue;
        fMaxPagesPerDocument = 1;
        fMaxDocuments = 1;
        fLimitPagesPerDocument = kTrue;
        fLimitDocuments = kTrue;
        return;
    }
    fPreviewMode = kFalse;
    fPreviewStartRecord = fPreviewEndRecord = 0;
    fMaxPagesPerDocument = fSavedMaxPagesPerDocument;
    fLimitPagesPerDocument = fSavedLimitPagesPerDocument;
    fMaxDocuments = fSavedMaxDocuments;
    fLimitDocuments = fSavedLimitDocuments;
    fMaxRecordsPerDocument = fSavedMaxRecordsPerDocument;
    fLimitRecordsPerDocument = fSavedLimitRecordsPerDocument;
}

void TBCreateMergedDocument::ProgressBarShow()
{
    ProgressBarClose();
    fCancelled = kFalse;
    // Runs of up to 10 records go without a bar. ProgressBarUpdate then returns at once and leaves
    // fCancelled as it is.
    if (fRecordCount > 10)
        fProgressBar = std::make_unique<TaskProgressBar>(MergedProgressTitle(), fRecordCount, kTrue, kTrue, nullptr, 0);
}

void TBCreateMergedDocument::ProgressBarUpdate()
{
    if (!fProgressBar) return;
    fProgressBar->DoTask(MergedProgressTitle(), 1);
    // The user's cancel is noted here, once a record, so the record in work is finished before a
    // loop can stop.
    fCancelled = fProgressBar->WasCancelled(kTrue);
}

void TBCreateMergedDocument::ProgressBarClose()
{
    fProgressBar.reset();
}

void TBCreateMergedDocument::ShowReport()
{
    Utils<ITBReports> reports;
    if (reports && !fDocuments.empty()) reports->ReportMergedDocumentData(fDocuments);
}

void TBCreateMergedDocument::LeaveOut(int32 first, int32 last)
{
    // Both ends are included: a single record is passed as first and last, a whole run by its
    // start and end.
    for (int32 record = first; record <= last; ++record) fLeftOut.push_back(record);
}

// Finds something the user can recognise a record by: its unique identifier, then, for an entry of
// the wrapper, its name, and at last its number, as in "record 7".
PMString TBCreateMergedDocument::RecordName(int32 record) const
{
    ITBProductGroupWrapper* entry = fWrapper ? fWrapper->GetByIndex(static_cast<uint32>(record - 1)) : nullptr;
    PMString name;
    if (entry) {
        name = entry->GetUniqueIdentifier();
        if (name.IsEmpty()) name = entry->GetName();
    } else if (ITBProductGroupWrapper* made = CreateProductGroupWrapper(record); made) {
        // The wrapper was made for this question only: the reference is held while the identifier
        // is copied into name and given back straight after.
        made->AddRef();
        name = made->GetUniqueIdentifier();
        made->Release();
    }
    if (name.IsEmpty()) {
        name = PMString("record ", PMString::kDontTranslateDuringCall);
        name.AppendNumber(record);
    }
    return name;
}

void TBCreateMergedDocument::ShowRecordsLeftOut() const
{
    PMString names;
    names.SetTranslatable(kFalse);
    for (size_t i = 0; i < fLeftOut.size(); ++i) {
        if (i > 0) names.Append(PMString(", ", PMString::kDontTranslateDuringCall));
        names.Append(RecordName(fLeftOut[i]));
    }
    PMString left, of;
    left.AppendNumber(static_cast<int32>(fLeftOut.size()));
    of.AppendNumber(fRecordCount);
    PMString message("0x53500kTBMergedRecordsLeftOutTextKey");
    message.Translate();
    // The text is translated before this, because the places for the three values are in the
    // translated message. Afterwards it is marked not translatable, so the finished text is not
    // looked up as a key.
    StringUtils::ReplaceStringParameters(&message, left, of, names);
    message.SetTranslatable(kFalse);
    CAlert::ErrorAlert(message);
}

void TBCreateMergedDocument::RemoveEmptyFieldParaTagsAllDocs()
{
    for (const UIDRef& document : fDocuments) RemoveEmptyFieldParaTags(document);
}

void TBCreateMergedDocument::RemoveEmptyFieldParaTags(const UIDRef& document)
{
    InterfacePtr<IStoryList> stories(document, IID_ISTORYLIST);
    if (!stories) return;
    // Stories are visited one by one, each with a new style object. A story without a text model
    // is passed over and does not stop the others.
    for (int32 i = 0; i < stories->GetUserAccessibleStoryCount(); ++i) {
        InterfacePtr<ITextModel> story(stories->GetNthUserAccessibleStoryUID(i), IID_ITEXTMODEL);
        InterfacePtr<ITBProductStyle> style = NewMergedProductStyle();
        if (story && style) style->RemoveEmptyFieldParas(story, 0, story->TotalLength() - 1, 1);
    }
}
