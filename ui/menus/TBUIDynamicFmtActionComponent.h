#pragma once
// The table format submenu's items: each opens the field options dialog for its field of
// the panel's data source; the dialog loads, edits and stores the options itself.

#include "actions/CActionComponent.h"

class ITBFieldDefinition;

class TBUIDynamicFmtActionComponent : public CActionComponent {
public:
    explicit TBUIDynamicFmtActionComponent(IPMUnknown* boss) : CActionComponent(boss) {}

    void DoAction(IActiveContext* context, ActionID action, const PMPoint& mousePoint, IPMUnknown* widget) override;
    void UpdateActionStates(IActiveContext* context, IActionStateList* states, const PMPoint& mousePoint,
                            IPMUnknown* widget) override;

private:
    // The field definition of `action` in the view of the widget's panel (borrowed), or nil:
    // an ID left from an older rebuild past the fields there are now names none.
    ITBFieldDefinition* FindDefinition(ActionID action, IPMUnknown* widget) const;
};
