#pragma once
// The context menu of the formatting rules panel's tables: its rule items are on only for a
// click on a selected rule row, its rule set items only for a click on a selected rule set
// row; it also selects every row of the clicked table and exports a rule set.

#include "actions/CActionComponent.h"

class TBUIRightClickFormattingRulesMenuActionComponent : public CActionComponent {
public:
    explicit TBUIRightClickFormattingRulesMenuActionComponent(IPMUnknown* boss) : CActionComponent(boss) {}

    void UpdateActionStates(IActiveContext* context, IActionStateList* states, const PMPoint& where,
                            IPMUnknown* widget) override;
    void DoAction(IActiveContext* context, ActionID action, const PMPoint& where, IPMUnknown* widget) override;
};
