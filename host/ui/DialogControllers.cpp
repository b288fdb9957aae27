// The bases of dialog controllers and observers, and the host's implementations of them
// as they are (for dialogs that need nothing of their own).

#include "WidgetTree.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"

#include "ui/AbstractDialogObserver.h"
#include "ui/CDialogController.h"
#include "ui/CDialogObserver.h"
#include "ui/EventDispatcher.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDropDownListController.h"
#include "ui/IEditBoxSelection.h"
#include "ui/IListBoxController.h"
#include "ui/IPanelControlData.h"
#include "ui/ITextControlData.h"
#include "ui/ITextValue.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"

REGISTER_HOST_IMPLEMENTATION(CDialogController, kDialogControllerImpl)
REGISTER_HOST_IMPLEMENTATION(CDialogObserver, kDialogObserverImpl)

namespace {

// The dialog whose panel (or a widget in it) `widget` is (one reference), or null.
InterfacePtr<IDialog> QueryDialogOf(const IPMUnknown* widget)
{
    // QueryParentFor hands over a reference, which the returned InterfacePtr takes on and
    // releases.
    InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
    return InterfacePtr<IDialog>(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
}

}  // namespace

// --- CDialogController

IControlView* CDialogController::FindDialogWidget(const WidgetID& id) const
{
    // Looks from the controller's own panel, so the getters and setters below work on this dialog
    // alone. Most of them treat a null result as nothing to do.
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    return panel ? panel->FindWidget(id) : nullptr;
}

// Gives a widget the key focus and selects its text, as after a refused OK, so the user can type
// over the wrong entry.
void CDialogController::SelectDialogWidget(const WidgetID& id)
{
    // Panels of a selectable dialog may repeat an ID: the one the user sees is meant.
    IControlView* widget = nullptr;
    InterfacePtr<IControlView> panel(this, IID_ICONTROLVIEW);
    WalkWidgetTree(panel, [&id, &widget](IControlView* candidate) {
        // The first match that is showing wins, and the walk stops there. A match on a hidden
        // panel is passed over.
        if (candidate->GetWidgetID() == id && EventDispatcher::IsShowing(candidate)) widget = candidate;
        return widget == nullptr;
    });
    // When no match is showing, the ordinary lookup decides, so a hidden widget can still be
    // chosen.
    if (!widget) widget = FindDialogWidget(id);
    if (!widget) return;
    InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
    InterfacePtr<IWindow> window(parent ? static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)) : nullptr);
    if (window) window->SetKeyFocus(widget);
    InterfacePtr<IEditBoxSelection> selection(widget, IID_IEDITBOXSELECTION);
    // The large end is cut to the text's length by the selection: a text of 12 characters gets 0
    // to 12. Widgets without a selection just take the focus.
    if (selection) selection->SetSelection(0, 32767);
}

// An unknown ID, or a widget without text, is ignored without any report; a mistyped ID shows
// itself only in the missing effect.
void CDialogController::SetTextControlData(const WidgetID& id, const PMString& text, bool16 invalidate, bool16 notify)
{
    InterfacePtr<ITextControlData> data(FindDialogWidget(id), IID_ITEXTCONTROLDATA);
    if (data) data->SetString(text, invalidate, notify);
}

// An empty result may mean an empty text or a widget that was not found.
PMString CDialogController::GetTextControlData(const WidgetID& id) const
{
    InterfacePtr<ITextControlData> data(FindDialogWidget(id), IID_ITEXTCONTROLDATA);
    return data ? data->GetString() : PMString();
}

void CDialogController::SetTriStateControlData(const WidgetID& id, ITriStateControlData::TriState state,
                                               bool16 invalidate, bool16 notify)
{
    InterfacePtr<ITriStateControlData> data(FindDialogWidget(id), IID_ITRISTATECONTROLDATA);
    if (data) data->SetState(state, invalidate, notify);
}

// The yes-or-no form of the call above; it cannot set the mixed state.
void CDialogController::SetTriStateControlData(const WidgetID& id, bool16 selected, bool16 invalidate, bool16 notify)
{
    SetTriStateControlData(id, selected ? ITriStateControlData::kSelected : ITriStateControlData::kUnselected,
                           invalidate, notify);
}

// A missing widget reads as unselected.
ITriStateControlData::TriState CDialogController::GetTriStateControlData(const WidgetID& id) const
{
    InterfacePtr<ITriStateControlData> data(FindDialogWidget(id), IID_ITRISTATECONTROLDATA);
    return data ? data->GetState() : ITriStateControlData::kUnselected;
}

void CDialogController::SetTextValue(const WidgetID& id, const PMReal& value, bool16 invalidate, bool16 notify)
{
    InterfacePtr<ITextValue> data(FindDialogWidget(id), IID_ITEXTVALUE);
    if (data) data->SetTextFromValue(value, invalidate, notify);
}

