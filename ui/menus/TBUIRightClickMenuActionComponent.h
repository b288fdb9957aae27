#pragma once
// The action component of the panel menu: the items a panel table's context names, for the
// view the context holds. Of the menu only the grouping item is here.

#include "actions/CActionComponent.h"

class TBUIRightClickMenuActionComponent : public CActionComponent {
public:
    explicit TBUIRightClickMenuActionComponent(IPMUnknown* boss) : CActionComponent(boss) {}

    // `widget` is the panel table that opened the menu.
    void DoAction(IActiveContext* context, ActionID action, const PMPoint& mousePoint, IPMUnknown* widget) override;
    void UpdateActionStates(IActiveContext* context, IActionStateList* states, const PMPoint& mousePoint,
                            IPMUnknown* widget) override;
};
