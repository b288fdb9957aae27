// What lies where: the fields page items show, which occurrence of a field a position is,
// the table cell, frame and page of a text index and the size of its container, and a copy
// of formatted text into another place.

#include "TBAbortableCmdSequenceContext.h"
#include "TBTextUtils.h"

#include "ITBCommands.h"
#include "ITBDocumentRuns.h"
#include "ITBTagProcessorFactory.h"
#include "TBError.h"
#include "TBProjectProductField.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/GeometryTypes.h"
#include "layout/IFrameList.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IGeometryFacade.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/ILayerList.h"
#include "layout/ILayoutUtils.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/TransformTypes.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/ITableFrame.h"
#include "tables/ITableLayout.h"
#include "tables/ITableModel.h"
#include "text/AttributeBossList.h"
#include "text/IAnchoredObjectData.h"
#include "text/IAttributeStrand.h"
#include "text/IItemStrand.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/ItemCopyUtils.h"
#include "text/TextIDs.h"
#include "text/TextIterator.h"

#include <algorithm>
#include <memory>

namespace {

// The multi-column frame and story of a text frame item; false for other items.
bool TextOfFrame(const UIDRef& item, InterfacePtr<IMultiColumnTextFrame>& columns, InterfacePtr<ITextModel>& story)
{
    // A true result says only that the item has text content. Either pointer may still be null,
    // and callers must test both.
    InterfacePtr<IGraphicFrameData> data(item, IID_IGRAPHICFRAMEDATA);
    if (!data || !data->GetTextContentUID().IsValid()) return false;
    columns = InterfacePtr<IMultiColumnTextFrame>(item.GetDataBase(), data->GetTextContentUID(),
                                                  IID_IMULTICOLUMNTEXTFRAME);
    story = columns ? InterfacePtr<ITextModel>(columns->GetTextModelRef(), IID_ITEXTMODEL) : InterfacePtr<ITextModel>();
    return true;
}

// The tag processor framework's services; without them the query fails with an internal
// error rather than finding nothing.
Utils<ITBDocumentRuns> DocumentRuns()
{
    Utils<ITBDocumentRuns> runs;
    if (!runs) throw TBError(__FILE__, __LINE__);
    return runs;
}

// The fields recorded in [0, start) of the range's story.
ITBDocumentRuns::FieldsMet CollectBefore(const TBTextUtils::TextRange& range)
{
    ITBDocumentRuns::FieldsMet met;
    // The last index passed on is inclusive, hence start - 1. A range starting at 0 has nothing
    // before it: the walk is skipped and the result stays empty.
    DocumentRuns()->CollectFields(
        [&range](ITBTagProcessor* collector) {
            if (range.fStory && range.fStart - 1 >= 0)
                TBTextUtils::ProcessTextModelRange(range.fStory, 0, range.fStart - 1, collector,
                                                   TBTextUtils::eAllButTablesInsideFields);
        },
        met);
    return met;
}

}  // namespace

// Handles the items in order, each one's frames before its text. A failure stops the walk, but
// what the processor has taken in from earlier items stays there.
ErrorCode TBTextUtils::ProcessItemsAndTheirText(const UIDList& items, ITBTagProcessor* processor)
{
    Utils<ITBDocumentRuns> runs;
    if (!runs) return kFailure;
    for (int32 i = 0; i < items.Length(); ++i) {
        const UIDRef item = items.GetRef(i);
        runs->ProcessFrames(item, processor);
        InterfacePtr<IMultiColumnTextFrame> columns;
        InterfacePtr<ITextModel> story;
        // An item without text is no error: its frames have been processed, and the walk goes on.
        if (!TextOfFrame(item, columns, story)) continue;
        if (!columns || !story) return kFailure;
        // Only the stretch of the story this frame shows is processed, not the whole story. An
        // empty span is skipped, because its inclusive end would lie before its start.
        if (columns->GetTextSpan() > 0)
            ProcessTextModelRange(story, columns->GetTextStart(), columns->GetTextStart() + columns->GetTextSpan() - 1,
                                  processor, eAllButTablesInsideFields);
    }
    return kSuccess;
}

ErrorCode TBTextUtils::GetFields(const UIDList& items, K2Vector<TBProjectProductField>& fields)
{
    Utils<ITBTagProcessorFactory> processors;
    if (!processors) return kFailure;
    // The collector fills the caller's vector through the reference, so the result is complete
    // when the walk ends; the collector itself is deleted on return.
    const std::unique_ptr<ITBTagProcessor> collector(processors->NewFieldReferenceCollector(fields));
    return ProcessItemsAndTheirText(items, collector.get());
}

