#include "ui/ScriptedDialogUser.h"
#include "ui/UIDumper.h"

#include "DrawPass.h"
#include "UIAccess.h"
#include "WidgetKinds.h"

#include "ui/EventDispatcher.h"
#include "ui/IControlView.h"
#include "ui/ICounterControlData.h"
#include "ui/IDialog.h"
#include "ui/IDialogMgr.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IDropDownListController.h"
#include "ui/IEditBoxSelection.h"
#include "ui/IEvent.h"
#include "ui/IListBoxController.h"
#include "ui/IPanelControlData.h"
#include "ui/IStringListControlData.h"
#include "ui/ITextControlData.h"
#include "ui/ITextValue.h"
#include "ui/ITriStateControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"
#include "ui/ScriptedDragUser.h"
#include "ui/ScriptedPointerUser.h"
#include "ui/WindowPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// What one step found: the widget it acts on, or why it was refused.
struct StepTarget {
    IControlView* fWidget = nullptr;
    std::string fRefusal;
};

std::string StepWidgetName(const WidgetID& widget)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(widget.Get()));
    return text;
}

// Where the steps act: the widgets under a root (a dialog's panel, a palette panel) in a
// window whose key focus the keys go to.
struct StepScope {
    IControlView* fRoot = nullptr;
    InterfacePtr<IWindow> fWindow;
    const char* fName = "the dialog";
};

StepScope DialogScope(IDialog* dialog)
{
    StepScope scope;
    scope.fRoot = dialog->GetDialogPanel();
    scope.fWindow = InterfacePtr<IWindow>(dialog, IID_IWINDOW);
    return scope;
}

StepTarget FindStepTarget(const StepScope& scope, const DialogStep& step)
{
    StepTarget target;
    // A menu choice is taken with the step that shows the menu, never on its own.
    if (step.fKind == DialogStep::Kind::kMenu) {
        target.fRefusal = "a menu choice follows the step that shows the menu";
        return target;
    }
    WidgetID id = step.fWidget;
    if (step.fKind == DialogStep::Kind::kOK) id = kOKButtonWidgetID;
    if (step.fKind == DialogStep::Kind::kCancel) id = kCancelButtonWidgetID;
    if (!id.IsValid()) {
        target.fWidget = scope.fWindow ? scope.fWindow->GetKeyFocus() : nullptr;
        if (!target.fWidget) target.fRefusal = "no widget has the keys";
    } else {
        InterfacePtr<IPanelControlData> panel(scope.fRoot, IID_IPANELCONTROLDATA);
        target.fWidget = panel ? panel->FindWidget(id) : nullptr;
        if (!target.fWidget) target.fRefusal = "no widget " + StepWidgetName(id) + " in " + scope.fName;
    }
    if (!target.fWidget) return target;
    if (!EventDispatcher::IsShowing(target.fWidget))
        target.fRefusal = "widget " + StepWidgetName(target.fWidget->GetWidgetID()) + " is not shown";
    else if (!EventDispatcher::IsEnabledWithHolders(target.fWidget))
        target.fRefusal = "widget " + StepWidgetName(target.fWidget->GetWidgetID()) + " is disabled";
    if (!target.fRefusal.empty()) target.fWidget = nullptr;
    return target;
}

PMPoint CentreOf(IControlView* widget)
{
    const PMRect box = widget->GetBBox();
    return widget->WindowToGlobal(PMPoint(std::floor(ToDouble((box.Left() + box.Right()) / 2.0)),
                                          std::floor(ToDouble((box.Top() + box.Bottom()) / 2.0))));
}

void SendMouse(IEvent::EventType type, const PMPoint& where, int32 clicks = 1)
{
    HostEvent event = HostEvent::Mouse(type, where, HeadlessUser::Get().GetModifierKeys(), clicks);
    EventDispatcher::Dispatch(&event);
}

