/*
 * Refreshes the script-supplied items of a menu that is about to show. RebuildMenu picks a route
 * from the action: the panel and right-click routes each look up a project and a view and hand
 * them to the Lua actions of a particular action component boss, while the workspace route passes
 * null for both to the Lua actions on this object's own boss. The versions panel takes the
 * workspace route too, after its fixed items have been removed and added again.
 */
#include "TBUILUADynamicMenu.h"

#include "ITBDSV.h"
#include "ITBDSVUtils.h"
#include "ITBProject.h"
#include "ITBUILuaActions.h"
#include "ITBUIPanelMenuUtils.h"
#include "ITBUIRightMouseMenuContext.h"
#include "TBUIID.h"
#include "actions/ActionsIDs.h"
#include "actions/IActionComponent.h"
#include "actions/IActionManager.h"
#include "actions/IMenuManager.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/IApplication.h"
#include "session/ISession.h"

REGISTER_IMPLEMENTATION(TBUILUADynamicMenu, kTBUILUADynamicMenuImpl)

namespace {

// LayOutVersionsPanelMenu runs over this table twice, once to remove and once to add, so an entry
// put here takes part in both passes.
struct LUADynamicMenuVersionsItem {
    ActionID fAction;
    const char* fKey;
    double fPosition;
};
constexpr LUADynamicMenuVersionsItem kLUADynamicMenuVersionsItems[] = {
    {kTBUIVersionsAutoVersionAction, "0x53500kTBAutoVersionItemKey", 1},
    {kTBUIVersionsRemoveOverridesAction, "0x53500kTBRemoveOverridesItemKey", 2},
    {kTBUIVersionsDeleteAction, "0x53500kTBTableColDeleteTextKey", 3},
};

// The Lua actions of the boss whose action component hands on the requests of that menu's
// items with the panel's project and view: the items are registered for that component.
ITBUILuaActions* LUADynamicMenuQueryLuaActions(ClassID component)
{
    // CreateObject makes a new instance of the boss and the caller owns the reference; both
    // callers put it in an InterfacePtr, which releases it.
    return static_cast<ITBUILuaActions*>(CreateObject(component, IID_ITBUILUAACTIONS));
}

}  // namespace

void TBUILUADynamicMenu::RebuildMenu(ActionID action, IPMUnknown* widget)
{
    switch (action.Get()) {
        case kTBUILuaPanelMenuAction.Get():
            RebuildForPanel(widget);
            break;
        case kTBUILuaRightClickMenuAction.Get():
            RebuildForRightClick(widget);
            break;
        case kTBUILuaApplicationMenuAction.Get():
            RebuildForWorkspace();
            break;
        case kTBUILuaVersionsPanelMenuAction.Get():
            // The fixed items go in first, so the script items are installed into a menu that
            // already has them.
            LayOutVersionsPanelMenu();
            RebuildForWorkspace();
            break;
        default:
            break;
    }
}

void TBUILUADynamicMenu::RebuildForPanel(IPMUnknown* widget)
{
    InterfacePtr<ITBUIPanelMenuUtils> panelMenus(this, IID_ITBUIPANELMENUUTILS);
    InterfacePtr<ITBProject> project(panelMenus ? panelMenus->QueryProject(widget) : nullptr);
    InterfacePtr<ITBDSV> view(panelMenus ? panelMenus->QueryPanelDSV(widget) : nullptr);
    InterfacePtr<ITBUILuaActions> lua(LUADynamicMenuQueryLuaActions(kTBUIActionComponentBoss));
    if (project && view && lua) lua->InstallMenus(project, view);
}

void TBUILUADynamicMenu::RebuildForRightClick(IPMUnknown* widget)
{
    // The context is read from the widget itself, so a widget without this interface ends in the
    // null reference too.
    InterfacePtr<ITBUIRightMouseMenuContext> context(widget, IID_ITBUIRIGHTMOUSEMENUCONTEXT);
    // A menu opened outside any view has the null reference: nothing of a data source to show.
    const UIDRef viewRef = context ? context->GetViewRef() : UIDRef();
    if (!viewRef.GetDataBase()) return;
    InterfacePtr<ITBDSVUtils> utils(viewRef, IID_ITBDSVUTILS);
    InterfacePtr<ITBProject> project(utils ? utils->QueryProject() : nullptr);
    InterfacePtr<ITBDSV> view(viewRef, IID_ITBDSV);
    InterfacePtr<ITBUILuaActions> lua(LUADynamicMenuQueryLuaActions(kTBUIRightClickMenuActionComponentBoss));
    if (project && view && lua) lua->InstallMenus(project, view);
}

void TBUILUADynamicMenu::RebuildForWorkspace()
{
    InterfacePtr<ITBUILuaActions> lua(this, IID_ITBUILUAACTIONS);
    if (lua) lua->InstallMenus(nullptr, nullptr);
}

void TBUILUADynamicMenu::LayOutVersionsPanelMenu()
{
    // The component is needed only as a condition: the actions are registered below under this
    // boss's class, which must have an action component to receive them.
    InterfacePtr<IActionComponent> component(this, IID_IACTIONCOMPONENT);
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    if (!component || !actions || !menus) return;
    for (const LUADynamicMenuVersionsItem& item : kLUADynamicMenuVersionsItems) {
        // An action the manager does not know, such as one not added yet, has nothing to remove.
        if (!actions->IsValidAction(item.fAction)) continue;
        actions->RemoveAction(item.fAction);
        menus->RemoveMenuItem(item.fAction);
    }
    const PMString area("VADAR Other", PMString::kDontTranslateDuringCall);
    const PMString path(kTBUIVersionsPanelMenuPath, PMString::kDontTranslateDuringCall);
    // Adding waits until every old entry is gone. On a second rebuild the three known items are
    // removed and then added at 1, 2 and 3, so the menu still holds three and not six.
    for (const LUADynamicMenuVersionsItem& item : kLUADynamicMenuVersionsItems) {
        actions->AddAction(item.fAction, PMString(item.fKey), ::GetClass(this), area, kDefaultPlugInEnabling);
        menus->AddMenuItem(item.fAction, path, PMReal(item.fPosition));
    }
}
