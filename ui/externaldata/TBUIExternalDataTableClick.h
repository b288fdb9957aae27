#pragma once
// What a click does in the combined data source dialogs' one-column tables: the row under
// the pointer selected (shift toggles it, option adds the range up to it), the table
// redrawn and the dialog told on the table's subject.

#include "base/BaseTypes.h"

class IEvent;
class IPMUnknown;

struct TBUIExternalDataTableClick {
    // Presses above this y of the table view, counted from the header's bottom edge, change
    // nothing and tell nothing (-19: the header's last 19 points still count as the first row).
    int32 fLowestY = 0;
    // A plain press on a selected row that starts a drag keeps the selection.
    bool fKeepSelectionForDrag = false;

    // `handler` is the event handler on the table's boss. Always kTrue.
    bool16 Handle(IPMUnknown* handler, IEvent* event, bool16 isDouble) const;
};
