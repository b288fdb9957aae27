// The Lua menu items of the owner's (a project's) or the session's menu entries as host
// actions and menu items. Only one set is installed at a time: installing removes every
// item of the range first, so each menu that can show Lua items installs its own set as it
// is rebuilt.
//
// The host makes a fresh object of an action component's boss for each request, so nothing
// is removed when an instance is made: doing so would take the items away between a menu's
// rebuild and the enabling request of the same menu.

#include "ITBLuaActions.h"
#include "ITBUILuaActions.h"
#include "TBUIID.h"
#include "actions/ActionsIDs.h"
#include "actions/IActionManager.h"
#include "actions/IActionStateList.h"
#include "actions/IMenuManager.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"

#include <set>

class TBUILuaActions : public CPMUnknown<ITBUILuaActions> {
public:
    explicit TBUILuaActions(IPMUnknown* boss) : CPMUnknown<ITBUILuaActions>(boss) {}
    ~TBUILuaActions() override { ReleaseOwner(); }

    void InstallMenus(IPMUnknown* owner, ITBDSV* view) override
    {
        ITBDSV* usedView = view;
        InterfacePtr<ITBLuaActions> lua(ChooseEntries(owner, usedView, true));
        if (!lua) return;
        // A new entry takes the lowest ID no entry of this set holds: a project opened again
        // makes its entries anew, and the IDs of the old ones are free.
        std::set<uint32> held;
        const int32 count = lua->GetMenuEntryCount();
        for (int32 i = 0; i < count; ++i)
            if (const ITBLuaActions::MenuEntry* entry = lua->GetMenuEntry(i)) held.insert(entry->fActionID.Get());
        for (int32 i = 0; i < count; ++i) {
            ITBLuaActions::MenuEntry* entry = lua->GetMenuEntry(i);
            if (!entry) continue;
            const bool normal = entry->fType == "normal";
            const bool separator = entry->fType == "separator";
            if (!normal && !separator) continue;
            if (!AssignActionID(entry, held)) break;
            PMString path;
            lua->GetMenuWhere(entry, path);
            path.SetTranslatable(kFalse);
            if (normal) {
                PMString title;
                lua->GetMenuName(entry, title, usedView);
                title.SetTranslatable(kFalse);
                if (!title.IsEmpty() && !path.IsEmpty())
                    AddMenuAction(title, path, entry->fActionID, entry->fPosition);
            } else if (!path.IsEmpty()) {
                AddMenuSeparator(path, entry->fActionID, entry->fPosition);
            }
        }
    }

    void PerformMenuAction(ActionID action, IPMUnknown* owner, ITBDSV* view) override
    {
        ITBDSV* usedView = view;
        InterfacePtr<ITBLuaActions> lua(ChooseEntries(owner, usedView, false));
        if (ITBLuaActions::MenuEntry* entry = lua ? Find(lua, action) : nullptr) lua->DoMenuAction(entry, usedView);
    }

    void UpdateMenuActionStates(IActionStateList* states, IPMUnknown* owner, ITBDSV* view) override
    {
        ITBDSV* usedView = view;
        InterfacePtr<ITBLuaActions> lua(ChooseEntries(owner, usedView, false));
        if (!lua || !states) return;
        for (int32 i = 0; i < states->Length(); ++i) {
            ITBLuaActions::MenuEntry* entry = Find(lua, states->GetNthAction(i));
            if (!entry) continue;
            int16 enabled = kTrue;
            lua->DoMenuUpdate(entry, enabled, usedView);
            states->SetNthActionState(i, enabled ? kEnabledAction : kDisabledAction);
        }
    }

    void AddMenuAction(const PMString& title, const PMString& menuPath, ActionID action,
                       const PMReal& position) override
    {
        IActionManager* actions = nullptr;
        IMenuManager* menus = nullptr;
        InterfacePtr<IApplication> application(Managers(actions, menus));
        if (!actions || !menus) return;
        if (actions->IsValidAction(action)) {
            actions->RemoveAction(action);
            menus->RemoveMenuItem(action);
        }
        PMString name(title);
        name.SetTranslatable(kFalse);
        actions->AddAction(action, name, ::GetClass(this), PMString("VADAR Other", PMString::kDontTranslateDuringCall),
                           kDefaultPlugInEnabling);
        menus->AddMenuItem(action, menuPath, position);
    }

