/*
 * Attaching, detaching and every change notification go to the host's observer first and then,
 * with the same arguments, to the ITBUIDialog on the same boss. A dialog class can so watch its
 * own widgets without being an observer itself, and a boss without that interface gets the host's
 * handling alone.
 */
#include "TBUIDialogObserver.h"

#include "ITBUIDialog.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_IMPLEMENTATION(TBUIDialogObserver, kTBUIDialogObserverImpl)

void TBUIDialogObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    InterfacePtr<ITBUIDialog> dialog(this, IID_ITBUIDIALOG);
    if (dialog) dialog->AutoAttach();
}

void TBUIDialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    InterfacePtr<ITBUIDialog> dialog(this, IID_ITBUIDIALOG);
    if (dialog) dialog->AutoDetach();
}

void TBUIDialogObserver::Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy)
{
    CDialogObserver::Update(change, subject, protocol, changedBy);
    InterfacePtr<ITBUIDialog> dialog(this, IID_ITBUIDIALOG);
    if (dialog) dialog->Update(change, subject, protocol, changedBy);
}