// Unlike GetFields, this processes the whole story of each text frame found, including text that
// lies outside the given items.
ErrorCode TBTextUtils::GetFields2(const UIDList& items, K2Vector<PMString>& names, K2Vector<int32>& pages,
                                  K2Vector<PMRect>& bounds)
{
    Utils<ITBDocumentRuns> runs;
    if (!runs) return kFailure;
    ITBDocumentRuns::FieldsMet met;
    runs->CollectFields(
        [&](ITBTagProcessor* collector) {
            for (int32 i = 0; i < items.Length(); ++i) {
                const UIDList frames = runs->CollectFrames(items.GetRef(i));
                runs->ProcessFrames(frames, collector);
                for (int32 f = 0; f < frames.Length(); ++f) {
                    InterfacePtr<IMultiColumnTextFrame> columns;
                    InterfacePtr<ITextModel> story;
                    // A text frame whose columns or story cannot be reached is passed over here,
                    // where ProcessItemsAndTheirText would fail.
                    if (TextOfFrame(frames.GetRef(f), columns, story) && columns && story)
                        ProcessTextModel(story, collector, eAllButTablesInsideFields);
                }
            }
        },
        met);
    // The vectors of the result run in parallel, one element per field. names receives three
    // strings for each field, pages and bounds one each: if they came in empty, field 2 has its
    // strings at names[6] to names[8] and its page at pages[2].
    for (size_t f = 0; f < met.fFieldNames.size(); ++f) {
        names.push_back(met.fProjectNames[f]);
        names.push_back(met.fRecordKeys[f]);
        names.push_back(met.fFieldNames[f]);
        pages.push_back(met.fPageIndexes[f]);
        bounds.push_back(met.fBounds[f]);
    }
    return kSuccess;
}

// Counts from 1: with two fields of that name before the range's start the result is 3. A field
// that begins at the start itself is not among those counted, so it gets its own number. Throws
// TBError if the document services are not available.
int32 TBTextUtils::GetTagInstance(const TextRange& range, const PMString& fieldName)
{
    const ITBDocumentRuns::FieldsMet met = CollectBefore(range);
    int32 instance = 1;
    for (const PMString& name : met.fFieldNames)
        if (name == fieldName) ++instance;
    return instance;
}

int32 TBTextUtils::GetTagInstanceInFrame(const TextRange& range, const PMString& fieldName)
{
    // Occurrences in other frames (or in none) do not count: the instance is the one within
    // the frame showing the range's start.
    InterfacePtr<IFrameListCompanion> companion(range.fStory, IID_IFRAMELISTCOMPANION);
    InterfacePtr<IFrameList> frames(range.fStory ? range.fStory->QueryFrameList() : nullptr);
    // The index is negative when the start is not shown in a frame, and also when the story has no
    // frame list or companion. The frame then is kInvalidUID, which matches only fields recorded
    // with that same value.
    const int32 frameIndex = companion && frames ? companion->GetFrameIndex(range.fStart) : -1;
    const UID frame = frameIndex >= 0 ? frames->GetNthFrameUID(frameIndex) : kInvalidUID;
    const ITBDocumentRuns::FieldsMet met = CollectBefore(range);
    int32 instance = 1;
    for (size_t f = 0; f < met.fFieldNames.size(); ++f) {
        if (met.fFrames[f] == frame && met.fFieldNames[f] == fieldName) ++instance;
    }
    return instance;
}

// Returns null if the index is not in a table cell, and column and row are then left as they were.
// Otherwise the caller receives a reference that it must release, most simply by putting it into
// an InterfacePtr.
ITableModel* TBTextUtils::QueryTablePos(ITextModel* story, int32 index, int32& column, int32& row)
{
    // A cell's text is a thread of the story owned by its table under the cell's grid ID.
    int32 key = 0;
    const UID owner = story ? story->GetThreadOwner(index, &key) : kInvalidUID;
    IDataBase* db = owner.IsValid() ? story->GetUIDRef().GetDataBase() : nullptr;
    // The owner is checked against the database before an interface is asked of it.
    if (!db || !db->IsValidUID(owner)) return nullptr;
    InterfacePtr<ITableModel> table(db, owner, IID_ITABLEMODEL);
    // Threads can have owners that are not tables; those end here.
    if (!table) return nullptr;
    // The key is an ID and not a position, so the table has to translate it into the cell's
    // present row and column.
    const GridAddress cell = table->GetGridAddress(key);
    if (!table->IsValidGridAddress(cell)) return nullptr;
    column = cell.Col();
    row = cell.Row();
    return table.forget();
}

