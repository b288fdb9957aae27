#pragma once
// The user's part of a run written as text, one answer or dialog per line, as the host
// program reads it from a file (tabrova-host --user FILE):
//
//   alert 2                     the next alert that offers a choice: its second button
//   alert 1 ticked              ... with its check box ticked
//   chooser "/path/to/file"     the next file or folder chooser: this path
//   chooser cancel              ... cancelled
//   chooser offered             ... OK on what it offers: its start folder (and default name)
//   progress-cancel 40          the next cancellable progress bar: cancelled at position 40
//   dialog 480: set 0xa4208 "12.5"; ok
//                               the next dialog of resource 480 (or "*" for any dialog):
//                               these steps, separated by ";"
//
// What the user does with the pointer over the widget the job shows, in its coordinates,
// run in order once the job shows it (ScriptedPointerUser):
//
//   hover X Y                   the pointer rests there: the cursor and the tip are recorded
//   click X Y [shift] [alt] [cmd]
//                               also double-click, triple-click, right-click
//   wheel DX DY [precise]       the wheel turns by lines (or precise units) where the pointer is
//   press X Y / move X Y / release
//                               the left button goes down, the pointer moves, the button comes up
//   drag X Y to X Y             a drag and drop onto the widget itself, onto the table of the
//   drag X Y to panel N X Y     N-th panel the job shows, or onto page N of the front
//   drag X Y to page N X Y      layout document (its coordinates)
//   click W X Y [keys]          (hover, double-click, right-click, wheel W DX DY ... too) the
//                               same on widget W of a shown panel (a palette's table), in its
//                               own coordinates
//   menu "ITEM"                 the item chosen in the next menu that shows at a point; it
//                               follows the right-click (or dialog right-click) that opens it;
//                               an item that menu does not have ends the script there
//
// What the user does when the run gets to it, in the script's order (ScriptedPanelUser):
//
//   panel Catalogue: type 0xe54b2 "lamp"; key 0xe54b2 Return
//                               these steps on the widgets of the panel registered under that
//                               name (quoted when it holds a ":"), separated by ";"
//   hold shift|alt|none         the modifier keys held from then on
//   undo 2                      two undo steps of the front document (the session's without one)
//   png FILE                    the front window's picture written to FILE (a PNG)
//
// Steps: click W, double-click W, right-click W, type [W] "TEXT", key [W] NAME, check W,
// uncheck W, choose W "TEXT", choose W #N, set W "TEXT", set W NUMBER, ok, cancel,
// png "FILE" (the picture of the dialog or panel's window). W is a
// widget ID (0x... or decimal). Blank lines and lines starting with "#" are skipped.
// A dialog's steps may also be the pointer lines' forms on one of its widgets, in that
// widget's coordinates: click W X Y [shift] [alt] [cmd] (double-click, triple-click,
// right-click too), hover W X Y, wheel W DX DY [precise]; select W START END (the box's
// characters START to END selected, as a drag over them); menu "ITEM" (the item chosen in
// the menu the step before it showed at a point). A dialog that a step opens takes the
// next dialog line queued for it (or for "*"), in the script's order.

#include "user/DialogScript.h"

#include <string>

namespace UserScript {
// Queues every line of `text` with the headless user. On a bad line nothing at all is
// queued, and `error` names the line and what is wrong with it.
bool Load(const std::string& text, std::string& error);
// One step as written in a dialog line.
bool ParseStep(const std::string& text, DialogStep& step, std::string& error);
}  // namespace UserScript
