/*
 * Feeds one tag processor with the frames and text of a document, of page items, of a story range
 * or of selected table cells. Document and item runs handle frames before stories, while the range
 * and cell runs go straight to the text. The processor is the only state carried from one step to
 * the next, so results build up in it, and a run that returns failure part way leaves the earlier
 * callbacks done.
 */
#include "TBTagProcessorRuns.h"

#include "ITBTagProcessor.h"
#include "TBFrameProcessorManager.h"
#include "TBTextUtils.h"

#include "base/RangeData.h"
#include "layout/IDocument.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "tables/ITableModel.h"
#include "tables/ITableTarget.h"
#include "text/ITextModel.h"

namespace {

constexpr int32 kWalkFlags = TBTextUtils::eAllButTablesInsideFields;
constexpr ErrorCode kRunFailed = 1;

}  // namespace

void TBTagProcessorRuns::RunOverDocument(IDocument* document, ITBTagProcessor* processor)
{
    if (!document || !processor) return;
    const UIDRef ref = ::GetUIDRef(document);
    TBFrameProcessorManager frames(ref);
    frames.ProcessFrames(processor);
    TBTextUtils::ProcessAllDocumentStories(ref, processor);
}

ErrorCode TBTagProcessorRuns::RunOverItems(const UIDList& items, ITBTagProcessor* processor, bool16 cleanUpTags)
{
    if (!processor) return kRunFailed;
    IDataBase* db = items.GetDataBase();
    // Linked text frames share one story: if two frames both show story 7, the first walks it and
    // the second finds it listed. The list spans the whole run, so a story reached from two items
    // is not walked again either.
    UIDList visited(db);
    for (int32 i = 0; i < items.Length(); ++i) {
        const UIDRef item = items.GetRef(i);
        TBFrameProcessorManager frames(item);
        frames.ProcessFrames(processor);

        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        if (!hierarchy) continue;
        UIDList graphicFrames(db);
        hierarchy->GetDescendents(&graphicFrames, IID_IGRAPHICFRAMEDATA, kTrue);
        for (int32 j = 0; j < graphicFrames.Length(); ++j) {
            InterfacePtr<IGraphicFrameData> frame(graphicFrames.GetRef(j), IID_IGRAPHICFRAMEDATA);
            // Frames without text content, such as picture frames, are normal and are passed over;
            // text content that lacks its interface ends the run.
            if (!frame || frame->GetTextContentUID() == kInvalidUID) continue;
            InterfacePtr<IMultiColumnTextFrame> text(db, frame->GetTextContentUID(), IID_IMULTICOLUMNTEXTFRAME);
            if (!text) return kRunFailed;
            const UID story = text->GetTextModelUID();
            if (visited.Location(story) >= 0) continue;
            visited.Append(story);
            // Tags are cleaned up before the walk so that the processor meets the story in its
            // cleaned state.
            if (cleanUpTags) TBTextUtils::CleanUpTags(UIDRef(db, story));
            InterfacePtr<ITextModel> model(db, story, IID_ITEXTMODEL);
            if (model) TBTextUtils::ProcessTextModel(model, processor, kWalkFlags);
        }
    }
    return kSuccess;
}

void TBTagProcessorRuns::RunOverRange(ITextModel* story, const RangeData& range, ITBTagProcessor* processor)
{
    if (!story || !processor) return;
    TBTextUtils::ProcessTextModelRange(story, range.Start(), range.End(), processor, kWalkFlags);
}

ErrorCode TBTagProcessorRuns::RunOverTableTarget(ITableTarget* target, ITBTagProcessor* processor)
{
    if (!target || !processor) return kRunFailed;
    const GridArea selected = target->GetRange();
    if (selected.IsEmpty()) return kRunFailed;
    InterfacePtr<ITableModel> table(target->QueryModel());
    if (!table) return kRunFailed;
    InterfacePtr<ITextModel> story(TBTextUtils::QueryTextModelForTableModel(table));
    if (!story) return kRunFailed;
    for (const GridAddress& cell : table->GetCellsInArea(selected)) {
        int32 start = 0;
        int32 length = 0;
        if (!TBTextUtils::GetTableCellStartLength(cell, table, start, length)) return kRunFailed;
        // The last index is inclusive: a cell starting at 40 with length 5 is walked from 40 to
        // 44.
        TBTextUtils::ProcessTextModelRange(story, start, start + length - 1, processor, kWalkFlags);
    }
    return kSuccess;
}
