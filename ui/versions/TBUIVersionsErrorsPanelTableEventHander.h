#pragma once
// The mouse in the versions panel's errors table: a click selects a row (Shift toggles it),
// presses the action button under the pointer and tells both on the table's subject for the
// panel's observer, which carries the action out; a right click is a left click; the wheel
// scrolls the rows. It keeps nothing between events.

#include "base/BaseTypes.h"
#include "ui/CEventHandler.h"

class TBUIVersionsErrorsPanelTableEventHander : public CEventHandler {
public:
    explicit TBUIVersionsErrorsPanelTableEventHander(IPMUnknown* boss) : CEventHandler(boss) {}

    bool16 LButtonDn(IEvent* event) override;
    bool16 ButtonDblClk(IEvent* event) override;
    bool16 RButtonDn(IEvent* event) override;
    bool16 MouseWheel(IEvent* event) override;

private:
    void HandleClick(IEvent* event, bool16 doubleClick);
};
