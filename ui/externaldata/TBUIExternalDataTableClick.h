#pragma once
// What a click does in the combined data source dialogs' one-column tables: the row under
// the pointer selected (shift toggles it, option adds the range up to it), the table
// redrawn and the dialog told on the table's subject.

#include "base/BaseTypes.h"

class IEvent;
class IPMUnknown;
class TBTableRow;

struct TBUIExternalDataTableClick {
    // Presses above this y of the table view, counted from the header's bottom edge, change
    // nothing and tell nothing (-19: the header's last 19 points still count as the first row).
    int32 fLowestY = 0;
    // A plain press on a selected row that starts a drag keeps the selection.
    bool fKeepSelectionForDrag = false;

    // What a press did to the selection.
    struct Outcome {
        // False when the press changed nothing and is told to nobody.
        bool fHandled = false;
        // The row under the pointer, nil below the last row.
        TBTableRow* fRow = nullptr;
        // A plain press on a selected row that starts a drag (the selection kept).
        bool fDragStarted = false;
    };

    // `handler` is the event handler on the table's boss. Always kTrue.
    bool16 Handle(IPMUnknown* handler, IEvent* event, bool16 isDouble) const;
    // The selection of a press, the table redrawn; telling the dialog is left to the caller.
    Outcome Select(IPMUnknown* handler, IEvent* event) const;
    // The click (or, with `isDouble`, the double click) told on the table's subject.
    static void Tell(IPMUnknown* handler, bool16 isDouble);
};
