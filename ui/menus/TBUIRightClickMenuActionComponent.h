#pragma once
// The action component of the panel menu "TBUIRightClickPanelMenu" of the data source panels'
// and the record panel's tables: whether each entry is enabled and what two of them say, for
// what the table's right-mouse menu context names, and the work of the chosen entry. Every
// request is handed on to the Lua menu actions afterwards, so the entries Lua menu scripts
// add work through the same component.

#include "actions/CActionComponent.h"

class ITBUIRightMouseMenuContext;

class TBUIRightClickMenuActionComponent : public CActionComponent {
public:
    explicit TBUIRightClickMenuActionComponent(IPMUnknown* boss) : CActionComponent(boss) {}

    // `widget` is the panel table that opened the menu.
    void DoAction(IActiveContext* context, ActionID action, const PMPoint& mousePoint, IPMUnknown* widget) override;
    void UpdateActionStates(IActiveContext* context, IActionStateList* states, const PMPoint& mousePoint,
                            IPMUnknown* widget) override;

    // The label parameter of the update-document entry for several fields: the names joined by
    // ",", the seventh and later ones as one "...".
    static PMString JoinFieldNames(const K2Vector<PMString>& names);

private:
    void ForwardToLua(ITBUIRightMouseMenuContext* context, IActionStateList* states, ActionID action, bool perform);
};
