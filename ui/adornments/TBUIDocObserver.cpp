#include "TBUIDocObserver.h"

#include "TBUIID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"

REGISTER_IMPLEMENTATION(TBUIDocObserver, kTBUIDocObserverImpl)

TBUIDocObserver::TBUIDocObserver(IPMUnknown* boss) : CObserver(boss, IID_ITBUIDOCOBSERVER) {}

void TBUIDocObserver::AutoAttach()
{
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    if (subject) subject->AttachObserver(this, IID_IHIERARCHY_PROTOCOL, GetAttachIID());
}

void TBUIDocObserver::AutoDetach()
{
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    if (subject) subject->DetachObserver(this, IID_IHIERARCHY_PROTOCOL, GetAttachIID());
}
