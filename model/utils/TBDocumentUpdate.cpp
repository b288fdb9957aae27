#include "TBDocumentUpdate.h"

#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBID.h"
#include "TBMostUsedDataSourceTagProcessor.h"
#include "TBTagProcessorRuns.h"
#include "TBUpdateFieldsTagProcessor.h"

#include "base/UID.h"
#include "layout/IDocument.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/ISpread.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "user/CAlert.h"

namespace {

bool IsValidDocument(const UIDRef& document)
{
    return document.GetDataBase() != nullptr && document.GetUID() != kInvalidUID;
}

// Cancels and failures already reported are never shown again.
void ShowError(const TBError& error)
{
    const int32 code = error.GetErrorCode();
    if (code == kSuccess || code == kCancel || code == kTBSilentErr) return;
    CAlert::ErrorAlert(error.GetErrorText());
}

TBError FireScriptEvent(ITBProject* project, const char* eventName)
{
    return project->ExecuteScriptEvent(PMString(eventName), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// The update and its error check. The sequence is ended when the update succeeded and
// aborted on every other way out, an exception included, so the document never keeps an
// open sequence or a half-done update.
void UpdateAsOneStep(IDocument* document, const UIDRef& documentRef, const K2Vector<PMString>& names)
{
    {
        TBAbortableCmdSequenceContext sequence(kFailure);
        sequence.SetName(PMString("0x53500kTBUpdateDocumentMenuNameKey"));
        TBDocumentUpdate::UpdateDocument(document, names);
        sequence.SetState(kSuccess);
    }
    TBDocumentUpdate::AutoCheckForErrorsIfNeeded(documentRef);
}

}  // namespace

void TBDocumentUpdate::UpdateDocumentSelection(ITBProject* project, const UIDRef& document, eApplyFormattingRulesPrefs,
                                               eApplyPaginationRulesPrefs, bool16, bool16)
{
    if (!IsValidDocument(document)) return;
    K2Vector<PMString> names;
    if (project) {
        const TBError pre = FireScriptEvent(project, "PreUpdateDocument");
        if (pre.GetErrorCode() != kSuccess) {
            ShowError(pre);
            return;
        }
        // The project's own data source; related data sources come with the project core.
        names.Append(project->GetProjectName());
    }
    InterfacePtr<IDocument> target(document, IID_IDOCUMENT);
    if (!target) return;

    try {
        UpdateAsOneStep(target, document, names);
    } catch (const TBError& error) {
        ShowError(error);
    } catch (...) {
        ShowError(TBError(__FILE__, __LINE__));
    }
    if (project) FireScriptEvent(project, "PostUpdateDocument");
}

void TBDocumentUpdate::AutoCheckForErrorsIfNeeded(const UIDRef& document)
{
    if (!IsValidDocument(document)) return;
    ISession* session = GetExecutionContextSession();
    if (!session) return;
    InterfacePtr<IWorkspace> workspace(session->QueryWorkspace());
    if (!workspace) return;
    InterfacePtr<ITBPreferences> preferences(workspace, IID_ITBPREFERENCES);
    if (!preferences || !preferences->IsAutoCheckForErrors()) return;
    InterfacePtr<ITBProjectManager> manager(workspace, IID_ITBPROJECTMANAGER);
    if (!manager) return;
    manager->NewSynchroniseWithDocument(document);
}

int32 TBDocumentUpdate::UpdateDocument(IDocument* document, const K2Vector<PMString>& dataSourceNames)
{
    if (!document) return 0;
    TBUpdateFieldsTagProcessor processor(dataSourceNames);
    TBTagProcessorRuns::RunOverDocument(document, &processor);
    return processor.CountUpdated();
}

PMString TBDocumentUpdate::GetMostUsedDataSourceOnSpread(ISpread* spread)
{
    InterfacePtr<IHierarchy> hierarchy(spread, IID_IHIERARCHY);
    if (!hierarchy) return PMString();
    UIDList frames(::GetDataBase(spread));
    hierarchy->GetDescendents(&frames, IID_IGRAPHICFRAMEDATA, kFalse);
    TBMostUsedDataSourceTagProcessor processor;
    if (TBTagProcessorRuns::RunOverItems(frames, &processor, kFalse) != kSuccess) return PMString();
    return processor.GetMostUsedDataSource();
}
