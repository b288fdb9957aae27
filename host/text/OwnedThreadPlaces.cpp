#include "OwnedThreadPlaces.h"

#include <utility>

size_t OwnedThreadPlaces::SlotOf(uint64_t key) const
{
    // The owner spreads the tables apart; keys of one owner stay side by side.
    const auto owner = static_cast<uint32_t>(key >> 32);
    const auto own = static_cast<uint32_t>(key);
    return static_cast<size_t>(own + owner * 0x9E3779B1u) & (fSlots.size() - 1);
}

void OwnedThreadPlaces::Reserve(size_t count)
{
    size_t capacity = 16;
    while (capacity < 2 * count) capacity *= 2;
    if (capacity > fSlots.size()) Grow(capacity);
}

void OwnedThreadPlaces::Clear()
{
    fSlots.clear();
    fCount = 0;
}

size_t OwnedThreadPlaces::Find(uint64_t key) const
{
    if (fSlots.empty()) return kNone;
    const size_t mask = fSlots.size() - 1;
    for (size_t at = SlotOf(key);; at = (at + 1) & mask) {
        const Slot& slot = fSlots[at];
        if (slot.fPlace == kNone) return kNone;
        if (slot.fKey == key) return slot.fPlace;
    }
}

void OwnedThreadPlaces::TryEmplace(uint64_t key, size_t place)
{
    if (2 * (fCount + 1) > fSlots.size()) Grow(fSlots.empty() ? 16 : 2 * fSlots.size());
    const size_t mask = fSlots.size() - 1;
    for (size_t at = SlotOf(key);; at = (at + 1) & mask) {
        Slot& slot = fSlots[at];
        if (slot.fPlace != kNone && slot.fKey != key) continue;
        if (slot.fPlace == kNone) {
            slot = Slot{key, place};
            ++fCount;
        }
        return;
    }
}

void OwnedThreadPlaces::Erase(uint64_t key)
{
    if (fSlots.empty()) return;
    const size_t mask = fSlots.size() - 1;
    size_t hole = SlotOf(key);
    for (;; hole = (hole + 1) & mask) {
        if (fSlots[hole].fPlace == kNone) return;
        if (fSlots[hole].fKey == key) break;
    }
    // Later entries of the run that could stand in the hole move back into it, so a look-up
    // never stops at an empty slot before its entry.
    for (size_t next = (hole + 1) & mask; fSlots[next].fPlace != kNone; next = (next + 1) & mask) {
        const size_t home = SlotOf(fSlots[next].fKey);
        // The entry stays when its home lies cyclically in (hole, next].
        const bool stays = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (stays) continue;
        fSlots[hole] = fSlots[next];
        hole = next;
    }
    fSlots[hole] = Slot{};
    --fCount;
}

void OwnedThreadPlaces::Grow(size_t capacity)
{
    std::vector<Slot> old(capacity);
    std::swap(old, fSlots);
    fCount = 0;
    for (const Slot& slot : old)
        if (slot.fPlace != kNone) TryEmplace(slot.fKey, slot.fPlace);
}
