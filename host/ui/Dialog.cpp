// A dialog (IDialog on the dialog window boss): opening, the OK and Cancel paths, and
// closing. The controller and observer are those of the dialog's panel.

#include "DialogDefinition.h"
#include "DrawPass.h"
#include "SuppressedWidgets.h"
#include "UIAccess.h"
#include "WidgetTree.h"
#include "ui/ScriptedDialogUser.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "session/IObserver.h"
#include "session/IdlePump.h"
#include "ui/EventDispatcher.h"
#include "ui/IDialog.h"
#include "ui/IDialogController.h"
#include "ui/IDialogMgr.h"
#include "ui/ISelectableDialogSwitcher.h"
#include "ui/IWindow.h"

#include <cstdio>

namespace {

// Words for the record of a closed dialog. An invalid ID means no button closed it, as when the
// dialog manager shuts down; any other button shows its number in hex.
std::string DialogButtonName(const WidgetID& button)
{
    if (button == kOKButtonWidgetID) return "ok";
    if (button == kCancelButtonWidgetID) return "cancel";
    if (!button.IsValid()) return "by the host";
    char text[32];
    std::snprintf(text, sizeof text, "button 0x%x", static_cast<unsigned>(button.Get()));
    return text;
}

// Lives through one cycle: defined, opened, closed. Once fClosed is set, Open refuses, so showing
// the dialog again takes a new one from the manager.
class Dialog : public CPMUnknown<IDialog> {
public:
    explicit Dialog(IPMUnknown* boss) : CPMUnknown<IDialog>(boss) {}

    // Set by the dialog manager once, before anyone else sees the dialog.
    void Define(DialogType type, const RsrcSpec& resource)
    {
        fType = type;
        fResource = resource;
    }

    DialogType GetDialogType() const override { return fType; }
    const RsrcSpec& GetResource() const override { return fResource; }

    // The panel is the first widget in the window's content, where the dialog manager put it. The
    // pointer is borrowed.
    IControlView* GetDialogPanel() const override
    {
        InterfacePtr<IPanelControlData> content(this, IID_IPANELCONTROLDATA);
        return content ? content->GetWidget(0) : nullptr;
    }

    bool16 Open(IActiveContext* context) override
    {
        // Opening an open dialog succeeds without initialising its fields again, so what the user
        // entered stays.
        if (IsOpen()) return kTrue;
        if (fClosed) return kFalse;
        fContext = context;
        InterfacePtr<IWindow> window(this, IID_IWINDOW);
        if (window) window->OpenWindow();
        Record("open", IsModal() ? "modal" : "modeless");
        IControlView* panel = GetDialogPanel();
        InterfacePtr<IDialogController> controller(panel, IID_IDIALOGCONTROLLER);
        // The fields are filled before the observer attaches, so the dialog's own observer does
        // not take these first values for user actions.
        if (controller) controller->InitializeDialogFields(context);
        SuppressedWidgets::Apply(panel);
        InterfacePtr<IObserver> observer(panel, IID_IOBSERVER);
        if (observer) observer->AutoAttach();
        // Remembered so that Close detaches just what was attached here.
        fObserverAttached = observer != nullptr;
        // The keys go to the first widget that takes them, unless initialising chose one.
        if (window && !window->GetKeyFocus()) EventDispatcher::MoveKeyFocus(window, kTrue);
        // Nobody waits for a modeless dialog: its user acts as it opens.
        if (!IsModal()) {
            const DrawPass::UserWaitScope waiting;
            ScriptedDialogUser::RunModelessDialog(this);
        }
        return kTrue;
    }

    // Runs the user's part of a modal dialog, as a separate step after Open. A modeless dialog
    // returns at once, since Open has already run its part.
    void WaitForDialog() override
    {
        if (!IsOpen() || !IsModal()) return;
        const DrawPass::UserWaitScope waiting;
        ScriptedDialogUser::RunModalDialog(this);
    }

    // The window is the one source of truth for being open; fClosed tells a closed dialog from one
    // that was never opened.
    bool16 IsOpen() const override
    {
        InterfacePtr<IWindow> window(this, IID_IWINDOW);
        return window && window->IsOpen();
    }
    bool16 IsClosed() const override { return fClosed; }
    bool16 IsModal() const override { return fType == kMovableModal; }
    IActiveContext* GetContext() const override { return fContext; }
    WidgetID GetClosedBy() const override { return fClosedBy; }