// The innermost container counts: the cell if the index lies in a table, otherwise the frame. size
// is written only on success.
bool16 TBTextUtils::ComputeContainerDimensions(ITextModel* story, int32 index, PMPoint& size)
{
    int32 column = 0, row = 0;
    if (InterfacePtr<ITableModel> table(QueryTablePos(story, index, column, row)); table) {
        InterfacePtr<ITableLayout> layout(table, IID_ITABLELAYOUT);
        PMRect cell;
        // QueryTablePos hands out column before row, while GridAddress takes the row first. If the
        // cell has no bounds the result is kFalse; the frame around the table is not used instead.
        if (!layout || !layout->GetCellBounds(GridAddress(row, column), &cell)) return kFalse;
        size = PMPoint(cell.Width(), cell.Height());
        return kTrue;
    }
    return ComputeFrameDimensions(story, index, size);
}

bool16 TBTextUtils::ComputeFrameDimensions(ITextModel* story, int32 index, PMPoint& size)
{
    InterfacePtr<IFrameList> frames(story ? story->QueryFrameList() : nullptr);
    InterfacePtr<IFrameListCompanion> companion(story, IID_IFRAMELISTCOMPANION);
    if (!frames || !companion || frames->GetFrameCount() == 0) return kFalse;
    // Text that no frame shows is measured against the story's last frame: with three frames, -1
    // becomes 2. The test for a frame count of zero above keeps this index valid.
    int32 frameIndex = companion->GetFrameIndex(index);
    if (frameIndex < 0) frameIndex = frames->GetFrameCount() - 1;
    const UIDRef frame(story->GetUIDRef().GetDataBase(), frames->GetNthFrameUID(frameIndex));
    // The frame item holding the column: the nearest ancestor with graphic frame data.
    InterfacePtr<IHierarchy> up(frame, IID_IHIERARCHY);
    while (up && !InterfacePtr<IGraphicFrameData>(up, IID_IGRAPHICFRAMEDATA)) up.reset(up->QueryParent());
    Utils<IGeometryFacade> geometry;
    // up is null here if the climb passed the top of the hierarchy without meeting an item with
    // graphic frame data.
    if (!up || !geometry) return kFalse;
    const PMRect bounds = geometry->GetItemBounds(::GetUIDRef(up), Transform::PasteboardCoordinates(),
                                                  Geometry::kPathBounds);
    size = PMPoint(bounds.Width(), bounds.Height());
    return kTrue;
}

// Tells two cases apart: a story without a frame list, or no story at all, throws TBError, while
// an index that no frame shows gives null. The caller must release the returned frame.
IMultiColumnTextFrame* TBTextUtils::QueryTextFrameForTextIndex(ITextModel* story, int32 index)
{
    InterfacePtr<IFrameList> frames(story ? story->QueryFrameList() : nullptr);
    if (!frames) throw TBError(__FILE__, __LINE__);
    InterfacePtr<IFrameListCompanion> companion(story, IID_IFRAMELISTCOMPANION);
    const int32 frame = companion ? companion->GetFrameIndex(index) : -1;
    if (frame < 0) return nullptr;
    InterfacePtr<IMultiColumnTextFrame> shown(story->GetUIDRef().GetDataBase(), frames->GetNthFrameUID(frame),
                                              IID_IMULTICOLUMNTEXTFRAME);
    return shown.forget();
}

// Moves the caller's iterator. After kTrue it stands on the character found, so it must be
// advanced before searching for the next one; after kFalse it equals end. It must not start beyond
// end, as only equality stops the loop.
bool16 TBTextUtils::FindNext(TextIterator& position, const TextIterator& end, UTF32TextChar character)
{
    for (; !(position == end); ++position)
        if (*position == character) return kTrue;
    return kFalse;
}

// Returns -1 whenever no page can be named: without a story, for text no frame shows, and for a
// frame that has no owner page.
int32 TBTextUtils::GetPageTypeForTextIndex(ITextModel* story, int32 index)
{
    if (!story) return -1;
    InterfacePtr<IMultiColumnTextFrame> frame;
    try {
        // The smart pointer takes over the reference the query returns. A null frame needs no test
        // of its own, since it leads to a null hierarchy below.
        frame.reset(QueryTextFrameForTextIndex(story, index));
    } catch (const TBError&) {
        return -1;
    }
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    Utils<ILayoutUtils> layout;
    if (!hierarchy || !layout) return -1;
    const UID page = layout->GetOwnerPageUID(hierarchy);
    if (!page.IsValid()) return -1;
    return layout->GetPageType(UIDRef(story->GetUIDRef().GetDataBase(), page));
}

