// Paragraph spacing, trailing returns, the bounds of anchored items and composed text, the
// cell ranges of inline tables, and the reduction of a field range to its anchored item.

#include "TBTextUtils.h"

#include "ITBCommands.h"
#include "ITBGraphicUtils.h"
#include "ITBPageItemData.h"

#include "base/RangeData.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/GeometryTypes.h"
#include "layout/IFrameList.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IGeometryFacade.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/TransformTypes.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "tables/ITableFrame.h"
#include "tables/ITableLayout.h"
#include "tables/ITableModel.h"
#include "text/AttributeBossList.h"
#include "text/IItemStrand.h"
#include "text/IOwnedItem.h"
#include "text/ITextAttrRealNumber.h"
#include "text/ITextModelCmds.h"
#include "text/StyleUtils.h"
#include "text/TextIDs.h"

#include <algorithm>

namespace {

OwnedItemDataList CollectOwnedItems(ITextModel* story, int32 start, int32 length)
{
    OwnedItemDataList items;
    InterfacePtr<IItemStrand> strand(
        story ? static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)) : nullptr);
    if (strand && length > 0) strand->CollectOwnedItems(start, length, &items);
    return items;
}

// A command's outcome: 0, or its code with the global error code set back to success.
ErrorCode ProcessGeometryCommand(ICommand* command)
{
    Utils<ITBCommands> commands;
    if (!command || !commands) return kFailure;
    const ErrorCode result = commands->ProcessCommand(command);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

// The story a text frame (a spline or its multi-column frame) shows, or nil.
ITextModel* QueryStoryOfFrame(const UIDRef& frame, IMultiColumnTextFrame** columnsOut = nullptr)
{
    InterfacePtr<IMultiColumnTextFrame> columns(frame, IID_IMULTICOLUMNTEXTFRAME);
    if (!columns) {
        InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
        if (data && data->GetTextContentUID().IsValid())
            columns.reset(InterfacePtr<IMultiColumnTextFrame>(frame.GetDataBase(), data->GetTextContentUID(),
                                                              IID_IMULTICOLUMNTEXTFRAME)
                              .forget());
    }
    if (!columns) return nullptr;
    InterfacePtr<ITextModel> story(columns->GetTextModelRef(), IID_ITEXTMODEL);
    if (columnsOut) *columnsOut = columns.forget();
    return story.forget();
}

}  // namespace

ErrorCode TBTextUtils::SetParaAttrSpaceBefore(ITextModel* story, int32 position, const PMReal& points)
{
    InterfacePtr<ITextAttrRealNumber> attribute(
        static_cast<ITextAttrRealNumber*>(::CreateObject(kTextAttrSpaceBeforeBoss, IID_ITEXTATTRREALNUMBER)));
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    if (!attribute || !commands) return kFailure;
    attribute->Set(points);
    auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
    list->ApplyAttribute(attribute);
    InterfacePtr<ICommand> apply(commands->ApplyCmd(position, 1, list, kParaAttrStrandBoss));
    if (!apply) return kFailure;
    return ProcessGeometryCommand(apply);
}

ErrorCode TBTextUtils::IncrementParaAttrSpaceBefore(ITextModel* story, int32 position, const PMReal& points)
{
    if (!story) return kFailure;
    // A paragraph nobody gave a space before has the host's default of none.
    PMReal current = 0.0;
    if (InterfacePtr<ITextAttrRealNumber> effective(static_cast<ITextAttrRealNumber*>(StyleUtils::QueryEffectiveAttribute(
            story, position, kTextAttrSpaceBeforeBoss, IID_ITEXTATTRREALNUMBER)));
        effective)
        current = effective->Get();
    return SetParaAttrSpaceBefore(story, position, current + points);
}

