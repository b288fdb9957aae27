/*
 * Routes a press of the dialog's OK button to the dialog's own confirmation and leaves every other
 * notification to the base observer.
 */
#include "TBUISearchReplaceDialogObserver.h"

#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "ui/IBooleanControlData.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IWidgetParent.h"

REGISTER_IMPLEMENTATION(TBUISearchReplaceDialogObserver, kTBUISearchReplaceDialogObserverImpl)

void TBUISearchReplaceDialogObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    AttachToWidget(kTBUISearchReplaceOKButtonWidgetID, IID_IBOOLEANCONTROLDATA, GetOwnPanel());
}

// Names the same widget and interface as AutoAttach; the two calls must stay a pair.
void TBUISearchReplaceDialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    DetachFromWidget(kTBUISearchReplaceOKButtonWidgetID, IID_IBOOLEANCONTROLDATA, GetOwnPanel());
}

void TBUISearchReplaceDialogObserver::Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy)
{
    InterfacePtr<IControlView> button(subject, IID_ICONTROLVIEW);
    // The button's true-state message is kept from the base class, so one press leads to one
    // confirmation here. A message whose subject has no control view goes to the base.
    if (change != kTrueStateMessage || !button || button->GetWidgetID() != kTBUISearchReplaceOKButtonWidgetID) {
        CDialogObserver::Update(change, subject, protocol, changedBy);
        return;
    }
    // The dialog's own confirmation: checked, applied and closed, or kept open on the
    // widget the controller names.
    InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
    // Without a parent or a dialog above it, the press does nothing.
    InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
    if (dialog) dialog->ConfirmDialog(kTBUISearchReplaceOKButtonWidgetID);
}
