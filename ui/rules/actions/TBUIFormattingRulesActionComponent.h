#pragma once
// The formatting rules panel's menu: each item enabled by the front document, the panel's
// selected rules and rule sets and the rules suite of the active selection, and run on them.
// The routines that delete, duplicate, edit and place rules are shared with the context menu.

#include "actions/CActionComponent.h"
#include "base/K2Vector.h"
#include "base/WideString.h"

class IControlView;
class IDocument;

// What is selected in the panel's two tables at the moment of the call, in row order.
struct TBUIRulesPanelSelection {
    // The rules table's selected rules.
    K2Vector<WideString> fRules;
    // Those, then the selected rules inside rule sets not yet listed.
    K2Vector<WideString> fRulesIncluded;
    K2Vector<WideString> fRuleSets;
    // The rule set and rule of each selected rule inside a rule set.
    K2Vector<WideString> fSetsOfRulesInSets;
    K2Vector<WideString> fRulesInSets;

    // From the panel `widget` (or any widget inside it); empty without its tables.
    static TBUIRulesPanelSelection Of(IPMUnknown* widget);
    // One of the panel's tables by widget ID, found from the panel or any widget inside it.
    static IControlView* FindTable(IPMUnknown* widget, const WidgetID& id);
};

class TBUIFormattingRulesActionComponent : public CActionComponent {
public:
    explicit TBUIFormattingRulesActionComponent(IPMUnknown* boss) : CActionComponent(boss) {}

    void UpdateActionStates(IActiveContext* context, IActionStateList* states, const PMPoint& where,
                            IPMUnknown* widget) override;
    void DoAction(IActiveContext* context, ActionID action, const PMPoint& where, IPMUnknown* widget) override;

    // The front document, one reference, or nil.
    static IDocument* QueryFrontDocument();
    // The rules table's selected rules after the user confirmed, with a second question when
    // rule sets in use hold any of them.
    static void DeleteRules(IDocument* document, const K2Vector<WideString>& rules);
    // The selected rule sets after the user confirmed, naming those in use.
    static void DeleteRuleSets(IDocument* document, const K2Vector<WideString>& sets);
    static void RemoveRulesFromSets(IDocument* document, const TBUIRulesPanelSelection& selection);
    // Each rule copied as "<name> <n>", the first n no rule has.
    static void DuplicateRules(IDocument* document, const K2Vector<WideString>& rules);
    static void EditRule(IDocument* document, const K2Vector<WideString>& rules);
    // On the spread of the front layout view.
    static void PlaceRules(IDocument* document, const K2Vector<WideString>& rules);

    // Whether the item of action 0x146cf8 is ticked.
    static bool16 GetToggle();

private:
    static bool16 sToggle;
};
