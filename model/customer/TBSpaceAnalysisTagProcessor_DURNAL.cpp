/*
 * Measures the height that each record's fields take up on the pages and writes it in millimetres
 * into a field of that record. ProcessTag handles fields in text and ProcessAdornedFrame handles
 * frames; both turn a field into page-relative positions and pass them to Record, which stores one
 * extent per page in fExtents. Fields of notice bodies and files are first credited to the notice
 * they belong to. ComputeRecordExtents then adds up the stored extents by record key, so the
 * document has to be walked before it is called.
 */
#include "TBSpaceAnalysisTagProcessor_DURNAL.h"

#include "ITBField.h"
#include "ITBPageItemData.h"
#include "ITBProject.h"
#include "ITBProjectHighLevel.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTagBoundsAttrData.h"
#include "TBProjectRecordHelper.h"
#include "TBStringUtils.h"
#include "TBTextUtils.h"

#include "database/IDataBase.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IMargins.h"
#include "layout/IPageList.h"
#include "layout/TransformTypes.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "text/ITextModel.h"
#include "user/CAlert.h"

#include <algorithm>

namespace {

PMString DurnalText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// The own name part of a data source name, upper-cased, is `name`.
bool DurnalNamedPart(ITBProjectManager* manager, const PMString& fullName, const char* name)
{
    // The name part is a local copy, so raising its case leaves the caller's string alone. `name`
    // must be given in upper case, or it can never match: "Notices" is compared as "NOTICES".
    PMString part = manager->GetProjectNamePart(fullName);
    part.ToUpper();
    return part == DurnalText(name);
}

}  // namespace

TBSpaceAnalysisTagProcessor_DURNAL::TBSpaceAnalysisTagProcessor_DURNAL(const UIDRef& document) : fDocument(document)
{
}

TBSpaceAnalysisTagProcessor_DURNAL::~TBSpaceAnalysisTagProcessor_DURNAL()
{
    // The extents are created in Record and owned by this list. The lists built in
    // GetExtentOfRecord only borrow them and must not delete them.
    for (FieldExtent* extent : fExtents) delete extent;
}

bool16 TBSpaceAnalysisTagProcessor_DURNAL::PageBounds(UID page, PMRect& bounds) const
{
    Utils<IGeometryFacade> geometry;
    // On failure `bounds` is left as it was, so callers have to test the result before using it.
    if (!geometry || !page.IsValid()) return kFalse;
    bounds = geometry->GetItemBounds(UIDRef(fDocument.GetDataBase(), page), Transform::PasteboardCoordinates(),
                                     Geometry::kPathBounds);
    return kTrue;
}

bool16 TBSpaceAnalysisTagProcessor_DURNAL::CharacterOnPage(ITextModel* model, int32 index, int32& page, PMReal& top,
                                                           PMReal& bottom) const
{
    UID pageUID = kInvalidUID;
    PMRect pageBounds;
    PMRect bounds;
    if (!TBTextUtils::GetPageInfoForTextRange({model, index, index + 1}, page, pageUID) ||
        !PageBounds(pageUID, pageBounds))
        return kFalse;
    TBTextUtils::GetTextBounds(model, index, 1, bounds);
    // Positions are made relative to the top of the page, so that they can be compared with
    // margins and with other extents on it. A page top of 100 and a character top of 172 give 72.
    top = bounds.Top() - pageBounds.Top();
    bottom = bounds.Bottom() - pageBounds.Top();
    return kTrue;
}

bool16 TBSpaceAnalysisTagProcessor_DURNAL::ProcessTag(ITextModel* model, int32 start, int32 length,
                                                      ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*,
                                                      bool16)
{
    // Only a missing model or start marker gives kFalse. Tags that are not fields, or that cannot
    // be placed on a page, are passed over with kTrue and leave no extent.
    if (!model || !startMarker) return kFalse;
    if (!startMarker->IsFieldMarker()) return kTrue;

    int32 startPage = -1;
    PMReal startTop;
    PMReal unused;
    if (!CharacterOnPage(model, start, startPage, startTop, unused)) return kTrue;
    // The last content character: an empty field measures its start marker.
    int32 endPage = -1;
    PMReal endBottom;
    // The range includes a marker at each end. With start 10 and length 6 the end marker is at 15
    // and the last content character at 10 + 6 - 2 = 14. With length 2 this gives 10, and max
    // keeps shorter ranges from going before the start.
    if (!CharacterOnPage(model, std::max(start, start + length - 2), endPage, unused, endBottom)) return kTrue;

    PMString dataSource = startMarker->GetProjectName();
    PMString key = startMarker->GetUniqueIdentifier();
    PMString field = startMarker->GetFieldName();
    // Works on the local copies and may replace data source and key. The return code is not
    // needed: without a matching notice the field counts for its own record.
    ResolveFieldToSignificantOther(dataSource, key, field);
    Record(startPage, startTop, endPage, endBottom, dataSource, key, field);
    return kTrue;
}

