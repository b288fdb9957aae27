#include "TBRecordStoreRuns.h"

void TBRecordStoreRuns::AddRun(size_t at, const TBValueStore* store, uint32 row)
{
    // Past a run for every 16 records, a pass reading the runs saves little over reading the
    // records, and the runs' own memory grows towards theirs.
    constexpr size_t kRecordsARunAtLeast = 16;
    if (fRuns.size() >= fCount / kRecordsARunAtLeast + 16) {
        fRuns.clear();
        fTelling = false;
        return;
    }
    fRuns.push_back(Run{at, row, 1, store});
}
