#include "TBDocumentUpdatePasses.h"

#include "ITBFormattingRulesMgr.h"
#include "TBFrameProcessorManager.h"
#include "TBPreUpdateTagProcessor.h"
#include "TBTextUtils.h"
#include "TBUpdateDocumentTagProcessor.h"

#include "base/UID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

void TBDocumentUpdatePasses::RunDocumentPasses(const UIDRef& document, const K2Vector<PMString>& names,
                                               eApplyPaginationRulesPrefs paginationRules,
                                               eApplyFormattingRulesPrefs formattingRules, bool16 checkImageMetadata,
                                               TBUpdateDocumentStats* stats) const
{
    TBFrameProcessorManager frames(document);
    {
        TBPreUpdateTagProcessor images(names);
        TBTextUtils::ProcessAllDocumentStories(document, &images);
        frames.ProcessFrames(&images);
        images.DownloadImages(checkImageMetadata);
    }
    TBUpdateDocumentTagProcessor update(names, stats);
    update.SetWantToApplyPaginationRules(paginationRules == kApplyPaginationRules ? kTrue : kFalse);
    update.SetForceApplyPaginationRules(paginationRules == kForceApplyPaginationRules ? kTrue : kFalse);
    update.SetUpdateRules(formattingRules == kApplyFormattingRules ? kTrue : kFalse);
    TBTextUtils::ProcessAllDocumentStories(document, &update);
    if (formattingRules == kApplyFormattingRules) {
        // A document without a rules manager has no rules to update; its frames are
        // still updated.
        InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
        if (rules) {
            rules->UpdateAllRuleSets(stats);
            UIDList rebuilt(document.GetDataBase());
            rules->UpdateAllRules(rebuilt, stats);
            if (!rebuilt.IsEmpty()) frames.GetAllFramesForDocument(document, &rebuilt);
            // Every placed rule has just been offered once; the frame pass would offer
            // the rest a second time.
            update.SetUpdateRules(kFalse);
        }
    }
    if (update.GetWantToApplyPaginationRules() || update.GetForceApplyPaginationRules()) update.ApplyPaginationRules();
    frames.ProcessFrames(&update);
}

REGISTER_IMPLEMENTATION(TBDocumentUpdatePasses, kTBDocumentUpdatePassesImpl)
