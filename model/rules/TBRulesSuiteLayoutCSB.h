#pragma once
// ITBRulesSuite of a layout selection (page items selected as objects). It serves two uses
// of rules that can be selected on a page: placed rules (page items whose rule persist data
// names a rule) and the rule sets of the stories of selected text frames. The rules manager
// of the document makes, finds and updates rules, placed items change through their rule
// facade and the rule persist-data command, stories through their rule-set facade. No state:
// every call reads the selection from the boss's layout target.

#include "ITBRulesSuite.h"

#include "objectmodel/CPMUnknown.h"

class TBRulesSuiteLayoutCSB : public CPMUnknown<ITBRulesSuite> {
public:
    explicit TBRulesSuiteLayoutCSB(IPMUnknown* boss) : CPMUnknown<ITBRulesSuite>(boss) {}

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

private:
    // The selected page items, all of them or those carrying `iid`, in selection order;
    // empty without a layout target.
    UIDList GetSelectedItems() const;
    UIDList GetSelectedItems(PMIID iid) const;
    UIDList GetSelectedRuleFrames() const;

    bool16 HasOneSelectedTextFrame() const;
    bool16 SelectionHasRuleSetApplied() const;
    bool16 HasOneSelectedFrame() const;
    bool16 SelectionHasRuleApplied(bool16 skipAnchoredInRuleSet) const;
    bool16 SelectionHasUnlockedRuleApplied(bool16 skipAnchored) const;
    bool16 SelectionHasLockedRuleApplied(bool16 skipAnchored) const;
    bool16 IsOneFrameSelectedWithRule(UIDRef* frame) const;
    ErrorCode LockRulesInSelection(bool16 lock) const;
    // The second phase of UpdateSelectedRules: the selected text frames' rule sets applied
    // again, one call per run of touching frames of a story; the first failure.
    ErrorCode ReapplyRuleSetsOfSelectedText() const;
};
