#pragma once
// The plug-in's main action component, as far as the fixed entries of the panels submenu
// need it: their states follow the open views; what they do is not available yet, and
// choosing one says so.

#include "actions/CActionComponent.h"

class TBUIActionComponent : public CActionComponent {
public:
    explicit TBUIActionComponent(IPMUnknown* boss) : CActionComponent(boss) {}

    void DoAction(IActiveContext* context, ActionID action, const PMPoint& mousePoint, IPMUnknown* widget) override;
    // The first fixed entry is always enabled; closing all data sources only while a view
    // is open.
    void UpdateActionStates(IActiveContext* context, IActionStateList* states, const PMPoint& mousePoint,
                            IPMUnknown* widget) override;
};
