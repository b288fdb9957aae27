#pragma once
// One thing the headless user was asked or told, kept in the order it happened. Tests
// assert on these fields or compare the whole record as text (HeadlessUser::Dump).

#include "base/BaseTypes.h"
#include "base/PMString.h"

#include <string>
#include <vector>

enum class UserEventKind {
    kAlert,
    kProgress,
    kChooser,
    kModifierKey,
    kClipboard,
    kExternal,
    kDialog,      // a dialog made, opened, waited for, closed, or refused
    kWidgetStep,  // a step of a dialog script the user took, or could not take
    kEvent,       // a mouse or key event handed to the widgets
    kTracking,    // a poll of the mouse inside a tracking loop
    kSelection,   // what the user selected
    kMenu,        // a menu shown, an item chosen, or a choice that ran nothing
    kDrag,        // a step of a drag and drop
    kLine,        // a panel, hold or undo line of the script that ran, or was refused
    kAction,      // an action the action manager was asked to perform, with the widget and what came of it
    kMenuRebuild, // a dynamic menu rebuilt before it shows, and each item and separator the rebuild put in
};

// Where an answer came from.
enum class UserAnswerSource {
    kNone,        // nothing was asked (progress steps, clipboard writes, open requests)
    kQueued,      // the next scripted answer
    kDefault,     // nothing scripted: the default button, or cancel for a chooser
    kRefused,     // the scripted answer named no button of this alert, or a file outside a chooser's
                  // filters: dropped, the default used
    kSuppressed,  // alerts are switched off: not shown, the default
    kNotShown,    // don't-show-again was ticked earlier: not shown, the default
    kHeld,        // a modifier key's state as the script holds it
};

// The fields each kind fills; the rest stay at their zero values.
//   alert:     fAction style ("error", "warning", "information", "modal", "startup",
//              "dont-show-again", "apply-to-all"); fText message as shown; fChoices the
//              button labels as shown by position 1..3 (empty = no such button);
//              fNumber the don't-show-again ID; fIcon; fDefault; fAnswer the button;
//              fTicked the check box; fSource.
//   progress:  fAction "open", "text", "position", "task", "cancelled", "close"; fNumber
//              the bar's number; fText title (open) or task text; fAnswer the position;
//              fDetail the bar's kind, range and options (open).
//   chooser:   fAction "open-file", "save-file", "folder"; fText title; fChoices the
//              filter names; fDetail filters and default name; fAnswerText the path;
//              fAnswer 1 when chosen, 0 when cancelled; fSource.
//   key:       fAction "shift", "option", "command", "control"; fAnswer 1 when down.
//   clipboard: fAction "read" or "write"; fAnswerText the text.
//   external:  fAction "show-file", "open-file", "open-url"; fText the path or URL;
//              fAnswerText the application asked for, if any.
//   selection: fAction what the user selected ("text"); fText the selected text;
//              fDetail where it lies.
//   dialog:    fAction what happened ("open", "wait", "close", "refused", ...); fNumber
//              the dialog's resource ID; fText its title or the reason; fDetail the rest.
//   step:      fAction the step ("click", "type", "ok", ... or "refused"); fNumber the
//              widget ID; fText the text typed, chosen or set; fDetail the outcome;
//              fSource queued (scripted) or default (taken because nothing was scripted).
//   event:     fAction the event ("lbutton-down", "key-down", ...); fDetail where it went.
//   tracking:  fAction "down" or "up"; fDetail the mouse location.
//   line:      fAction "panel", "hold", "undo" (or "refused panel", ...); fNumber the
//              script's line; fText the panel's name; fDetail what it did, or why not.
//   rebuild:   fAction "menu" (fText the menu's path, fDetail the dynamic item's action and
//              the widget the menu is for), "item" (fText the title, fDetail the action, path,
//              position, enabling flags and area) or "separator" (fDetail the path and position).
struct UserEvent {
    UserEventKind fKind = UserEventKind::kAlert;
    std::string fAction;
    PMString fText;
    std::vector<PMString> fChoices;
    int32 fNumber = 0;
    int16 fIcon = 0;
    int32 fDefault = 0;
    int32 fAnswer = 0;
    bool fTicked = false;
    PMString fAnswerText;
    std::string fDetail;
    UserAnswerSource fSource = UserAnswerSource::kNone;

    // One line, without its line end; stable across runs.
    std::string ToString() const;
};

// A text as the record writes it: UTF-8 in double quotes, with \" \\ \r \n \t and \xNN
// for other control characters, so every event stays on one line.
std::string QuoteForRecord(const PMString& text);