void SendKey(VirtualKey key)
{
    const uint32 modifiers = HeadlessUser::Get().GetModifierKeys();
    HostEvent down = HostEvent::Key(IEvent::kKeyDown, key, modifiers);
    EventDispatcher::Dispatch(&down);
    HostEvent up = HostEvent::Key(IEvent::kKeyUp, key, modifiers);
    EventDispatcher::Dispatch(&up);
}

void ClickWidget(IControlView* widget)
{
    const PMPoint centre = CentreOf(widget);
    SendMouse(IEvent::kLButtonDn, centre);
    SendMouse(IEvent::kLButtonUp, centre);
}

// The entry a choose step names: by position, or by its text (exactly, else ignoring case).
int32 ChosenEntry(IStringListControlData* entries, const DialogStep& step)
{
    if (step.fKind == DialogStep::Kind::kChooseIndex) return step.fIndex < entries->Length() ? step.fIndex : -1;
    const int32 exact = entries->GetIndex(step.fText, kTrue);
    return exact >= 0 ? exact : entries->GetIndex(step.fText, kFalse);
}

std::string ChooseEntry(IControlView* widget, const DialogStep& step)
{
    InterfacePtr<IStringListControlData> entries(widget, IID_ISTRINGLISTCONTROLDATA);
    if (!entries) return "the widget has no entries to choose from";
    const int32 index = ChosenEntry(entries, step);
    if (index < 0) return "the widget has no such entry";
    InterfacePtr<IDropDownListController> dropDown(widget, IID_IDROPDOWNLISTCONTROLLER);
    InterfacePtr<IListBoxController> list(widget, IID_ILISTBOXCONTROLLER);
    const bool16 chosen = dropDown ? dropDown->Select(index) : list ? list->Select(index) : kFalse;
    return chosen ? std::string() : "the entry cannot be chosen (a separator or disabled)";
}

// As a drag over the characters: the box takes the keys and shows them selected.
std::string SelectCharacters(const StepScope& scope, IControlView* widget, const DialogStep& step)
{
    InterfacePtr<ITextControlData> text(widget, IID_ITEXTCONTROLDATA);
    InterfacePtr<IEditBoxSelection> selection(widget, IID_IEDITBOXSELECTION);
    if (!text || !selection) return "the widget holds no text to select";
    const int32 length = text->GetString().CharCount();
    if (step.fEnd > length) return "the box holds only " + std::to_string(length) + " characters";
    if (scope.fWindow && !scope.fWindow->SetKeyFocus(widget)) return "the focused widget keeps the keys";
    selection->SetSelection(step.fIndex, step.fEnd);
    return std::string();
}

std::string SetWidgetValue(const StepScope& scope, IControlView* widget, const DialogStep& step)
{
    if (InterfacePtr<ICounterControlData> counter(widget, IID_ICOUNTERCONTROLDATA); counter) {
        bool failed = false;
        const double value = step.fText.GetAsDouble(&failed);
        if (failed || !std::isfinite(value)) return "a scroll bar takes a number";
        counter->SetValue(static_cast<int32>(std::lround(value)));
        return std::string();
    }
    InterfacePtr<ITextControlData> text(widget, IID_ITEXTCONTROLDATA);
    InterfacePtr<IEditBoxSelection> selection(widget, IID_IEDITBOXSELECTION);
    if (!text || !selection) return "the widget takes no text";
    if (InterfacePtr<ITextValue> number(widget, IID_ITEXTVALUE); number) {
        bool failed = false;
        step.fText.GetAsDouble(&failed);
        if (failed) return "a number box takes a number";
    }
    // As a person replaces the whole text: the box takes the keys, the text is put in.
    if (scope.fWindow && !scope.fWindow->SetKeyFocus(widget)) return "the focused widget keeps the keys";
    PMString typed = step.fText;
    typed.SetTranslatable(kFalse);
    text->SetString(typed);
    const int32 end = typed.CharCount();
    selection->SetSelection(end, end);
    return std::string();
}

