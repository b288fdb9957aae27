#pragma once
// Pairs of positions (below 2^32) found by a 64-bit hash of what stands there: an
// open-addressed table of 16-byte slots, so that a long list makes no node per entry and a
// look-up reads one run of neighbouring slots. Several pairs may stand under one hash (a key
// listed twice, or two keys whose hashes meet): a look-up hands each to the caller, who
// compares the keys themselves.

#include "base/BaseTypes.h"

#include <cstddef>
#include <vector>

class TBHashedPositions {
public:
    void Clear()
    {
        fSlots.clear();
        fUsed = 0;
    }
    // Room for `count` pairs in all.
    void Reserve(size_t count)
    {
        if (count * 2 > fSlots.size()) Grow(count);
    }
    void Add(uint64 hash, size_t first, size_t second = 0)
    {
        if ((fUsed + 1) * 2 > fSlots.size()) Grow(fUsed + 1);
        Place({hash, static_cast<uint32>(first + 1), static_cast<uint32>(second)});
        ++fUsed;
    }
    // `visit(first, second)` for each pair added under `hash`, in no set order.
    template <typename Visit>
    void ForEach(uint64 hash, Visit&& visit) const
    {
        if (fSlots.empty()) return;
        const size_t mask = fSlots.size() - 1;
        for (size_t i = Home(hash, mask);; i = (i + 1) & mask) {
            const Slot& slot = fSlots[i];
            if (slot.fFirst == 0) return;
            if (slot.fHash == hash) visit(static_cast<size_t>(slot.fFirst - 1), static_cast<size_t>(slot.fSecond));
        }
    }

private:
    // First + 1 (0: a free slot) and second.
    struct Slot {
        uint64 fHash = 0;
        uint32 fFirst = 0;
        uint32 fSecond = 0;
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
            if (slot.fFirst != 0) Place(slot);
    }
    void Place(const Slot& slot)
    {
        const size_t mask = fSlots.size() - 1;
        size_t i = Home(slot.fHash, mask);
        while (fSlots[i].fFirst != 0) i = (i + 1) & mask;
        fSlots[i] = slot;
    }
    std::vector<Slot> fSlots;  // a power of two long
    size_t fUsed = 0;
};
