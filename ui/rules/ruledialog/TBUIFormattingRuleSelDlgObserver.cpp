/*
 * Resets the fields of the panel that is current after a selection change in the dialog's panel
 * list. Other notifications go no further than the base class.
 */
#include "TBUIFormattingRuleSelDlgObserver.h"

#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IDialogController.h"
#include "ui/ISelectableDialogSwitcher.h"
#include "ui/UIIDs.h"

REGISTER_IMPLEMENTATION(TBUIFormattingRuleSelDlgObserver, kTBUIFormattingRuleSelDlgObserverImpl)

void TBUIFormattingRuleSelDlgObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy)
{
    // Must run first, so that the current panel asked for below is the one after the base has
    // handled the selection.
    CSelectableDialogObserver::Update(message, subject, protocol, changedBy);
    if (protocol != IID_ITREEVIEWCONTROLLER || message != kListSelectionChangedMessage) return;
    InterfacePtr<ISelectableDialogSwitcher> switcher(this, IID_ISELECTABLEDIALOGSWITCHER);
    InterfacePtr<IControlView> list(subject, IID_ICONTROLVIEW);
    // Trees inside the panels send the same message; this test keeps a selection there from
    // resetting the fields.
    if (!switcher || !list || list->GetWidgetID() != switcher->GetSelectionListWidgetID()) return;
    const WidgetID shown = switcher->GetCurrentPanelWidgetID();
    if (!shown.IsValid()) return;
    InterfacePtr<IDialogController> controller(switcher->GetDialogPanel(shown), IID_IDIALOGCONTROLLER);
    if (controller) controller->ResetDialogFields(nullptr);
}
