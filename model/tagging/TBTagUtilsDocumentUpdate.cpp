// Bringing a document's placed data up to date: the whole of a wrapper, every placement of
// one field, or one record's placements of it, each as one undo step that ends with the
// run's statistics.

#include "TBTagUtils.h"

#include "ITBDocumentRuns.h"
#include "ITBImageURLCaching.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBProjectUtils.h"
#include "ITBUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBProjectRecordHelper.h"
#include "TBUpdateDocumentStats.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"

void TBTagUtils::UpdateDocumentWithTagProcessors(const PMString& projectName, int16 skipRulesPass,
                                                 const UpdatePasses& passes)
{
    TBProjectRecordHelper names;
    if (!names.Initialise(projectName)) return;
    InterfacePtr<ITBProjectUtils> utilities(names.GetProject(), IID_ITBPROJECTUTILS);
    if (!utilities) return;
    passes(!skipRulesPass && utilities->GetApplyFormattingRulesPrefs() == kApplyFormattingRules);
}

void TBTagUtils::UpdateInOneStep(const UIDRef& document, const PMString& projectName, int16 skipRulesPass,
                                 const UpdatePasses& passes, const TBUpdateDocumentStats& stats)
{
    {
        // Kept only once every pass has come back: a pass that throws leaves no half-updated
        // document and no open sequence behind.
        TBAbortableCmdSequenceContext sequence(kFailure);
        sequence.SetName(PMString("0x53500kTBUpdateDocumentMenuNameKey"));
        UpdateDocumentWithTagProcessors(projectName, skipRulesPass, passes);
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
    const Utils<ITBDocumentRuns> runs = DocumentRuns();
    UpdateInOneStep(
        document, projectName, skipRulesPass,
        [&](bool16 runRules) {
            runs->RunUpdatePasses(document, wrapper, downloadImages, runRules, kFalse, prefs, &stats);
        },
        stats);
}

void TBTagUtils::UpdateSingleField(const UIDRef& document, const PMString& projectName, const PMString& fieldName,
                                   int16 downloadImages, eApplyPaginationRulesPrefs prefs, int16 skipRulesPass)
{
    TBUpdateDocumentStats stats;
    const Utils<ITBDocumentRuns> runs = DocumentRuns();
    UpdateInOneStep(
        document, projectName, skipRulesPass,
        [&](bool16 runRules) {
            runs->RunUpdatePasses(document, projectName, fieldName, downloadImages, runRules, kFalse, prefs, &stats);
        },
        stats);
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
