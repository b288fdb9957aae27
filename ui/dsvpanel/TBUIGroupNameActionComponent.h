#pragma once
// The items of the field-name context menu: all enabled; choosing one puts its field name
// into the edit box the menu was opened on, replacing its text, and selects it.

#include "actions/CActionComponent.h"

class TBUIGroupNameActionComponent : public CActionComponent {
public:
    explicit TBUIGroupNameActionComponent(IPMUnknown* boss);
    ~TBUIGroupNameActionComponent() override;

    void UpdateActionStates(IActiveContext* context, IActionStateList* states, const PMPoint& mousePoint,
                            IPMUnknown* widget) override;
    void DoAction(IActiveContext* context, ActionID action, const PMPoint& mousePoint, IPMUnknown* widget) override;
};
