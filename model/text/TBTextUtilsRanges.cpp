// Operations over whole stories and ranges: tables stretched to fill their frames, zero-width
// characters stripped, text deleted around anchored frames, the table and the page of a
// range, and a trace of a story for debugging.

#include "TBTextUtils.h"

#include "ITBCommands.h"
#include "ITBDebugUtils.h"
#include "ITBRecordMarkerFacade.h"
#include "ITBTableAttrTextGuard.h"
#include "ITBTextCommandHooks.h"
#include "ITBTagBoundsAttrData.h"
#include "TBID.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/IFrameList.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IPageList.h"
#include "layout/ITextFrameColumn.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/ITableFrame.h"
#include "tables/ITableLayout.h"
#include "tables/ITableModel.h"
#include "tables/ITableRowHeights.h"
#include "tables/ITableTextContainer.h"
#include "tables/TableCommandUtils.h"
#include "text/AttributeBossList.h"
#include "text/IAttributeStrand.h"
#include "text/IItemStrand.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"
#include "text/TextIterator.h"
#include "user/CAlert.h"

#include <algorithm>
#include <vector>

namespace {

// The table attributes' guard suspended for the life of the scope.
class SuspendedTableAttrGuard {
public:
    explicit SuspendedTableAttrGuard(const ITBTableAttrTextGuard* guard) : fGuard(guard) { fGuard->Suspend(); }
    ~SuspendedTableAttrGuard() { fGuard->Resume(); }
    SuspendedTableAttrGuard(const SuspendedTableAttrGuard&) = delete;
    SuspendedTableAttrGuard& operator=(const SuspendedTableAttrGuard&) = delete;

private:
    const ITBTableAttrTextGuard* fGuard;
};

IItemStrand* QueryItemStrand(ITextModel* story)
{
    return story ? static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)) : nullptr;
}

// The lowest edge the rows of a part may reach in its text frame: the bottom of the frame's
// columns, in the same inner space as the part's bounds.
PMReal RoomBottom(IDataBase* db, UID textFrame)
{
    InterfacePtr<IHierarchy> frame(db, textFrame, IID_IHIERARCHY);
    PMReal bottom = 0.0;
    for (int32 c = 0; frame && c < frame->GetChildCount(); ++c) {
        InterfacePtr<ITextFrameColumn> column(db, frame->GetChildUID(c), IID_ITEXTFRAMECOLUMN);
        if (column) bottom = std::max(bottom, column->GetColumnBounds().Bottom());
    }
    return bottom;
}

bool16 IsRangeZeroWidth(UTF32TextChar c)
{
    return c == 0xFEFF || c == 0x200B;
}

}  // namespace

