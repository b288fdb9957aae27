/*
 * Keeps the dialog's table in step with its two radio buttons. On opening, the widgets are
 * attached, then the option is set and the table filled from it; closing detaches the same
 * widgets. In between, a change reported by either radio button rebuilds the rows through the
 * controller's static methods.
 */
#include "TBUIVersionsSelectionDialogObserver.h"

#include "TBUIID.h"
#include "TBUIVersionsSelectionDialogController.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/UIIDs.h"

REGISTER_IMPLEMENTATION(TBUIVersionsSelectionDialogObserver, kTBUIVersionsSelectionDialogObserverImpl)

void TBUIVersionsSelectionDialogObserver::Follow(bool attach)
{
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    if (!panel) return;
    // One list serves both attaching and detaching, so each widget is released with the same
    // protocol it was attached with.
    const struct {
        WidgetID fWidget;
        PMIID fProtocol;
    } watched[] = {{kTBUIVersionsSelectionTableWidgetID, IID_ITBUITABLECLICK},
                   {kTBUIVersionsSelectionCopyToWidgetID, IID_ITRISTATECONTROLDATA},
                   {kTBUIVersionsSelectionMoveToWidgetID, IID_ITRISTATECONTROLDATA}};
    for (const auto& each : watched) {
        if (attach)
            AttachToWidget(each.fWidget, each.fProtocol, panel.get());
        else
            DetachFromWidget(each.fWidget, each.fProtocol, panel.get());
    }
}

void TBUIVersionsSelectionDialogObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    if (!panel) return;
    Follow(true);
    // The option must be set before the table is filled, because the chosen kind decides which
    // rows start ticked.
    TBUIVersionsSelectionDialogController::InitializeOption(this);
    TBUIVersionsSelectionDialogController::FillVersionsTable(this);
}

void TBUIVersionsSelectionDialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    Follow(false);
}

void TBUIVersionsSelectionDialogObserver::Update(MessageID message, ISubject* subject, PMIID protocol,
                                                 void* changedBy)
{
    CDialogObserver::Update(message, subject, protocol, changedBy);
    InterfacePtr<IControlView> widget(subject, IID_ICONTROLVIEW);
    if (!widget) return;
    const WidgetID from = widget->GetWidgetID();
    // A table click also arrives here but matches neither button, so it does not refill the table
    // and the user's ticks stay.
    if (from == kTBUIVersionsSelectionCopyToWidgetID || from == kTBUIVersionsSelectionMoveToWidgetID)
        TBUIVersionsSelectionDialogController::FillVersionsTable(this);
}