// A missing widget counts as a conversion error. Blank text does not: it gives 0 with the error
// flag false, because the blank flag is not asked for here. A dialog that must refuse blanks has
// to check the text itself.
PMReal CDialogController::GetTextValue(const WidgetID& id, bool16* conversionError) const
{
    InterfacePtr<ITextValue> data(FindDialogWidget(id), IID_ITEXTVALUE);
    if (!data) {
        if (conversionError) *conversionError = kTrue;
        return 0;
    }
    return data->GetTextAsValue(nullptr, conversionError);
}

int32 CDialogController::GetSelectedIndex(const WidgetID& id) const
{
    IControlView* widget = FindDialogWidget(id);
    // A drop-down is tried first, then a list box, so one call serves both kinds. If the widget is
    // neither, or is missing, the result is -1.
    if (InterfacePtr<IDropDownListController> dropDown(widget, IID_IDROPDOWNLISTCONTROLLER); dropDown)
        return dropDown->GetSelected();
    InterfacePtr<IListBoxController> list(widget, IID_ILISTBOXCONTROLLER);
    return list ? list->GetSelected() : -1;
}

void CDialogController::SetSelectedIndex(const WidgetID& id, int32 index, bool16 notify)
{
    IControlView* widget = FindDialogWidget(id);
    if (InterfacePtr<IDropDownListController> dropDown(widget, IID_IDROPDOWNLISTCONTROLLER); dropDown) {
        // The widget is always asked to redraw; the caller only decides about the notice.
        dropDown->Select(index, kTrue, notify);
        return;
    }
    InterfacePtr<IListBoxController> list(widget, IID_ILISTBOXCONTROLLER);
    if (list) list->Select(index, kTrue, notify);
}

// --- AbstractDialogObserver

bool16 AbstractDialogObserver::AttachToWidget(const WidgetID& id, PMIID protocol, IPanelControlData* panel)
{
    InterfacePtr<ISubject> subject(panel ? panel->FindWidget(id) : nullptr, IID_ISUBJECT);
    if (!subject) return kFalse;
    // The observer is registered under this protocol and its own attach ID. DetachFromWidget must
    // be given the same protocol to undo it. kFalse means there was no such widget, or it had no
    // subject.
    subject->AttachObserver(this, protocol, GetAttachIID());
    return kTrue;
}

void AbstractDialogObserver::DetachFromWidget(const WidgetID& id, PMIID protocol, IPanelControlData* panel)
{
    InterfacePtr<ISubject> subject(panel ? panel->FindWidget(id) : nullptr, IID_ISUBJECT);
    if (subject) subject->DetachObserver(this, protocol, GetAttachIID());
}

// The local reference ends with the call, so the result is borrowed: callers use it straight away
// and do not release it.
IPanelControlData* AbstractDialogObserver::GetOwnPanel() const
{
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    return panel.get();
}

// --- CDialogObserver

void CDialogObserver::AutoAttach()
{
    // Listens to the OK and Cancel buttons alone. A subclass that overrides this must call it too,
    // or those buttons no longer reach Update. A panel without one of them is no error.
    IPanelControlData* panel = GetOwnPanel();
    AttachToWidget(kOKButtonWidgetID, IID_IBOOLEANCONTROLDATA, panel);
    AttachToWidget(kCancelButtonWidgetID, IID_IBOOLEANCONTROLDATA, panel);
}

// Mirrors AutoAttach: the same IDs and the same protocol, so each attachment is undone.
void CDialogObserver::AutoDetach()
{
    IPanelControlData* panel = GetOwnPanel();
    DetachFromWidget(kOKButtonWidgetID, IID_IBOOLEANCONTROLDATA, panel);
    DetachFromWidget(kCancelButtonWidgetID, IID_IBOOLEANCONTROLDATA, panel);
}

// Turns a button press into the end of the dialog: selecting OK sends the true message on the
// boolean protocol, which leads to ConfirmDialog; Cancel leads to CancelDialog.
void CDialogObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void*)
{
    // The false message, sent when a button is deselected, is dropped here; otherwise one press
    // could act twice.
    if (protocol != IID_IBOOLEANCONTROLDATA || message != kTrueStateMessage) return;
    InterfacePtr<IControlView> button(subject, IID_ICONTROLVIEW);
    if (!button) return;
    const WidgetID id = button->GetWidgetID();
    // A subclass may attach further check boxes or buttons on the same protocol, so other IDs pass
    // without effect.
    if (id != kOKButtonWidgetID && id != kCancelButtonWidgetID) return;
    // Holds a reference for the length of the call, so the dialog object outlives its own closing.
    InterfacePtr<IDialog> dialog = QueryDialogOf(this);
    if (!dialog) return;
    if (id == kOKButtonWidgetID)
        dialog->ConfirmDialog(id);
    else
        dialog->CancelDialog(id);
}
