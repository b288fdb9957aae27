#pragma once
// The field menu button beside an edit box: a press pops up the field insertion menu for the
// box its widget-ID data names, found in the panel around the button's own panel.

#include "ui/CEventHandler.h"

class TBUICustomFieldFieldWidgetEventHandler : public CEventHandler {
public:
    explicit TBUICustomFieldFieldWidgetEventHandler(IPMUnknown* boss) : CEventHandler(boss) {}

    // True when the menu showed; false, and nothing passed on, when the box is not there.
    bool16 LButtonDn(IEvent* event) override;
};