bool16 TBTextUtils::RemoveReturnsAtEndOfTextRange(ITextModel* story, int32 start, int32& length)
{
    if (!story || length <= 0) return kTrue;
    int32 returns = 0;
    while (returns < length && story->GetChar(start + length - 1 - returns) == 0x000D) ++returns;
    if (returns == 0) return kTrue;
    if (DeleteText(story, start + length - returns, returns)) length -= returns;
    return kTrue;
}

void TBTextUtils::GetAnchoredObjectRects(ITextModel* story, int32 start, int32 length, K2Vector<PMRect>& rects)
{
    InterfacePtr<IFrameList> frames(story ? story->QueryFrameList() : nullptr);
    if (!frames) return;
    IDataBase* db = story->GetUIDRef().GetDataBase();
    for (const OwnedItemData& owned : CollectOwnedItems(story, start, length)) {
        if (!db->IsValidUID(owned.fUID)) continue;
        const UIDRef item(db, owned.fUID);
        InterfacePtr<ITableFrame> tableFrame(item, IID_ITABLEFRAME);
        if (InterfacePtr<ITableModel> table(tableFrame ? tableFrame->QueryModel() : nullptr); table) {
            InterfacePtr<ITableLayout> layout(table, IID_ITABLELAYOUT);
            const ColRange cols = table->GetTotalCols();
            for (const ITableLayout::Part& part : layout ? layout->GetParts() : K2Vector<ITableLayout::Part>()) {
                for (int32 row = part.fRows.start; row < part.fRows.start + part.fRows.count; ++row) {
                    for (int32 col = cols.start; col < cols.start + cols.count; ++col) {
                        int32 cellStart = 0, cellLength = 0;
                        if (GetTableCellStartLength(GridAddress(row, col), table, cellStart, cellLength))
                            GetAnchoredObjectRects(story, cellStart, cellLength - 1, rects);
                    }
                }
            }
            continue;
        }
        if (InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY); hierarchy)
            GetAnchoredObjectRects_ProcessHier(item, rects);
    }
}

void TBTextUtils::GetAnchoredObjectRects_ProcessHier(const UIDRef& item, K2Vector<PMRect>& rects)
{
    if (InterfacePtr<IGraphicFrameData> frame(item, IID_IGRAPHICFRAMEDATA); frame) {
        if (Utils<IGeometryFacade> geometry; geometry)
            rects.push_back(geometry->GetItemBounds(item, Transform::PasteboardCoordinates(), Geometry::kPathBounds));
        if (frame->GetTextContentUID().IsValid()) {
            IMultiColumnTextFrame* columnsRaw = nullptr;
            InterfacePtr<ITextModel> story(QueryStoryOfFrame(item, &columnsRaw));
            InterfacePtr<IMultiColumnTextFrame> columns(columnsRaw);
            if (!story) return;
            GetAnchoredObjectRects(story, columns->GetTextStart(), columns->GetTextSpan(), rects);
        }
    }
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    for (int32 i = 0; hierarchy && i < hierarchy->GetChildCount(); ++i)
        GetAnchoredObjectRects_ProcessHier(UIDRef(item.GetDataBase(), hierarchy->GetChildUID(i)), rects);
}

PMRect TBTextUtils::GetAnchoredObjectRects_FindLowestRect(const K2Vector<PMRect>& rects)
{
    if (rects.empty()) return PMRect();
    PMRect lowest = rects[0];
    for (const PMRect& rect : rects) {
        if (ToDouble(rect.Bottom()) - ToDouble(lowest.Bottom()) > 1e-8) lowest = rect;
    }
    return lowest;
}

UID TBTextUtils::FindMultColParentFrameUID(const UIDRef& item)
{
    InterfacePtr<IMultiColumnTextFrame> columns(item, IID_IMULTICOLUMNTEXTFRAME);
    InterfacePtr<IHierarchy> hierarchy(columns ? InterfacePtr<IHierarchy>(item, IID_IHIERARCHY).forget() : nullptr);
    return hierarchy ? hierarchy->GetParentUID() : kInvalidUID;
}