// The picture of the window the steps act in; the refusal, empty when it was written.
std::string WriteScopePicture(const StepScope& scope, const DialogStep& step)
{
    InterfacePtr<IControlView> root(scope.fWindow, IID_ICONTROLVIEW);
    if (!root) return std::string("no window to take a picture of");
    std::string error;
    const std::filesystem::path file = std::filesystem::absolute(step.fText.GetUTF8String());
    return WindowPicture::WritePNG(root, file, error, 2, true) ? std::string() : error;
}

// A drag from `widget` onto another widget of the scope, the keys held from the press to
// the release; what the drag did is in the drag record.
std::string DragInScope(const StepScope& scope, IControlView* widget, const DialogStep& step)
{
    DialogStep onto;
    onto.fKind = DialogStep::Kind::kClick;
    onto.fWidget = step.fToWidget;
    const StepTarget target = FindStepTarget(scope, onto);
    if (!target.fWidget) return target.fRefusal;
    // The keys come up again however the drag ends.
    struct DragStepKeys {
        uint32 fBefore = HeadlessUser::Get().GetModifierKeys();
        ~DragStepKeys() { HeadlessUser::Get().SetModifierKeys(fBefore); }
    } held;
    HeadlessUser::Get().SetModifierKeys(held.fBefore | step.fPointer.fModifiers);
    ScriptedDragUser::PressMoveRelease(widget, step.fPointer.fWhere, target.fWidget, step.fPointer.fTo);
    return std::string();
}

std::string TakeStep(const StepScope& scope, IControlView* widget, const DialogStep& step)
{
    switch (step.fKind) {
        case DialogStep::Kind::kClick:
        case DialogStep::Kind::kOK:
        case DialogStep::Kind::kCancel:
            ClickWidget(widget);
            return std::string();
        case DialogStep::Kind::kDoubleClick: {
            const PMPoint centre = CentreOf(widget);
            SendMouse(IEvent::kLButtonDn, centre);
            SendMouse(IEvent::kLButtonUp, centre);
            SendMouse(IEvent::kButtonDblClk, centre, 2);
            SendMouse(IEvent::kLButtonUp, centre);
            return std::string();
        }
        case DialogStep::Kind::kRightClick: {
            const PMPoint centre = CentreOf(widget);
            SendMouse(IEvent::kRButtonDn, centre);
            SendMouse(IEvent::kRButtonUp, centre);
            return std::string();
        }
        case DialogStep::Kind::kType: {
            if (step.fWidget.IsValid()) ClickWidget(widget);
            const std::u16string& units = step.fText.Units();
            for (size_t i = 0; i < units.size(); ++i) {
                UTF32TextChar c = units[i];
                // A character outside the basic plane is typed as one key.
                if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size())
                    c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
                SendKey(VirtualKey(c));
            }
            return std::string();
        }
        case DialogStep::Kind::kKey: {
            const VirtualKey key = VirtualKey::FromName(step.fText.GetUTF8String());
            if (!key.IsValid()) return "no key is named \"" + step.fText.GetUTF8String() + "\"";
            if (step.fWidget.IsValid() && scope.fWindow && !scope.fWindow->SetKeyFocus(widget))
                return "the widget does not take the keys";
            SendKey(key);
            return std::string();
        }
        case DialogStep::Kind::kCheck:
        case DialogStep::Kind::kUncheck: {
            InterfacePtr<ITriStateControlData> state(widget, IID_ITRISTATECONTROLDATA);
            if (!state) return "the widget is no check box or radio button";
            const bool wanted = step.fKind == DialogStep::Kind::kCheck;
            if ((state->IsSelected() != 0) != wanted) ClickWidget(widget);
            return (state->IsSelected() != 0) == wanted ? std::string() : "the click did not change the widget";
        }
        case DialogStep::Kind::kChoose:
        case DialogStep::Kind::kChooseIndex:
            return ChooseEntry(widget, step);
        case DialogStep::Kind::kSet:
            return SetWidgetValue(scope, widget, step);
        case DialogStep::Kind::kFlyout:
            break;
        case DialogStep::Kind::kPointer:
            ScriptedPointerUser::Run(widget, {step.fPointer});
            return std::string();
        case DialogStep::Kind::kSelect:
            return SelectCharacters(scope, widget, step);
        case DialogStep::Kind::kMenu:
            return "a menu choice follows the step that shows the menu";
        case DialogStep::Kind::kPicture:
            return WriteScopePicture(scope, step);
        case DialogStep::Kind::kDrag:
            return DragInScope(scope, widget, step);
    }
    return "unknown step";
}

