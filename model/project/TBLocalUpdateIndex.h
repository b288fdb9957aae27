#pragma once
// Positions in the project's list of local updates found by the hash of a record key, or of a
// record key, field name and cell key: open-addressed tables of 16-byte slots, so that a long
// list makes no node per update and a look-up reads one run of neighbouring slots. Several
// positions may stand under one hash (a record in several entries of a read snapshot, or two
// keys whose hashes meet): a look-up hands each to the caller, who compares the keys.

#include "base/BaseTypes.h"

#include <cstddef>
#include <utility>
#include <vector>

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
    class Table {
    public:
        void Clear()
        {
            fSlots.clear();
            fUsed = 0;
        }
        void Reserve(size_t count)
        {
            if (count * 2 > fSlots.size()) Grow(count);
        }
        void Add(uint64 hash, size_t entry, size_t update)
        {
            if ((fUsed + 1) * 2 > fSlots.size()) Grow(fUsed + 1);
            Place({hash, static_cast<uint32>(entry + 1), static_cast<uint32>(update)});
            ++fUsed;
        }
        template <typename Visit>
        void ForEach(uint64 hash, Visit&& visit) const
        {
            if (fSlots.empty()) return;
            const size_t mask = fSlots.size() - 1;
            for (size_t i = Home(hash, mask);; i = (i + 1) & mask) {
                const Slot& slot = fSlots[i];
                if (slot.fEntry == 0) return;
                if (slot.fHash == hash) visit(static_cast<size_t>(slot.fEntry - 1), static_cast<size_t>(slot.fUpdate));
            }
        }

    private:
        // Entry + 1 (0: a free slot) and the update within the entry.
        struct Slot {
            uint64 fHash = 0;
            uint32 fEntry = 0;
            uint32 fUpdate = 0;
        };
        // The high bits folded in: a multiplicative hash's low bits mix least.
        static size_t Home(uint64 hash, size_t mask) { return static_cast<size_t>(hash ^ (hash >> 29)) & mask; }
        // Room for `count` slots at most half full; every slot placed again.
        void Grow(size_t count)
        {
            size_t capacity = 16;
            while (capacity < count * 2) capacity *= 2;
            std::vector<Slot> old(capacity);
            old.swap(fSlots);
            for (const Slot& slot : old)
                if (slot.fEntry != 0) Place(slot);
        }
        void Place(const Slot& slot)
        {
            const size_t mask = fSlots.size() - 1;
            size_t i = Home(slot.fHash, mask);
            while (fSlots[i].fEntry != 0) i = (i + 1) & mask;
            fSlots[i] = slot;
        }
        std::vector<Slot> fSlots;  // a power of two long
        size_t fUsed = 0;
    };
    Table fRecords;
    Table fCells;
};
