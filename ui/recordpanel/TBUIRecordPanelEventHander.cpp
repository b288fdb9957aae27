/*
 * Turns a mouse position into a row of the table model and keeps the selection in the row objects,
 * not in the handler. A click passes from the view's coordinates to a row index, then to a redraw
 * and a change message on the subject. The wheel goes to the scrolling function with the table's
 * two scroll bars.
 */
#include "TBUIRecordPanelEventHander.h"

#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUITableController.h"
#include "TBTableRow.h"
#include "TBUIID.h"
#include "TBUITableCellEventHandler.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"

#include <cmath>

REGISTER_IMPLEMENTATION(TBUIRecordPanelEventHander, kTBUIRecordPanelEventHanderImpl)

bool16 TBUIRecordPanelEventHander::SelectRowAt(IEvent* event, bool16 doubleClick)
{
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    InterfacePtr<ITBTableControllerAccess> access(this, IID_ITBTABLECONTROLLERACCESS);
    InterfacePtr<ITBTableController> model(access ? access->QueryTableController() : nullptr);
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!view || !model || !controller || !event) return kTrue;
    const PMPoint local = controller->GetEventLocation(view, event);
    const int32 y = static_cast<int32>(std::trunc(ToDouble(local.Y())));
    const int32 header = model->GetHeaderHeight();
    const int32 cellHeight = model->GetCellHeight();
    // The test on the cell height also guards the division below.
    if (y <= header || cellHeight <= 0) return kTrue;
    // With a header of 20, cells of 16 and top row 5, y = 55 gives 35 / 16 = 2, thus row 7.
    const int32 index = (y - header) / cellHeight + model->GetViewTopRow();
    // Below the last row the selection is cleared all the same.
    for (int32 i = 0; TBTableRow* row = model->GetRow(i); ++i) row->SetSelected(0);
    if (TBTableRow* row = model->GetRow(index)) row->SetSelected(1);
    controller->ForceRedraw(nullptr, kTrue);
    // The message goes out after the rows have changed, so an observer that reads the selection
    // finds the new one.
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    if (subject)
        subject->Change(doubleClick ? kTBUIRecordPanelDoubleClickMessage : kTBUIRecordPanelClickMessage,
                        IID_ITBUITABLECLICK, this);
    return kTrue;
}

bool16 TBUIRecordPanelEventHander::MouseWheel(IEvent* event)
{
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!event || !controller) return kFalse;
    ScrollTableByWheel(controller, event, ITBUITableController::kHorizontalScrollBarID,
                       ITBUITableController::kVerticalScrollBarID);
    return kTrue;
}
