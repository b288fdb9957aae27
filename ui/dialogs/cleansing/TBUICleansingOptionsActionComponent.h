#pragma once
// The entries of the three metacharacter menus of the cleansing option editor: each puts
// its code in place of the selection of the box the menu was shown for. Every entry is
// always enabled.

#include "actions/CActionComponent.h"
#include "base/PMString.h"

class TBUICleansingOptionsActionComponent : public CActionComponent {
public:
    explicit TBUICleansingOptionsActionComponent(IPMUnknown* boss) : CActionComponent(boss) {}

    void DoAction(IActiveContext* context, ActionID action, const PMPoint& mousePoint, IPMUnknown* widget) override;
    void UpdateActionStates(IActiveContext* context, IActionStateList* states, const PMPoint& mousePoint,
                            IPMUnknown* widget) override;

    // The code an entry inserts; empty for the entries that have none and any other action.
    static PMString CleansingMetacharacterText(ActionID action);
    // The three menus and their entries, made once per application.
    static void EnsureMenus();
};
