// The collecting half: which records lie on which pages, and where.

#include "TBUpdatePageNumbersTagProcessor.h"

#include "ITBLayoutUtils.h"
#include "ITBPageItemData.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBUtils.h"
#include "TBProjectRecordHelper.h"

#include "database/IDataBase.h"
#include "layout/GeometryTypes.h"
#include "layout/IFrameList.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IGeometryFacade.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IPageList.h"
#include "layout/TransformTypes.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/ITableLayout.h"
#include "tables/ITableModel.h"
#include "text/IOwnedItem.h"
#include "text/ITextModel.h"

#include <algorithm>

namespace {

bool16 IsFurniture(IHierarchy* item)
{
    // A null item or a missing layout utility counts as not furniture, so in doubt a placement is
    // kept rather than dropped.
    Utils<ITBLayoutUtils> layout;
    return item && layout && layout->IsFurnitureFrame(item) ? kTrue : kFalse;
}

bool16 IsFurniture(ITextModel* story)
{
    Utils<ITBLayoutUtils> layout;
    return story && layout && layout->IsFurnitureFrame(story) ? kTrue : kFalse;
}

// The index in the story of the anchor of the table whose cell holds `position`; -1 when
// the position lies in no table cell.
int32 TableAnchorIndex(ITextModel* story, int32 position)
{
    int32 key = 0;
    const UID owner = story->GetThreadOwner(position, &key);
    IDataBase* db = story->GetUIDRef().GetDataBase();
    if (!owner.IsValid() || !db || !db->IsValidUID(owner)) return -1;
    // An owner that is not a table yields a null layout here. That turns into an invalid anchor
    // UID, a null anchor and finally -1, so ordinary text needs no test of its own.
    InterfacePtr<ITableLayout> layout(db, owner, IID_ITABLELAYOUT);
    InterfacePtr<IOwnedItem> anchor(db, layout ? layout->GetAnchorUID() : kInvalidUID, IID_IOWNEDITEM);
    return anchor ? anchor->GetTextIndex() : -1;
}

// The text frame showing `position` (its column's frame), with one reference; text of a
// table cell is shown where its table is anchored. Null when no frame shows it.
IHierarchy* QueryTextFrameContaining(ITextModel* story, int32 position)
{
    InterfacePtr<IFrameList> frames(story->QueryFrameList());
    InterfacePtr<IFrameListCompanion> companion(story, IID_IFRAMELISTCOMPANION);
    if (!frames || !companion) return nullptr;
    int32 index = companion->GetFrameIndex(position);
    // Cell text has no frame index of its own, so the lookup is repeated with the position of the
    // table's anchor. If that gives no index either, as for text that no frame displays, the
    // result is null.
    if (index < 0) {
        const int32 anchor = TableAnchorIndex(story, position);
        if (anchor >= 0) index = companion->GetFrameIndex(anchor);
    }
    if (index < 0) return nullptr;
    // forget() passes the reference to the caller, who has to release it; the callers here do so
    // by putting the result in an InterfacePtr.
    return InterfacePtr<IHierarchy>(story->GetUIDRef().GetDataBase(), frames->GetNthFrameUID(index), IID_IHIERARCHY)
        .forget();
}

// The graphic frame that holds a text frame: the nearest ancestor with frame data.
IHierarchy* QueryGraphicFrame(IHierarchy* textFrame)
{
    // The climb tests the given item itself before its parents. reset() takes over the reference
    // that QueryParent returns, and the loop ends with null when the top of the hierarchy is
    // reached without finding frame data.
    InterfacePtr<IHierarchy> up(textFrame, IID_IHIERARCHY);
    while (up && !InterfacePtr<IGraphicFrameData>(up, IID_IGRAPHICFRAMEDATA)) up.reset(up->QueryParent());
    return up.forget();
}

PMRect PasteboardBounds(const UIDRef& item)
{
    // Without the geometry facade the result is a default rectangle, which MeasureItem takes as a
    // failed measurement.
    Utils<IGeometryFacade> geometry;
    return geometry ? geometry->GetItemBounds(item, Transform::PasteboardCoordinates(), Geometry::kPathBounds)
                    : PMRect();
}

// The page of the document that owns the item; -1 for the pasteboard or a master page.
int32 DocumentPageIndex(IHierarchy* item, UID* page = nullptr)
{
    Utils<ILayoutUtils> layout;
    IDataBase* db = ::GetDataBase(item);
    InterfacePtr<IPageList> pages(db, db ? db->GetRootUID() : kInvalidUID, IID_IPAGELIST);
    if (!item || !layout || !pages) return -1;
    const UID owner = layout->GetOwnerPageUID(item);
    if (!owner.IsValid()) return -1;
    // The owner is stored before its index is looked up, so `page` can be set although the
    // function returns -1, as with a master page. Callers have to test the index first.
    if (page) *page = owner;
    return pages->GetPageIndex(owner);
}

// Where the item lies: its top-left corner relative to its page or its spread.
bool MeasureItem(const UIDRef& item, UID page, ITBTagUtils::eTagOrigin origin, PMReal& x, PMReal& y, PMReal& width,
                 PMReal& height)
{
    const PMRect bounds = PasteboardBounds(item);
    // Only a rectangle without any extent is turned away. A vertical rule 0 wide and 40 high still
    // counts as measured, because its height fails the last condition.
    if (bounds.IsEmpty() && bounds.Width() == 0 && bounds.Height() == 0) return false;
    PMRect from;
    if (origin == ITBTagUtils::kSpreadOrigin) {
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        const UID spread = hierarchy ? hierarchy->GetSpreadUID() : kInvalidUID;
        if (!spread.IsValid()) return false;
        // The spread's own space begins at the origin of its inner coordinates.
        Utils<IGeometryFacade> geometry;
        const PMRect inSpread =
            geometry ? geometry->GetItemBounds(item, Transform::SpreadCoordinates(), Geometry::kPathBounds) : PMRect();
        x = inSpread.Left();
        y = inSpread.Top();
    } else {
        // Both rectangles are in pasteboard coordinates, so subtracting their corners gives the
        // place on the page. A frame at left 150 on a page at left 100 gets x = 50; one that
        // sticks out to the left of the page gets a negative x.
        from = PasteboardBounds(UIDRef(item.GetDataBase(), page));
        x = bounds.Left() - from.Left();
        y = bounds.Top() - from.Top();
    }
    // The size comes from the pasteboard bounds for both origins; only x and y depend on the
    // choice of origin.
    width = bounds.Right() - bounds.Left();
    height = bounds.Bottom() - bounds.Top();
    return true;
}

}  // namespace

