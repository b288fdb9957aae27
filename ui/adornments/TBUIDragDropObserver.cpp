#include "TBUIDragDropObserver.h"

#include "TBUIID.h"
#include "drawing/DrawingIDs.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"

REGISTER_IMPLEMENTATION(TBUIDragDropObserver, kTBUIDragDropObserverImpl)

TBUIDragDropObserver::TBUIDragDropObserver(IPMUnknown* boss) : CObserver(boss, IID_ITBUIDRAGDROPOBSERVER) {}

TBUIDragDropObserver::~TBUIDragDropObserver()
{
    AutoDetach();
}

void TBUIDragDropObserver::AutoAttach()
{
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    if (subject) subject->AttachObserver(this, IID_IDRAGDROPSTATEPROTOCOL, GetAttachIID());
}

void TBUIDragDropObserver::AutoDetach()
{
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    if (subject) subject->DetachObserver(this, IID_IDRAGDROPSTATEPROTOCOL, GetAttachIID());
}
