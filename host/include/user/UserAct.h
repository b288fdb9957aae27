#pragma once
// One line of the --user script that the user does when the run gets to it, rather than an
// answer waiting for a question: steps on a registered panel's widgets, modifier keys held
// from then on, undo, or table cells selected. The acts are queued in the script's order (HeadlessUser::QueueAct)
// and run by ScriptedPanelUser against what exists at that moment.

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "user/DialogScript.h"

#include <string>
#include <vector>

struct UserAct {
    enum class Kind {
        kPanel,  // fSteps on the widgets of the panel registered as fPanel
        kHold,   // fKeys (ModifierKeys bits) held from then on; 0 releases them
        kUndo,   // fCount undo steps of the front document's history (the session's without one)
        kPicture,  // the front window's picture written as a PNG file to fPath
        kMainMenu,  // the main-menu item whose whole path is fPath chosen, no menu open, the held keys down
        kCells,     // the cells fArea (top, left, bottom, right) of the front document's first table selected
    };

    Kind fKind = Kind::kPanel;
    // The script's line the act came from.
    int32 fLine = 0;
    PMString fPanel;
    std::vector<DialogStep> fSteps;
    uint32 fKeys = 0;
    int32 fCount = 0;
    std::string fPath;
    int32 fArea[4] = {0, 0, 0, 0};

    // The act as its line would write it ("panel \"Catalogue\": type 0xe54b2 \"lamp\"").
    std::string ToString() const;
    // The line's first word: "panel", "hold", "undo", "png", "menu" or "cells".
    const char* GetVerb() const;
};
