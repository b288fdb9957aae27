// Bringing a document's placed data up to date: the whole of a wrapper, every placement of
// one field, or one record's placements of it, each as one undo step that ends with the
// run's statistics.

#include "TBTagUtils.h"

#include "ITBImageURLCaching.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBProjectUtils.h"
#include "ITBUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBFindRulesToUpdateTagProcessor.h"
#include "TBPreUpdateTagProcessor.h"
#include "TBProjectRecordHelper.h"
#include "TBUpdateDocumentStats.h"
#include "TBUpdateDocumentTagProcessor.h"
#include "TBUpdatePasses.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"

void TBTagUtils::UpdateDocumentWithTagProcessors(const UIDRef& document, const PMString& projectName,
                                                 int16 downloadImages, eApplyPaginationRulesPrefs prefs,
                                                 int16 skipRulesPass, TBPreUpdateTagProcessor& preUpdate,
                                                 TBFindRulesToUpdateTagProcessor& rules,
                                                 TBUpdateDocumentTagProcessor& update)
{
    TBProjectRecordHelper names;
    if (!names.Initialise(projectName)) return;
    InterfacePtr<ITBProjectUtils> utilities(names.GetProject(), IID_ITBPROJECTUTILS);
    if (!utilities) return;
    const bool16 runRules = !skipRulesPass && utilities->GetApplyFormattingRulesPrefs() == kApplyFormattingRules;
    update.SetReapplyRuleSets(kFalse);
    TBUpdatePasses(document).Run(&preUpdate, downloadImages, runRules ? &rules : nullptr, update, prefs);
}

void TBTagUtils::UpdateInOneStep(const UIDRef& document, const PMString& projectName, int16 downloadImages,
                                 eApplyPaginationRulesPrefs prefs, int16 skipRulesPass,
                                 TBPreUpdateTagProcessor& preUpdate, TBFindRulesToUpdateTagProcessor& rules,
                                 TBUpdateDocumentTagProcessor& update, const TBUpdateDocumentStats& stats)
{
    {
        // Kept only once every pass has come back: a pass that throws leaves no half-updated
        // document and no open sequence behind.
        TBAbortableCmdSequenceContext sequence(kFailure);
        sequence.SetName(PMString("0x53500kTBUpdateDocumentMenuNameKey"));
        UpdateDocumentWithTagProcessors(document, projectName, downloadImages, prefs, skipRulesPass, preUpdate, rules,
                                        update);
        // Inside the step: the check recounts every placement, and undoing the update must
        // give back the counts it began with.
        if (Utils<ITBUtils> utils; utils) utils->AutoCheckForErrorsIfNeeded(document);
        sequence.SetState(kSuccess);
    }
    CAlert::InformationAlert(stats.GetDocumentMessage());
}

void TBTagUtils::UpdateDocumentWithWrapperContents(const UIDRef& document, const PMString& projectName,
                                                   ITBProductGroupWrapper* wrapper, int16 downloadImages,
                                                   eApplyPaginationRulesPrefs prefs, int16 skipRulesPass)
{
    TBUpdateDocumentStats stats;
    TBPreUpdateTagProcessor preUpdate(wrapper);
    TBFindRulesToUpdateTagProcessor rules(wrapper, &stats);
    TBUpdateDocumentTagProcessor update(wrapper, &stats);
    UpdateInOneStep(document, projectName, downloadImages, prefs, skipRulesPass, preUpdate, rules, update, stats);
}

void TBTagUtils::UpdateSingleField(const UIDRef& document, const PMString& projectName, const PMString& fieldName,
                                   int16 downloadImages, eApplyPaginationRulesPrefs prefs, int16 skipRulesPass)
{
    TBUpdateDocumentStats stats;
    TBPreUpdateTagProcessor preUpdate(projectName, fieldName);
    TBFindRulesToUpdateTagProcessor rules(projectName, fieldName, &stats);
    TBUpdateDocumentTagProcessor update(projectName, fieldName, &stats);
    UpdateInOneStep(document, projectName, downloadImages, prefs, skipRulesPass, preUpdate, rules, update, stats);
}

void TBTagUtils::UpdateSingleFieldByKey(const UIDRef& document, const PMString& projectName, const PMString& fieldName,
                                        const PMString& key, int16 downloadImages, eApplyPaginationRulesPrefs prefs,
                                        int16 skipRulesPass)
{
    if (!IsUsableDocument(document)) return;
    TBProjectRecordHelper names;
    if (!names.Initialise(projectName, key, fieldName, kFalse)) return;
    InterfacePtr<ITBProductGroupWrapperFactory> factory(names.GetProject(), IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    InterfacePtr<ITBProductGroupWrapper> wrapper(
        factory ? factory->QueryWrapperForRecordAndField(names.GetRecord(), names.GetField()) : nullptr);
    if (!wrapper) return;
    UpdateDocumentWithWrapperContents(document, projectName, wrapper.get(), downloadImages, prefs, skipRulesPass);
}

namespace {

// The project's own choice of whether changed images are fetched again; false when the
// project or the cache is not there, which the caller takes as "do not update".
bool16 TagUtilsProjectDownloadSetting(const PMString& projectName, bool16& download)
{
    TBProjectRecordHelper names;
    if (!names.Initialise(projectName)) return kFalse;
    Utils<ITBImageURLCaching> cache;
    download = cache ? cache->ShouldDownloadURLBasedImageContent(names.GetProject()) : kFalse;
    return kTrue;
}

}  // namespace

void TBTagUtils::UpdateDocumentField(const UIDRef& document, const PMString& projectName, const PMString& fieldName)
{
    bool16 download = kFalse;
    if (!TagUtilsProjectDownloadSetting(projectName, download)) return;
    Utils<ITBTagUtils>()->UpdateSingleField(document, projectName, fieldName, download, kDontApplyPaginationRules, 1);
}

void TBTagUtils::UpdateDocumentFieldByKey(const UIDRef& document, const PMString& projectName,
                                          const PMString& fieldName, const PMString& key)
{
    bool16 download = kFalse;
    if (!TagUtilsProjectDownloadSetting(projectName, download)) return;
    Utils<ITBTagUtils>()->UpdateSingleFieldByKey(document, projectName, fieldName, key, download,
                                                 kDontApplyPaginationRules, 1);
}
