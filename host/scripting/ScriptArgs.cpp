/*
 * Keeps the named script arguments, with a stack of sets put aside. Save puts the current set on
 * the stack and starts an empty one, and Restore brings back the latest, so calls must pair up,
 * last saved first restored.
 */
#include "scripting/IScriptArgs.h"

#include "ScriptDOMState.h"
#include "ScriptingState.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "scripting/ScriptCallbacks.h"
#include "scripting/ScriptIcons.h"
#include "scripting/ScriptOutput.h"

#include <map>
#include <vector>

namespace {

using ArgumentSet = std::map<PMString, PMString>;

// The utility boss is remade whenever resources register, so the arguments live here and
// not in the implementation object.
struct ArgumentStore {
    ArgumentSet fCurrent;
    std::vector<ArgumentSet> fSaved;
};

ArgumentStore& Store()
{
    static ArgumentStore store;
    return store;
}

class ScriptArgs : public CPMUnknown<IScriptArgs> {
public:
    explicit ScriptArgs(IPMUnknown* boss) : CPMUnknown<IScriptArgs>(boss) {}

    void Save() override
    {
        ArgumentStore& store = Store();
        store.fSaved.push_back(std::move(store.fCurrent));
        // A moved-from map may still hold anything, so clearing it is what makes the new set
        // surely empty.
        store.fCurrent.clear();
    }

    void Restore() override
    {
        ArgumentStore& store = Store();
        // With nothing saved, the current arguments stay as they are.
        if (store.fSaved.empty()) return;
        store.fCurrent = std::move(store.fSaved.back());
        store.fSaved.pop_back();
    }

    void Set(const PMString& name, const PMString& value) override { Store().fCurrent[name] = value; }

    PMString Get(const PMString& name) const override
    {
        const ArgumentSet& current = Store().fCurrent;
        auto found = current.find(name);
        // An undefined name reads as an empty string; IsDefined tells it from a name set to empty.
        return found == current.end() ? PMString() : found->second;
    }

    bool16 IsDefined(const PMString& name) const override { return Store().fCurrent.count(name) != 0 ? kTrue : kFalse; }
};

}  // namespace

namespace ScriptingState {

void Reset()
{
    Store() = ArgumentStore();
    ScriptCallbacks::Clear();
    ScriptOutput::Clear();
    ScriptIcons::Clear();
    ScriptDOMState::Reset();
}

}  // namespace ScriptingState

REGISTER_HOST_IMPLEMENTATION(ScriptArgs, kScriptArgsImpl)
