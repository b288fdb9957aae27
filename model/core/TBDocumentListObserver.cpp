#include "TBDocumentListObserver.h"

#include "TBID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/ISubject.h"

REGISTER_IMPLEMENTATION(TBDocumentListObserver, kTBDocumentListObserverImpl)

TBDocumentListObserver::TBDocumentListObserver(IPMUnknown* boss) : CObserver(boss, IID_IOBSERVER) {}

void TBDocumentListObserver::Update(MessageID, ISubject*, PMIID, void*) {}

// The host announces the application's document list on the session's subject. Start-up
// calls this once, so there is no test for an attachment already made.
void TBDocumentListObserver::AutoAttach()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<ISubject> documentList(session, IID_ISUBJECT);
    if (!application || !documentList) return;
    documentList->AttachObserver(this, IID_IDOCUMENTLIST_PROTOCOL, IID_ITBDOCUMENTLISTOBSERVER);
}

// Stays attached until the application quits; the session's subject goes with it.
void TBDocumentListObserver::AutoDetach() {}
