/*
 * Runs a tag processor over a whole document, a list of page items, a text range or the selected
 * cells of a table. Graphic frames are reached through TBFrameProcessorManager and text through
 * TBTextUtils, and the one processor passed in sees both and gathers whatever the run produces.
 * The item runs share a list of visited stories, so a story threaded through several frames is
 * walked once per run. Where tag repair is asked for, it is done before the text concerned is
 * walked. The queries at the end use a local processor and copy its result out after the walk.
 */
#include "TBTagProcessorRuns.h"

#include "ITBTagProcessor.h"
#include "TBFieldSourceCollector.h"
#include "TBFrameProcessorManager.h"
#include "TBMostUsedDataSourceTagProcessor.h"
#include "TBTagProcessor.h"
#include "TBTextUtils.h"

#include "base/RangeData.h"
#include "layout/IDocument.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "tables/ITableModel.h"
#include "tables/ITableTarget.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"

namespace {

// Used for stories reached through item runs, for ranges and for table cells. The field walks
// further down use kFieldWalkFlags instead.
constexpr int32 kWalkFlags = TBTextUtils::eAllButTablesInsideFields;
constexpr ErrorCode kRunFailed = 1;
// Every story of a field walk whole, tables included.
constexpr int32 kFieldWalkFlags = 31;

// Tells callers whether to go on. Only kTextMissing, a frame that names text content which cannot
// be opened, ends a run with an error; kWalked also covers a story that was visited earlier.
enum class TextFrameStory { kNotTextFrame, kWalked, kTextMissing };

// The story `frame` shows, walked unless `visited` holds it already (then it is added).
TextFrameStory WalkStoryOfFrame(IGraphicFrameData* frame, UIDList& visited, ITBTagProcessor* processor,
                                bool16 cleanUp)
{
    if (!frame || frame->GetTextContentUID() == kInvalidUID) return TextFrameStory::kNotTextFrame;
    // The database comes from the visited list, so that list must be built on the database of the
    // items being walked.
    IDataBase* db = visited.GetDataBase();
    InterfacePtr<IMultiColumnTextFrame> text(db, frame->GetTextContentUID(), IID_IMULTICOLUMNTEXTFRAME);
    if (!text) return TextFrameStory::kTextMissing;
    const UID story = text->GetTextModelUID();
    // Three frames threaded through one story give one walk and two early returns here. Without
    // this check a counting processor would count each tag three times.
    if (visited.Location(story) >= 0) return TextFrameStory::kWalked;
    visited.Append(story);
    // Repair comes before the walk so that the processor meets the repaired tags. As it sits after
    // the visited check, a story is repaired at most once per run.
    if (cleanUp) TBTextUtils::CleanUpTags(UIDRef(db, story));
    InterfacePtr<ITextModel> model(db, story, IID_ITEXTMODEL);
    if (model) TBTextUtils::ProcessTextModel(model, processor, kWalkFlags);
    return TextFrameStory::kWalked;
}

void WalkFrames(const UIDRef& target, ITBTagProcessor* processor)
{
    TBFrameProcessorManager frames(target);
    frames.ProcessFrames(processor);
}

}  // namespace

// Frames go before stories, the reverse of RunOverDocumentStoriesFirst, which matters to a
// processor whose result depends on the tags it meets first. A null argument makes the call do
// nothing, and no error is reported.
void TBTagProcessorRuns::RunOverDocument(IDocument* document, ITBTagProcessor* processor)
{
    if (!document || !processor) return;
    const UIDRef ref = ::GetUIDRef(document);
    WalkFrames(ref, processor);
    TBTextUtils::ProcessAllDocumentStories(ref, processor);
}

ErrorCode TBTagProcessorRuns::CleanUpStories(IDocument* document)
{
    InterfacePtr<IStoryList> stories(document, IID_ISTORYLIST);
    if (!stories) return kRunFailed;
    // Counting down reads the count once and keeps the lower indexes valid should a repair remove
    // a story. With no stories the loop starts at -1, does nothing and the result is kSuccess.
    for (int32 i = stories->GetAllTextModelCount() - 1; i >= 0; --i)
        TBTextUtils::CleanUpTags(stories->GetNthTextModelUID(i));
    return kSuccess;
}

ErrorCode TBTagProcessorRuns::RunOverDocumentStoriesFirst(IDocument* document, ITBTagProcessor* processor,
                                                          bool16 cleanUp)
{
    if (!document || !processor) return kRunFailed;
    // All stories are repaired before the first one is walked, and a failure returns before the
    // processor has seen anything.
    if (cleanUp && CleanUpStories(document) != kSuccess) return kRunFailed;
    const UIDRef ref = ::GetUIDRef(document);
    TBTextUtils::ProcessAllDocumentStories(ref, processor);
    WalkFrames(ref, processor);
    return kSuccess;
}

