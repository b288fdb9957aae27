/*
 * Turns a press on the button into a popup menu opened at the pointer. The handler climbs two
 * panels up from its own widget, searches there for the widget whose ID is held in the button's
 * integer data, and hands that widget to the menu manager together with the menu path. Anything
 * else that is missing on the way sends the press to the base class instead.
 */
#include "TBUICustomFieldFieldWidgetEventHandler.h"

#include "TBUIID.h"
#include "actions/ActionsIDs.h"
#include "actions/IActionManager.h"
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

REGISTER_IMPLEMENTATION(TBUICustomFieldFieldWidgetEventHandler, kTBUICustomFieldFieldWidgetEventHandlerImpl)

namespace {

// The panel that encloses `widget` (one reference), or nil.
IPanelControlData* QueryCustomFieldEnclosingPanel(IPMUnknown* widget)
{
    InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
    return parent ? static_cast<IPanelControlData*>(parent->QueryParentFor(IID_IPANELCONTROLDATA)) : nullptr;
}

}  // namespace

bool16 TBUICustomFieldFieldWidgetEventHandler::LButtonDn(IEvent* event)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    InterfacePtr<IPanelControlData> own(QueryCustomFieldEnclosingPanel(this));
    // The second climb starts from the panel the first one found, so it yields the next panel out.
    // Without an inner panel there is no outer one either, and the check below then gives up.
    InterfacePtr<IPanelControlData> outer(own ? QueryCustomFieldEnclosingPanel(own) : nullptr);
    InterfacePtr<IIntData> target(this, IID_ITARGETWIDGETDATA);
    if (!event || !actions || !menus || !outer || !target) return CEventHandler::LButtonDn(event);
    IControlView* box = outer->FindWidget(WidgetID(static_cast<uint32>(target->Get())));
    if (!box) return kFalse;
    menus->PopUpMenu(PMString(kTBUICustomFieldFieldMenuPath, PMString::kDontTranslateDuringCall), event->GlobalWhere(),
                     box);
    return kTrue;
}
