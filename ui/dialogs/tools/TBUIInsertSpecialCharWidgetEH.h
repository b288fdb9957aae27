#pragma once
// The button beside a dialog's text box that pops up the special character menu for that
// box: the box is named by the button's target widget data and looked up in the button's
// panel; the menu's own entries act on it.

#include "ui/CEventHandler.h"

class TBUIInsertSpecialCharWidgetEH : public CEventHandler {
public:
    explicit TBUIInsertSpecialCharWidgetEH(IPMUnknown* boss) : CEventHandler(boss) {}

    // True when the menu showed; false, doing nothing, when the panel holds no such box.
    bool16 LButtonDn(IEvent* event) override;
};
