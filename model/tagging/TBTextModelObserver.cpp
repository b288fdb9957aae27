/*
 * Ties the observer to the subject on its own boss when the host attaches it and unties it on
 * detach, after the base class has done its part.
 */
#include "TBTextModelObserver.h"

#include "TBID.h"

#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "text/TextIDs.h"

REGISTER_IMPLEMENTATION(TBTextModelObserver, kTBTextModelObserverImpl)

TBTextModelObserver::TBTextModelObserver(IPMUnknown* boss) : CObserver(boss, IID_IOBSERVER) {}

void TBTextModelObserver::AutoAttach()
{
    CObserver::AutoAttach();
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    if (subject) subject->AttachObserver(this, IID_ITEXTMODEL, IID_ITBTEXTMODELOBSERVER);
}

void TBTextModelObserver::AutoDetach()
{
    CObserver::AutoDetach();
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    // Protocol and observer ID must match those given to AttachObserver, or the attachment stays.
    if (subject) subject->DetachObserver(this, IID_ITEXTMODEL, IID_ITBTEXTMODELOBSERVER);
}