TBUpdatePageNumbersTagProcessor::TBUpdatePageNumbersTagProcessor(ITBProductGroupWrapper* wrapper,
                                                                 const PMString& pageNumberField,
                                                                 ITBTagUtils::eOccuranceType occurrence,
                                                                 ITBTagUtils::eTagType tagType,
                                                                 const PMString& onlyField)
    : TBFilteredUpdateTagProcessor(wrapper), fTagType(tagType), fOnlyField(onlyField), fOccurrence(occurrence),
      fPageNumberField(pageNumberField), fClearWrapper(wrapper)
{
    fWrapperRecords = CreateRecordListFromWrapper(wrapper);
    // Sorted by pointer value because both collecting methods look records up with
    // std::binary_search, which gives wrong answers on an unsorted list.
    std::sort(fWrapperRecords.begin(), fWrapperRecords.end());
    // The reference taken here is given back in the destructor, so the wrapper stays valid for as
    // long as the processor may use it.
    if (fClearWrapper) fClearWrapper->AddRef();
}

TBUpdatePageNumbersTagProcessor::TBUpdatePageNumbersTagProcessor(const K2Vector<PMString>& dataSourceNames,
                                                                 const PMString& pageNumberField,
                                                                 ITBTagUtils::eOccuranceType occurrence,
                                                                 ITBTagUtils::eTagType tagType,
                                                                 const PMString& onlyField)
    : TBFilteredUpdateTagProcessor(dataSourceNames), fTagType(tagType), fOnlyField(onlyField),
      fOccurrence(occurrence), fPageNumberField(pageNumberField), fClearNames(dataSourceNames)
{
}

TBUpdatePageNumbersTagProcessor::~TBUpdatePageNumbersTagProcessor()
{
    if (fClearWrapper) fClearWrapper->Release();
}

void TBUpdatePageNumbersTagProcessor::SetPagePositionFieldNames(const PMString& x, const PMString& y,
                                                                const PMString& width, const PMString& height)
{
    fXField = x;
    fYField = y;
    fWidthField = width;
    fHeightField = height;
    // Position mode is switched on even when all four names are empty. From then on furniture
    // stories are passed over and placements are measured, so this has to be called before the
    // walk begins.
    fPositionMode = kTrue;
}

bool16 TBUpdatePageNumbersTagProcessor::ShouldProcessIndividualTags(ITextModel* story)
{
    // Outside position mode text in furniture still counts towards the page lists.
    // ProcessAdornedFrame differs: it leaves out furniture frames in both modes.
    if (!fPositionMode) return kTrue;
    return IsFurniture(story) ? kFalse : kTrue;
}

