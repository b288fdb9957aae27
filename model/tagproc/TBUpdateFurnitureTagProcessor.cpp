// The collecting half of the furniture update: where each tagged item lies, and the
// reading order of those places.

#include "TBUpdateFurnitureTagProcessor.h"

#include "ITBDebugUtils.h"
#include "ITBLayoutUtils.h"
#include "ITBPageItemData.h"
#include "ITBPaginationPageItemAttributes.h"
#include "ITBTagBoundsAttrData.h"

#include "base/TableTypes.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "layout/GeometryTypes.h"
#include "layout/IFrameList.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IPageList.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/TransformUtils.h"
#include "layout/TransformTypes.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/ITableLayout.h"
#include "tables/ITableModel.h"
#include "text/AttributeBossList.h"
#include "text/ConditionIDs.h"
#include "text/IAttributeStrand.h"
#include "text/IHiddenText.h"
#include "text/IOwnedItem.h"
#include "text/ITextModel.h"
#include "text/NoteUtils.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace {

bool16 IsFurnitureType(ITBPaginationPageItemAttributes* attributes)
{
    return attributes->GetIndexedAttribute(ITBPaginationPageItemAttributes::kItemType) ==
                   PMString(ITBPaginationPageItemAttributes::kTypeValueFurniture)
               ? kTrue
               : kFalse;
}

// The pagination module's attributes of the item or of the page item above it.
ITBPaginationPageItemAttributes* QueryAttributesOf(IHierarchy* item)
{
    Utils<ILayoutUtils> layout;
    if (!item || !layout) return nullptr;
    return static_cast<ITBPaginationPageItemAttributes*>(
        layout->QueryItemCarrying(item, IID_ITBPAGINATIONPAGEITEMATTRIBUTES));
}

// The outermost owned (anchored or inline) item that holds the node, or null.
IOwnedItem* QueryTopLevelOwnedItem(IHierarchy* node, TBStoryLayoutCache& layout)
{
    InterfacePtr<IOwnedItem> found;
    for (InterfacePtr<IHierarchy> up(node, IID_IHIERARCHY); up; up.reset(up->QueryParent())) {
        InterfacePtr<IOwnedItem> owned(up, IID_IOWNEDITEM);
        if (!owned) continue;
        found = owned;
        // An owned item inside a story that itself lies in an owned item: go on from its anchor.
        InterfacePtr<ITextModel> story(owned->QueryTextModel());
        InterfacePtr<IFrameList> frames(story ? story->QueryFrameList() : nullptr);
        const int32 index = frames ? layout.GetFrameIndex(story, owned->GetTextIndex()) : -1;
        if (index < 0) break;
        InterfacePtr<IHierarchy> anchorFrame(::GetDataBase(story), frames->GetNthFrameUID(index), IID_IHIERARCHY);
        if (InterfacePtr<IOwnedItem> outer(QueryTopLevelOwnedItem(anchorFrame, layout)); outer) found = outer;
        break;
    }
    return found.forget();
}

// The frame showing a character, its index in the story's frame list and its top-left
// corner on the pasteboard.
bool FindCharacter(ITextModel* story, int32 at, UIDRef& frame, int32& frameIndex, PMPoint& point,
                   TBStoryLayoutCache& layout)
{
    InterfacePtr<IFrameList> frames(story->QueryFrameList());
    if (!frames) return false;
    frameIndex = layout.GetFrameIndex(story, at);
    PMRect box;
    if (frameIndex < 0 || !layout.GetCharBounds(story, at, box)) return false;
    frame = UIDRef(story->GetUIDRef().GetDataBase(), frames->GetNthFrameUID(frameIndex));
    point = PMPoint(box.Left(), box.Top());
    return true;
}

