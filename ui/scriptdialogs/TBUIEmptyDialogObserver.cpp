/*
 * Builds the script dialog's widgets, listens to them and carries each change into the
 * description. Update finds the widget that sent the message, reads its value by kind, stores it
 * through TBUIScriptDialogOps and then runs the widget's callback. AutoAttach and AutoDetach frame
 * this: widgets are built before they are attached to, and detached before they are deleted.
 */
#include "TBUIEmptyDialogObserver.h"

#include "TBUIUntranslated.h"

#include "ITBGenericDlgData.h"
#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "TBUIScriptDialogOps.h"
#include "TBUIWidgetClass.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/UIIDs.h"

REGISTER_IMPLEMENTATION(TBUIEmptyDialogObserver, kTBUIEmptyDialogObserverImpl)

namespace {

using D = ITBGenericDlgData;

constexpr PMIID kObserverLiveTextProtocol{0x8cc11};

}  // namespace

void TBUIEmptyDialogObserver::AutoAttach()
{
    TBUIScriptDialogOps::BuildDialogWidgets(this);
    CDialogObserver::AutoAttach();
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    // Without a panel the widgets are built, but neither attached to nor given their initial
    // custom draws.
    if (!panel) return;
    TBUIScriptDialogOps::AttachToDialogWidgets(this);
    TBUIScriptDialogOps::ApplyInitialCustomDraws(this);
}

void TBUIEmptyDialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    // Comes before the deletion below, while the widgets to detach from are still listed.
    if (panel) TBUIScriptDialogOps::DetachFromDialogWidgets(this);
    // OK and Cancel let go of the widgets they read; a dialog closed any other way (by the
    // host, its buttons out of reach) lets go of them here.
    TBUIScriptDialogOps::DeleteDialogWidgets(this);
}

void TBUIEmptyDialogObserver::Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy)
{
    CDialogObserver::Update(change, subject, protocol, changedBy);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    if (!view) return;
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBGenericDlgData> data(this, IID_ITBGENERICDLGDATA);
    if (!utils || !data) return;
    TBUIWidgetClass* widget = nullptr;
    // Searched after the base class has handled the message: if that emptied the list, no widget
    // is found and the method ends. The first widget with a matching ID wins.
    for (int32 i = 0; i < data->GetWidgetCount() && !widget; ++i) {
        TBUIWidgetClass* each = data->GetWidget(i);
        if (each && each->GetWidgetID() == view->GetWidgetID()) widget = each;
    }
    if (!widget) return;
    const WidgetID w = widget->GetWidgetID();
    TBUIWidgetData* values = widget->GetData();
    switch (widget->GetType()) {
        case D::kEditKind:
            // Each kind of text field listens to its own protocol; a message under another one
            // neither stores the text nor runs the callback.
            if (protocol != kObserverLiveTextProtocol) return;
            values->fText = TBUIUntranslated(utils->GetText(w));
            break;
        case D::kEditPasswordKind:
            if (protocol != IID_ITEXTCONTROLDATA) return;
            values->fText = TBUIUntranslated(utils->GetText(w));
            break;
        case D::kButtonKind:
        case D::kOKButtonKind:
        case D::kCancelButtonKind:
            // Of a button's messages only this one counts as a press, for OK and Cancel too.
            if (change != kTrueStateMessage) return;
            values->fState = 1;
            break;
        case D::kDropDownMenuKind:
            if (protocol != IID_ISTRINGLISTCONTROLDATA) return;
            values->fText = TBUIUntranslated(utils->GetSelectedString(w));
            break;
        case D::kCheckBoxKind:
            // Read under any protocol, as the widget itself is asked for its state.
            values->fState = utils->IsChecked(w) ? 1 : 0;
            break;
        default:
            // Kinds not listed above have no value to store and run no callback from here.
            return;
    }
    // Done before the callback, so the new value is already stored when the callback starts.
    TBUIScriptDialogOps::StoreWidgetValue(this, widget);
    // OK and Cancel record the press but run no callback here; confirming and cancelling go
    // through the dialog's controller.
    if (widget->GetType() == D::kOKButtonKind || widget->GetType() == D::kCancelButtonKind) return;
    TBUIScriptDialogOps::RunWidgetCallback(this, widget);
}