bool16 TBUpdatePageNumbersTagProcessor::ProcessTag(ITextModel* story, int32 start, int32,
                                                   ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*, bool16)
{
    // Only a missing story or start marker returns kFalse. A tag that a filter rejects returns
    // kTrue, just like one that was recorded.
    if (!story || !startMarker) return kFalse;
    if (fTagType != ITBTagUtils::kAnyTag && fTagType != ITBTagUtils::kTextTag) return kTrue;
    if (FilteringByProject() && !IsUpdateProject(startMarker->GetProjectName())) return kTrue;
    const PMString& field = startMarker->GetFieldName();
    // A placement of the page-number field itself is no occurrence of the record; otherwise a
    // printed page list would add the page it stands on to its own content.
    if (field == fPageNumberField) return kTrue;
    if (!fOnlyField.empty() && fOnlyField != field) return kTrue;
    TBProjectRecordHelper helper;
    // A tag whose data source or record cannot be resolved is skipped without a message. The cheap
    // name filters come first so that this lookup runs only for tags that passed them.
    if (!helper.Initialise(startMarker->GetProjectName(), startMarker->GetUniqueIdentifier(), field, 0)) return kTrue;
    if (IsFilteredUpdate() &&
        !std::binary_search(fWrapperRecords.begin(), fWrapperRecords.end(), helper.GetRecord()))
        return kTrue;
    UpdateInstanceList(story, start, helper.GetProject(), helper.GetRecord());
    return kTrue;
}

bool16 TBUpdatePageNumbersTagProcessor::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data)
{
    IDataBase* db = frame.GetDataBase();
    InterfacePtr<IPageList> pages(db, db ? db->GetRootUID() : kInvalidUID, IID_IPAGELIST);
    if (!data || !pages) return kTrue;
    if (fTagType != ITBTagUtils::kAnyTag && fTagType != ITBTagUtils::kFrameTag) return kTrue;
    if (FilteringByProject() && !IsUpdateProject(data->GetProjectName())) return kTrue;
    const PMString& field = data->GetFieldName();
    if (field == fPageNumberField || (!fOnlyField.empty() && fOnlyField != field)) return kTrue;
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    UID page;
    const int32 pageIndex = DocumentPageIndex(hierarchy, &page);
    // Frames on the pasteboard or on a master page have no page in the document and add nothing.
    if (pageIndex < 0) return kTrue;
    TBProjectRecordHelper helper;
    if (!helper.Initialise(data->GetProjectName(), data->GetUniqueIdentifier(), field, 0)) return kTrue;
    if (IsFilteredUpdate() &&
        !std::binary_search(fWrapperRecords.begin(), fWrapperRecords.end(), helper.GetRecord()))
        return kTrue;
    if (IsFurniture(hierarchy)) return kTrue;
    // The -1 values are placeholders. While `measured` is kFalse, AddBox ignores them, so they
    // never enter a record's box.
    PMReal x = -1, y = -1, width = -1, height = -1;
    bool16 measured = kFalse;
    // In position mode a frame that cannot be measured is dropped altogether, its page included.
    // Text is treated differently: its page is still recorded without a box.
    if (fPositionMode) {
        // A frame whose spread cannot be found has no place to be measured against.
        if (!MeasureItem(frame, page, fOrigin, x, y, width, height)) return kTrue;
        measured = kTrue;
    }
    UpdateInstanceList(db, pageIndex, helper.GetProject(), helper.GetRecord(), measured, x, y, width, height);
    return kTrue;
}

int32 TBUpdatePageNumbersTagProcessor::GetPageIndex(ITextModel* story, int32 position) const
{
    InterfacePtr<IHierarchy> textFrame(QueryTextFrameContaining(story, position));
    return DocumentPageIndex(textFrame);
}

void TBUpdatePageNumbersTagProcessor::UpdateInstanceList(ITextModel* story, int32 position, ITBProject* project,
                                                         ITBRecord* record)
{
    if (!story || !record) return;
    InterfacePtr<IHierarchy> textFrame(QueryTextFrameContaining(story, position));
    UID page;
    const int32 pageIndex = DocumentPageIndex(textFrame, &page);
    // Text that no frame shows, or whose frame lies on no document page, adds nothing to the
    // record.
    if (pageIndex < 0) return;
    PMReal x = -1, y = -1, width = -1, height = -1;
    bool16 measured = kFalse;
    if (fPositionMode) {
        InterfacePtr<IHierarchy> frame(QueryGraphicFrame(textFrame));
        if (frame && IsFurniture(frame)) return;
        if (frame) {
            // The box is that of the outermost group around the frame, not of the text or its
            // column. The page still comes from the text frame, and a page-relative position is
            // measured from that page.
            UIDRef outermost = ::GetUIDRef(frame);
            if (Utils<ITBUtils> utils; utils) utils->GetOutermostGroup(outermost);
            measured = MeasureItem(outermost, page, fOrigin, x, y, width, height) ? kTrue : kFalse;
        }
    }
    UpdateInstanceList(story->GetUIDRef().GetDataBase(), pageIndex, project, record, measured, x, y, width, height);
}

