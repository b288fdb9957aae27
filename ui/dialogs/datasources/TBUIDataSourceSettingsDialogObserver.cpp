/*
 * Keeps the "latest images" checkbox in step with the prevent-download one. AutoAttach subscribes
 * to the tri-state data of the latter, Update turns each of its state changes into the enabled
 * state of the other, and AutoDetach ends the subscription.
 */
#include "TBUIDataSourceSettingsDialogObserver.h"

#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "ui/ITriStateControlData.h"
#include "ui/IControlView.h"

REGISTER_IMPLEMENTATION(TBUIDataSourceSettingsDialogObserver, kTBUIDataSourceSettingsDialogObserverImpl)

void TBUIDataSourceSettingsDialogObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    if (IPanelControlData* panel = GetOwnPanel(); panel)
        AttachToWidget(kTBUIDataSourceSettingsPreventDownloadWidgetID, IID_ITRISTATECONTROLDATA, panel);
}

void TBUIDataSourceSettingsDialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    // Names the same widget and protocol as AutoAttach; with either one different the subscription
    // would stay behind.
    if (IPanelControlData* panel = GetOwnPanel(); panel)
        DetachFromWidget(kTBUIDataSourceSettingsPreventDownloadWidgetID, IID_ITRISTATECONTROLDATA, panel);
}

void TBUIDataSourceSettingsDialogObserver::Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy)
{
    CDialogObserver::Update(change, subject, protocol, changedBy);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    // Messages of the base class's own widgets arrive here too, so the sender is checked as well
    // as the message.
    if (!view || view->GetWidgetID() != kTBUIDataSourceSettingsPreventDownloadWidgetID ||
        (change != kTrueStateMessage && change != kFalseStateMessage))
        return;
    if (InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS); utils)
        utils->EnableWidget(kTBUIDataSourceSettingsLatestImagesWidgetID, change == kFalseStateMessage);
}