void RecordStep(const DialogStep& step, const WidgetID& widget, const std::string& refusal)
{
    PMString text;
    if (step.fKind == DialogStep::Kind::kChooseIndex)
        text = PMString("#" + std::to_string(step.fIndex), PMString::kDontTranslateDuringCall);
    else if (step.fKind == DialogStep::Kind::kPointer || step.fKind == DialogStep::Kind::kSelect ||
             step.fKind == DialogStep::Kind::kDrag) {
        // What follows the verb and the widget: the point and keys, or the characters.
        const std::string written = step.ToString();
        const size_t widget = written.find(' ');
        const size_t rest = widget == std::string::npos ? std::string::npos : written.find(' ', widget + 1);
        text = PMString(rest == std::string::npos ? std::string() : written.substr(rest + 1),
                        PMString::kDontTranslateDuringCall);
    } else if (step.fKind != DialogStep::Kind::kOK && step.fKind != DialogStep::Kind::kCancel)
        text = step.fText;
    RecordUserInterface(UserEventKind::kWidgetStep,
                        refusal.empty() ? step.GetVerb() : std::string("refused ") + step.GetVerb(),
                        static_cast<int32>(widget.Get()), text, refusal, UserAnswerSource::kQueued);
}

void RecordModal(IDialog* dialog, const std::string& action, const std::string& detail)
{
    InterfacePtr<IWindow> window(dialog, IID_IWINDOW);
    RecordUserInterface(UserEventKind::kDialog, action, static_cast<int32>(dialog->GetResource().fID.Get()),
                        window ? window->GetTitle() : PMString(), detail);
}

// Presses `button` as the user would; false when the dialog has none the user can press.
bool PressDialogButtonAsUser(IDialog* dialog, const WidgetID& button)
{
    DialogStep step;
    step.fKind = button == kOKButtonWidgetID ? DialogStep::Kind::kOK : DialogStep::Kind::kCancel;
    StepTarget target = FindStepTarget(DialogScope(dialog), step);
    if (!target.fWidget) return false;
    ClickWidget(target.fWidget);
    return true;
}

// One step in `scope`, recorded; the refusal, empty when the step was taken.
std::string PerformScopedStep(const StepScope& scope, const DialogStep& step)
{
    // The panel user opens flyouts itself: anywhere else there is none.
    if (step.fKind == DialogStep::Kind::kFlyout) {
        const std::string refusal = std::string(scope.fName) + " has no flyout menu";
        RecordStep(step, WidgetID(), refusal);
        return refusal;
    }
    if (step.fKind == DialogStep::Kind::kPicture) {
        const std::string refusal = WriteScopePicture(scope, step);
        RecordStep(step, WidgetID(), refusal);
        return refusal;
    }
    StepTarget target = FindStepTarget(scope, step);
    const WidgetID named = target.fWidget ? target.fWidget->GetWidgetID() : step.fWidget;
    if (!target.fWidget) {
        RecordStep(step, named, target.fRefusal);
        return target.fRefusal;
    }
    // Recorded before it is taken, so the record reads in order with what the step causes
    // (an OK closes the dialog); a step the widget then will not take is recorded again.
    RecordStep(step, named, std::string());
    InterfacePtr<IControlView> widget(target.fWidget, IID_ICONTROLVIEW);
    const std::string refusal = TakeStep(scope, widget, step);
    if (!refusal.empty()) RecordStep(step, named, refusal);
    return refusal;
}

}  // namespace

