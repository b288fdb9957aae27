#pragma once
// The mouse in the formatting rules panel's two tables (both carry this handler): a click
// clears the other table's selection and selects here (alt extends to a range, shift toggles
// one row), a click on a rule set's twisty shows or hides its rules below it, a press that
// moves drags the selected rules or rule set, the wheel scrolls, a right press opens the
// panel's context menu. Clicks and double-clicks are told on the table's subject for the
// panel's observer. It keeps nothing between events.

#include "base/BaseTypes.h"
#include "ui/CEventHandler.h"

class ITBTableController;
class TBUIFormattingRulesRuleSetRow;

class TBUIFormattingRulesTableEventHandler : public CEventHandler {
public:
    explicit TBUIFormattingRulesTableEventHandler(IPMUnknown* boss) : CEventHandler(boss) {}

    bool16 LButtonDn(IEvent* event) override;
    bool16 ButtonDblClk(IEvent* event) override;
    bool16 RButtonDn(IEvent* event) override;
    bool16 MouseWheel(IEvent* event) override;

private:
    void HandleClick(IEvent* event, bool16 doubleClick);
    // Shows or hides the set's rules directly below its row at `index`.
    void ToggleRuleSet(ITBTableController* model, TBUIFormattingRulesRuleSetRow* set, int32 index) const;
    void SelectOnClick(IEvent* event, ITBTableController* model, int32 index, bool16& dragDecided) const;
    // Whether a drag ran.
    bool16 DragSelection(IEvent* event, ITBTableController* model) const;
    void Tell(bool16 doubleClick);
};
