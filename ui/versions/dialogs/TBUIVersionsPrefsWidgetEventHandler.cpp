#include "TBUIVersionsPrefsWidgetEventHandler.h"

#include "TBUIID.h"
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

REGISTER_IMPLEMENTATION(TBUIVersionsPrefsWidgetEventHandler, kTBUIVersionsPrefsWidgetEventHandlerImpl)

bool16 TBUIVersionsPrefsWidgetEventHandler::LButtonDn(IEvent* event)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    InterfacePtr<IIntData> target(this, IID_ITARGETWIDGETDATA);
    if (!event || !actions || !menus || !target) return CEventHandler::LButtonDn(event);
    const WidgetID box(static_cast<uint32>(target->Get()));
    IControlView* found = nullptr;
    InterfacePtr<IWidgetParent> own(this, IID_IWIDGETPARENT);
    IPMUnknown* level = own ? own->GetParent() : nullptr;
    while (level && !found) {
        InterfacePtr<IPanelControlData> panel(level, IID_IPANELCONTROLDATA);
        found = panel ? panel->FindWidget(box, 9999) : nullptr;
        InterfacePtr<IWidgetParent> up(level, IID_IWIDGETPARENT);
        level = up ? up->GetParent() : nullptr;
    }
    if (!found) return kFalse;
    menus->PopUpMenu(PMString(kTBUIVersionsPrefsFieldMenuPath, PMString::kDontTranslateDuringCall),
                     event->GlobalWhere(), found);
    return kTrue;
}