bool16 TBSpaceAnalysisTagProcessor_DURNAL::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data)
{
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    Utils<ILayoutUtils> layout;
    if (!data || !hierarchy || !pages || !layout) return kTrue;
    const UID page = layout->GetOwnerPageUID(hierarchy, kFalse);
    PMRect pageBounds;
    // A frame that belongs to no page takes up no page space and is not recorded.
    if (!page.IsValid() || !PageBounds(page, pageBounds)) return kTrue;
    Utils<IGeometryFacade> geometry;
    // The facade needs no test of its own here, as PageBounds has just succeeded with it.
    const PMRect bounds =
        geometry->GetItemBounds(frame, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
    PMString dataSource = data->GetProjectName();
    PMString key = data->GetUniqueIdentifier();
    PMString field = data->GetFieldName();
    ResolveFieldToSignificantOther(dataSource, key, field);
    const int32 index = pages->GetPageIndex(page);
    // A frame counts wholly for its owner page, so start and end page are the same and Record adds
    // exactly one extent.
    Record(index, bounds.Top() - pageBounds.Top(), index, bounds.Bottom() - pageBounds.Top(), dataSource, key,
           field);
    return kTrue;
}

// Splits a field that runs over several pages at the margins. From 600 on page 2 to 150 on page 4,
// with pages 800 high and margins of 50, it stores 600 to 750, 50 to 750 and 50 to 150.
void TBSpaceAnalysisTagProcessor_DURNAL::Record(int32 startPage, const PMReal& start, int32 endPage,
                                                const PMReal& end, const PMString& dataSource, const PMString& key,
                                                const PMString& field)
{
    const auto add = [&](int32 page, const PMReal& top, const PMReal& bottom) {
        auto* extent = new FieldExtent;
        extent->fPage = page;
        extent->fStart = top;
        extent->fEnd = bottom;
        extent->fProjectName = dataSource;
        extent->fKey = key;
        extent->fFieldName = field;
        fExtents.push_back(extent);
    };
    if (startPage == endPage) {
        add(startPage, start, end);
        return;
    }
    const auto marginLines = [this](int32 page, PMReal& top, PMReal& bottom) {
        // Set to zero beforehand because GetMargins leaves its outputs untouched when it cannot
        // read the page.
        PMRect margins(0, 0, 0, 0);
        PMReal width = 0.0;
        PMReal height = 0.0;
        GetMargins(page, margins, width, height);
        top = margins.Top();
        bottom = height - margins.Bottom();
    };
    PMReal top;
    PMReal bottom;
    marginLines(startPage, top, bottom);
    add(startPage, start, bottom);
    // Pages strictly between the first and the last count from margin to margin. For neighbouring
    // pages the loop does not run.
    for (int32 page = startPage + 1; page < endPage; ++page) {
        marginLines(page, top, bottom);
        add(page, top, bottom);
    }
    marginLines(endPage, top, bottom);
    add(endPage, top, end);
}

void TBSpaceAnalysisTagProcessor_DURNAL::GetMargins(int32 pageIndex, PMRect& margins, PMReal& width,
                                                    PMReal& height) const
{
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    // The index is checked before use, as it comes from the caller and selects a page in the list.
    if (!pages || pageIndex < 0 || pageIndex >= pages->GetPageCount()) return;
    const UID page = pages->GetNthPageUID(pageIndex);
    InterfacePtr<IMargins> pageMargins(fDocument.GetDataBase(), page, IID_IMARGINS);
    PMRect bounds;
    if (!pageMargins || !PageBounds(page, bounds)) return;
    width = bounds.Width();
    height = bounds.Height();
    pageMargins->GetMargins(&margins.Left(), &margins.Top(), &margins.Right(), &margins.Bottom());
}

// Redirects a field of a notice body or file to the notice itself, so that its space is added to
// the notice's record. The link is the content of "NoticeID", which both records carry. Only data
// source and key are replaced; the field name stays.
int32 TBSpaceAnalysisTagProcessor_DURNAL::ResolveFieldToSignificantOther(PMString& dataSource, PMString& key,
                                                                         PMString& field) const
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) return 2;
    if (!DurnalNamedPart(manager, dataSource, "NOTICEBODY") && !DurnalNamedPart(manager, dataSource, "NOTICEFILE"))
        return 1;
    TBProjectRecordHelper content;
    if (!content.Initialise(dataSource, key, field, 0)) return 1;
    ITBField* noticeID = content.GetRecord()->GetFieldByName(DurnalText("NoticeID"));
    if (!noticeID) return 2;
    // The notices are looked for among the sub-projects of the same parent. A missing parent ends
    // in the single test of `siblings` below.
    InterfacePtr<ITBProjectHighLevel> highLevel(content.GetProject(), IID_ITBPROJECTHIGHLEVEL);
    InterfacePtr<ITBProject> parent(highLevel ? highLevel->QueryParentProject() : nullptr);
    InterfacePtr<ITBProjectHighLevel> siblings(parent, IID_ITBPROJECTHIGHLEVEL);
    if (!siblings) return 2;
    for (int32 index = 0; index < siblings->CountSubProjects(); ++index) {
        InterfacePtr<ITBProject> sibling(siblings->QuerySubProjectByIndex(index));
        // Any sub-project with another name part is skipped. If one named "NOTICES" has no
        // matching record, the search goes on with the next.
        if (!sibling || !DurnalNamedPart(manager, sibling->GetProjectName(), "NOTICES")) continue;
        if (ITBRecord* notice = FindRecordByNoticeID(sibling, noticeID->GetContent())) {
            dataSource = sibling->GetProjectName();
            key = notice->GetUniqueIdentifier();
            return 1;
        }
    }
    return 0;
}

