/*
 * Besides the buttons handled by the base class, this observer listens to the list of kinds. A
 * changed selection arrives in Update, which has the switcher show the panel at the chosen index
 * and then selects the text of that panel's find-what box, found through the controller's mapping.
 * Attaching and detaching must name the same list, protocol and panel, or the attachment would
 * outlive the detach.
 */
#include "TBUIEditCleansingOptionDialogObserver.h"

#include "ITBUIUtils.h"
#include "TBUIEditCleansingOptionDialogController.h"
#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IListBoxController.h"
#include "ui/ISelectableDialogSwitcher.h"
#include "ui/UIIDs.h"

REGISTER_IMPLEMENTATION(TBUIEditCleansingOptionDialogObserver, kTBUIEditCleansingOptionDialogObserverImpl)

void TBUIEditCleansingOptionDialogObserver::AutoAttach()
{
    // The plain dialog's buttons only: the kind list is this observer's own.
    CDialogObserver::AutoAttach();
    InterfacePtr<ISelectableDialogSwitcher> switcher(this, IID_ISELECTABLEDIALOGSWITCHER);
    if (switcher) AttachToWidget(switcher->GetSelectionListWidgetID(), IID_ISTRINGLISTCONTROLDATA, GetOwnPanel());
}

void TBUIEditCleansingOptionDialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    InterfacePtr<ISelectableDialogSwitcher> switcher(this, IID_ISELECTABLEDIALOGSWITCHER);
    if (switcher) DetachFromWidget(switcher->GetSelectionListWidgetID(), IID_ISTRINGLISTCONTROLDATA, GetOwnPanel());
}

void TBUIEditCleansingOptionDialogObserver::Update(MessageID message, ISubject* subject, PMIID protocol,
                                                   void* changedBy)
{
    CDialogObserver::Update(message, subject, protocol, changedBy);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ISelectableDialogSwitcher> switcher(this, IID_ISELECTABLEDIALOGSWITCHER);
    if (!view || !utils || !switcher) return;
    if (view->GetWidgetID() != switcher->GetSelectionListWidgetID() || message != kListSelectionChangedMessage) return;
    InterfacePtr<IListBoxController> list(view, IID_ILISTBOXCONTROLLER);
    const int32 index = list ? list->GetSelected() : -1;
    // The switch comes before the text selection, and a failed switch leaves the selection
    // untouched.
    if (index < 0 || !switcher->SwitchDialogPanel(index, kTrue)) return;
    using Controller = TBUIEditCleansingOptionDialogController;
    // The index is a place in the list, so this mapping depends on the panel order given by the
    // dialog creator: 0 plain, 1 regex, 2 version 2.
    const auto kind = index == 1 ? Controller::kRegex : index == 2 ? Controller::kRegex2 : Controller::kPlainText;
    utils->SetTextSelection(Controller::GetFindWhatWidgetID(kind), 0, 32767);
}
