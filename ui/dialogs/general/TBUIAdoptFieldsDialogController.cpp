/*
 * Turns a press of one of three buttons into the dialog's answer and closes it. AutoAttach and
 * AutoDetach walk the same button list, so each subscription has its matching removal, and Update
 * receives the presses that those subscriptions deliver.
 */
#include "TBUIAdoptFieldsDialogController.h"
#include "TBUIAdoptFieldsDialogObserver.h"

#include "TBUIID.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IPanelControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/UIIDs.h"

REGISTER_IMPLEMENTATION(TBUIAdoptFieldsDialogController, kTBUIAdoptFieldsDialogControllerImpl)
REGISTER_IMPLEMENTATION(TBUIAdoptFieldsDialogObserver, kTBUIAdoptFieldsDialogObserverImpl)

namespace {

// A button missing from this list would never reach Update, so its press would store no answer.
constexpr WidgetID kAdoptFieldsButtons[] = {WidgetID(0xe54ae), WidgetID(0xe54af), kOKButtonWidgetID};

}  // namespace

void TBUIAdoptFieldsDialogObserver::AutoAttach()
{
    AbstractDialogObserver::AutoAttach();
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    for (const WidgetID& button : kAdoptFieldsButtons) AttachToWidget(button, IID_IBOOLEANCONTROLDATA, panel);
}

void TBUIAdoptFieldsDialogObserver::AutoDetach()
{
    AbstractDialogObserver::AutoDetach();
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    for (const WidgetID& button : kAdoptFieldsButtons) DetachFromWidget(button, IID_IBOOLEANCONTROLDATA, panel);
}

void TBUIAdoptFieldsDialogObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void*)
{
    // The press alone: selecting or letting go of a button, which code may do, says nothing
    // of the user's answer.
    if (protocol != IID_IBOOLEANCONTROLDATA || message != kPressedMessage) return;
    InterfacePtr<IControlView> button(subject, IID_ICONTROLVIEW);
    if (!button) return;
    InterfacePtr<IIntData> answer(this, IID_IINTDATA);
    if (!answer) return;
    // Stored before Close, so the answer is already in place for whatever runs as the dialog
    // closes.
    answer->Set(static_cast<int32>(button->GetWidgetID().Get()));
    InterfacePtr<IWidgetParent> parent(GetOwnPanel(), IID_IWIDGETPARENT);
    // The dialog is looked up through the panel's parents. If none is found the answer stays
    // stored and nothing is closed.
    InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
    if (dialog) dialog->Close(button->GetWidgetID());
}
