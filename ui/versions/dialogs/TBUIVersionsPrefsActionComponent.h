#pragma once
// A field name chosen in the versions set-up dialog's field menu goes at the end of the box
// the menu was shown for, after a "," when the box holds text.

#include "actions/CActionComponent.h"

class TBUIVersionsPrefsActionComponent : public CActionComponent {
public:
    explicit TBUIVersionsPrefsActionComponent(IPMUnknown* boss) : CActionComponent(boss) {}

    // Every name is on; the item that counts the names left out is off.
    void UpdateActionStates(IActiveContext* context, IActionStateList* states, const PMPoint& mousePoint,
                            IPMUnknown* widget) override;
    void DoAction(IActiveContext* context, ActionID action, const PMPoint& mousePoint, IPMUnknown* widget) override;
};
