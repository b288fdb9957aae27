#pragma once
// The XSL snippet menu's items: the chosen snippet replaces the template box's selection and
// stays selected. Every item is enabled.

#include "actions/CActionComponent.h"

class TBUIFunctionActionComponent : public CActionComponent {
public:
    explicit TBUIFunctionActionComponent(IPMUnknown* boss) : CActionComponent(boss) {}

    void UpdateActionStates(IActiveContext* context, IActionStateList* states, const PMPoint& mousePoint,
                            IPMUnknown* widget) override;
    void DoAction(IActiveContext* context, ActionID action, const PMPoint& mousePoint, IPMUnknown* widget) override;
};
