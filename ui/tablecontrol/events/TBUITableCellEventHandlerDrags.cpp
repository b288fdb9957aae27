// The one place where the press of the table's event handler reaches the drags that the
// drag and drop part of the table control carries out: moving a column by its header, the
// drag of selected rows and cells, and the header sprites. The cell controls are not there
// yet: their entry answers as if the press were on none.

#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUITableController.h"
#include "TBUICellRangeSelection.h"
#include "TBUIColumnHeaderRelocateSprite.h"
#include "TBUIColumnRelocation.h"
#include "TBUITableCellEventHandler.h"
#include "TBUITableDrags.h"
#include "objectmodel/InterfacePtr.h"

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

void TBUITableCellEventHandler::MoveHeaderRelocateSprite(ITBTableSprite* sprite, const PMPoint& origin,
                                                         const PMPoint& pointer, int32 target)
{
    auto* relocate = static_cast<TBUIColumnHeaderRelocateSprite*>(sprite);
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    InterfacePtr<ITBTableControllerAccess> access(this, IID_ITBTABLECONTROLLERACCESS);
    InterfacePtr<ITBTableController> model(access ? access->QueryTableController() : nullptr);
    if (!relocate || !controller || !model) return;
    relocate->SetPosition(PMPoint(origin.X() + pointer.X(), 0));
    relocate->SetMark(PMPoint(-1, -1));
    const PMReal markTop = origin.Y() + model->GetHeaderHeight() - 20;
    int32 x = 0;
    int32 width = 0;
    if (target == -1) {
        if (controller->ColumnInfoFromColumnNumber(0, &x, &width)) relocate->SetMark(PMPoint(origin.X() + x, markTop));
    } else if (controller->ColumnInfoFromColumnNumber(target, &x, &width)) {
        relocate->SetMark(PMPoint(origin.X() + x + width, markTop));
    }
}

// Not available yet: cells have no controls, and a press on one starts the marquee.
bool16 TBUITableCellEventHandler::HandleCellControlClick(IEvent*)
{
    return kFalse;
}
