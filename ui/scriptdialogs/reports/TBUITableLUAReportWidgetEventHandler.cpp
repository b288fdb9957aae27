/*
 * Turns a left press on the button into a popup menu that works on another widget. The button's
 * own data holds the ID of that widget; the helper searches for it from the button outwards, and
 * the menu is opened with the widget found, into which the snippet component then writes.
 */
#include "TBUITableLUAReportWidgetEventHandler.h"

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

REGISTER_IMPLEMENTATION(TBUITableLUAReportWidgetEventHandler, kTBUITableLUAReportWidgetEventHandlerImpl)

namespace {

// The widget `target` in the panel of `start`'s level or of a level around it (no reference
// added), or nil.
IControlView* FindTableLUAReportTarget(IPMUnknown* start, WidgetID target)
{
    // Widgets are held by their dialog while it is open: the levels are borrowed.
    for (IPMUnknown* level = start; level;) {
        InterfacePtr<IPanelControlData> panel(level, IID_IPANELCONTROLDATA);
        // The depth of 9999 lets the search reach far down into nested panels. The nearest level
        // that has the widget wins, and a level that is no panel is passed over.
        if (IControlView* found = panel ? panel->FindWidget(target, 9999) : nullptr) return found;
        InterfacePtr<IWidgetParent> parent(level, IID_IWIDGETPARENT);
        // The outermost level has no parent, which ends the loop.
        level = parent ? parent->GetParent() : nullptr;
    }
    return nullptr;
}

}  // namespace

bool16 TBUITableLUAReportWidgetEventHandler::LButtonDn(IEvent* event)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    InterfacePtr<IIntData> target(this, IID_ITARGETWIDGETDATA);
    // Whatever is missing, the press goes on to the base handler and is treated as an ordinary
    // click.
    if (!event || !actions || !menus || !target) return CEventHandler::LButtonDn(event);
    IControlView* box = FindTableLUAReportTarget(this, WidgetID(static_cast<uint32>(target->Get())));
    if (!box) return CEventHandler::LButtonDn(event);
    menus->PopUpMenu(PMString(kTBUIReportLUAContextMenuPath, PMString::kDontTranslateDuringCall), event->GlobalWhere(),
                     box);
    // Tells the caller that the press has been dealt with.
    return kTrue;
}