bool16 TBTextUtils::RecomposeFrameIfNecessary(const UIDRef& frame)
{
    // The host composes a frame's text whenever it is asked where the text lies, so a frame
    // is never left damaged: there is nothing further to do for a text frame.
    InterfacePtr<ITextModel> story(QueryStoryOfFrame(frame));
    return story ? kTrue : kFalse;
}

bool16 TBTextUtils::ReduceTextRangeToSingleAnchoredItem(const TextRange& range, TextRange& anchor, PMString& fieldName)
{
    const OwnedItemDataList items = CollectOwnedItems(range.fStory, range.fStart, range.Length());
    if (items.empty()) return kFalse;
    Utils<ITBGraphicUtils> graphics;
    if (!graphics) return kFalse;
    fieldName.clear();
    IDataBase* db = range.fStory->GetUIDRef().GetDataBase();
    for (const OwnedItemData& owned : items) {
        const UIDRef item(db, owned.fUID);
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        if (!hierarchy) continue;
        UIDList frames(db);
        hierarchy->GetDescendents(&frames, IID_IGRAPHICFRAMEDATA, kFalse);
        if (frames.Length() == 0) continue;
        InterfacePtr<IOwnedItem> ownedItem(item, IID_IOWNEDITEM);
        if (!ownedItem) continue;
        const int32 at = ownedItem->GetTextIndex();
        const int32 span = ownedItem->GetSpan();
        anchor = TextRange{range.fStory, at, at + span};
        for (int32 i = 0; i < frames.Length() && fieldName.empty(); ++i) {
            const UIDRef frame = frames.GetRef(i);
            InterfacePtr<ITBPageItemData> data(frame, IID_ITBPAGEITEMDATA);
            if (data && data->GetType() != 0) fieldName = data->GetFieldName();
            UIDRef content;
            if (graphics->GetContentUIDRef(frame, content) && !graphics->DeleteGraphic(frame)) break;
        }
        DeleteText(range.fStory, at + span, range.fEnd - (at + span) - 1);
        return kTrue;
    }
    return kFalse;
}

ErrorCode TBTextUtils::GetTableCellRanges(IDataBase* db, UID tableFrame, K2Vector<RangeData>& ranges)
{
    InterfacePtr<ITableFrame> frame(db, tableFrame, IID_ITABLEFRAME);
    InterfacePtr<ITableModel> table(frame ? frame->QueryModel() : nullptr);
    if (!table) return 2;
    for (const GridAddress& cell : table->GetCellsInArea(table->GetTotalArea())) {
        int32 start = 0, length = 0;
        if (GetTableCellStartLength(cell, table, start, length)) ranges.push_back(RangeData(start, start + length - 1));
    }
    std::sort(ranges.begin(), ranges.end(), [](const RangeData& a, const RangeData& b) {
        return a.Start() != b.Start() ? a.Start() < b.Start() : a.End() < b.End();
    });
    return kSuccess;
}

bool16 GetCharBounds(ITextModel* story, int32 index, PMRect& rect)
{
    rect = PMRect();
    InterfacePtr<IFrameListCompanion> companion(story, IID_IFRAMELISTCOMPANION);
    K2Vector<PMRect> boxes;
    if (!companion || companion->GetCharBounds(index, 1, &boxes) != 1) return kFalse;
    rect = boxes[0];
    return kTrue;
}

bool16 TBTextUtils::GetTextBounds(ITextModel* story, int32 start, int32 length, PMRect& bounds)
{
    bounds = PMRect();
    InterfacePtr<IFrameListCompanion> companion(story, IID_IFRAMELISTCOMPANION);
    K2Vector<PMRect> boxes;
    // One composition for the whole range instead of one per character.
    if (!companion || companion->GetCharBounds(start, length, &boxes) == 0) return kFalse;
    bounds = boxes[0];
    for (const PMRect& box : boxes) bounds.Union(box);
    return kTrue;
}
