/*
 * A press becomes a popup menu in three steps: the integer stored on the button gives a box's
 * widget ID, a walk up through the enclosing widgets finds that box's view, and the same ID picks
 * one of three menu paths. The menu manager then receives the path, the pointer position and the
 * view together.
 */
#include "TBUICleansingOptionsWidgetEventHandler.h"

#include "TBUICleansingOptionsActionComponent.h"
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

REGISTER_IMPLEMENTATION(TBUICleansingOptionsWidgetEventHandler, kTBUICleansingOptionsWidgetEventHandlerImpl)

PMString TBUICleansingOptionsWidgetEventHandler::GetMenuPath(const WidgetID& box)
{
    // The starting value is also the fallback: the two regex boxes have no test of their own, and
    // an ID outside the four tested below gets this menu too.
    const char* path = "0x53500kTBUICleansingOptionsRegexContextMenuPath";
    if (box == kTBUIPlainFindWhatWidgetID || box == kTBUIPlainChangeToWidgetID)
        path = "0x53500kTBUICleansingOptionsPlainContextMenuPath";
    else if (box == kTBUIRegex2FindWhatWidgetID || box == kTBUIRegex2ChangeToWidgetID)
        path = "0x53500kTBUICleansingOptionsRegex2ContextMenuPath";
    return PMString(path, PMString::kDontTranslateDuringCall);
}

IControlView* TBUICleansingOptionsWidgetEventHandler::FindTextBoxInParents(const WidgetID& box) const
{
    InterfacePtr<IWidgetParent> own(this, IID_IWIDGETPARENT);
    IPMUnknown* level = own ? own->GetParent() : nullptr;
    // The walk starts at the button's parent. A level without panel data is passed over, while a
    // level without a widget parent ends the search.
    while (level) {
        InterfacePtr<IPanelControlData> panel(level, IID_IPANELCONTROLDATA);
        if (IControlView* found = panel ? panel->FindWidget(box) : nullptr) return found;
        InterfacePtr<IWidgetParent> up(level, IID_IWIDGETPARENT);
        level = up ? up->GetParent() : nullptr;
    }
    return nullptr;
}

bool16 TBUICleansingOptionsWidgetEventHandler::LButtonDn(IEvent* event)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    InterfacePtr<IIntData> target(this, IID_ITARGETWIDGETDATA);
    if (!actions || !menus || !target || !event) return CEventHandler::LButtonDn(event);
    const WidgetID box(static_cast<uint32>(target->Get()));
    IControlView* found = FindTextBoxInParents(box);
    // The base handler is not called here, unlike in the case of a missing interface above.
    if (!found) return kFalse;
    TBUICleansingOptionsActionComponent::EnsureMenus();
    menus->PopUpMenu(GetMenuPath(box), event->GlobalWhere(), found);
    return kTrue;
}
