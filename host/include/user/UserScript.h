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
// Steps: click W, double-click W, right-click W, type [W] "TEXT", key [W] NAME, check W,
// uncheck W, choose W "TEXT", choose W #N, set W "TEXT", set W NUMBER, ok, cancel. W is a
// widget ID (0x... or decimal). Blank lines and lines starting with "#" are skipped.

#include "user/DialogScript.h"

#include <string>

namespace UserScript {
// Queues every line of `text` with the headless user. On a bad line nothing at all is
// queued, and `error` names the line and what is wrong with it.
bool Load(const std::string& text, std::string& error);
// One step as written in a dialog line.
bool ParseStep(const std::string& text, DialogStep& step, std::string& error);
}  // namespace UserScript
