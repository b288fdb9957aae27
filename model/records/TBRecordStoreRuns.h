#pragma once
// Where the records of a list lie in their stores, told by a pass that reads every record for
// its own ends, so that a later pass over the same list, unchanged since, finds each record's
// store and row without reading it: a million records lie apart in memory, and a pass that
// waits on each of them costs more than the work it does with them. Kept as runs of records one
// after another in the list that are rows one after another of one store and hold only cells
// (TBRecord::HoldsOnlyCells); the records between runs are read as before.
//
// The teller names each record in the list's order (Begin, Add for each, End); a pass that
// stops early, or records too scattered to be worth runs, leave nothing known (Knows false).
// Nothing here tells whether the records changed since: the owner hands the runs on only
// where nothing could have changed them.

#include "base/BaseTypes.h"

#include <cstddef>
#include <vector>

class ITBRecord;
class TBValueStore;

class TBRecordStoreRuns {
public:
    struct Run {
        // The first record's place in the list, and its row.
        size_t fAt = 0;
        uint32 fRow = 0;
        uint32 fCount = 0;
        const TBValueStore* fStore = nullptr;
    };

    void Forget()
    {
        fRuns.clear();
        fRuns.shrink_to_fit();
        fFirst = nullptr;
        fCount = 0;
        fTold = 0;
        fTelling = false;
        fKnown = false;
    }
    void Begin(ITBRecord* const* first, size_t count)
    {
        Forget();
        fFirst = first;
        fCount = count;
        fTelling = true;
    }
    // The next record of the list: `store` nil for one that is not a record of cells only.
    [[gnu::always_inline]] void Add(const TBValueStore* store, uint32 row)
    {
        const size_t at = fTold++;
        if (!store || !fTelling) return;
        if (!fRuns.empty()) {
            Run& last = fRuns.back();
            if (last.fStore == store && last.fAt + last.fCount == at && last.fRow + last.fCount == row) {
                ++last.fCount;
                return;
            }
        }
        AddRun(at, store, row);
    }
    void End()
    {
        const bool known = fTelling && fTold == fCount;
        if (!known) Forget();
        fTelling = false;
        fKnown = known;
    }
    // Whether the runs tell the records [first, first + count) in full.
    bool Knows(ITBRecord* const* first, size_t count) const { return fKnown && fFirst == first && fCount == count; }
    const std::vector<Run>& Runs() const { return fRuns; }

    // Forgets the runs when it goes, for an owner that holds them for a span of its own.
    class ForgottenAtEnd {
    public:
        explicit ForgottenAtEnd(TBRecordStoreRuns& runs) : fRuns(runs) {}
        ForgottenAtEnd(const ForgottenAtEnd&) = delete;
        ForgottenAtEnd& operator=(const ForgottenAtEnd&) = delete;
        ~ForgottenAtEnd() { fRuns.Forget(); }

    private:
        TBRecordStoreRuns& fRuns;
    };

private:
    void AddRun(size_t at, const TBValueStore* store, uint32 row);

    std::vector<Run> fRuns;
    ITBRecord* const* fFirst = nullptr;
    size_t fCount = 0;
    size_t fTold = 0;
    // Told since Begin, and not given up; told in full at End.
    bool fTelling = false;
    bool fKnown = false;
};
