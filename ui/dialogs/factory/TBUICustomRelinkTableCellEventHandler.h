#pragma once
// The mouse on the factory dialog's relink table: a press on the legend goes to its chips;
// elsewhere a press near a column edge, anywhere in the table's height, drags that edge;
// no press selects anything. The wheel scrolls both ways.

#include "base/BaseTypes.h"
#include "ui/CEventHandler.h"

class TBUICustomRelinkTableCellEventHandler : public CEventHandler {
public:
    explicit TBUICustomRelinkTableCellEventHandler(IPMUnknown* boss) : CEventHandler(boss) {}

    bool16 LButtonDn(IEvent* event) override;
    bool16 ButtonDblClk(IEvent*) override { return kFalse; }
    bool16 MouseWheel(IEvent* event) override;
};