ErrorCode TBTagProcessorRuns::RunOverItems(const UIDList& items, ITBTagProcessor* processor, bool16 cleanUpTags)
{
    if (!processor) return kRunFailed;
    IDataBase* db = items.GetDataBase();
    // Declared outside the loop so that a story shared by two items, such as text threaded from
    // one group into another, is walked for the first item only.
    UIDList visited(db);
    for (int32 i = 0; i < items.Length(); ++i) {
        const UIDRef item = items.GetRef(i);
        WalkFrames(item, processor);

        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        if (!hierarchy) continue;
        UIDList graphicFrames(db);
        hierarchy->GetDescendents(&graphicFrames, IID_IGRAPHICFRAMEDATA, kTrue);
        for (int32 j = 0; j < graphicFrames.Length(); ++j) {
            InterfacePtr<IGraphicFrameData> frame(graphicFrames.GetRef(j), IID_IGRAPHICFRAMEDATA);
            // Stops the whole run. Items handled before this point stay processed, since nothing
            // here undoes them.
            if (WalkStoryOfFrame(frame, visited, processor, cleanUpTags) == TextFrameStory::kTextMissing)
                return kRunFailed;
        }
    }
    return kSuccess;
}

// Unlike RunOverItems, this walks the frames of all items before any story, and it looks for text
// only in the listed items themselves, not in their descendants.
ErrorCode TBTagProcessorRuns::RunOverSelectedItems(const UIDList& items, ITBTagProcessor* processor, bool16 cleanUp)
{
    if (!processor) return kRunFailed;
    for (int32 i = 0; i < items.Length(); ++i) WalkFrames(items.GetRef(i), processor);
    UIDList visited(items.GetDataBase());
    for (int32 i = 0; i < items.Length(); ++i) {
        InterfacePtr<IGraphicFrameData> frame(items.GetRef(i), IID_IGRAPHICFRAMEDATA);
        // An item without graphic frame data gives a null frame, which counts as kNotTextFrame, so
        // the loop moves on to the next item.
        if (WalkStoryOfFrame(frame, visited, processor, cleanUp) == TextFrameStory::kTextMissing) return kRunFailed;
    }
    return kSuccess;
}

void TBTagProcessorRuns::RunOverRange(ITextModel* story, const RangeData& range, ITBTagProcessor* processor)
{
    if (!story || !processor) return;
    TBTextUtils::ProcessTextModelRange(story, range.Start(), range.End(), processor, kWalkFlags);
}

void TBTagProcessorRuns::RunOverTextSelection(ITextModel* story, const RangeData& selection,
                                              ITBTagProcessor* processor, bool16 cleanUp)
{
    if (!story || !processor) return;
    // A copy is adjusted, so the caller's selection keeps its own bounds.
    RangeData range = selection;
    TBTextUtils::FixupTextSelection(story, range);
    if (cleanUp) TBTextUtils::CleanUpTags(::GetUIDRef(story));
    TBTextUtils::ProcessTextModelRange(story, range.Start(), range.End() - 1, processor, kWalkFlags);
}

ErrorCode TBTagProcessorRuns::RunOverTableTarget(ITableTarget* target, ITBTagProcessor* processor, bool16 cleanUp)
{
    if (!target || !processor) return kRunFailed;
    const GridArea selected = target->GetRange();
    // An empty selection is reported as a failure, not as a run with nothing to do.
    if (selected.IsEmpty()) return kRunFailed;
    InterfacePtr<ITableModel> table(target->QueryModel());
    if (!table) return kRunFailed;
    // Cell text lives in the story that holds the table, so one text model serves every cell, and
    // the cell starts and lengths are positions in it.
    InterfacePtr<ITextModel> story(TBTextUtils::QueryTextModelForTableModel(table));
    if (!story) return kRunFailed;
    for (const GridAddress& cell : table->GetCellsInArea(selected)) {
        int32 start = 0;
        int32 length = 0;
        // Read inside the loop because the processor may change text. If it adds 5 characters to
        // one cell, the cells after it in the story start 5 later, and positions gathered
        // beforehand would be stale.
        if (!TBTextUtils::GetTableCellStartLength(cell, table, start, length)) return kRunFailed;
        // Repairs may shorten the cell: its range is read again before the walk.
        if (cleanUp && TBTextUtils::CleanUpTags(::GetUIDRef(story), start, length) &&
            !TBTextUtils::GetTableCellStartLength(cell, table, start, length))
            return kRunFailed;
        // The cell's last position, its end character, is not counted: a cell at 100 with length 6
        // is passed as 100 to 105, and an empty cell of length 1 as an empty range.
        TBTextUtils::ProcessTextModelRange(story, start, start + length - 1, processor, kWalkFlags);
    }
    return kSuccess;
}

