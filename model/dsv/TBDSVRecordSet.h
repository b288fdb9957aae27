#pragma once
// ITBDSVRecordSet on the view boss. Not persistent.

#include "ITBDSVRecordSet.h"
#include "TBRecordSets.h"
#include "objectmodel/CPMUnknown.h"

class TBDSVRecordSet : public CPMUnknown<ITBDSVRecordSet> {
public:
    // A field match on this field name holds for every record.
    static constexpr const char* kTopLevelGroupField = "TBTopLevelGroupWrapper";

    explicit TBDSVRecordSet(IPMUnknown* boss);

    int32 Populate(bool16 flag) override;
    void SetRecordSets(const TBRecordSets* sets) override;
    ITBProductGroupWrapper* QueryTopLevelWrapper() override;
    const TBRecordSets& GetRecordSets() const override { return fRecordSets; }

private:
    TBRecordSets fRecordSets;
};