bool16 ScriptedDialogUser::PerformStep(IDialog* dialog, const DialogStep& step)
{
    if (!dialog || !dialog->IsOpen()) return kFalse;
    // The dialog may close during the step: hold it.
    InterfacePtr<IDialog> held(dialog, IID_IDIALOG);
    return PerformScopedStep(DialogScope(dialog), step).empty() ? kTrue : kFalse;
}

bool16 ScriptedDialogUser::PerformStepIn(IControlView* root, IWindow* window, const DialogStep& step,
                                         std::string* refusal)
{
    StepScope scope;
    scope.fRoot = root;
    scope.fWindow = InterfacePtr<IWindow>(window, IID_IWINDOW);
    scope.fName = "the panel";
    // The panel may go during the step (a click that closes it): hold it.
    InterfacePtr<IControlView> held(root, IID_ICONTROLVIEW);
    std::string why = root ? PerformScopedStep(scope, step) : std::string("no panel to act on");
    if (refusal) *refusal = why;
    return why.empty() ? kTrue : kFalse;
}

namespace {

// How many dialog steps are under way: a dialog that opens while one runs was opened by it.
int32 gDialogStepsRunning = 0;

// The step `at` of `steps`, with the choice of a menu step right after it offered first to
// the menu it shows; false when it, or that choice, was refused.
bool RunDialogStep(IDialog* dialog, const std::vector<DialogStep>& steps, size_t at)
{
    HeadlessUser& user = HeadlessUser::Get();
    const bool offers = at + 1 < steps.size() && steps[at + 1].fKind == DialogStep::Kind::kMenu;
    const size_t before = user.CountPendingMenuChoices();
    if (offers) user.QueueMenuChoiceFirst(steps[at + 1].fText);
    ++gDialogStepsRunning;
    const bool taken = ScriptedDialogUser::PerformStep(dialog, steps[at]) != kFalse;
    --gDialogStepsRunning;
    if (!offers) return taken;
    const bool untaken = user.CountPendingMenuChoices() > before;
    if (untaken) user.DropFirstMenuChoice();
    if (!taken) return false;
    const std::string refusal = untaken ? "no menu showed for this choice" : std::string();
    RecordStep(steps[at + 1], WidgetID(), refusal);
    return !untaken;
}

// Runs the script queued for the open `dialog` (own resource only with `ownOnly`), recording
// each under `action`; false when a step was refused and the dialog cancelled.
bool RunQueuedDialogScript(IDialog* dialog, const std::string& action, bool ownOnly)
{
    const auto resource = static_cast<int32>(dialog->GetResource().fID.Get());
    // A dialog another dialog's step opened takes the next line for it, in the script's order.
    std::optional<DialogScript> script = gDialogStepsRunning > 0 && !ownOnly
                                             ? HeadlessUser::Get().TakeNextDialogScript(resource)
                                             : HeadlessUser::Get().TakeDialogScript(resource, ownOnly);
    if (!script) {
        if (!ownOnly) RecordModal(dialog, action, "no script");
        return true;
    }
    if (script->fCallback) {
        RecordModal(dialog, action, "scripted by a callback");
        script->fCallback(dialog->GetDialogPanel());
        return true;
    }
    RecordModal(dialog, action, "script of " + std::to_string(script->fSteps.size()) + " step(s)");
    const std::vector<DialogStep>& steps = script->fSteps;
    for (size_t at = 0; at < steps.size(); ++at) {
        if (!dialog->IsOpen()) break;
        // A menu step ran with the step before it.
        if (steps[at].fKind == DialogStep::Kind::kMenu && at > 0) continue;
        if (!RunDialogStep(dialog, steps, at)) {
            if (!dialog->IsOpen()) return false;
            RecordModal(dialog, "cancelled", "a step was refused");
            dialog->CancelDialog(kCancelButtonWidgetID);
            return false;
        }
    }
    if (dialog->IsOpen()) ScriptedDialogUser::TellDialog(dialog, ScriptedDialogUser::DialogMoment::kAfterScriptLine);
    return true;
}

ScriptedDialogUser::DialogListener& ScriptedDialogListener()
{
    static ScriptedDialogUser::DialogListener listener;
    return listener;
}

}  // namespace

