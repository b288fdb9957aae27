/*
 * Describes one scripted user act as a line of text, its verb followed by the operands of its
 * kind. A panel act embeds the lines of its own steps.
 */
#include "user/UserAct.h"

#include "user/ModifierKeys.h"
#include "user/UserEvent.h"

const char* UserAct::GetVerb() const
{
    switch (fKind) {
        case Kind::kPanel:
            return "panel";
        case Kind::kHold:
            return "hold";
        case Kind::kUndo:
            return "undo";
        case Kind::kPicture:
            return "png";
        case Kind::kMainMenu:
            return "menu";
        case Kind::kCells:
            return "cells";
    }
    return "";
}

std::string UserAct::ToString() const
{
    switch (fKind) {
        case Kind::kPanel: {
            std::string line = "panel " + QuoteForRecord(fPanel) + ":";
            // The first step follows a space and later ones "; ", so steps a and b end the line
            // with ": a; b", and no steps leave just the colon.
            for (size_t i = 0; i < fSteps.size(); ++i) line += (i ? "; " : " ") + fSteps[i].ToString();
            return line;
        }
        case Kind::kHold:
            // Compares the whole value of fKeys, not single bits; no key held reads "none".
            return std::string("hold ") + (fKeys == ModifierKeys::kShift       ? "shift"
                                           : fKeys == ModifierKeys::kOptionAlt ? "alt"
                                                                               : "none");
        case Kind::kUndo:
            return "undo " + std::to_string(fCount);
        case Kind::kPicture:
            return "png " + QuoteForRecord(PMString(fPath, PMString::kDontTranslateDuringCall));
        case Kind::kMainMenu:
            // fPath does double duty: it names the picture for kPicture and the menu item here.
            return "menu " + QuoteForRecord(PMString(fPath, PMString::kDontTranslateDuringCall));
        case Kind::kCells:
            return "cells " + std::to_string(fArea[0]) + " " + std::to_string(fArea[1]) + " " + std::to_string(fArea[2]) +
                   " " + std::to_string(fArea[3]);
    }
    return std::string();
}
