#pragma once
// The snippet button beside the report editor: a press pops up the snippet menu for the widget
// its target data (0x675) names, looked for from the button's own level outwards.

#include "ui/CEventHandler.h"

class TBUITableLUAReportWidgetEventHandler : public CEventHandler {
public:
    explicit TBUITableLUAReportWidgetEventHandler(IPMUnknown* boss) : CEventHandler(boss) {}

    // True when the menu showed; otherwise what the base handler answers.
    bool16 LButtonDn(IEvent* event) override;
};
