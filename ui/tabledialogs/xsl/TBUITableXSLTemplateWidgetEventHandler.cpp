/*
 * Turns a left click in the template box into a popup menu at the mouse position. LButtonDn needs
 * the application's managers and the box's own view, found through the parent panel; if one is
 * missing, the click falls back to the ordinary edit box handling.
 */
#include "TBUITableXSLTemplateWidgetEventHandler.h"

#include "TBUIID.h"
#include "actions/IActionManager.h"
#include "actions/IMenuManager.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"
#include "ui/IPanelControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/UIIDs.h"

REGISTER_IMPLEMENTATION(TBUITableXSLTemplateWidgetEventHandler, kTBUITableXSLTemplateWidgetEventHandlerImpl)

bool16 TBUITableXSLTemplateWidgetEventHandler::LButtonDn(IEvent* event)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
    // QueryParentFor hands over a reference, which the InterfacePtr takes on and releases; the
    // view from FindWidget below is borrowed.
    InterfacePtr<IPanelControlData> panel(
        parent ? static_cast<IPanelControlData*>(parent->QueryParentFor(IID_IPANELCONTROLDATA)) : nullptr);
    InterfacePtr<IControlView> own(this, IID_ICONTROLVIEW);
    IControlView* box = panel && own ? panel->FindWidget(own->GetWidgetID()) : nullptr;
    if (!event || !actions || !menus || !box) return CIDEditBoxEventHandler::LButtonDn(event);
    menus->PopUpMenu(PMString(kTBUIFunctionContextMenuPath, PMString::kDontTranslateDuringCall), event->GlobalWhere(),
                     box);
    // Reports the click as handled; the base class has not seen it.
    return kTrue;
}
