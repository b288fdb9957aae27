#include "TBUpdatePasses.h"

#include "TBFindRulesToUpdateTagProcessor.h"
#include "TBPreUpdateTagProcessor.h"
#include "TBTextUtils.h"
#include "TBUpdateDocumentTagProcessor.h"

#include "layout/IDocument.h"
#include "objectmodel/InterfacePtr.h"

TBUpdatePasses::TBUpdatePasses(const UIDRef& selection) : fSelection(selection), fFrames(selection) {}

void TBUpdatePasses::Run(TBPreUpdateTagProcessor* preUpdate, int16 downloadImages,
                         TBFindRulesToUpdateTagProcessor* rules, TBUpdateDocumentTagProcessor& update,
                         eApplyPaginationRulesPrefs paginationRules)
{
    if (preUpdate) {
        // One walk and one batch, so that the update pass finds every URL image in the cache
        // instead of fetching them one by one.
        Walk(preUpdate);
        preUpdate->DownloadImages(downloadImages);
    }
    if (rules) {
        Walk(rules);
        rules->UpdateRules();
    }
    update.SetWantToApplyPaginationRules(paginationRules == kApplyPaginationRules ? kTrue : kFalse);
    update.SetForceApplyPaginationRules(paginationRules == kForceApplyPaginationRules ? kTrue : kFalse);
    Walk(&update);
    if (update.GetWantToApplyPaginationRules() || update.GetForceApplyPaginationRules()) update.ApplyPaginationRules();
}

void TBUpdatePasses::Walk(ITBTagProcessor* processor) const
{
    if (InterfacePtr<IDocument>(fSelection, IID_IDOCUMENT)) {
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
