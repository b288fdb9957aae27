/*
 * Carries record sets and an optional pagination level to a command as copies of its own, so the
 * caller's objects need not outlive the setter calls.
 */
#pragma once
// ITBRecordSetsCmdData on the set-record-sets command; lives as long as its command.

#include "ITBRecordSetsCmdData.h"
#include "TBRecordSets.h"
#include "objectmodel/CPMUnknown.h"

#include <memory>

class TBRecordSetsCmdData : public CPMUnknown<ITBRecordSetsCmdData> {
public:
    explicit TBRecordSetsCmdData(IPMUnknown* boss) : CPMUnknown<ITBRecordSetsCmdData>(boss) {}

    void SetRecordSets(const TBRecordSets& sets) override { fRecordSets = sets; }
    const TBRecordSets& GetRecordSets() const override { return fRecordSets; }
    void SetPaginationLevel(const TBRecordSet* level) override;
    // Null when no level is set; otherwise valid until the next SetPaginationLevel or the
    // command's end.
    const TBRecordSet* GetPaginationLevel() const override { return fPaginationLevel.get(); }

private:
    TBRecordSets fRecordSets;
    std::unique_ptr<TBRecordSet> fPaginationLevel;
};
