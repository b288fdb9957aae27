// The application's action manager (kActionManagerImpl).

#include "actions/ActionsSetup.h"
#include "actions/IActionComponent.h"
#include "actions/IActionManager.h"

#include "commands/ErrorUtils.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"

#include <map>
#include <vector>

namespace {

struct Action {
    PMString fName;
    ClassID fComponent = kInvalidClass;
};

struct Declared {
    ActionID fAction;
    const char* fName;
    ClassID fComponent;
};

// Filled by static initialisers of the modules while they load, before any session starts.
std::vector<Declared>& DeclaredActions()
{
    static std::vector<Declared> declared;
    return declared;
}

class ActionManager : public CPMUnknown<IActionManager> {
public:
    explicit ActionManager(IPMUnknown* boss) : CPMUnknown<IActionManager>(boss)
    {
        for (const Declared& declared : DeclaredActions())
            fActions[declared.fAction] = {PMString(declared.fName, PMString::kDontTranslateDuringCall),
                                          declared.fComponent};
    }

    void AddAction(ActionID action, const PMString& name, ClassID component) override
    {
        fActions[action] = {name, component};
    }
    void RemoveAction(ActionID action) override { fActions.erase(action); }
    bool16 IsValidAction(ActionID action) const override { return fActions.count(action) ? kTrue : kFalse; }
    PMString GetActionName(ActionID action) const override
    {
        auto found = fActions.find(action);
        return found == fActions.end() ? PMString() : found->second.fName;
    }

    void PerformAction(IActiveContext* context, ActionID action, const PMPoint& mousePoint,
                       IPMUnknown* widget) override
    {
        auto found = fActions.find(action);
        InterfacePtr<IActionComponent> component(
            found == fActions.end() || found->second.fComponent == kInvalidClass
                ? nullptr
                : static_cast<IActionComponent*>(CreateObject(found->second.fComponent, IID_IACTIONCOMPONENT)));
        if (!component) {
            const PMString message("This action is not available.", PMString::kDontTranslateDuringCall);
            ErrorUtils::PMSetGlobalErrorCode(kFailure, &message);
            return;
        }
        component->DoAction(context, action, mousePoint, widget);
    }

private:
    std::map<ActionID, Action> fActions;
};

}  // namespace

bool ActionsSetup::DeclareHostAction(ActionID action, const char* name, ClassID component)
{
    DeclaredActions().push_back({action, name, component});
    return true;
}

REGISTER_HOST_IMPLEMENTATION(ActionManager, kActionManagerImpl)
