#pragma once
// The entries of the field insertion menu: the chosen field name, or command call, takes the
// place of the edit box's selection and stays selected. Every entry is enabled.

#include "actions/CActionComponent.h"

class TBUICustomFieldFieldWidgetActionComponent : public CActionComponent {
public:
    explicit TBUICustomFieldFieldWidgetActionComponent(IPMUnknown* boss) : CActionComponent(boss) {}

    void UpdateActionStates(IActiveContext* context, IActionStateList* states, const PMPoint& mousePoint,
                            IPMUnknown* widget) override;
    void DoAction(IActiveContext* context, ActionID action, const PMPoint& mousePoint, IPMUnknown* widget) override;

    // Outside the field options dialog: a command entry goes in as a call, "NAME(parameters)";
    // any other entry as its text.
    virtual void DoCommandAction(IActiveContext* context, ActionID action, const PMPoint& mousePoint,
                                 IPMUnknown* widget);

private:
    // The edit box's selection replaced by `text` through the nearest enclosing widget
    // utilities; nothing for a widget that is no edit box.
    static void InsertIntoEditBox(IPMUnknown* widget, const PMString& text);
};
