#pragma once
// ITBRuleFacade on page items. Until the formatting-rules model keeps rule boxes itself,
// the facade keeps the applied rule's name, persistently. The record sets live in the page
// item's own record-sets data.

#include "ITBRuleFacade.h"
#include "objectmodel/CPMUnknown.h"

class IPMStream;

class TBRuleFacade : public CPMUnknown<ITBRuleFacade> {
public:
    explicit TBRuleFacade(IPMUnknown* boss);

    bool16 HasAppliedRule() const override { return fAppliedRule.empty() ? kFalse : kTrue; }
    WideString GetAppliedRule() const override { return fAppliedRule; }
    void SetAppliedRule(const WideString& ruleName) override;
    ErrorCode ProcessSetRecordSetsDataCmd(const TBRecordSets& sets, const TBRecordSet* paginationLevel) override;
    ErrorCode StoreDSVAndRecordSetsData(ITBDSV* dsv, const ITBRecordSetsCmdData* data) override;

    void ReadWrite(IPMStream* stream, ImplementationID implementation);

private:
    WideString fAppliedRule;
};
