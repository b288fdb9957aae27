#pragma once
// The versions panel's context menu items (auto version, remove overrides, delete): enabled;
// what they do is not built yet, and choosing one says so.

#include "actions/CActionComponent.h"

class TBUIVersionsPanelActionComponent : public CActionComponent {
public:
    explicit TBUIVersionsPanelActionComponent(IPMUnknown* boss) : CActionComponent(boss) {}

    void DoAction(IActiveContext* context, ActionID action, const PMPoint& mousePoint, IPMUnknown* widget) override;
    void UpdateActionStates(IActiveContext* context, IActionStateList* states, const PMPoint& mousePoint,
                            IPMUnknown* widget) override;

private:
    static bool IsVersionsPanelAction(ActionID action);
};