bool16 TBUpdatePageNumbersTagProcessor::WantsInstances() const
{
    // With no target field named and no request to collect everything, no instances are kept, and
    // the walk only gathers the affected projects.
    return fCollectAll || !fPageNumberField.empty() || !fXField.empty() || !fYField.empty() ||
                   !fWidthField.empty() || !fHeightField.empty()
               ? kTrue
               : kFalse;
}

TBUpdatePageNumbersTagProcessor::TBFieldInstance* TBUpdatePageNumbersTagProcessor::FindInstance(ITBRecord* record)
{
    // Relies on fInstances being sorted by record pointer, the order UpdateInstanceList keeps when
    // it inserts. The returned pointer leads into the list and must not be used after a further
    // insertion, which can move the elements.
    const auto at = std::lower_bound(fInstances.begin(), fInstances.end(), record,
                                     [](const Instance& pair, ITBRecord* key) { return pair.first < key; });
    return at != fInstances.end() && at->first == record ? &at->second : nullptr;
}

void TBUpdatePageNumbersTagProcessor::UpdateInstanceList(IDataBase* db, int32 pageIndex, ITBProject* project,
                                                         ITBRecord* record, bool16 measured, const PMReal& x,
                                                         const PMReal& y, const PMReal& width, const PMReal& height)
{
    InterfacePtr<IPageList> pages(db, db ? db->GetRootUID() : kInvalidUID, IID_IPAGELIST);
    if (!record || !pages) return;
    PMString page;
    pages->GetPageString(pages->GetNthPageUID(pageIndex), &page, kTrue, kFalse, kFalse, kTrue);
    const auto at = std::lower_bound(fInstances.begin(), fInstances.end(), record,
                                     [](const Instance& pair, ITBRecord* key) { return pair.first < key; });
    // `at` is the first entry not less than the record, so inserting there keeps the order that
    // both binary searches depend on.
    if (at == fInstances.end() || at->first != record) {
        if (WantsInstances()) {
            TBFieldInstance instance;
            instance.fPages.push_back(page);
            instance.AddBox(measured, x, y, width, height);
            fInstances.insert(at, Instance(record, instance));
        }
    } else {
        TBFieldInstance& instance = at->second;
        // A page string enters a record's list once, in the order of first meeting: placements on
        // 7, 3 and 7 again give 7, 3. The comparison is by string, not by page index.
        if (std::find(instance.fPages.begin(), instance.fPages.end(), page) == instance.fPages.end())
            instance.fPages.push_back(page);
        instance.AddBox(measured, x, y, width, height);
    }
    // Reached whether or not an instance was stored, so a project counts as affected as soon as
    // one of its records is found on a page.
    AddToAffectedProjectsList(project);
}

void TBUpdatePageNumbersTagProcessor::TBFieldInstance::AddBox(bool16 measured, const PMReal& x, const PMReal& y,
                                                              const PMReal& width, const PMReal& height)
{
    if (!measured) return;
    // The first measured box is taken as it is. Merging it with the unset values would stretch the
    // result towards them.
    if (!fMeasured) {
        fX = x;
        fY = y;
        fWidth = width;
        fHeight = height;
        fMeasured = kTrue;
        return;
    }
    // The old right and bottom edges are computed before fX and fY move. With a box from 10 to 30
    // and a new one from 5 to 15, right stays 30, fX becomes 5 and the width 25; computed
    // afterwards, the edge would come out as 25.
    PMReal right = fX + fWidth;
    PMReal bottom = fY + fHeight;
    if (x < fX) fX = x;
    if (y < fY) fY = y;
    if (x + width > right) right = x + width;
    if (y + height > bottom) bottom = y + height;
    fWidth = right - fX;
    fHeight = bottom - fY;
}

bool16 TBUpdatePageNumbersTagProcessor::CollectAllData(K2Vector<Instance>& out) const
{
    // When nothing was collected `out` keeps its earlier content, so the caller has to check the
    // result. Otherwise it receives a copy ordered by record pointer, which is not the order in
    // the document.
    if (fInstances.empty()) return kFalse;
    out = fInstances;
    return kTrue;
}

void TBUpdatePageNumbersTagProcessor::AddToAffectedProjectsList(ITBProject* project)
{
    if (!project) return;
    // Many tags share one project, so the scan keeps each project in the list once, in the order
    // of first meeting.
    for (ITBProject* listed : fAffectedProjects)
        if (listed == project) return;
    fAffectedProjects.Append(project);
}
