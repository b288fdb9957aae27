#pragma once
// A hosted-widget event handler for a record panel table: a click or double click selects
// the row under the mouse alone and tells the table's observers, the wheel scrolls the
// table. Presses in the header change nothing; every click is answered as handled.

#include "ui/DVHostedWidgetEH.h"

class TBUIRecordPanelEventHander : public DVHostedWidgetEH {
public:
    explicit TBUIRecordPanelEventHander(IPMUnknown* boss) : DVHostedWidgetEH(boss) {}

    bool16 LButtonDn(IEvent* event) override { return SelectRowAt(event, kFalse); }
    bool16 ButtonDblClk(IEvent* event) override { return SelectRowAt(event, kTrue); }
    bool16 MouseWheel(IEvent* event) override;

private:
    bool16 SelectRowAt(IEvent* event, bool16 doubleClick);
};
