#pragma once
// The mouse over the combined data source dialog's relationships table: a click selects the
// row under it (shift toggles it, option adds the range up to it), a double click does the
// same before the dialog opens the row's join conditions; both are told on the table's
// subject. The right button opens nothing; the wheel scrolls the table.

#include "base/BaseTypes.h"
#include "ui/DVControlEventHandler.h"

class TBUIRelationshipPanelTableEventHander : public DVControlEventHandler {
public:
    explicit TBUIRelationshipPanelTableEventHander(IPMUnknown* boss) : DVControlEventHandler(boss) {}

    // The host goes on with its own handling of the press.
    bool16 LButtonDn(IEvent* event) override;
    bool16 RButtonDn(IEvent* event) override;
    bool16 ButtonDblClk(IEvent* event) override;
    bool16 MouseWheel(IEvent* event) override;

    bool16 HandleClick(IEvent* event, bool16 isDouble);
};
