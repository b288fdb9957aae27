#pragma once
// The base of action components: every action it is asked about stays as the host set it
// (enabled), and performing does nothing until a subclass says what.

#include "actions/IActionComponent.h"
#include "objectmodel/CPMUnknown.h"

class CActionComponent : public CPMUnknown<IActionComponent> {
public:
    explicit CActionComponent(IPMUnknown* boss) : CPMUnknown<IActionComponent>(boss) {}

    void DoAction(IActiveContext*, ActionID, const PMPoint&, IPMUnknown*) override {}
    void UpdateActionStates(IActiveContext*, IActionStateList*, const PMPoint&, IPMUnknown*) override {}
};
