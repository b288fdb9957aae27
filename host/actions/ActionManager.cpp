// The application's action manager (kActionManagerImpl).

#include "actions/IActionManager.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

#include <map>

namespace {

class ActionManager : public CPMUnknown<IActionManager> {
public:
    explicit ActionManager(IPMUnknown* boss) : CPMUnknown<IActionManager>(boss) {}

    void AddAction(ActionID action, const PMString& name) override { fNames[action] = name; }
    void RemoveAction(ActionID action) override { fNames.erase(action); }
    bool16 IsValidAction(ActionID action) const override { return fNames.count(action) ? kTrue : kFalse; }
    PMString GetActionName(ActionID action) const override
    {
        auto found = fNames.find(action);
        return found == fNames.end() ? PMString() : found->second;
    }

private:
    std::map<ActionID, PMString> fNames;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(ActionManager, kActionManagerImpl)
