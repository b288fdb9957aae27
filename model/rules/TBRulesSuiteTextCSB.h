#pragma once
// ITBRulesSuite of a text selection (a caret or a run of text). In text a rule set belongs
// to the whole story and the rules it placed are record ranges between record markers, so
// the suite offers the rule-set operations, the rules placed in the selected text, the
// update of the record around the selection, the story as the object of black-box data and
// the record sets of the record around the selection; the operations on placed rule frames
// answer false and 1. No state: every call reads the boss's text target.

#include "ITBRulesSuite.h"

#include "base/RangeData.h"
#include "objectmodel/CPMUnknown.h"

class ITextModel;

class TBRulesSuiteTextCSB : public CPMUnknown<ITBRulesSuite> {
public:
    explicit TBRulesSuiteTextCSB(IPMUnknown* boss) : CPMUnknown<ITBRulesSuite>(boss) {}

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
    // The story of the text target (one reference), null without target or story;
    // `range` (may be null) receives the selected range.
    ITextModel* QueryStory(RangeData* range = nullptr) const;
    bool16 HaveTextModelTarget() const;
    bool16 HasRuleSetApplied() const;
    // The name the story's applied-rule-set data holds; empty without it.
    WideString AppliedRuleSetName() const;
};