// A cell's text is shown by the frame that holds the cell's row, at the row's top-left
// corner on the pasteboard; false when the row fits in no column.
bool FindCell(ITextModel* story, int32 anchorAt, int32 row, UIDRef& frame, int32& frameIndex, PMPoint& point,
              TBStoryLayoutCache& layout)
{
    InterfacePtr<IFrameList> frames(story->QueryFrameList());
    if (!frames) return false;
    for (const IFrameListCompanion::ComposedRow& composed : layout.GetComposedRows(story, anchorAt)) {
        if (composed.fRow != row || composed.fFrameIndex < 0) continue;
        const UIDRef holder(story->GetUIDRef().GetDataBase(), frames->GetNthFrameUID(composed.fFrameIndex));
        InterfacePtr<IHierarchy> item(holder, IID_IHIERARCHY);
        if (!item) return false;
        frame = holder;
        frameIndex = composed.fFrameIndex;
        point = InnerToPasteboardMatrix(item).Transform(PMPoint(composed.fBounds.Left(), composed.fBounds.Top()));
        return true;
    }
    return false;
}

// Where the thread that `owner` holds is anchored in the story: a table's anchor, or the
// character holding a hidden-text item or a note; -1 when the owner holds no thread there.
int32 AnchorOfThread(ITextModel* story, UID owner)
{
    IDataBase* db = story->GetUIDRef().GetDataBase();
    if (InterfacePtr<ITableLayout> table(db, owner, IID_ITABLELAYOUT); table) {
        InterfacePtr<IOwnedItem> anchor(db, table->GetAnchorUID(), IID_IOWNEDITEM);
        return anchor ? anchor->GetTextIndex() : -1;
    }
    if (InterfacePtr<IHiddenText> hidden(db, owner, IID_IHIDDENTEXT); hidden) return hidden->GetAnchorPosition();
    return NoteUtils::GetAnchorPosition(story, owner);
}

// Unshown text stands in for its anchor only when it carries no local overrides or
// carries conditions among them.
bool MayCountAtItsAnchor(ITextModel* story, int32 at)
{
    InterfacePtr<IAttributeStrand> strand(
        static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    const boost::shared_ptr<AttributeBossList> overrides = strand ? strand->GetLocalOverrides(at) : nullptr;
    return !overrides || overrides->CountBosses() == 0 || overrides->ContainsAttribute(kTextAttrConditionBoss);
}

}  // namespace

PositionInfo::PositionInfo(int32 page, int32 spread, const PMPoint& point, const PMString& projectName,
                           const PMString& uniqueIdentifier, const UIDRef& item, int32 columnIndex,
                           int32 textIndex)
    : fTextIndex(textIndex), fPoint(point), fPage(page), fSpread(spread), fProjectName(projectName),
      fUniqueIdentifier(uniqueIdentifier), fItemRef(item), fColumnIndex(columnIndex)
{
}

void PositionInfo::Trace() const
{
    Utils<ITBDebugUtils> debug;
    if (!debug || !debug->IsLogging()) return;
    PMString line("Spread: ");
    line.AppendNumber(fSpread);
    line.Append("  Page: ");
    line.AppendNumber(fPage);
    line.Append("  Unique: ");
    line.Append(fUniqueIdentifier);
    line.Append("  Project: ");
    line.Append(fProjectName);
    line.Append("  Point(X): ");
    line.AppendNumber(fPoint.X().GetValue());
    line.Append("  Point(Y): ");
    line.AppendNumber(fPoint.Y().GetValue());
    line.Append("  Column Index: ");
    line.AppendNumber(fColumnIndex);
    line.Append("  Text Index: ");
    line.AppendNumber(fTextIndex);
    debug->SuperLog(ITBDebugUtils::kLogNormal, "%s\n", line.GetUTF8String().c_str());
}

TBUpdateFurnitureTagProcessor::TBUpdateFurnitureTagProcessor(const UIDRef& document, int32 firstPage,
                                                             int32 lastPage, const UIDList* pages)
    : fDocument(document), fFirstPage(firstPage), fLastPage(lastPage),
      fPages(pages ? *pages : UIDList(document.GetDataBase()))
{
}

