/*
 * Turns a press on the button into a popup menu opened at the mouse position for a neighbouring
 * widget. The handler collects its helpers first: the menu manager by way of session and
 * application, the panel by way of the button's parents, and the stored widget ID from the button
 * itself.
 */
#include "TBUIInsertSpecialCharWidgetEH.h"

#include "TBUIID.h"
#include "actions/ActionsIDs.h"
#include "actions/IMenuManager.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"
#include "ui/IPanelControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/UIIDs.h"

REGISTER_IMPLEMENTATION(TBUIInsertSpecialCharWidgetEH, kTBUIInsertSpecialCharWidgetEHImpl)

bool16 TBUIInsertSpecialCharWidgetEH::LButtonDn(IEvent* event)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
    InterfacePtr<IPanelControlData> panel(
        parent ? static_cast<IPanelControlData*>(parent->QueryParentFor(IID_IPANELCONTROLDATA)) : nullptr);
    InterfacePtr<IIntData> target(this, IID_ITARGETWIDGETDATA);
    // A missing session or application ends up here as a null menu manager, so one test covers the
    // whole chain. The press then goes to the base handler, whereas a target ID that the panel
    // does not know gives kFalse without calling it.
    if (!menus || !panel || !target || !event) return CEventHandler::LButtonDn(event);
    IControlView* box = panel->FindWidget(WidgetID(static_cast<uint32>(target->Get())));
    if (!box) return kFalse;
    menus->PopUpMenu(PMString("0x53500kSpecialCharContextMenuPath", PMString::kDontTranslateDuringCall),
                     event->GlobalWhere(), box);
    return kTrue;
}
