// Updating the tags of a chosen place instead of a whole document: one table cell, the
// stories of some page items, the tagged frames of some page items; and running the
// pagination of dropped items at once.

#include "TBTagUtils.h"

#include "ITBIdleProcess.h"
#include "ITBProductPopulation.h"
#include "ITBDocumentRuns.h"
#include "ITBTagProcessorFactory.h"
#include "ITBTableUtils.h"
#include "TBError.h"
#include "TBTextUtils.h"

#include "base/GridAddress.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"

#include <memory>

namespace {

// Frames, their stories, tables and rule sets everywhere the walk goes.
constexpr int32 kTargetedUpdateWalk = TBTextUtils::eAllButTablesInsideFields;

}  // namespace

ErrorCode TBTagUtils::UpdateTableCell(ITableModel* table, int32 row, int32 column)
{
    InterfacePtr<ITextModel> story(table ? TBTextUtils::QueryTextModelForTableModel(table) : nullptr);
    int32 start = 0;
    int32 length = 0;
    if (!story || !Utils<ITBTableUtils>()->GetCellTextModelStartAndLength(table, GridAddress(row, column), start, length))
        return kFailure;
    const std::unique_ptr<ITBTagProcessor> update(TagProcessors()->NewDocumentUpdater(nullptr));
    TBTextUtils::ProcessTextModelRange(story, start, start + length - 1, update.get(), kTargetedUpdateWalk);
    return kSuccess;
}

bool16 TBTagUtils::UpdateStories(const UIDList& items)
{
    const std::unique_ptr<ITBTagProcessor> update(TagProcessors()->NewDocumentUpdater(nullptr));
    for (int32 i = 0; i < items.Length(); ++i) {
        UIDList stories(items.GetDataBase());
        // An item whose stories cannot be told is passed over for the next.
        if (!TBTextUtils::GetStoriesForBox(items.GetRef(i), stories)) continue;
        for (int32 s = 0; s < stories.Length(); ++s)
            TBTextUtils::ProcessTextModel(stories.GetRef(s), update.get(), kTargetedUpdateWalk);
    }
    return kTrue;
}

bool16 TBTagUtils::UpdatePageItems(const UIDList& items)
{
    const Utils<ITBDocumentRuns> runs = DocumentRuns();
    const Utils<ITBTagProcessorFactory> processors = TagProcessors();
    for (int32 i = 0; i < items.Length(); ++i) {
        const std::unique_ptr<ITBTagProcessor> update(processors->NewDocumentUpdater(nullptr));
        runs->ProcessFrames(items.GetRef(i), update.get());
    }
    return kTrue;
}

bool16 TBTagUtils::UpdatePageItemsAndStories(const UIDList& items)
{
    UpdateStories(items);
    UpdatePageItems(items);
    return kTrue;
}

void TBTagUtils::Paginate(const UIDList& items, ITBProductGroupWrapper* wrapper, const UIDRef& reference,
                          PMString& messages)
{
    // Run at once, not queued: the caller goes on with the items filled.
    Utils<ITBProductPopulation> population;
    if (!population) throw TBError(__FILE__, __LINE__);
    const std::unique_ptr<ITBIdleProcess> idler(population->NewLibraryDropProcess(items, wrapper, reference));
    idler->Process(messages);
}