ITBRecord* TBSpaceAnalysisTagProcessor_DURNAL::FindRecordByNoticeID(ITBProject* dataSource, const PMString& noticeID)
{
    InterfacePtr<ITBRecordList> records(dataSource, IID_ITBRECORDLIST);
    if (!records) return nullptr;
    for (int32 index = 0; index < records->Length(); ++index) {
        ITBRecord* record = records->GetAt(index);
        ITBField* field = record ? record->GetFieldByName(DurnalText("NoticeID")) : nullptr;
        if (!field) return nullptr;
        // Compares the content as text and stops at the first match, so among records with the
        // same ID the earliest in the list is used.
        if (field->GetContent() == noticeID) return record;
    }
    return nullptr;
}

// Sorts by page, then start, then end. The pointer comparison at the end gives two different
// extents with equal values a fixed order, and an extent is never less than itself, as std::sort
// requires.
int16 TBSpaceAnalysisTagProcessor_DURNAL::CompareProc(FieldExtent* a, FieldExtent* b)
{
    if (a->fPage != b->fPage) return a->fPage < b->fPage ? kTrue : kFalse;
    if (a->fStart != b->fStart) return a->fStart < b->fStart ? kTrue : kFalse;
    if (a->fEnd != b->fEnd) return a->fEnd < b->fEnd ? kTrue : kFalse;
    return std::less<FieldExtent*>()(a, b) ? kTrue : kFalse;
}

// Adds up one span per page, gaps between fields included. Extents of 100 to 150 and 200 to 230 on
// one page and 50 to 90 on the next give 130 + 40 = 170. The list passed in is sorted in place,
// and the grouping by page depends on that.
PMReal TBSpaceAnalysisTagProcessor_DURNAL::ComputeExtent(ExtentList& extents)
{
    PMReal total = 0.0;
    if (extents.empty()) return total;
    std::sort(extents.begin(), extents.end(), [](FieldExtent* a, FieldExtent* b) { return CompareProc(a, b) != 0; });
    size_t first = 0;
    while (first < extents.size()) {
        size_t last = first;
        while (last + 1 < extents.size() && extents[last + 1]->fPage == extents[first]->fPage) ++last;
        // Counted to the end of the extent starting lowest, not to the lowest end.
        total += extents[last]->fEnd - extents[first]->fStart;
        first = last + 1;
    }
    return total;
}

PMReal TBSpaceAnalysisTagProcessor_DURNAL::GetExtentOfRecord(const PMString& key) const
{
    // A list of its own, so that sorting it does not disturb fExtents. A record with no extents
    // yields 0.
    ExtentList mine;
    for (FieldExtent* extent : fExtents)
        if (extent->fKey == key) mine.push_back(extent);
    return ComputeExtent(mine);
}

PMReal TBSpaceAnalysisTagProcessor_DURNAL::ConvertToMM(const PMReal& points) const
{
    PMString unit("Millimeters", PMString::kDontTranslateDuringCall);
    PMReal millimetres;
    // 72 points give 25.4. A failed conversion is reported as -1.
    return TBStringUtils::ConvertPointsToUnits(points, millimetres, unit) ? millimetres : PMReal(-1.0);
}

int32 TBSpaceAnalysisTagProcessor_DURNAL::ComputeRecordExtents(ITBProject* dataSource, const PMString& fieldName)
{
    InterfacePtr<ITBRecordList> records(dataSource, IID_ITBRECORDLIST);
    if (!records) return 2;
    for (int32 index = 0; index < records->Length(); ++index) {
        ITBRecord* record = records->GetAt(index);
        ITBField* field = record ? record->GetFieldByName(fieldName) : nullptr;
        // Records without the field are skipped. Those that have it but appear nowhere in the
        // document are still written, with an extent of 0.
        if (!field) continue;
        PMString figure;
        figure.AppendNumber(ConvertToMM(GetExtentOfRecord(record->GetUniqueIdentifier())), 3, kTrue, kTrue);
        figure.SetTranslatable(kFalse);
        field->SetContent(figure, ITBField::kContentSourceRelatedFields, nullptr);
        field->SetUpdatedByUser(kTrue);
    }
    InterfacePtr<ITBProjectUtils> utilities(dataSource, IID_ITBPROJECTUTILS);
    if (!utilities) return 2;
    PMString error;
    // The save comes once, after all records are filled in. If it fails, the user sees the
    // message, but the views are still redrawn and the method returns 0.
    if (dataSource->Save(1, error, 0) != 0) {
        error.SetTranslatable(kFalse);
        CAlert::ErrorAlert(error);
    }
    utilities->RedrawDSVs(0x38);
    return 0;
}
