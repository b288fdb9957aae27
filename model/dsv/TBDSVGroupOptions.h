#pragma once
// ITBDSVGroupOptions on the view boss (persistent) and on the set-group-options command.

#include "ITBDSVGroupOptions.h"
#include "objectmodel/CPMUnknown.h"

class IPMStream;

class TBDSVGroupOptions : public CPMUnknown<ITBDSVGroupOptions> {
public:
    explicit TBDSVGroupOptions(IPMUnknown* boss);

    const K2Vector<GroupCriteria>& GetCriteriaList() const override { return fCriteria; }
    void SetCriteriaList(const K2Vector<GroupCriteria>& criteria) override;
    int32 GetGroupOptionValue() const override { return fGroupOptionValue; }
    void SetGroupOptionValue(int32 value) override;
    bool16 GetHideSingleEmptyGroups() const override { return fHideSingleEmptyGroups; }
    void SetHideSingleEmptyGroups(bool16 hide) override;
    void Clone(const ITBDSVGroupOptions* other) override;
    bool16 Compare(const ITBDSVGroupOptions* other) const override;

    void ReadWrite(IPMStream* stream, ImplementationID implementation);

private:
    K2Vector<GroupCriteria> fCriteria;
    int32 fGroupOptionValue = 0;
    bool16 fHideSingleEmptyGroups = kFalse;
};
