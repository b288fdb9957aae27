#pragma once
// The mouse in the version selection dialog's table: a click ticks or unticks a row, a double
// click ticks every row, the wheel scrolls; a right click does nothing.

#include "base/BaseTypes.h"
#include "ui/CEventHandler.h"

class TBUIVersionsSelectionTableEventHandler : public CEventHandler {
public:
    explicit TBUIVersionsSelectionTableEventHandler(IPMUnknown* boss) : CEventHandler(boss) {}

    bool16 LButtonDn(IEvent* event) override;
    bool16 ButtonDblClk(IEvent* event) override;
    bool16 RButtonDn(IEvent*) override { return kTrue; }
    bool16 MouseWheel(IEvent* event) override;

private:
    void HandleClick(IEvent* event, bool16 doubleClick);
};
