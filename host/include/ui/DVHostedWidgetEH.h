#pragma once
// The event handler of the host's standard widgets, and the base of the plug-ins'
// handlers for them: a click does what the widget's kind does (a button is pressed, a
// check box toggled, a radio button chosen, a list entry selected, a scroll bar stepped,
// a hyperlink opened, a collapsible panel toggled, an edit box focused), the wheel steps a
// scroll bar.

#include "ui/CEventHandler.h"

class DVHostedWidgetEH : public CEventHandler {
public:
    explicit DVHostedWidgetEH(IPMUnknown* boss) : CEventHandler(boss) {}

    bool16 LButtonDn(IEvent* event) override;
    bool16 ButtonDblClk(IEvent* event) override;
    bool16 MouseWheel(IEvent* event) override;
    bool16 CanHaveKeyFocus() const override;
};