void ScriptedDialogUser::SetDialogListener(DialogListener listener)
{
    ScriptedDialogListener() = std::move(listener);
}

void ScriptedDialogUser::TellDialog(IDialog* dialog, DialogMoment moment)
{
    // Read only for a listener: dialogs opened by the thousand in a run pay nothing.
    if (!dialog || !ScriptedDialogListener()) return;
    // A copy: the listener may set another while it is told.
    const DialogListener listener = ScriptedDialogListener();
    // The listener looks as the user would: what an event being handled asked to redraw is
    // drawn first, and what it asks to redraw is drawn at once.
    const DrawPass::UserWaitScope looking;
    listener(dialog, moment, UIDumper::DumpShownWidgets(dialog));
}

void ScriptedDialogUser::RunModelessDialog(IDialog* dialog)
{
    if (!dialog || !dialog->IsOpen()) return;
    InterfacePtr<IDialog> held(dialog, IID_IDIALOG);
    RunQueuedDialogScript(dialog, "modeless", true);
}

namespace {

// The modal dialogs whose waits are running, innermost last.
std::vector<IDialog*>& WaitedDialogs()
{
    static std::vector<IDialog*> waited;
    return waited;
}

}  // namespace

void ScriptedDialogUser::RunUnwaitedModalDialogs()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IDialogMgr> manager(application, IID_IDIALOGMGR);
    if (!manager) return;
    // Answering one may open another; each is taken up in turn.
    for (bool ran = true; ran;) {
        ran = false;
        for (int32 i = 0; i < manager->CountDialogs() && !ran; ++i) {
            IDialog* dialog = manager->GetNthDialog(i);
            const std::vector<IDialog*>& waited = WaitedDialogs();
            if (!dialog || !dialog->IsOpen() || !dialog->IsModal() ||
                std::find(waited.begin(), waited.end(), dialog) != waited.end())
                continue;
            RunModalDialog(dialog);
            ran = true;
        }
    }
}

void ScriptedDialogUser::RunModalDialog(IDialog* dialog)
{
    if (!dialog || !dialog->IsOpen()) return;
    InterfacePtr<IDialog> held(dialog, IID_IDIALOG);
    WaitedDialogs().push_back(dialog);
    struct Unwait {
        IDialog* fDialog;
        ~Unwait()
        {
            std::vector<IDialog*>& waited = WaitedDialogs();
            waited.erase(std::remove(waited.begin(), waited.end(), fDialog), waited.end());
        }
    } unwait{dialog};
    if (!RunQueuedDialogScript(dialog, "wait", false)) return;
    if (!dialog->IsOpen()) return;
    // What the script left open: the default button, and when its fields are refused,
    // Cancel; a dialog that answers neither is closed by the host.
    RecordModal(dialog, "default-button", "nothing more scripted");
    if (!PressDialogButtonAsUser(dialog, kOKButtonWidgetID)) dialog->ConfirmDialog(kOKButtonWidgetID);
    if (!dialog->IsOpen()) return;
    RecordModal(dialog, "cancelled", "the fields were refused");
    if (!PressDialogButtonAsUser(dialog, kCancelButtonWidgetID)) dialog->CancelDialog(kCancelButtonWidgetID);
    if (dialog->IsOpen()) dialog->Close(kInvalidWidgetID);
}
