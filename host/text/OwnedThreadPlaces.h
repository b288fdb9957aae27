#pragma once
// The places of a story's owned threads by (owner, key), in one flat table. A table's cells
// are looked up row by row, and a cell's key follows the one before it: such keys fall on
// neighbouring slots, so walking a table of thousands of cells reads the table front to
// back instead of chasing a node per cell across the heap.

#include <cstddef>
#include <cstdint>
#include <vector>

class OwnedThreadPlaces {
public:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    // Room for `count` entries without growing.
    void Reserve(size_t count);
    void Clear();
    // The place kept for `key`, or kNone.
    size_t Find(uint64_t key) const;
    // Keeps `place` for `key` unless it has one already.
    void TryEmplace(uint64_t key, size_t place);
    void Erase(uint64_t key);

private:
    struct Slot {
        uint64_t fKey = 0;
        size_t fPlace = kNone;  // kNone: empty
    };
    size_t SlotOf(uint64_t key) const;
    void Grow(size_t capacity);

    std::vector<Slot> fSlots;  // a power of two in size, at most half full
    size_t fCount = 0;
};
