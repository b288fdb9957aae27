#pragma once
// The table fields submenu's items: each shows or hides its column of the panel's view,
// checked while the column shows; the last column shown cannot be hidden.

#include "actions/CActionComponent.h"

class ITBDSVFieldView;
class ITBDSVFieldViewList;

class TBUIDynamicFieldActionComponent : public CActionComponent {
public:
    explicit TBUIDynamicFieldActionComponent(IPMUnknown* boss) : CActionComponent(boss) {}

    void DoAction(IActiveContext* context, ActionID action, const PMPoint& mousePoint, IPMUnknown* widget) override;
    void UpdateActionStates(IActiveContext* context, IActionStateList* states, const PMPoint& mousePoint,
                            IPMUnknown* widget) override;

private:
    // The columns of the widget's panel's view (one reference), or nil.
    ITBDSVFieldViewList* QueryColumns(IPMUnknown* widget) const;
    // The column `action` stands for (borrowed), or nil: an ID left from an older rebuild
    // past the columns there are now names none.
    static ITBDSVFieldView* FindColumn(const ITBDSVFieldViewList* columns, ActionID action);
};
