#pragma once
// The mouse on the versions set-up dialog's groups table: a press selects (Option: the range
// from the selection to the pressed row; Shift: the pressed row toggled), a double click does
// the same and asks the dialog to edit, both told on the table's click protocol; the wheel
// scrolls. The table has no context menu.

#include "ui/CEventHandler.h"

class TBUIVersionsGroupTableEventHander : public CEventHandler {
public:
    explicit TBUIVersionsGroupTableEventHander(IPMUnknown* boss) : CEventHandler(boss) {}

    bool16 LButtonDn(IEvent* event) override;
    bool16 ButtonDblClk(IEvent* event) override;
    bool16 RButtonDn(IEvent*) override { return kTrue; }
    bool16 MouseWheel(IEvent* event) override;

private:
    void HandleClick(IEvent* event, bool16 doubleClick);
};
