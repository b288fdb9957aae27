#pragma once
// ITBRuleFacade on page items. The applied rule's name is the item's rule data's; the record
// sets live in the page item's own record-sets data.

#include "ITBRuleFacade.h"
#include "objectmodel/CPMUnknown.h"

class IPMStream;

class TBRuleFacade : public CPMUnknown<ITBRuleFacade> {
public:
    explicit TBRuleFacade(IPMUnknown* boss);

    bool16 HasAppliedRule() const override { return GetAppliedRule().empty() ? kFalse : kTrue; }
    WideString GetAppliedRule() const override;
    void SetAppliedRule(const WideString& ruleName) override;
    ErrorCode ProcessSetRecordSetsDataCmd(const TBRecordSets& sets, const TBRecordSet* paginationLevel) override;
    ErrorCode StoreDSVAndRecordSetsData(ITBDSV* dsv, const ITBRecordSetsCmdData* data) override;
    ErrorCode ProcessSetDSVDataCmd(ITBDSV* dsv) override;
    ErrorCode ProcessSetRuleDataCmd(ITBRuleData* rule) override;

    void ComputeStatus(ITBDSV* dsv) override;
    int32 GetStatusFlags() const override { return fStatus; }
    PMString GetRuleNameFromField(TBRulePaginationData& pagination) override;
    ErrorCode _ProcessOrScheduleCopyRulePIData(const UIDRef& target, bool16 now) override;

    void ReadWrite(IPMStream* stream, ImplementationID implementation);

private:
    // Documents written before the rule data kept the name hold it here; it is read as the
    // name while the rule data has none, and never written again.
    WideString fLegacyAppliedRule;
    // Of the last ComputeStatus; not stored.
    int32 fStatus = 0;
};
