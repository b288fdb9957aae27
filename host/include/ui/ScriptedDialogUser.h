#pragma once
// The headless user at work in a dialog: takes the steps of a dialog script as a person
// would, through the widgets' own event handlers (clicks and keys go through
// EventDispatcher), and records each step in the headless user's record.
//
// A step is refused, and recorded so, when the widget it names is missing, not shown or
// disabled, or is not of a kind the step fits (checking a button, choosing an entry that
// is not in the list, a separator or a disabled entry, setting a word into a number).

#include "base/BaseTypes.h"
#include "user/DialogScript.h"

#include <functional>
#include <string>

class IControlView;
class IDialog;
class IWindow;

class ScriptedDialogUser {
public:
    // The user of a modal dialog, until it is closed: the script queued for the dialog's
    // resource runs; a refused step cancels the dialog; what the script leaves open is
    // answered with the default button (OK), and when its fields are refused, cancelled.
    static void RunModalDialog(IDialog* dialog);
    // The user of a modeless dialog as it opens: a script queued for the dialog's own
    // resource runs (a refused step cancels the dialog); what it leaves open stays open.
    static void RunModelessDialog(IDialog* dialog);
    // The user of every modal dialog a handler opened and went on without waiting for: as a
    // person must, the user answers each (as RunModalDialog does) before acting on anything
    // else. Dialogs being waited for are left to their waits.
    static void RunUnwaitedModalDialogs();
    // One step in an open dialog; false when it was refused.
    static bool16 PerformStep(IDialog* dialog, const DialogStep& step);
    // One step on the widgets under `root` (a palette panel) in `window`, whose key focus
    // typing and keys without a widget go to; "ok" and "cancel" look for the root's own OK
    // and Cancel buttons. False when it was refused, with why in `refusal`.
    static bool16 PerformStepIn(IControlView* root, IWindow* window, const DialogStep& step,
                                std::string* refusal = nullptr);

    // Told what a dialog shows (UIDumper::DumpShownWidgets): after the steps of a scripted
    // dialog line ran and left the dialog open, and as any dialog closes, its fields applied
    // and its window still there. One listener; an empty function removes it.
    enum class DialogMoment { kAfterScriptLine, kClosing };
    using DialogListener = std::function<void(IDialog* dialog, DialogMoment moment, const std::string& shown)>;
    static void SetDialogListener(DialogListener listener);
    static void TellDialog(IDialog* dialog, DialogMoment moment);
};
