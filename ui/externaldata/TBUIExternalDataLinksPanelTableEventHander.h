#pragma once
// The mouse over the join conditions table: a click selects the row under it (shift toggles
// it, option adds the range up to it; a press that starts dragging a selected row keeps the
// selection), a double click does the same before the dialog edits the row; both are told
// on the table's subject. The right button opens nothing; the wheel scrolls the table.

#include "base/BaseTypes.h"
#include "ui/DVControlEventHandler.h"

class TBUIExternalDataLinksPanelTableEventHander : public DVControlEventHandler {
public:
    explicit TBUIExternalDataLinksPanelTableEventHander(IPMUnknown* boss) : DVControlEventHandler(boss) {}

    // The host goes on with its own handling of the press.
    bool16 LButtonDn(IEvent* event) override;
    bool16 RButtonDn(IEvent* event) override;
    bool16 ButtonDblClk(IEvent* event) override;
    bool16 MouseWheel(IEvent* event) override;

    bool16 HandleClick(IEvent* event, bool16 isDouble);
};
