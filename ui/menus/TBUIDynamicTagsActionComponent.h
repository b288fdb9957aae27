#pragma once
// The field specifier submenu's items: each inserts the specifier of its field at the
// document's selection, a text specifier in text or a picture specifier for page items.

#include "actions/CActionComponent.h"

class ITBFieldDefinition;

class TBUIDynamicTagsActionComponent : public CActionComponent {
public:
    explicit TBUIDynamicTagsActionComponent(IPMUnknown* boss) : CActionComponent(boss) {}

    void DoAction(IActiveContext* context, ActionID action, const PMPoint& mousePoint, IPMUnknown* widget) override;
    void UpdateActionStates(IActiveContext* context, IActionStateList* states, const PMPoint& mousePoint,
                            IPMUnknown* widget) override;

private:
    // The field definition of `action` in the view of the widget's panel (borrowed), or nil.
    ITBFieldDefinition* FindDefinition(ActionID action, IPMUnknown* widget) const;
};
