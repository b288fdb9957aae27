/*
 * Keeps the two groups of boxes in step with their check boxes. Attaching subscribes to both check
 * boxes and sets the groups once from their current state; after that each change message goes
 * through Update to the matching group. Detaching undoes the same two subscriptions, so a check
 * box added to one list belongs in the other and in Update.
 */
#include "TBUIHTTPAuthenticationDialogObserver.h"

#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/ITriStateControlData.h"

REGISTER_IMPLEMENTATION(TBUIHTTPAuthenticationDialogObserver, kTBUIHTTPAuthenticationDialogObserverImpl)

void TBUIHTTPAuthenticationDialogObserver::Update(MessageID change, ISubject* subject, PMIID protocol,
                                                  void* changedBy)
{
    // The base class gets each message first, including those from widgets this class does not
    // handle.
    CDialogObserver::Update(change, subject, protocol, changedBy);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!view || !utils) return;
    // The new state is taken from the message, not from the widget: anything but kTrueStateMessage
    // counts as off.
    const bool16 on = change == kTrueStateMessage ? kTrue : kFalse;
    if (view->GetWidgetID() == kTBUIHTTPAuthUseAuthenticationWidgetID)
        EnableAuthenticationFields(on);
    else if (view->GetWidgetID() == kTBUIHTTPAuthUseProxyWidgetID)
        EnableProxyFields(on);
}

void TBUIHTTPAuthenticationDialogObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    // Update compares against these two widgets, and the protocol must be the same one that
    // AutoDetach names.
    AttachToWidget(kTBUIHTTPAuthUseAuthenticationWidgetID, IID_ITRISTATECONTROLDATA, panel);
    AttachToWidget(kTBUIHTTPAuthUseProxyWidgetID, IID_ITRISTATECONTROLDATA, panel);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    // Update runs only on a change, so without these calls a group whose check box starts unticked
    // would stay as the resource left it.
    EnableAuthenticationFields(utils->IsChecked(kTBUIHTTPAuthUseAuthenticationWidgetID));
    EnableProxyFields(utils->IsChecked(kTBUIHTTPAuthUseProxyWidgetID));
}

void TBUIHTTPAuthenticationDialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    DetachFromWidget(kTBUIHTTPAuthUseAuthenticationWidgetID, IID_ITRISTATECONTROLDATA, panel);
    DetachFromWidget(kTBUIHTTPAuthUseProxyWidgetID, IID_ITRISTATECONTROLDATA, panel);
}

// The group is spread over two panels, which must be switched together. Only their enabled state
// changes; the text in the boxes is not touched.
void TBUIHTTPAuthenticationDialogObserver::EnableAuthenticationFields(bool16 enable)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    utils->EnableWidget(kTBUIHTTPAuthAuthenticationPanelWidgetID, enable);
    utils->EnableWidget(kTBUIHTTPAuthAuthenticationPanel2WidgetID, enable);
}

void TBUIHTTPAuthenticationDialogObserver::EnableProxyFields(bool16 enable)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    utils->EnableWidget(kTBUIHTTPAuthProxyPanelWidgetID, enable);
    utils->EnableWidget(kTBUIHTTPAuthProxyPanel2WidgetID, enable);
}
