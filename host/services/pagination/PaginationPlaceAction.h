#pragma once
// The stand-in pagination module's menu "Main:Pagination" and its one command: the records
// selected in a data source panel placed into the selected rule-set frame (or at the text
// insertion point of a rule-set story) through the rules suite of the selection, as the module
// places products it is handed. On while the selection can take them.

#include "actions/CActionComponent.h"

class PaginationPlaceAction : public CActionComponent {
public:
    explicit PaginationPlaceAction(IPMUnknown* boss) : CActionComponent(boss) {}

    void DoAction(IActiveContext* context, ActionID action, const PMPoint& where, IPMUnknown* widget) override;
    void UpdateActionStates(IActiveContext* context, IActionStateList* states, const PMPoint& where,
                            IPMUnknown* widget) override;

    static constexpr ActionID kPlaceUsingRulesAction{0x92110};
    static constexpr ClassID kPlaceActionBoss{0x92111};
    static constexpr ImplementationID kPlaceActionImpl{0x92112};
    static constexpr const char* kMenuPath = "Main:Pagination";
};
