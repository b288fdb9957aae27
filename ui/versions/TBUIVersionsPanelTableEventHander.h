#pragma once
// The mouse in the versions table: the visibility column shows and hides versions (Shift adds
// to the shown ones), the active column activates a version's layer, the layer column makes a
// missing layer, the name column selects a version with every slot, a slot cell selects that
// version and slot (Shift extends or toggles), a header cell selects the slots under it, the
// sort marker reverses the slot order and a double-click opens the cell's frames. Each click
// is told on the table's subject for the panel's observer. A right click on a selected cell
// opens the panel's context menu and the wheel scrolls. It keeps nothing between events.

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "ui/CEventHandler.h"

class ITBTableController;
class ITBVersionData;
class TBUIVersionsPanelTableRow;
class PMPoint;

class TBUIVersionsPanelTableEventHander : public CEventHandler {
public:
    explicit TBUIVersionsPanelTableEventHander(IPMUnknown* boss) : CEventHandler(boss) {}

    bool16 LButtonDn(IEvent* event) override;
    bool16 ButtonDblClk(IEvent* event) override;
    // The panel's context menu, on a selected row (and a selected slot when on a slot cell).
    bool16 RButtonDn(IEvent* event) override;
    // Scrolls the rows and the slot columns.
    bool16 MouseWheel(IEvent* event) override;

    // The column code of x: 1 visibility, 2 active, 3 layer, 4 name, 5 + n slot n (the scroll
    // of `scroll` slots added to x), 0 on a boundary.
    static int32 ColumnCode(int32& x, int32 scroll);

private:
    void HandleClick(IEvent* event, bool16 doubleClick);
    // A slot cell dragged to another slot column of its row: the two slots exchanged in that
    // version (in all versions from the last header row), one undo step. Needs the pagination
    // module; an empty slot is not dragged.
    void SlotDrag(ITBVersionData* versions, const PMPoint& globalStart, bool16 headerDrag);
    // While the button is held on a header cell above the last level: a text frame at every
    // selected version's selected slot, taken away again with the release.
    void FramePreview(ITBVersionData* versions);
    static void SelectSlotGroup(ITBVersionData* versions, TBUIVersionsPanelTableRow* row, int32 slot, bool16 toggle);
};
