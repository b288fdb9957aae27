#pragma once
// The facade of a placed rule's page item (see ITBRuleFacade). Documents written before the
// rule persist data kept the rule's name hold it in this implementation's own record: it is
// read as the name while the persist data has none, and written back only while there is one
// (other items' records hold nothing).

#include "ITBRuleFacade.h"

#include "objectmodel/CPMUnknown.h"

class IPMStream;

class TBRuleFacade : public CPMUnknown<ITBRuleFacade> {
public:
    explicit TBRuleFacade(IPMUnknown* boss);

    ErrorCode ProcessSetRecordSetsDataCmd(const TBRecordSets& sets, const TBRecordSet* paginationLevel) override;
    ErrorCode ProcessSetDSVDataCmd(ITBDSV* dsv) override;
    ErrorCode ProcessSetRuleDataCmd(ITBRuleData* rule) override;
    ErrorCode _ProcessOrScheduleCopyRulePIData(const UIDRef& target, bool16 now) override;
    ITBRecordList* QueryRecords(InterfacePtr<ITBProject>& project) override;
    int32 ComputeStatus(ITBDSV* dsv) override;
    bool16 IsAssignedDataUpToDate() override;
    int32 GetStatus() const override { return fStatus; }
    WideString GetAppliedRule() const override;
    bool16 HasAppliedRule() const override { return GetAppliedRule().empty() ? kFalse : kTrue; }
    ErrorCode StoreDSVAndRecordSetsData(ITBDSV* dsv, const ITBRecordSetsCmdData* data) override;
    ErrorCode CreateDSV(UIDRef& view, ITBRecordSetsPersistData* data) override;
    PMString GetRuleNameFromField(TBRulePaginationData& pagination) override;
    bool16 PopulatedWithData() override;
    ErrorCode GetDataSourceName(WideString& name) override;
    ErrorCode SetDataSourceName(const WideString& name) override;

    void ReadWrite(IPMStream* stream, ImplementationID implementation);

private:
    // Creates the command of `cls` on this item, lets `fill` give it its data (false: the
    // command lacks it), processes or schedules it.
    template <typename Fill>
    ErrorCode RunCommand(ClassID cls, const UIDList& items, bool16 now, Fill fill);

    WideString fLegacyAppliedRule;
    int32 fStatus = kRuleStatusNotComputed;
};
