// The Lua menu actions over the project's menu scripts: an entry is found by the action ID
// the menu code gave it; entries without one are never reached from a menu. Building the
// scripts' own items is not here yet: each menu that scripts add to gets one disabled item
// saying so, so that a user sees the items are missing rather than a menu silently short.

#include "ITBLuaActions.h"
#include "ITBProject.h"
#include "ITBUILuaActions.h"
#include "TBUIID.h"
#include "actions/ActionsIDs.h"
#include "actions/CActionComponent.h"
#include "actions/IActionManager.h"
#include "actions/IActionStateList.h"
#include "actions/IMenuManager.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"

#include <set>
#include <string>

class TBUILuaActions : public CPMUnknown<ITBUILuaActions> {
public:
    explicit TBUILuaActions(IPMUnknown* boss) : CPMUnknown<ITBUILuaActions>(boss) {}

    void UpdateMenuStates(IActionStateList* states, ITBProject* project, ITBDSV* view) override
    {
        InterfacePtr<ITBLuaActions> lua(Loaded(project));
        if (!lua || !states) return;
        for (int32 i = 0; i < states->Length(); ++i) {
            ITBLuaActions::MenuEntry* entry = Find(lua, states->GetNthAction(i));
            if (!entry) continue;
            int16 enabled = states->GetNthActionState(i) & kEnabledAction ? kTrue : kFalse;
            if (lua->DoMenuUpdate(entry, enabled, view))
                states->SetNthActionState(i, enabled ? kEnabledAction : kDisabledAction);
        }
    }

    void DoMenuAction(ActionID action, ITBProject* project, ITBDSV* view) override
    {
        InterfacePtr<ITBLuaActions> lua(Loaded(project));
        if (ITBLuaActions::MenuEntry* entry = lua ? Find(lua, action) : nullptr) lua->DoMenuAction(entry, view);
    }

    void RebuildLuaMenuItems(ITBProject* project, ITBDSV*) override
    {
        ISession* session = GetExecutionContextSession();
        InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
        InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
        InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
        if (!actions || !menus) return;
        // The menu about to show is the one that counts: the stand-in leaves every other.
        menus->RemoveMenuItem(kTBUILuaMenuItemsNotYetAction);
        // The workspace's own scripts are not looked at: asking for them loads them, and a load
        // makes the workspace's "Menus" folder whenever a main menu shows.
        InterfacePtr<ITBLuaActions> lua(project ? Loaded(project) : InterfacePtr<ITBLuaActions>());
        if (!lua) return;
        std::set<std::string> paths;
        for (int32 i = 0; i < lua->GetMenuEntryCount(); ++i) {
            PMString path;
            if (lua->GetMenuWhere(lua->GetMenuEntry(i), path) && !path.IsEmpty()) paths.insert(path.GetUTF8String());
        }
        if (paths.empty()) return;
        PMString name("Lua menu items are not available yet", PMString::kDontTranslateDuringCall);
        name.SetTranslatable(kFalse);
        actions->AddAction(kTBUILuaMenuItemsNotYetAction, name, kTBUILuaMenuItemsNotYetBoss,
                           PMString("VADAR Other", PMString::kDontTranslateDuringCall), kDefaultPlugInEnabling);
        for (const std::string& path : paths) {
            PMString menuPath(path.c_str(), PMString::kDontTranslateDuringCall);
            menuPath.SetTranslatable(kFalse);
            menus->AddMenuItem(kTBUILuaMenuItemsNotYetAction, menuPath, PMReal(9999));
        }
    }

private:
    static InterfacePtr<ITBLuaActions> Loaded(ITBProject* project)
    {
        InterfacePtr<ITBLuaActions> lua(project, IID_ITBLUAACTIONS);
        PMString error;
        if (!lua || !lua->LoadActions(error)) return InterfacePtr<ITBLuaActions>();
        return lua;
    }
    static ITBLuaActions::MenuEntry* Find(ITBLuaActions* lua, ActionID action)
    {
        if (action.Get() == 0 || !lua->DoesMenuActionIDExist(action)) return nullptr;
        for (int32 i = 0; i < lua->GetMenuEntryCount(); ++i)
            if (ITBLuaActions::MenuEntry* entry = lua->GetMenuEntry(i); entry && entry->fActionID == action) return entry;
        return nullptr;
    }
};

REGISTER_IMPLEMENTATION(TBUILuaActions, kTBUILuaActionsImpl)

// The component of the disabled item that stands for the scripts' items: nothing to do.
class TBUILuaMenuItemsNotYetComponent : public CActionComponent {
public:
    explicit TBUILuaMenuItemsNotYetComponent(IPMUnknown* boss) : CActionComponent(boss) {}

    void DoAction(IActiveContext*, ActionID, const PMPoint&, IPMUnknown*) override {}
    void UpdateActionStates(IActiveContext*, IActionStateList* states, const PMPoint&, IPMUnknown*) override
    {
        for (int32 n = 0; states && n < states->Length(); ++n) states->SetNthActionState(n, kDisabledAction);
    }
};

REGISTER_IMPLEMENTATION(TBUILuaMenuItemsNotYetComponent, kTBUILuaMenuItemsNotYetComponentImpl)
