// The one place where the press of the table's event handler reaches the drags that the
// drag and drop part of the table control carries out: moving a column by its header, the
// drag of selected rows and cells, the header sprites, and the cell controls. Until those
// parts are there each entry answers as if no drag started: the press keeps its selection
// and a header click sorts.

#include "ITBTableController.h"
#include "TBUITableCellEventHandler.h"

// Not available yet: no column moves; false lets a plain or add click sort.
bool16 TBUITableCellEventHandler::TrackColumnRelocation(IEvent*)
{
    return kFalse;
}

// Not available yet: no cell drags, so no cell counts as a drag's start.
bool16 TBUITableCellEventHandler::IsOverSelectedCell(const PMPoint&)
{
    return kFalse;
}

bool16 TBUITableCellEventHandler::DragSelectedCells(IEvent*)
{
    return kTrue;
}

// Not available yet: the selection stays as the press made it and nothing is dragged.
bool16 TBUITableCellEventHandler::DragSelectedRows(IEvent*, bool16)
{
    return kTrue;
}

// Not available yet: the divider drag runs without its mark and guide.
ITBTableSprite* TBUITableCellEventHandler::NewHeaderRelocateSprite(ITBTableController*)
{
    return nullptr;
}

// Not available yet: cells have no controls, and a press on one starts the marquee.
bool16 TBUITableCellEventHandler::HandleCellControlClick(IEvent*)
{
    return kFalse;
}
