#pragma once
// The mouse over the combined data source dialog's data sources table: a click selects the
// member under it (shift toggles it, option adds the range up to it), a press that drags a
// member row starts a drag of the flavour 'TBDs' towards the relationships table, and a
// double click asks the dialog to edit the member. The right button opens nothing; the
// wheel scrolls the table.

#include "base/BaseTypes.h"
#include "ui/DVControlEventHandler.h"

class TBUIExternalDataPanelTableEventHander : public DVControlEventHandler {
public:
    explicit TBUIExternalDataPanelTableEventHander(IPMUnknown* boss) : DVControlEventHandler(boss) {}

    // The host goes on with its own handling of the press.
    bool16 LButtonDn(IEvent* event) override;
    bool16 RButtonDn(IEvent* event) override;
    bool16 ButtonDblClk(IEvent* event) override;
    bool16 MouseWheel(IEvent* event) override;

    bool16 HandleClick(IEvent* event, bool16 isDouble);
};
