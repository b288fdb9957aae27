/*
 * Hands the mouse events of the join conditions table on to shared helpers. Presses and double
 * clicks meet in HandleClick, which lets TBUIExternalDataTableClick do the work, while the wheel
 * needs the table's controller and answers kFalse without it.
 */
#include "TBUIExternalDataLinksPanelTableEventHander.h"

#include "ITBUITableController.h"
#include "TBUIExternalDataTableClick.h"
#include "TBUIID.h"
#include "TBUITableCellEventHandler.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IEvent.h"

REGISTER_IMPLEMENTATION(TBUIExternalDataLinksPanelTableEventHander, kTBUIExternalDataLinksPanelTableEventHanderImpl)

bool16 TBUIExternalDataLinksPanelTableEventHander::LButtonDn(IEvent* event)
{
    // The answer is dropped, so this returns kFalse even for a press HandleClick dealt with;
    // ButtonDblClk passes the answer on.
    HandleClick(event, kFalse);
    return kFalse;
}

bool16 TBUIExternalDataLinksPanelTableEventHander::ButtonDblClk(IEvent* event)
{
    return HandleClick(event, kTrue);
}

bool16 TBUIExternalDataLinksPanelTableEventHander::RButtonDn(IEvent*)
{
    return kTrue;
}

bool16 TBUIExternalDataLinksPanelTableEventHander::MouseWheel(IEvent* event)
{
    if (!event) return kFalse;
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!controller) return kFalse;
    ScrollTableByWheel(controller, event, WidgetID(0), kTBUIJoinConditionsScrollBarWidgetID);
    return kTrue;
}

bool16 TBUIExternalDataLinksPanelTableEventHander::HandleClick(IEvent* event, bool16 isDouble)
{
    return TBUIExternalDataTableClick{0, true}.Handle(this, event, isDouble);
}
