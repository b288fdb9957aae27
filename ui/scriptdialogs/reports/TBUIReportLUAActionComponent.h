#pragma once
// The snippet menu's items: each enabled; choosing one puts its script in place of the
// selection of the text widget the menu was opened for, the caret after it.

#include "actions/CActionComponent.h"

class TBUIReportLUAActionComponent : public CActionComponent {
public:
    explicit TBUIReportLUAActionComponent(IPMUnknown* boss) : CActionComponent(boss) {}

    void DoAction(IActiveContext* context, ActionID action, const PMPoint& mousePoint, IPMUnknown* widget) override;
    void UpdateActionStates(IActiveContext* context, IActionStateList* states, const PMPoint& mousePoint,
                            IPMUnknown* widget) override;
};
