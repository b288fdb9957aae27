#pragma once
// The field-menu button beside a field-names box of the versions set-up dialog: a press pops
// up the versions' data source's field names for the box the button serves.

#include "ui/CEventHandler.h"

class TBUIVersionsPrefsWidgetEventHandler : public CEventHandler {
public:
    explicit TBUIVersionsPrefsWidgetEventHandler(IPMUnknown* boss) : CEventHandler(boss) {}

    // Not handled when no enclosing panel holds the box the button serves.
    bool16 LButtonDn(IEvent* event) override;
};