void TBTagProcessorRuns::ProcessFieldsOfItem(IHierarchy* item, ITBTagProcessor* processor)
{
    if (!item || !processor) return;
    const UIDRef ref = ::GetUIDRef(item);
    TBFrameProcessorManager(ref).ProcessFrames(processor);
    UIDList textFrames(ref.GetDataBase());
    item->GetDescendents(&textFrames, IID_IMULTICOLUMNTEXTFRAME, kTrue);
    for (int32 i = 0; i < textFrames.Length(); ++i) {
        InterfacePtr<IMultiColumnTextFrame> textFrame(textFrames.GetRef(i), IID_IMULTICOLUMNTEXTFRAME);
        // A frame that cannot be opened yields the null reference, hence a null story, which the
        // next line skips.
        InterfacePtr<ITextModel> story(textFrame ? textFrame->GetTextModelRef() : UIDRef::gNull, IID_ITEXTMODEL);
        if (story) TBTextUtils::ProcessTextModel(story, processor, kFieldWalkFlags);
    }
}

ErrorCode TBTagProcessorRuns::DoTagProcessor(const UIDList& items, TBTagProcessor* processor, bool16 cleanUpTags) const
{
    return RunOverItems(items, processor, cleanUpTags);
}

void TBTagProcessorRuns::DoTagProcessor(IDocument* document, TBTagProcessor* processor) const
{
    RunOverDocument(document, processor);
}

void TBTagProcessorRuns::DoTagProcessor(ITextModel* story, const RangeData& range, TBTagProcessor* processor) const
{
    RunOverRange(story, range, processor);
}

ErrorCode TBTagProcessorRuns::DoTagProcessorTableTarget(ITableTarget* target, TBTagProcessor* processor) const
{
    // No cleanUp argument is given, so the default in the declaration of RunOverTableTarget
    // applies.
    return RunOverTableTarget(target, processor);
}

void TBTagProcessorRuns::CollectFieldSources(IHierarchy* item, FieldSources& fields) const
{
    TBFieldSourceCollector collector;
    ProcessFieldsOfItem(item, &collector);
    // Appends to the list, so a caller can gather the fields of several items in one list by
    // calling this repeatedly.
    fields.insert(fields.end(), collector.fFields.begin(), collector.fFields.end());
}

// Takes its text frames from the list the frame manager built, where CollectFieldSources asks the
// item's hierarchy for them.
void TBTagProcessorRuns::CollectFieldSourcesOfFrames(const UIDRef& item, FieldSources& fields) const
{
    TBFieldSourceCollector collector;
    TBFrameProcessorManager frames(item);
    frames.ProcessFrames(&collector);
    // The manager is a named local, not a WalkFrames call, because its frame list is needed after
    // ProcessFrames. The reference is good only while the manager lives.
    const UIDList& collected = frames.GetFrameList();
    for (int32 i = 0; i < collected.Length(); ++i) {
        InterfacePtr<IGraphicFrameData> frameData(collected.GetRef(i), IID_IGRAPHICFRAMEDATA);
        if (!frameData || frameData->GetTextContentUID() == kInvalidUID) continue;
        InterfacePtr<IMultiColumnTextFrame> textFrame(collected.GetDataBase(), frameData->GetTextContentUID(),
                                                      IID_IMULTICOLUMNTEXTFRAME);
        InterfacePtr<ITextModel> story(textFrame ? textFrame->GetTextModelRef() : UIDRef::gNull, IID_ITEXTMODEL);
        if (story) TBTextUtils::ProcessTextModel(story, &collector, kFieldWalkFlags);
    }
    fields.insert(fields.end(), collector.fFields.begin(), collector.fFields.end());
}

ErrorCode TBTagProcessorRuns::GetMostUsedDataSource(const UIDList& items, PMString& name) const
{
    TBMostUsedDataSourceTagProcessor processor;
    // Passing kFalse keeps this query from repairing tags in the stories it reads.
    const ErrorCode run = RunOverItems(items, &processor, kFalse);
    // On failure the caller's name is left as it was, so the returned code has to be checked
    // before the name is used.
    if (run == kSuccess) name = processor.GetMostUsedDataSource();
    return run;
}

REGISTER_IMPLEMENTATION(TBTagProcessorRuns, kTBTagProcessorRunsImpl)