void TBTextUtils::JustifyTables(ITextModel* story)
{
    InterfacePtr<IItemStrand> items(QueryItemStrand(story));
    if (!items) return;
    IDataBase* db = story->GetUIDRef().GetDataBase();
    OwnedItemDataList owned;
    items->CollectOwnedItems(0, story->TotalLength(), &owned);

    struct NewHeight {
        UIDRef fTable;
        int32 fRow;
        PMReal fHeight;
    };
    std::vector<NewHeight> heights;
    for (const OwnedItemData& item : owned) {
        if (item.fClassID != kTableFrameBoss) continue;
        InterfacePtr<ITableFrame> frame(db, item.fUID, IID_ITABLEFRAME);
        InterfacePtr<ITableModel> table(frame ? frame->QueryModel() : nullptr);
        InterfacePtr<ITableLayout> layout(table, IID_ITABLELAYOUT);
        InterfacePtr<ITableRowHeights> rows(table, IID_ITABLEROWHEIGHTS);
        if (!layout || !rows) continue;
        for (const ITableLayout::Part& part : layout->GetParts()) {
            if (!part.fTextFrame.IsValid() || part.fRows.count <= 0) continue;
            const PMReal space = RoomBottom(db, part.fTextFrame) - part.fBounds.Bottom();
            const PMReal share = space / part.fRows.count;
            for (int32 row = part.fRows.start; row < part.fRows.start + part.fRows.count; ++row)
                heights.push_back(NewHeight{::GetUIDRef(table), row, rows->GetRowHeight(row) + share});
        }
    }
    for (const NewHeight& row : heights) {
        InterfacePtr<ICommand> resize(TableCommandUtils::CreateResizeRowsCmd(row.fTable, row.fRow, 1, row.fHeight));
        if (resize && CmdUtils::ProcessCommand(resize) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
}

bool16 TBTextUtils::IsJustificationRow(ITableModel* table, int32 row)
{
    int32 start = 0, length = 0;
    if (!table || !GetTableCellStartLength(GridAddress(row, 0), table, start, length)) return kFalse;
    InterfacePtr<ITableTextContainer> container(table, IID_ITABLETEXTCONTAINER);
    InterfacePtr<ITextModel> story(container ? container->QueryTextModel() : nullptr);
    if (!story) return kFalse;
    PMString text(story->GetText(start, std::max(0, length - 1)));
    // The cell's attribute character, which carries the row's options, is no part of its text.
    while (!text.IsEmpty() && text.Units()[0] == 0xFEFF) text.Remove(0, 1);
    text.StripWhiteSpace();
    return text == PMString("<justificationrow/>", PMString::kDontTranslateDuringCall) ? kTrue : kFalse;
}

void TBTextUtils::JustifyTables(ITextModel* story, int32 start, int32 length, int16 justifyLastFrame)
{
    InterfacePtr<IItemStrand> items(QueryItemStrand(story));
    if (!items || length <= 0) return;
    IDataBase* db = story->GetUIDRef().GetDataBase();
    OwnedItemDataList owned;
    items->CollectOwnedItems(start, length, &owned);

    struct Pending {
        InterfacePtr<ITableModel> fTable;
        int32 fRow;
    };
    std::vector<Pending> rows;
    std::vector<PMReal> heights;
    size_t first = 0;
    PMReal spare = 0.0;
    UID current;
    // The rows found since the last flush share the room below the current frame's last table.
    const auto flush = [&]() {
        const PMReal extra = rows.size() == first ? PMReal(0) : spare / static_cast<int32>(rows.size() - first);
        for (size_t i = first; i < rows.size(); ++i) {
            InterfacePtr<ITableRowHeights> rowHeights(rows[i].fTable, IID_ITABLEROWHEIGHTS);
            if (!rowHeights) return false;
            heights.push_back(rowHeights->GetRowHeight(rows[i].fRow) + extra);
        }
        first = rows.size();
        return true;
    };
    for (const OwnedItemData& item : owned) {
        if (item.fClassID != kTableFrameBoss) continue;
        InterfacePtr<ITableFrame> frame(db, item.fUID, IID_ITABLEFRAME);
        InterfacePtr<ITableModel> table(frame ? frame->QueryModel() : nullptr);
        InterfacePtr<ITableLayout> layout(table, IID_ITABLELAYOUT);
        InterfacePtr<ITableRowHeights> rowHeights(table, IID_ITABLEROWHEIGHTS);
        if (!layout || !rowHeights) return;
        const K2Vector<ITableLayout::Part> parts = layout->GetParts();
        if (parts.empty()) continue;
        const ITableLayout::Part& part = parts[0];
        if (!part.fTextFrame.IsValid()) return;
        if (!current.IsValid()) current = part.fTextFrame;
        if (part.fTextFrame != current) {
            if (!flush()) return;
            current = part.fTextFrame;
        }
        for (int32 row = part.fRows.start; row < part.fRows.End(); ++row)
            if (IsJustificationRow(table.get(), row)) rows.push_back(Pending{InterfacePtr<ITableModel>(table), row});
        // The last table of a frame decides the frame's room.
        spare = RoomBottom(db, part.fTextFrame) - part.fBounds.Bottom() - 1.0;
    }
    if (justifyLastFrame && current.IsValid() && !flush()) return;
    for (size_t i = 0; i < heights.size(); ++i) {
        InterfacePtr<ICommand> resize(
            TableCommandUtils::CreateResizeRowsCmd(::GetUIDRef(rows[i].fTable.get()), rows[i].fRow, 1, heights[i]));
        if (!resize) return;
        if (CmdUtils::ProcessCommand(resize) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
}

void TBTextUtils::RemoveAllZeroWidthCharacters(const UIDRef& storyRef)
{
    InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
    Utils<ITBCommands> commands;
    Utils<ITBTableAttrTextGuard> tableAttributes;
    if (!story || !commands || !tableAttributes) return;
    // Marker characters go without any marker bookkeeping: with the field markers' hooks
    // running, a lone marker taken out would take its whole field along and change counts.
    const SuspendedTableAttrGuard suspend(tableAttributes.get());
    TBTextCommandHooksSuspension markersHooksOff(TBTextCommandHooksSuspension::kBoth);
    if (!markersHooksOff.Suspended()) return;

    std::vector<int32> found;
    const int32 end = story->TotalLength() - 1;
    const WideString text = story->GetText(0, std::max(end, 0));
    for (int32 at = 0; at < end; ++at) {
        if (IsRangeZeroWidth(text[at])) found.push_back(at);
    }
    for (auto at = found.rbegin(); at != found.rend(); ++at) {
        InterfacePtr<ICommand> remove(commands->QueryDeleteTextCmd(story, *at, 1));
        if (!remove) continue;
        if (CmdUtils::ProcessCommand(remove) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
}

void TBTextUtils::RemoveAllZeroWidthCharacters(IDocument* document)
{
    IDataBase* db = document ? ::GetDataBase(document) : nullptr;
    InterfacePtr<IStoryList> stories(document, IID_ISTORYLIST);
    if (!db || !stories) return;
    std::vector<UID> uids;
    for (int32 i = 0; i < stories->GetAllTextModelCount(); ++i) uids.push_back(stories->GetNthTextModelUID(i).GetUID());
    for (UID uid : uids) RemoveAllZeroWidthCharacters(UIDRef(db, uid));
}

bool16 TBTextUtils::DeleteTextAroundFrames(ITextModel* story, int32 start, int32 length)
{
    InterfacePtr<IItemStrand> items(QueryItemStrand(story));
    if (!items) return kFalse;
    OwnedItemDataList owned;
    if (length > 0) items->CollectOwnedItems(start, length, &owned);
    if (owned.empty()) return DeleteText(story, start, length);

    IDataBase* db = story->GetUIDRef().GetDataBase();
    std::vector<int32> kept;
    for (const OwnedItemData& item : owned) {
        if (InterfacePtr<IHierarchy> pageItem(db, item.fUID, IID_IHIERARCHY); pageItem) kept.push_back(item.fAt);
    }
    bool16 result = kTrue;
    int32 end = start + length;
    for (auto at = kept.rbegin(); at != kept.rend(); ++at) {
        if (end - (*at + 1) > 0 && !DeleteText(story, *at + 1, end - (*at + 1))) result = kFalse;
        end = *at;
    }
    if (end - start > 0 && !DeleteText(story, start, end - start)) result = kFalse;
    return result;
}

bool16 TBTextUtils::RangeContainsTable(ITextModel* story, int32 start, int32 length, UIDRef& table)
{
    table = UIDRef::gNull;
    InterfacePtr<IItemStrand> items(QueryItemStrand(story));
    if (!items) return kFalse;
    IDataBase* db = story->GetUIDRef().GetDataBase();
    const int32 end = std::min(start + length, story->TotalLength());
    for (int32 at = std::max(start, 0); at < end; ++at) {
        const textchar c = story->GetChar(at);
        if (c != kTextChar_TableAnchor && c != kTextChar_TableContinued) continue;
        InterfacePtr<ITableFrame> frame(db, items->GetOwnedUID(at, kTableFrameBoss), IID_ITABLEFRAME);
        InterfacePtr<ITableModel> model(frame ? frame->QueryModel() : nullptr);
        if (!model) continue;
        table = ::GetUIDRef(model);
        return kTrue;
    }
    return kFalse;
}

bool16 TBTextUtils::GetPageInfoForTextRange(const TextRange& range, int32& pageIndex, UID& page)
{
    page = kInvalidUID;
    pageIndex = -1;
    IDataBase* db = range.fStory ? range.fStory->GetUIDRef().GetDataBase() : nullptr;
    InterfacePtr<IPageList> pages(db, db ? db->GetRootUID() : kInvalidUID, IID_IPAGELIST);
    InterfacePtr<IFrameList> frames(range.fStory ? range.fStory->QueryFrameList() : nullptr);
    Utils<ILayoutUtils> layout;
    if (!pages || !frames || !layout) return kFalse;
    InterfacePtr<IMultiColumnTextFrame> frame(QueryTextFrameForTextIndex(range.fStory, range.fStart));
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    if (!hierarchy) return kFalse;
    const UID owner = layout->GetOwnerPageUID(hierarchy);
    if (!owner.IsValid()) return kFalse;
    page = owner;
    pageIndex = pages->GetPageIndex(owner);
    return pageIndex >= 0 ? kTrue : kFalse;
}

void TBTextUtils::TraceTextModel(ITextModel* story, int32 start, int32 length)
{
    Utils<ITBDebugUtils> debug;
    if (!story || !debug || !debug->IsLogging()) return;
    if (start == -1) start = 0;
    if (length == -1) length = story->GetPrimaryStoryThreadSpan() - 1 - start;
    length = std::clamp(length, 0, std::max(story->TotalLength() - start, 0));
    std::u16string copy = story->GetText(start, length).Units();
    InterfacePtr<IAttributeStrand> chars(
        static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    for (size_t k = 0; k < copy.size(); ++k) {
        if (copy[k] == 0xFEFF && chars) {
            auto overrides = chars->GetLocalOverrides(start + static_cast<int32>(k), nullptr);
            InterfacePtr<ITBTagBoundsAttrData> marker(
                overrides ? static_cast<ITBTagBoundsAttrData*>(
                                overrides->QueryByClassID(kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA))
                          : nullptr);
            if (marker && marker->IsStartMarker())
                copy[k] = u'[';
            else if (marker && marker->IsEndMarker())
                copy[k] = u']';
        } else if (copy[k] == kTextChar_TableAnchor || copy[k] == kTextChar_TableContinued) {
            copy[k] = u'T';
        }
    }
    // Records that begin before the traced text or end after it show only the end inside it.
    K2Vector<RangeData> records;
    Utils<ITBRecordMarkerFacade> recordMarkers;
    if (recordMarkers) recordMarkers->GetRecordMarkersInRange(story, start, length, records, kFalse);
    const auto mark = [&](int32 at, char16_t brace) {
        if (at >= start && at - start < static_cast<int32>(copy.size())) copy[at - start] = brace;
    };
    for (const RangeData& record : records) {
        mark(record.Start(), u'{');
        mark(record.End() - 1, u'}');
    }
    std::u16string shown;
    for (char16_t c : copy) {
        if (c == u'\r')
            shown += u"\\r";
        else if (c == u'\n')
            shown += u"\\n";
        else
            shown += c;
    }
    const PMString text{WideString(std::u16string_view(shown))};
    CAlert::InformationAlert(text);
    debug->SuperLog(ITBDebugUtils::kLogNormal, "TBTextUtilsInterface::TraceTextModel primary story thread span: %ld '%s'\n",
                    static_cast<long>(story->GetPrimaryStoryThreadSpan()), text.GetUTF8String().c_str());
}
