/*
 * Ties the width fields of the column options dialog to two of its buttons. AutoAttach subscribes
 * to the state of 0xe543b and 0xe545a, Update then enables or disables the widgets that depend on
 * whichever of them changed, and AutoDetach ends the same subscriptions.
 */
#include "TBUITableCollAttributesDialogObserver.h"

#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"

REGISTER_IMPLEMENTATION(TBUITableCollAttributesDialogObserver, kTBUITableCollAttributesDialogObserverImpl)

void TBUITableCollAttributesDialogObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    if (IPanelControlData* panel = GetOwnPanel(); panel)
        for (const uint32 button : {0xe543bu, 0xe545au})
            AttachToWidget(WidgetID(button), IID_ITRISTATECONTROLDATA, panel);
}

void TBUITableCollAttributesDialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    if (IPanelControlData* panel = GetOwnPanel(); panel)
        for (const uint32 button : {0xe543bu, 0xe545au})
            DetachFromWidget(WidgetID(button), IID_ITRISTATECONTROLDATA, panel);
}

void TBUITableCollAttributesDialogObserver::Update(MessageID message, ISubject* subject, PMIID protocol,
                                                   void* changedBy)
{
    CDialogObserver::Update(message, subject, protocol, changedBy);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!view || !utils || protocol != IID_ITRISTATECONTROLDATA) return;
    // Any message but kTrueStateMessage counts as off, so a button that loses the choice greys out
    // its own fields: 0xe543b turning off disables 0xe543c and 0xe543d without the case of 0xe545a
    // having to know them.
    const bool16 selected = message == kTrueStateMessage;
    switch (view->GetWidgetID().Get()) {
        case 0xe543b:
            utils->EnableWidget(WidgetID(0xe543c), selected);
            utils->EnableWidget(WidgetID(0xe543d), selected);
            break;
        case 0xe545a:
            utils->EnableWidget(WidgetID(0xe545b), selected);
            break;
        default:
            break;
    }
}
