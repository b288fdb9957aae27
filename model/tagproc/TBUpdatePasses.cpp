#include "TBUpdatePasses.h"

#include "TBFindRulesToUpdateTagProcessor.h"
#include "TBPopulateFieldSpecProcessor.h"
#include "TBPreUpdateTagProcessor.h"
#include "TBTextUtils.h"
#include "TBUpdateDocumentTagProcessor.h"

#include "ITBPageItemData.h"
#include "ITBTagBoundsAttrData.h"

#include "layout/IDocument.h"
#include "objectmodel/InterfacePtr.h"
#include "text/ITextModel.h"

#include <vector>

namespace {

constexpr int32 kDocumentStoryWalk = TBTextUtils::eFrames | TBTextUtils::eTables | TBTextUtils::eFormattingRules;

// One story as TBTextUtils::ProcessTextModel walks it in a document walk, the marker pairs
// handed over being the records' own, last first, as the index finds them; a story the
// index cannot hold is walked.
void WalkIndexedStory(ITextModel* story, ITBTagProcessor* processor, TBPlacementIndex& index,
                      const std::set<TBPlacementIndex::Place>& places)
{
    std::vector<std::pair<int32, int32>> found;
    if (!index.Find(story, places, found)) {
        TBTextUtils::ProcessTextModel(story, processor, kDocumentStoryWalk);
        return;
    }
    const UIDRef ref = story->GetUIDRef();
    processor->PreProcessStory(ref);
    int32 end = story->GetPrimaryStoryThreadSpan() - 1;
    if (end + 1 == story->TotalLength()) --end;
    if (processor->ShouldProcessIndividualTags(story) && end >= 0) {
        const int32 length = end + 1;
        processor->PreProcessStoryRange(ref, 0, length);
        TBTextUtils::ProcessOwnedItemsInRange(story, 0, length, processor, kDocumentStoryWalk);
        // Asked again after the owned items: their updates may have changed the text.
        if (index.Find(story, places, found)) {
            for (const auto& [start, span] : found) {
                InterfacePtr<ITBTagBoundsAttrData> first(TBTextUtils::QueryBoundsData(story, start));
                InterfacePtr<ITBTagBoundsAttrData> last(TBTextUtils::QueryBoundsData(story, start + span - 1));
                if (first && last) processor->ProcessTag(story, start, span, first, last, kTrue);
            }
        }
        InterfacePtr<ITBPageItemData> storyData(story, IID_ITBPAGEITEMDATA);
        if (storyData) processor->ProcessAdornedStory(story, story->TotalLength() - 1, storyData);
        processor->PostProcessStoryRange(ref, 0, length);
    }
    processor->PostProcessStory(ref);
}

}  // namespace

TBUpdatePasses::TBUpdatePasses(const UIDRef& selection) : fSelection(selection), fFrames(selection) {}

void TBUpdatePasses::Run(TBPreUpdateTagProcessor* preUpdate, int16 downloadImages,
                         TBFindRulesToUpdateTagProcessor* rules, TBUpdateDocumentTagProcessor& update,
                         eApplyPaginationRulesPrefs paginationRules)
{
    // The fillers of every table row the passes fill see the settings as the update began.
    const TBPopulateFieldSpecProcessor::PassSettings settings;
    // The records a wrapper restricts the update to: the image and update passes look at
    // their placements only (the image pass takes nothing from markers in text).
    std::set<TBPlacementIndex::Place> places;
    const std::set<TBPlacementIndex::Place>* restricted = update.GetWrapperPlaces(places) ? &places : nullptr;
    if (preUpdate) {
        // One walk and one batch, so that the update pass finds every URL image in the cache
        // instead of fetching them one by one.
        Walk(preUpdate, restricted);
        preUpdate->DownloadImages(downloadImages);
    }
    if (rules) {
        Walk(rules);
        rules->UpdateRules();
    }
    update.SetWantToApplyPaginationRules(paginationRules == kApplyPaginationRules ? kTrue : kFalse);
    update.SetForceApplyPaginationRules(paginationRules == kForceApplyPaginationRules ? kTrue : kFalse);
    Walk(&update, restricted);
    if (update.GetWantToApplyPaginationRules() || update.GetForceApplyPaginationRules()) update.ApplyPaginationRules();
}

void TBUpdatePasses::Walk(ITBTagProcessor* processor, const std::set<TBPlacementIndex::Place>* places) const
{
    if (InterfacePtr<IDocument>(fSelection, IID_IDOCUMENT)) {
        TBPlacementIndex* index = places ? TBPlacementIndex::ForDataBase(fSelection.GetDataBase()) : nullptr;
        if (index)
            TBTextUtils::ProcessAllDocumentStories(fSelection, processor, [&](ITextModel* story) {
                WalkIndexedStory(story, processor, *index, *places);
            });
        else
            TBTextUtils::ProcessAllDocumentStories(fSelection, processor);
        fFrames.ProcessFrames(processor);
        return;
    }
    // A page item: the stories of the text frames inside it (the item included), then its
    // frames.
    UIDList stories(fSelection.GetDataBase());
    if (!TBTextUtils::GetStoriesForBox(fSelection, stories)) return;
    for (int32 i = 0; i < stories.Length(); ++i)
        TBTextUtils::ProcessTextModel(stories.GetRef(i), processor,
                                      TBTextUtils::eFrames | TBTextUtils::eTables | TBTextUtils::eFormattingRules);
    fFrames.ProcessFrames(processor);
}
