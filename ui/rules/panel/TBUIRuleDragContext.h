#pragma once
// What a drag out of the formatting rules panel carries while it runs: no project, record or
// field, and the dragged rule's data (nil for a rule set). Made, it is the plug-in's dragged
// field, which the drop targets read; gone, the rule data is released and the dragged field
// is what it was before, however the drag ended.

#include "ITBRuleData.h"
#include "ITBUIDragState.h"
#include "TBProjectProductField.h"

class TBUIRuleDragContext {
public:
    // Holds a reference on `rule` (nil: a rule set is dragged).
    explicit TBUIRuleDragContext(ITBRuleData* rule) : fRule(rule), fScope(nullptr)
    {
        fScope.GetField().fReference = &fField;
        if (rule) rule->AddRef();
        fScope.GetField().fAttached = rule;
    }
    TBUIRuleDragContext(const TBUIRuleDragContext&) = delete;
    TBUIRuleDragContext& operator=(const TBUIRuleDragContext&) = delete;

    // Borrowed; nil for a rule set.
    ITBRuleData* GetRuleData() const { return fRule; }
    const TBProjectProductField& GetField() const { return fField; }
    int32 GetFlags() const { return fFlags; }

    // The rule data of the rules panel's drag under way (borrowed), nil for a rule set or
    // when no rule drag runs.
    static ITBRuleData* GetDraggedRule()
    {
        InterfacePtr<ITBUIDragState> state(TBUIDragStateAccess::Query());
        TBUIDraggedField* field = state ? state->GetCurrentDraggedField() : nullptr;
        if (!field || !field->fAttached || state->GetCurrentDragSource() != ITBUIDragState::kDragRows) return nullptr;
        InterfacePtr<ITBRuleData> rule(field->fAttached, IID_ITBRULEDATA);
        return rule.get();
    }

private:
    TBProjectProductField fField;
    int32 fFlags = 0;
    ITBRuleData* fRule;
    // Last: it ends first, releasing the rule while the field it points to still lives.
    TBUIDraggedFieldScope fScope;
};
