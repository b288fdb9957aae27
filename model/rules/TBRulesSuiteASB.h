#pragma once
// ITBRulesSuite on the host's abstract selection boss: every operation goes to the concrete
// suites of the selection through the host's forwarding templates, tests through
// AnyCSBSupports, actions through Process, the three queries through CallEach, arguments
// bound by reference so that each suite fills the caller's own. No logic and no state of
// its own, but for one thing: with no concrete suite an action has done nothing and failed
// at nothing, so it answers 0 without opening a command sequence.

#include "ITBRulesSuite.h"

#include "objectmodel/CPMUnknown.h"

class TBRulesSuiteASB : public CPMUnknown<ITBRulesSuite> {
public:
    explicit TBRulesSuiteASB(IPMUnknown* boss) : CPMUnknown<ITBRulesSuite>(boss) {}

    bool16 CanCreateNewRuleFromSelection() const override;
    ErrorCode CreateNewRuleFromSelection() const override;
    bool16 CanPlaceDataUsingRules() const override;
    ErrorCode PlaceDataUsingRules(const UIDRef& view, ITBProductGroupWrapper* wrapper) const override;
    bool16 CanApplyRuleSet() const override;
    ErrorCode ApplyRuleSet(const WideString& ruleSet) const override;
    bool16 CanApplyRule() const override;
    ErrorCode ApplyRule(const WideString& rule) const override;
    bool16 CanDetachRuleSet() const override;
    ErrorCode DetachRuleSet() const override;
    bool16 CanDetachRule() const override;
    ErrorCode DetachRule() const override;
    bool16 CanGetSelectedRuleSets() const override;
    void GetSelectedRuleSets(K2Vector<WideString>& ruleSets) const override;
    bool16 CanGetSelectedRules() const override;
    void GetSelectedRules(K2Vector<WideString>& rules) const override;
    bool16 CanInspectRule() const override;
    bool16 CanPutRulesBack() const override;
    ErrorCode PutRulesBack() const override;
    bool16 CanUpdateSelectedRules() const override;
    ErrorCode UpdateSelectedRules() const override;
    bool16 CanGetOneBlackBoxData() const override;
    ErrorCode GetOneBlackBoxData(UIDRef& object) const override;
    bool16 CanQuerySelectedRecordSetsPersistData() const override;
    void QuerySelectedRecordSetsPersistData(ITBRecordSetsPersistData** data) const override;
    bool16 CanLockRules() const override;
    ErrorCode LockRules() const override;
    bool16 CanUnlockRules() const override;
    ErrorCode UnlockRules() const override;
    bool16 CanMarkForUpdate() const override;
    ErrorCode MarkForUpdate() const override;

    // Kept for the abstract suite's table; nothing calls them: false, and 1.
    virtual bool16 CanUpdatePlacedRules() const;
    virtual ErrorCode UpdatePlacedRules() const;

private:
    // Process, but 0 at once when no concrete suite serves the selection.
    template <class Functor>
    ErrorCode ProcessEach(const Functor& call) const;
};
