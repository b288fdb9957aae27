#pragma once
// The placed-count commands' entries, each holding a reference on its objects.

#include "ITBPlacedCountCmdData.h"
#include "base/SmallObjectAllocator.h"
#include "objectmodel/CPMUnknown.h"

#include <vector>

class TBPlacedCountCmdData : public CPMUnknown<ITBPlacedCountCmdData> {
public:
    explicit TBPlacedCountCmdData(IPMUnknown* boss) : CPMUnknown<ITBPlacedCountCmdData>(boss) {}
    ~TBPlacedCountCmdData() override;

    void Add(ITBProject* project, ITBRecord* record, ITBField* field, const PMString* text) override;
    const Entry* begin() const override { return fEntries.data(); }
    const Entry* end() const override { return fEntries.data() + fEntries.size(); }

private:
    // Kept while the command's undo step lives.
    std::vector<Entry, SmallObjectAllocator<Entry>> fEntries;
};
