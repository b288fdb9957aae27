// The one place where the press of the table's event handler reaches the drags that the
// drag and drop part of the table control carries out: moving a column by its header, the
// drag of selected rows and cells, and the header sprites.

#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUITableController.h"
#include "TBUICellRangeSelection.h"
#include "TBUIColumnHeaderRelocateSprite.h"
#include "TBUIColumnRelocation.h"
#include "TBUITableCellEventHandler.h"
#include "TBUITableDrags.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"

bool16 TBUITableCellEventHandler::TrackColumnRelocation(IEvent* event)
{
    return TBUIColumnRelocation::TrackColumnRelocation(this, event);
}

bool16 TBUITableCellEventHandler::IsOverSelectedCell(const PMPoint& point)
{
    return TBUICellRangeSelection::IsOverSelectedCell(this, point);
}

bool16 TBUITableCellEventHandler::DragSelectedCells(IEvent* event)
{
    return TBUITableDrags::DragSelectedCells(this, event);
}

bool16 TBUITableCellEventHandler::DragSelectedRows(IEvent* event, bool16 asPageItems)
{
    // A press that was no drag still answers handled: the selection it made stands.
    TBUITableDrags::HandOffRowDrag(this, event, asPageItems);
    return kTrue;
}

ITBTableSprite* TBUITableCellEventHandler::NewHeaderRelocateSprite(ITBTableController* model)
{
    auto* sprite = new TBUIColumnHeaderRelocateSprite(model);
    sprite->SetMark(PMPoint(-1, -1));
    return sprite;
}

void TBUITableCellEventHandler::MoveHeaderRelocateSprite(ITBTableSprite* sprite, const PMPoint& mark,
                                                         const PMPoint& pointer)
{
    auto* relocate = static_cast<TBUIColumnHeaderRelocateSprite*>(sprite);
    InterfacePtr<IControlView> control(this, IID_ICONTROLVIEW);
    if (!relocate || !control) return;
    // The mark comes in the window's coordinates, the pointer in the view's: the guide is
    // compared with the mark, so it goes where the mark is drawn.
    const PMPoint origin = control->GetContentToWindowTransform().Transform(PMPoint(0, 0));
    relocate->SetPosition(PMPoint(origin.X() + pointer.X(), 0));
    relocate->SetMark(mark);
}