namespace {

// Each paragraph the copied text ends takes the formatting of the paragraph it ended in the
// source; the last, unfinished one keeps the formatting of the paragraph it joined.
ErrorCode CopyParagraphFormattingForCopyText(const TBTextUtils::TextRange& source, ITextModel* destination,
                                             int32 position)
{
    InterfacePtr<IAttributeStrand> paragraphs(
        static_cast<IAttributeStrand*>(source.fStory->QueryStrand(kParaAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    InterfacePtr<ITextModelCmds> commands(destination, IID_ITEXTMODELCMDS);
    // A missing strand or command interface counts as success, so the text is still copied,
    // without this formatting.
    if (!paragraphs || !commands) return kSuccess;
    const WideString text = source.fStory->GetText(source.fStart, source.Length());
    for (int32 i = 0; i < text.Length(); ++i) {
        // The return character ends a paragraph and stands for it on both sides, because the copy
        // has the same offsets as the source. Copying "A", a return and "B" from 100 to 20 reads
        // the overrides at 101 and applies them at 21; B has no return and is left alone.
        if (text[i] != u'\r') continue;
        const auto overrides = paragraphs->GetLocalOverrides(source.fStart + i);
        // Only local overrides are carried over; a paragraph without them needs no command.
        if (!overrides || overrides->CountBosses() == 0) continue;
        InterfacePtr<ICommand> apply(
            commands->ApplyCmd(position + i, 0, boost::shared_ptr<AttributeBossList>(new AttributeBossList(*overrides)),
                               kParaAttrStrandBoss));
        const ErrorCode result = apply ? CmdUtils::ProcessCommand(apply) : kFailure;
        if (result != kSuccess) return result;
    }
    return kSuccess;
}

// Processes and releases `made`; its copies (the item list afterwards) through `items`.
ErrorCode ProcessForCopyText(ICommand* made, UIDList* items = nullptr)
{
    // Takes over the caller's reference, so the command is released on every way out. A null
    // command counts as a failure, which lets callers pass the result of a query straight in.
    InterfacePtr<ICommand> command(made);
    if (!command) return kFailure;
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    // The list has to be copied now, while the command that owns it still exists.
    if (result == kSuccess && items) *items = command->GetItemListReference();
    return result;
}

// A copy of every frame anchored in the source range hangs on its anchor character's copy,
// with the anchored-object settings of the original.
ErrorCode CopyAnchoredFramesForCopyText(const TBTextUtils::TextRange& source, ITextModel* destination, int32 position)
{
    InterfacePtr<IItemStrand> strand(
        static_cast<IItemStrand*>(source.fStory->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    if (!strand) return kSuccess;
    OwnedItemDataList items;
    // The positions of the collected items are indexes into the source story, not offsets into the
    // range.
    strand->CollectOwnedItems(source.fStart, source.Length(), &items);
    IDataBase* from = ::GetDataBase(source.fStory);
    IDataBase* to = ::GetDataBase(destination);
    Utils<ITBCommands> commands;
    for (const OwnedItemData& item : items) {
        // Other kinds of owned items are passed over without an error.
        if (item.fClassID != kInlineBoss) continue;
        InterfacePtr<IHierarchy> anchor(from, item.fUID, IID_IHIERARCHY);
        // The command service is tested only here, so text without anchored frames can be copied
        // without it. An anchor with no child has no frame to copy and makes the copy fail.
        if (!anchor || anchor->GetChildCount() == 0 || !commands) return kFailure;
        const UIDRef original(from, anchor->GetChildUID(0));
        // Pasted on the destination's first spread, then taken off it to hang in the text.
        InterfacePtr<ISpreadList> spreads(to, to->GetRootUID(), IID_ISPREADLIST);
        InterfacePtr<ILayerList> layers(to, to->GetRootUID(), IID_ILAYERLIST);
        InterfacePtr<ISpread> spread(spreads && spreads->GetSpreadCount() > 0
                                         ? InterfacePtr<ISpread>(to, spreads->GetNthSpreadUID(0), IID_ISPREAD)
                                         : InterfacePtr<ISpread>());
        if (!spread || !layers) return kFailure;
        UIDList copies(to);
        ErrorCode result = ProcessForCopyText(
            ItemCopyUtils::CreatePasteCmd(UIDList(original),
                                          UIDRef(to, spread->GetSpreadLayerUID(layers->GetActiveLayerUID()))),
            &copies);
        // One frame was pasted, so exactly one copy must come back; any other number is a failure
        // even if the command succeeded.
        if (result != kSuccess || copies.Length() != 1) return result != kSuccess ? result : kFailure;
        const UIDRef copy = copies.GetRef(0);
        // Turns the source index into one in the destination. An anchor at 105 in a range starting
        // at 100, copied to 20, lands at 25.
        const int32 at = position + item.fAt - source.fStart;
        result = ProcessForCopyText(commands->QueryRemoveFromHierarchyCommand(UIDList(copy)));
        if (result == kSuccess) result = ProcessForCopyText(commands->QueryChangeToILGCommand(copy, destination, at));
        if (result != kSuccess) return result;
        InterfacePtr<IAnchoredObjectData> settings(from, item.fUID, IID_IANCHOREDOBJECTDATA);
        InterfacePtr<ICommand> change(CmdUtils::CreateCommand(kChangeAnchoredObjectDataCmdBoss));
        InterfacePtr<IAnchoredObjectData> changed(change, IID_IANCHOREDOBJECTDATA);
        InterfacePtr<IIntData> mask(change, IID_IINTDATA);
        // If the settings cannot be read or passed on, the frame stays anchored in the text with
        // the settings it got when it was placed there.
        if (!settings || !changed || !mask) continue;
        changed->CopyFrom(settings);
        // -1 has all bits set, so the mask covers all the settings just copied.
        mask->Set(-1);
        change->SetItemList(UIDList(copy));
        result = CmdUtils::ProcessCommand(change);
        if (result != kSuccess) return result;
    }
    return kSuccess;
}

}  // namespace

// Inserts at the destination's start and uses nothing else of that range: text already in it is
// not replaced. An empty source range is a failure, not a copy of nothing.
ErrorCode TBTextUtils::CopyText(const TextRange& source, const TextRange& destination)
{
    if (!source.fStory || !destination.fStory) return kFailure;
    InterfacePtr<ITextModelCmds> commands(destination.fStory, IID_ITEXTMODELCMDS);
    InterfacePtr<IAttributeStrand> chars(
        static_cast<IAttributeStrand*>(source.fStory->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    if (!commands || !chars || source.Length() <= 0) return kFailure;
    const int32 length = source.Length();
    const WideString text = source.fStory->GetText(source.fStart, length);
    // The text, then each run's formatting over its copy, the paragraphs' formatting and the
    // anchored frames: one sequence, all or nothing, a throw on the way included.
    TBAbortableCmdSequenceContext sequence(1);
    InterfacePtr<ICommand> insert(
        commands->InsertCmd(destination.fStart, boost::shared_ptr<WideString>(new WideString(text)), nullptr, kTrue));
    ErrorCode result = insert ? CmdUtils::ProcessCommand(insert) : kFailure;
    // Walks the source run by run; at is an offset that holds for both stories, because the text
    // was inserted unchanged.
    for (int32 at = 0; result == kSuccess && at < length;) {
        int32 run = 0;
        const auto overrides = chars->GetLocalOverrides(source.fStart + at, &run);
        // A run may reach beyond the copied range, and formatting its full length would touch text
        // after the copy. With length 10 and at 6, a run of 9 is cut to 4. The lower limit of 1
        // makes sure that the loop moves on.
        run = std::clamp(run, 1, length - at);
        // A run without overrides gets no command, but the walk still steps over it.
        if (overrides && overrides->CountBosses() > 0) {
            InterfacePtr<ICommand> apply(commands->ApplyCmd(
                destination.fStart + at, run, boost::shared_ptr<AttributeBossList>(new AttributeBossList(*overrides)),
                kCharAttrStrandBoss));
            result = apply ? CmdUtils::ProcessCommand(apply) : kFailure;
        }
        at += run;
    }
    // Both steps address the copy by its offset from the destination's start, so they can only run
    // once the text is in place. Each is skipped after an earlier failure.
    if (result == kSuccess) result = CopyParagraphFormattingForCopyText(source, destination.fStory, destination.fStart);
    if (result == kSuccess) result = CopyAnchoredFramesForCopyText(source, destination.fStory, destination.fStart);
    if (result != kSuccess) return result;
    sequence.SetState(0);
    return kSuccess;
}
