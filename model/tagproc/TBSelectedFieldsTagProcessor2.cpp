/*
 * Gathers details of the fields and specifiers a walk hands over, from text through ProcessTag and
 * from tagged frames through ProcessAdornedFrame. Both work in the same three steps: AppendNames,
 * one push onto fTextRanges, then AppendPlace. No return lies between these steps, so one index
 * stands for the same field in all seven lists. PlaceOnPage turns pasteboard bounds into
 * page-relative ones for both.
 */
#include "TBSelectedFieldsTagProcessor2.h"

#include "ITBPageItemData.h"
#include "ITBTagBoundsAttrData.h"

#include "database/IDataBase.h"
#include "layout/GeometryTypes.h"
#include "layout/IFrameList.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IPageList.h"
#include "layout/TransformTypes.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"

namespace {

// The page showing `item` and `bounds` (pasteboard) from that page's top left corner.
void PlaceOnPage(const UIDRef& item, PMRect bounds, int32& pageIndex, PMRect& placed)
{
    // Set before the early returns below, because ProcessAdornedFrame passes in an empty rectangle
    // and relies on getting the "no page" values back.
    pageIndex = -1;
    placed = PMRect(-1, -1, -1, -1);
    IDataBase* db = item.GetDataBase();
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    InterfacePtr<IPageList> pages(db, db ? db->GetRootUID() : kInvalidUID, IID_IPAGELIST);
    Utils<ILayoutUtils> layout;
    Utils<IGeometryFacade> geometry;
    if (!hierarchy || !pages || !layout || !geometry) return;
    const UID page = layout->GetOwnerPageUID(hierarchy);
    if (!page.IsValid() || pages->GetPageIndex(page) < 0) return;
    const PMRect pageBounds =
        geometry->GetItemBounds(UIDRef(db, page), Transform::PasteboardCoordinates(), Geometry::kPathBounds);
    // With the page's corner at (600, 0), an item whose corner is at (650, 40) moves to (50, 40).
    // `bounds` is this function's own copy.
    bounds.MoveRel(-pageBounds.Left(), -pageBounds.Top());
    pageIndex = pages->GetPageIndex(page);
    placed = bounds;
}

}  // namespace

void TBSelectedFieldsTagProcessor2::AppendNames(const PMString& project, const PMString& key, const PMString& field)
{
    fProjectNames.push_back(project);
    fKeys.push_back(key);
    fFieldNames.push_back(field);
}

void TBSelectedFieldsTagProcessor2::AppendPlace(UID frame, int32 pageIndex, const PMRect& bounds)
{
    fFrameUIDs.push_back(frame);
    fBounds.push_back(bounds);
    fPageIndexes.push_back(pageIndex);
}

bool16 TBSelectedFieldsTagProcessor2::ProcessTag(ITextModel* story, int32 start, int32 length,
                                                 ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*, bool16)
{
    if (!startMarker) return kTrue;
    // A marker that is neither kind must leave before anything is appended, or the lists would
    // fall out of step.
    if (startMarker->IsFieldSpecifier())
        AppendNames(PMString(), PMString(), startMarker->GetFieldName());
    else if (startMarker->IsFieldMarker())
        AppendNames(startMarker->GetProjectName(), startMarker->GetUniqueIdentifier(), startMarker->GetFieldName());
    else
        return kTrue;
    fTextRanges.push_back(InDesign::TextRange(story, start, length));

    int32 pageIndex = -1;
    PMRect bounds(-1, -1, -1, -1);
    UID textFrame;
    InterfacePtr<IFrameListCompanion> companion(story, IID_IFRAMELISTCOMPANION);
    InterfacePtr<IFrameList> frames(story ? story->QueryFrameList() : nullptr);
    // Only the start index picks the frame, so a field running on into a second frame is filed
    // under the first.
    const int32 frame = companion ? companion->GetFrameIndex(start) : -1;
    if (frames && frame >= 0) {
        textFrame = frames->GetNthFrameUID(frame);
        K2Vector<PMRect> boxes;
        if (companion->GetCharBounds(start, length, &boxes) > 0) {
            // Starts from a real character box, so that nothing but the field's own boxes shapes
            // the result. A field broken over two lines gives one rectangle around both parts.
            PMRect united = boxes[0];
            for (const PMRect& box : boxes) united.Union(box);
            PlaceOnPage(UIDRef(story->GetUIDRef().GetDataBase(), textFrame), united, pageIndex, bounds);
        }
    }
    AppendPlace(textFrame, pageIndex, bounds);
    return kTrue;
}

bool16 TBSelectedFieldsTagProcessor2::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data)
{
    if (!data || !data->IsFieldOrSpecifier()) return kTrue;
    if (data->GetType() == ITBPageItemData::kFieldSpecifierFrame)
        AppendNames(PMString(), PMString(), data->GetFieldName());
    else
        AppendNames(data->GetProjectName(), data->GetUniqueIdentifier(), data->GetFieldName());
    fTextRanges.push_back(InDesign::TextRange());
    int32 pageIndex = -1;
    PMRect bounds;
    Utils<IGeometryFacade> geometry;
    // The empty rectangle used when there is no geometry facade is not recorded: PlaceOnPage then
    // gives up too and reports no page.
    PlaceOnPage(frame,
                geometry ? geometry->GetItemBounds(frame, Transform::PasteboardCoordinates(), Geometry::kPathBounds)
                         : PMRect(),
                pageIndex, bounds);
    AppendPlace(frame.GetUID(), pageIndex, bounds);
    return kTrue;
}
