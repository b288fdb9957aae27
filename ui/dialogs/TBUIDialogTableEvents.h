#pragma once
// What the mouse does alike on the owner-drawn tables of dialogs: the right button pops up
// the context menu the dialogs' tables share, a press selects the pressed row alone (unless
// it starts a drag of the row already selected), and the wheel scrolls.

#include "base/BaseTypes.h"

class IEvent;
class IPMUnknown;
class ITBTableController;
class ITBUITableController;
class TBTableRow;

class TBUIDialogTableEvents {
public:
    // "TBUIRightClickFRPanelMenu" at the pointer, with `caller` as its caller.
    static void PopUpContextMenu(IEvent* event, IPMUnknown* caller);
    static void SelectPressedRow(ITBTableController* model, TBTableRow* row, IEvent* event);
    // The wheel's vertical steps (and its horizontal ones with `across`) scrolled by the
    // table's scroll bars; the table redrawn at once when anything moved. A wheel that reports
    // lines, not points, moves `lineWidth` points sideways a line.
    static void Scroll(IEvent* event, ITBUITableController* controller, bool across, int32 lineWidth = 1);
};
