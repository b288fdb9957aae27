#pragma once
// Positions in the project's list of local updates, found by the hash of a record key, or of
// a record key, field name and cell key; the caller compares the keys at each position.

#include "TBHashedPositions.h"
#include "base/BaseTypes.h"

#include <cstddef>

class TBLocalUpdateIndex {
public:
    void Clear()
    {
        fRecords.Clear();
        fCells.Clear();
    }
    void Reserve(size_t records, size_t cells)
    {
        fRecords.Reserve(records);
        fCells.Reserve(cells);
    }
    void AddRecord(uint64 hash, size_t entry) { fRecords.Add(hash, entry, 0); }
    void AddCell(uint64 hash, size_t entry, size_t update) { fCells.Add(hash, entry, update); }
    // `visit(entry)` for each entry added under `hash`, in no set order.
    template <typename Visit>
    void ForEachRecord(uint64 hash, Visit&& visit) const
    {
        fRecords.ForEach(hash, [&](size_t entry, size_t) { visit(entry); });
    }
    // `visit(entry, update)` for each cell added under `hash`, in no set order.
    template <typename Visit>
    void ForEachCell(uint64 hash, Visit&& visit) const
    {
        fCells.ForEach(hash, visit);
    }

private:
    TBHashedPositions fRecords;
    TBHashedPositions fCells;
};