    void Close(const WidgetID& closedBy) override
    {
        // A dialog that is not open is left alone, so ConfirmDialog may call Close even after the
        // controller closed the dialog itself.
        if (!IsOpen()) return;
        fClosedBy = closedBy;
        // Told while the dialog still holds what it showed: its tab panels, its window.
        ScriptedDialogUser::TellDialog(this, ScriptedDialogUser::DialogMoment::kClosing);
        // From here on ReleaseClosedDialogs may drop this dialog, so the manager is not called
        // directly from Close but from the posted task.
        fClosed = true;
        IControlView* panel = GetDialogPanel();
        // The observer lets go while the panel and its widgets are still there to be found by ID.
        if (fObserverAttached) {
            InterfacePtr<IObserver> observer(panel, IID_IOBSERVER);
            if (observer) observer->AutoDetach();
            fObserverAttached = false;
        }
        // Visits the whole tree, since returning true keeps the walk going and a switcher may sit
        // at any depth. Panels are detached before the window closes.
        WalkWidgetTree(panel, [](IControlView* widget) {
            InterfacePtr<ISelectableDialogSwitcher> switcher(widget, IID_ISELECTABLEDIALOGSWITCHER);
            if (switcher) switcher->DetachPanels();
            return true;
        });
        InterfacePtr<IWindow> window(this, IID_IWINDOW);
        if (window) window->CloseWindow();
        Record("close", DialogButtonName(closedBy));
        // Let go at the next idle slice: the opener may still read the dialog's data.
        IdlePump::PostToMainThread([] {
            // The task captures nothing, so it holds no pointer to this dialog. The manager finds
            // the closed ones itself, and may be gone by then, hence the test.
            if (auto dialogs = QueryApplicationInterface<IDialogMgr>()) dialogs->ReleaseClosedDialogs();
        });
    }

    // The OK path: validate, apply, close. A valid ID from validation names the widget at fault:
    // it is selected, the refusal is recorded and the dialog stays open with kFalse. An invalid ID
    // means all is well. Without a controller the dialog just closes.
    bool16 ConfirmDialog(const WidgetID& button) override
    {
        if (!IsOpen()) return kFalse;
        InterfacePtr<IDialogController> controller(GetDialogPanel(), IID_IDIALOGCONTROLLER);
        if (controller) {
            const WidgetID refused = controller->ValidateDialogFields(fContext);
            if (refused.IsValid()) {
                // Validation can close the dialog and still refuse; a widget in a closed window
                // must not get the focus.
                if (IsOpen()) controller->SelectDialogWidget(refused);
                char detail[48];
                std::snprintf(detail, sizeof detail, "focus 0x%x", static_cast<unsigned>(refused.Get()));
                Record("fields-refused", detail);
                return kFalse;
            }
            // The validation may have closed the dialog itself.
            if (!IsOpen()) return kFalse;
            // Applied before Close, while the controller can still read the widgets and the
            // context.
            controller->ApplyDialogFields(fContext, button);
        }
        Close(button);
        return kTrue;
    }

    // Unlike the OK path, the controller is told but cannot refuse: the dialog closes whatever
    // UserCancelled does.
    void CancelDialog(const WidgetID& button) override
    {
        if (!IsOpen()) return;
        InterfacePtr<IDialogController> controller(GetDialogPanel(), IID_IDIALOGCONTROLLER);
        if (controller) controller->UserCancelled();
        Close(button);
    }

private:
    // Every entry carries the resource ID and window title, so the records of one dialog can be
    // matched. The title is empty if there is no window.
    void Record(const std::string& action, const std::string& detail) const
    {
        InterfacePtr<IWindow> window(this, IID_IWINDOW);
        RecordUserInterface(UserEventKind::kDialog, action, static_cast<int32>(fResource.fID.Get()),
                            window ? window->GetTitle() : PMString(), detail);
    }

    DialogType fType = kMovableModal;
    RsrcSpec fResource;
    // A plain pointer that holds no reference: the caller of Open must keep the context alive
    // until the dialog has closed, because ConfirmDialog passes it on.
    IActiveContext* fContext = nullptr;
    WidgetID fClosedBy;
    bool fClosed = false;
    bool fObserverAttached = false;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(Dialog, kDialogImpl)

namespace UIDialogs {
// The class is local to its source, so the manager reaches Define through here. Another
// implementation of IDialog is left untouched.
void DefineDialog(IDialog* dialog, IDialog::DialogType type, const RsrcSpec& resource)
{
    if (auto* own = dynamic_cast<Dialog*>(dialog)) own->Define(type, resource);
}
}  // namespace UIDialogs