TBUpdateFurnitureTagProcessor::~TBUpdateFurnitureTagProcessor()
{
    for (PositionInfo* position : fPositions) delete position;
}

bool16 TBUpdateFurnitureTagProcessor::ProcessTag(ITextModel* story, int32 start, int32,
                                                 ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*, bool16)
{
    if (!story || !startMarker || !startMarker->IsFieldOrLockedFieldMarker()) return kTrue;
    ProcessTextTag(story, start, startMarker->GetProjectName(), startMarker->GetUniqueIdentifier());
    return kTrue;
}

bool16 TBUpdateFurnitureTagProcessor::ProcessTextTag(ITextModel* story, int32 textIndex,
                                                     const PMString& projectName, const PMString& uniqueIdentifier)
{
    IDataBase* db = story->GetUIDRef().GetDataBase();
    UIDRef frame;
    int32 frameIndex = -1;
    PMPoint point;
    bool shown = FindCharacter(story, textIndex, frame, frameIndex, point, fLayout);

    // Text of a table cell: repeated header and footer rows never count, and a cell is
    // shown where its row was composed.
    int32 key = 0;
    const UID owner = story->GetThreadOwner(textIndex, &key);
    const bool owned = owner.IsValid() && db->IsValidUID(owner);
    if (owned) {
        InterfacePtr<ITableModel> table(db, owner, IID_ITABLEMODEL);
        if (table) {
            const GridAddress cell = table->GetGridAddress(key);
            const RowRange header = table->GetHeaderRows();
            const RowRange footer = table->GetFooterRows();
            if ((cell.Row() >= header.start && cell.Row() < header.End()) ||
                (cell.Row() >= footer.start && cell.Row() < footer.End()))
                return kTrue;
            const int32 anchorAt = AnchorOfThread(story, owner);
            if (!shown && anchorAt >= 0)
                shown = FindCell(story, anchorAt, cell.Row(), frame, frameIndex, point, fLayout);
        }
    }
    // Text no frame shows (an overset cell, text its conditions hide) counts where its
    // thread is anchored, unless local overrides other than conditions keep it out.
    if (!shown) {
        if (!owned || !MayCountAtItsAnchor(story, textIndex)) return kTrue;
        const int32 anchorAt = AnchorOfThread(story, owner);
        if (anchorAt < 0 || !FindCharacter(story, anchorAt, frame, frameIndex, point, fLayout)) return kTrue;
    }

    InterfacePtr<IHierarchy> frameHierarchy(frame, IID_IHIERARCHY);
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(QueryAttributesOf(frameHierarchy));
    if (!attributes || IsFurnitureType(attributes)) return kTrue;

    // Content of an anchored object counts at its anchor in the top-level story.
    UIDRef storyRef = story->GetUIDRef();
    UIDRef measured = frame;
    if (InterfacePtr<IOwnedItem> owned(QueryTopLevelOwnedItem(frameHierarchy, fLayout)); owned) {
        InterfacePtr<ITextModel> outer(owned->QueryTextModel());
        UIDRef anchorFrame;
        PMPoint unused;
        if (!outer || !FindCharacter(outer, owned->GetTextIndex(), anchorFrame, frameIndex, unused, fLayout)) return kTrue;
        InterfacePtr<IHierarchy> anchorHierarchy(anchorFrame, IID_IHIERARCHY);
        InterfacePtr<ITBPaginationPageItemAttributes> outerAttributes(QueryAttributesOf(anchorHierarchy));
        if (!outerAttributes || IsFurnitureType(outerAttributes)) return kTrue;
        storyRef = outer->GetUIDRef();
        textIndex = owned->GetTextIndex();
        measured = anchorFrame;
    }
    int32 page = -1, spread = -1;
    if (!GetFramesPageAndSpread(measured, page, spread)) return kTrue;
    RegisterPosition(PositionInfo(page, spread, point, projectName, uniqueIdentifier, storyRef, frameIndex, textIndex));
    return kTrue;
}

