/*
 * Passes presses and double clicks in the relationships table to the shared click handling and
 * turns wheel movement into scrolling of the table.
 */
#include "TBUIRelationshipPanelTableEventHander.h"

#include "ITBUITableController.h"
#include "TBUIExternalDataTableClick.h"
#include "TBUIID.h"
#include "TBUITableCellEventHandler.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IEvent.h"

REGISTER_IMPLEMENTATION(TBUIRelationshipPanelTableEventHander, kTBUIRelationshipPanelTableEventHanderImpl)

bool16 TBUIRelationshipPanelTableEventHander::LButtonDn(IEvent* event)
{
    // The result is dropped on purpose of the return below: a single press reports kFalse, while a
    // double click passes on the kTrue that Handle returns.
    HandleClick(event, kFalse);
    return kFalse;
}

bool16 TBUIRelationshipPanelTableEventHander::ButtonDblClk(IEvent* event)
{
    return HandleClick(event, kTrue);
}

bool16 TBUIRelationshipPanelTableEventHander::RButtonDn(IEvent*)
{
    return kTrue;
}

bool16 TBUIRelationshipPanelTableEventHander::MouseWheel(IEvent* event)
{
    if (!event) return kFalse;
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!controller) return kFalse;
    ScrollTableByWheel(controller, event, WidgetID(0), kTBUICombinedRelationshipsScrollBarWidgetID);
    return kTrue;
}

bool16 TBUIRelationshipPanelTableEventHander::HandleClick(IEvent* event, bool16 isDouble)
{
    // With -19 and a header 20 high, presses from y = 1 on count as the first row. The false means
    // a plain press on a selected row selects it afresh, without a drag test.
    return TBUIExternalDataTableClick{-19, false}.Handle(this, event, isDouble);
}
