#pragma once
// The Reports submenu's items: enabled on a panel that has a view; choosing one runs the
// report file its item was built for against the front document and the panel's selection,
// and shows a failing run's message in an error alert.

#include "actions/CActionComponent.h"

class TBUICustomReportsActionComponent : public CActionComponent {
public:
    explicit TBUICustomReportsActionComponent(IPMUnknown* boss) : CActionComponent(boss) {}

    void DoAction(IActiveContext* context, ActionID action, const PMPoint& mousePoint, IPMUnknown* widget) override;
    void UpdateActionStates(IActiveContext* context, IActionStateList* states, const PMPoint& mousePoint,
                            IPMUnknown* widget) override;
};