bool16 TBUpdateFurnitureTagProcessor::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data)
{
    if (!data || !data->IsFieldOrLockedField()) return kTrue;
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(frame, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    if (!attributes || IsFurnitureType(attributes)) return kTrue;
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    if (InterfacePtr<IOwnedItem> owned(QueryTopLevelOwnedItem(hierarchy, fLayout)); owned) {
        InterfacePtr<ITextModel> story(owned->QueryTextModel());
        if (!story) return kFalse;
        return ProcessTextTag(story, owned->GetTextIndex(), data->GetProjectName(), data->GetUniqueIdentifier());
    }
    Utils<IGeometryFacade> geometry;
    if (!geometry) return kTrue;
    const PMRect bounds = geometry->GetItemBounds(frame, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
    int32 page = -1, spread = -1;
    if (!GetFramesPageAndSpread(frame, page, spread)) return kTrue;
    RegisterPosition(PositionInfo(page, spread, PMPoint(bounds.Left(), bounds.Top()), data->GetProjectName(),
                                  data->GetUniqueIdentifier(), frame, 0, -1));
    RegisterPosition(PositionInfo(page, spread, PMPoint(bounds.Right(), bounds.Bottom()), data->GetProjectName(),
                                  data->GetUniqueIdentifier(), frame, 0, -1));
    return kTrue;
}

bool16 TBUpdateFurnitureTagProcessor::GetFramesPageAndSpread(const UIDRef& item, int32& page, int32& spread) const
{
    page = -1;
    spread = -1;
    IDataBase* db = item.GetDataBase();
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    Utils<ILayoutUtils> layout;
    if (!hierarchy || !spreads || !pages || !layout || db != fDocument.GetDataBase()) return kFalse;
    const UID spreadUID = hierarchy->GetSpreadUID();
    const int32 spreadIndex = spreads->GetSpreadIndex(spreadUID);
    InterfacePtr<ISpread> itsSpread(db, spreadUID, IID_ISPREAD);
    const UID owner = layout->GetOwnerPageUID(hierarchy);
    if (spreadIndex < 0 || !itsSpread || !owner.IsValid() || itsSpread->GetPageIndex(owner) < 0) return kFalse;
    // The page list numbers the pages of all spreads in order: asking it, not adding up the
    // pages of every earlier spread, keeps each item's look-up the same on a long document.
    const int32 index = pages->GetPageIndex(owner);
    if (index < 0) return kFalse;
    spread = spreadIndex;
    page = index;
    return kTrue;
}

void TBUpdateFurnitureTagProcessor::RegisterPosition(const PositionInfo& position)
{
    if (position.fColumnIndex < 0) return;
    fSorted = false;
    auto& [first, last] = fPlaces[PlaceKeyOf(position)];
    if (std::find(fProjectNames.begin(), fProjectNames.end(), position.fProjectName) == fProjectNames.end())
        fProjectNames.push_back(position.fProjectName);
    if (!first) {
        first = new PositionInfo(position);
        fPositions.push_back(first);
        return;
    }
    if (!last) {
        last = new PositionInfo(position);
        fPositions.push_back(last);
    }
    const auto after = [](const PositionInfo& a, const PositionInfo& b) {
        if (a.fColumnIndex != b.fColumnIndex) return a.fColumnIndex > b.fColumnIndex;
        if (a.fPoint.Y() != b.fPoint.Y()) return a.fPoint.Y() > b.fPoint.Y();
        return a.fPoint.X() > b.fPoint.X();
    };
    if (after(*first, *last)) std::swap(*first, *last);
    if (position.fColumnIndex < first->fColumnIndex) {
        first->Copy(position);
        return;
    }
    if (position.fColumnIndex > last->fColumnIndex) {
        last->Copy(position);
        return;
    }
    if (position.fColumnIndex == first->fColumnIndex) {
        if (position.fPoint.Y() == first->fPoint.Y() ? position.fPoint.X() < first->fPoint.X()
                                                     : position.fPoint.Y() < first->fPoint.Y())
            first->Copy(position);
    }
    if (position.fColumnIndex == last->fColumnIndex) {
        if (position.fPoint.Y() == last->fPoint.Y() ? position.fPoint.X() > last->fPoint.X()
                                                    : position.fPoint.Y() > last->fPoint.Y())
            last->Copy(position);
    }
}

void TBUpdateFurnitureTagProcessor::SortPositions()
{
    // Each place gets its key once, so the order is a strict weak one whatever the places
    // are: a story's two places in different columns both take the first one's location,
    // so that they stay together in column order; every other place keeps its own.
    struct Key {
        int32 fSpread, fPage;
        PMReal fGroupY, fGroupX;
        int32 fColumn;
        PMReal fY, fX;
        size_t fRegistered;
    };
    std::map<const PositionInfo*, Key> keys;
    std::map<std::tuple<IDataBase*, uint32, int32, std::u16string>, const PositionInfo*> firstOfPair;
    for (size_t i = 0; i < fPositions.size(); ++i) {
        const PositionInfo* p = fPositions[i];
        const auto pair = std::make_tuple(p->fItemRef.GetDataBase(), p->fItemRef.GetUID().Get(), p->fPage,
                                          p->fProjectName.Units());
        const PositionInfo* group = p;
        if (const auto found = firstOfPair.find(pair); found == firstOfPair.end())
            firstOfPair.emplace(pair, p);
        else if (found->second->fColumnIndex != p->fColumnIndex)
            group = found->second;
        keys[p] = Key{p->fSpread,  p->fPage,     group->fPoint.Y(), group->fPoint.X(), p->fColumnIndex,
                      p->fPoint.Y(), p->fPoint.X(), i};
    }
    // The first of a pair in another column takes its own location as the group's.
    const auto less = [&keys](const PositionInfo* a, const PositionInfo* b) {
        const Key& ka = keys.at(a);
        const Key& kb = keys.at(b);
        if (ka.fSpread != kb.fSpread) return ka.fSpread < kb.fSpread;
        if (ka.fPage != kb.fPage) return ka.fPage < kb.fPage;
        // Reals within the host's tolerance count as equal, but a tolerance is not an order:
        // compare them exactly here.
        if (ka.fGroupY.GetValue() != kb.fGroupY.GetValue()) return ka.fGroupY.GetValue() < kb.fGroupY.GetValue();
        if (ka.fGroupX.GetValue() != kb.fGroupX.GetValue()) return ka.fGroupX.GetValue() < kb.fGroupX.GetValue();
        if (ka.fColumn != kb.fColumn) return ka.fColumn < kb.fColumn;
        if (ka.fY.GetValue() != kb.fY.GetValue()) return ka.fY.GetValue() < kb.fY.GetValue();
        if (ka.fX.GetValue() != kb.fX.GetValue()) return ka.fX.GetValue() < kb.fX.GetValue();
        return ka.fRegistered < kb.fRegistered;
    };
    std::sort(fPositions.begin(), fPositions.end(), less);
    fSorted = true;
    // A place's first and last are the first two of its places in the list's order.
    fPlaces.clear();
    for (PositionInfo* position : fPositions) {
        auto& [first, last] = fPlaces[PlaceKeyOf(*position)];
        (first ? last : first) = position;
    }
}

TBUpdateFurnitureTagProcessor::PlaceKey TBUpdateFurnitureTagProcessor::PlaceKeyOf(const PositionInfo& position)
{
    return PlaceKey(position.fItemRef.GetDataBase(), position.fItemRef.GetUID().Get(), position.fPage,
                    position.fProjectName.Units());
}

void TBUpdateFurnitureTagProcessor::TraceAll() const
{
    for (const PositionInfo* position : fPositions) position->Trace();
}
