#pragma once
// The event handler of a panel or dialog table: for now the mouse wheel, which scrolls the
// table by the wheel's movement through the two scroll bars of its panel. Every interface
// is queried per event; nothing is kept between two events.

#include "base/BaseTypes.h"
#include "ui/DVControlEventHandler.h"

class TBUITableCellEventHandler : public DVControlEventHandler {
public:
    explicit TBUITableCellEventHandler(IPMUnknown* boss) : DVControlEventHandler(boss) {}
    ~TBUITableCellEventHandler() override = default;

    bool16 MouseWheel(IEvent* event) override;

    // Raised while a press is being handled and while the event queue is drained after a
    // tracking loop: wheel events then must not move the table under the tracking code.
    static int32 fClickInProgress;
    static int16 fFlushingEvents;
};
