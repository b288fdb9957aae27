#include "TBUIDocumentListObserver.h"

#include "ITBDSVUtilities.h"
#include "ITBPreferences.h"
#include "ITBProjectManager.h"
#include "TBID.h"
#include "TBUIID.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"

REGISTER_IMPLEMENTATION(TBUIDocumentListObserver, kTBUIDocumentListObserverImpl)

namespace {

// Every open panel filters again for the new front document now, not at the next idle
// moment: what the user looks at follows the document they brought to front.
void RebuildViewsAfterFocusChange()
{
    Utils<ITBDSVUtilities> views;
    if (views) views->RebuildDSVsAfterDocFocusChange();
}

}  // namespace

TBUIDocumentListObserver::TBUIDocumentListObserver(IPMUnknown* boss)
    : CObserver(boss, IID_ITBUIDOCUMENTLISTOBSERVER)
{
}

void TBUIDocumentListObserver::AutoAttach()
{
    InterfacePtr<ISubject> documentList(GetExecutionContextSession(), IID_ISUBJECT);
    if (documentList) documentList->AttachObserver(this, IID_IDOCUMENTLIST_PROTOCOL, GetAttachIID());
}

void TBUIDocumentListObserver::AutoDetach()
{
    InterfacePtr<ISubject> documentList(GetExecutionContextSession(), IID_ISUBJECT);
    if (documentList) documentList->DetachObserver(this, IID_IDOCUMENTLIST_PROTOCOL, GetAttachIID());
}

void TBUIDocumentListObserver::Update(MessageID message, ISubject*, PMIID, void* changedBy)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBPreferences> preferences(workspace, IID_ITBPREFERENCES);
    InterfacePtr<ITBProjectManager> projects(workspace, IID_ITBPROJECTMANAGER);
    if (!preferences || !projects || !preferences->IsContentTracking()) return;

    if (message == kDocumentRemovedMessage) {
        const auto* closing = static_cast<IDocument*>(changedBy);
        // Another document than the tracked one is closing.
        if (closing && GetUIDRef(closing) != fTracked) return;
        projects->SetAllRecordsUnplaced();
        fTracked = UIDRef();
        RebuildViewsAfterFocusChange();
        return;
    }

    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
    if (!front) return;
    const UIDRef document = GetUIDRef(front);
    if (document == fTracked) return;
    // Bringing a document to front is no edit of it: the counts are taken anew without the
    // undoable step the user's own check against the data makes.
    projects->RefreshProductPlacedStatuses(document);
    fTracked = document;
    RebuildViewsAfterFocusChange();
}
