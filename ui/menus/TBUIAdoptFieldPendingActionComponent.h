#pragma once
// The component of the Adopt Fields submenu's entries until the one that runs their scripts
// against the front document is there: it enables them and, when one is chosen, says so and
// runs nothing.

#include "actions/CActionComponent.h"

class TBUIAdoptFieldPendingActionComponent : public CActionComponent {
public:
    explicit TBUIAdoptFieldPendingActionComponent(IPMUnknown* boss) : CActionComponent(boss) {}

    void UpdateActionStates(IActiveContext* context, IActionStateList* states, const PMPoint& point,
                            IPMUnknown* widget) override;
    void DoAction(IActiveContext* context, ActionID action, const PMPoint& point, IPMUnknown* widget) override;
};
