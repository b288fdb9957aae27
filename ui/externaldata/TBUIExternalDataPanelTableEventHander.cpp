/*
 * Handles clicks, drags and wheel turns on the data sources table. HandleClick first lets
 * TBUIExternalDataTableClick settle the selection, then runs a drag if the press began one on a
 * member row, and last tells about the click. The drag starter, flavour holder and subject are all
 * interfaces queried from this same object.
 */
#include "TBUIExternalDataPanelTableEventHander.h"

#include "ITBUIDragState.h"
#include "ITBUITableController.h"
#include "TBUIExternalDataDragSource.h"
#include "TBUIExternalDataPanelTableRow.h"
#include "TBUIExternalDataTableClick.h"
#include "TBUIID.h"
#include "TBUITableCellEventHandler.h"
#include "drawing/IFlavorHolder.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"
#include "ui/IEventHandler.h"
#include "ui/MouseTracking.h"

REGISTER_IMPLEMENTATION(TBUIExternalDataPanelTableEventHander, kTBUIExternalDataPanelTableEventHanderImpl)

bool16 TBUIExternalDataPanelTableEventHander::LButtonDn(IEvent* event)
{
    HandleClick(event, kFalse);
    return kFalse;
}

bool16 TBUIExternalDataPanelTableEventHander::ButtonDblClk(IEvent* event)
{
    return HandleClick(event, kTrue);
}

bool16 TBUIExternalDataPanelTableEventHander::RButtonDn(IEvent*)
{
    return kTrue;
}

bool16 TBUIExternalDataPanelTableEventHander::MouseWheel(IEvent* event)
{
    if (!event) return kFalse;
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!controller) return kFalse;
    ScrollTableByWheel(controller, event, WidgetID(0), kTBUICombinedDataSourcesScrollBarWidgetID);
    return kTrue;
}

bool16 TBUIExternalDataPanelTableEventHander::HandleClick(IEvent* event, bool16 isDouble)
{
    InterfacePtr<IFlavorHolder> holder(this, IID_IFLAVORHOLDER);
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    // Without a flavour holder or a subject the click ends here, before the selection is touched.
    if (!holder || !subject) return kTrue;
    // The top edge (y 0) still counts as outside the rows.
    const TBUIExternalDataTableClick::Outcome outcome = TBUIExternalDataTableClick{1, true}.Select(this, event);
    if (!outcome.fHandled) return kTrue;

    bool ranDrag = false;
    auto* row = dynamic_cast<TBUIExternalDataPanelTableRow*>(outcome.fRow);
    bool16 patient = kFalse;
    // The header row cannot be dragged; IsUserStartingDrag is asked only when Select has not
    // already seen a drag start.
    if (row && !row->IsHeaderRow() && (outcome.fDragStarted || IsUserStartingDrag(event, patient))) {
        InterfacePtr<IEventHandler> starter(this, IID_ITBUIDRAGSTARTER);
        if (!starter) return kTrue;
        holder->SetDragFlavor(kTBUIDataSourceDragFlavor, 0);
        // The code goes back however the drag ends, a drop that throws included.
        TBUIDragSourceScope code(ITBUIDragState::kDragRows);
        starter->LButtonDn(event);
        ranDrag = true;
    }
    // A double click that turned into a drag is told as a single one, so it does not ask for the
    // member to be edited.
    TBUIExternalDataTableClick::Tell(this, isDouble && !ranDrag ? kTrue : kFalse);
    return kTrue;
}
