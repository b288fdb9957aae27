// The Lua menu actions over the project's menu scripts: an entry is found by the action ID
// the menu code gave it; entries without one are never reached from a menu.

#include "ITBLuaActions.h"
#include "ITBProject.h"
#include "ITBUILuaActions.h"
#include "actions/ActionsIDs.h"
#include "actions/IActionStateList.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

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
