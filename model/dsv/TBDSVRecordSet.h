#pragma once
// ITBDSVRecordSet on the view boss. Not persistent.
//
// Until the view utilities fill the panel table from a record list, the records a
// population selects are kept here and the view's table is sized to them.

#include "ITBDSVRecordSet.h"
#include "TBRecordSets.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfacePtr.h"

class ITBRecordList;

class TBDSVRecordSet : public CPMUnknown<ITBDSVRecordSet> {
public:
    // A field match on this field name holds for every record.
    static constexpr const char* kTopLevelGroupField = "TBTopLevelGroupWrapper";

    explicit TBDSVRecordSet(IPMUnknown* boss);

    int32 Populate(bool16 flag) override;
    void SetRecordSets(const TBRecordSets* sets) override;
    const TBRecordSets& GetRecordSets() const override { return fRecordSets; }
    ITBRecordList* QueryPopulatedRecords() const override;

private:
    // Shows exactly `records` in the view.
    void PopulateWith(ITBRecordList* records);

    TBRecordSets fRecordSets;
    InterfacePtr<ITBRecordList> fPopulated;
};
