#include "TBTableModelObserver.h"

#include "TBDocObserver.h"
#include "TBID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "tables/TablesIDs.h"

REGISTER_IMPLEMENTATION(TBTableModelObserver, kTBTableModelObserverImpl)

TBTableModelObserver::TBTableModelObserver(IPMUnknown* boss) : CObserver(boss, IID_ITBTABLEMODELOBSERVER)
{
    TBDocObserver::fInTableToText = 0;
}

void TBTableModelObserver::AutoAttach()
{
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    if (subject && !subject->IsAttached(this, IID_ITABLEMODEL, IID_ITBTABLEMODELOBSERVER))
        subject->AttachObserver(this, IID_ITABLEMODEL, IID_ITBTABLEMODELOBSERVER);
}

void TBTableModelObserver::AutoDetach()
{
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    if (subject && subject->IsAttached(this, IID_ITABLEMODEL, IID_ITBTABLEMODELOBSERVER))
        subject->DetachObserver(this, IID_ITABLEMODEL, IID_ITBTABLEMODELOBSERVER);
}