    void AddMenuSeparator(const PMString& menuPath, ActionID action, const PMReal& position) override
    {
        IActionManager* actions = nullptr;
        IMenuManager* menus = nullptr;
        InterfacePtr<IApplication> application(Managers(actions, menus));
        if (!actions || !menus) return;
        menus->RemoveMenuItem(action);
        PMString path(menuPath);
        path.Append(PMString(":-", PMString::kDontTranslateDuringCall));
        path.SetTranslatable(kFalse);
        menus->AddMenuItem(action, path, position);
    }

private:
    // The application, with its action and menu managers (nil where missing); the managers
    // live as long as the application the caller holds.
    static IApplication* Managers(IActionManager*& actions, IMenuManager*& menus)
    {
        ISession* session = GetExecutionContextSession();
        IApplication* application = session ? session->QueryApplication() : nullptr;
        InterfacePtr<IActionManager> actionManager(application, IID_IACTIONMANAGER);
        InterfacePtr<IMenuManager> menuManager(application, IID_IMENUMANAGER);
        actions = actionManager.get();
        menus = menuManager.get();
        return application;
    }

    void ReleaseOwner()
    {
        if (fLuaActionsOwner) fLuaActionsOwner->Release();
        fLuaActionsOwner = nullptr;
    }

    // The entries a call works on: the owner's with the view, or the session's without one
    // (no owner, or neither). `remove` clears the range first, as installing does.
    ITBLuaActions* ChooseEntries(IPMUnknown* owner, ITBDSV*& view, bool remove)
    {
        ReleaseOwner();
        if (owner) {
            owner->AddRef();
            fLuaActionsOwner = owner;
        }
        if (!fLuaActionsOwner) view = nullptr;
        if (remove) RemoveAllMenuActions();
        if (fLuaActionsOwner) return static_cast<ITBLuaActions*>(fLuaActionsOwner->QueryInterface(IID_ITBLUAACTIONS));
        ISession* session = GetExecutionContextSession();
        return session ? static_cast<ITBLuaActions*>(session->QueryInterface(IID_ITBLUAACTIONS)) : nullptr;
    }

    static void RemoveAllMenuActions()
    {
        IActionManager* actions = nullptr;
        IMenuManager* menus = nullptr;
        InterfacePtr<IApplication> application(Managers(actions, menus));
        if (!actions || !menus) return;
        for (uint32 id = kTBUIFirstLuaActionID.Get(); id <= kTBUILastLuaActionID.Get(); ++id) {
            const ActionID action(id);
            // A separator has a menu item but no action.
            if (actions->IsValidAction(action)) actions->RemoveAction(action);
            menus->RemoveMenuItem(action);
        }
    }

    static bool AssignActionID(ITBLuaActions::MenuEntry* entry, std::set<uint32>& held)
    {
        if (!entry) return false;
        if (entry->fActionID.Get() == 0) {
            uint32 id = kTBUIFirstLuaActionID.Get();
            while (id <= kTBUILastLuaActionID.Get() && held.count(id)) ++id;
            if (id > kTBUILastLuaActionID.Get()) return false;
            entry->fActionID = ActionID(id);
            held.insert(id);
        }
        return entry->fActionID.Get() > 0;
    }

    static ITBLuaActions::MenuEntry* Find(ITBLuaActions* lua, ActionID action)
    {
        if (action.Get() < kTBUIFirstLuaActionID.Get() || action.Get() > kTBUILastLuaActionID.Get()) return nullptr;
        for (int32 i = 0; i < lua->GetMenuEntryCount(); ++i)
            if (ITBLuaActions::MenuEntry* entry = lua->GetMenuEntry(i); entry && entry->fActionID == action) return entry;
        return nullptr;
    }

    IPMUnknown* fLuaActionsOwner = nullptr;
};

REGISTER_IMPLEMENTATION(TBUILuaActions, kTBUILuaActionsImpl)
