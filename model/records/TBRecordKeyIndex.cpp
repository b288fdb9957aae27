#include "TBRecordKeyIndex.h"

#include "ITBRecord.h"
#include "TBColumnWorkers.h"
#include "TBRecord.h"
#include "TBValueStore.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace {

// Records from which Add of many hashes their keys on several threads, and the threads beside
// the caller's it takes at most.
constexpr size_t kHashedOnThreads = size_t{1} << 16;
constexpr size_t kMostHashingThreads = 3;

// Slots for `records`, two thirds full: along a probe a record is met within a slot or two,
// eight slots to a cache line, where a table kept half full took a third more memory. It grows
// only past three quarters full, so that the records a synchronisation adds to an index built
// whole do not place every record again.
size_t SlotsFor(size_t records)
{
    return std::max<size_t>(16, records + records / 2 + 2);
}

// The `count` items less those at `positions` (ascending, each below `count`) closed up in
// their order, a run between two of them moved at a time; answers how many are left.
template <typename Item>
size_t CloseUp(Item* items, const std::vector<uint32>& positions, size_t count)
{
    if (positions.empty()) return count;
    size_t kept = positions.front();
    for (size_t d = 0; d < positions.size(); ++d) {
        const size_t from = positions[d] + size_t{1};
        const size_t to = d + 1 < positions.size() ? positions[d + 1] : count;
        std::memmove(items + kept, items + from, (to - from) * sizeof(Item));
        kept += to - from;
    }
    return kept;
}

// Of a block of 64 positions of a key index, those dropped and the count of those dropped
// before it.
struct KeyIndexDropBlock {
    uint64 fDropped = 0;
    uint32 fBefore = 0;
};

// Each slot of `count` takes its record's new position from `blocks`, or `left` for a record
// dropped; positions past `beyond` are taken as `beyond`. Without a branch a slot: the empty
// slots and the records dropped lie at random among the others.
template <bool kCountsBits>
[[gnu::always_inline]] inline void RenumberKeyIndexSlotsIn(uint32* slots, size_t count, const KeyIndexDropBlock* blocks,
                                                          uint32 mask, uint32 beyond, uint32 left)
{
    for (size_t s = 0; s < count; ++s) {
        const uint32 slot = slots[s];
        const uint32 at = std::min(slot & mask, beyond);
        const KeyIndexDropBlock& block = blocks[at / 64];
        const uint64 bit = uint64{1} << (at % 64);
        const uint64 below = block.fDropped & (bit - 1);
        // The count of bits is a call on a processor of the base instruction set: most records
        // have none dropped before them in their block.
        const uint32 within = kCountsBits || below ? static_cast<uint32>(std::popcount(below)) : 0;
        // The position bits, at least that many above 0 for a record kept, take no borrow.
        const uint32 renumbered = slot - block.fBefore - within;
        slots[s] = (block.fDropped & bit) ? left : renumbered;
    }
}

void RenumberKeyIndexSlots(uint32* slots, size_t count, const KeyIndexDropBlock* blocks, uint32 mask, uint32 beyond,
                           uint32 left)
{
    RenumberKeyIndexSlotsIn<false>(slots, count, blocks, mask, beyond, left);
}

[[gnu::target("popcnt")]] void RenumberKeyIndexSlotsCounting(uint32* slots, size_t count,
                                                            const KeyIndexDropBlock* blocks, uint32 mask,
                                                            uint32 beyond, uint32 left)
{
    RenumberKeyIndexSlotsIn<true>(slots, count, blocks, mask, beyond, left);
}

// The positions are strictly ascending and below `count`.
bool Dropping(const std::vector<uint32>& positions, size_t count)
{
    return positions.empty() ||
           (positions.back() < count &&
            std::adjacent_find(positions.begin(), positions.end(), std::greater_equal<>()) == positions.end());
}

}  // namespace

TBRecordKeyIndex::KeyOf::KeyOf(const ITBRecord* record)
{
    const TBRecord* plain = TBRecord::PlainOf(record);
    fStored = plain && plain->GetStoredKey(fText);
    if (!fStored) fUnits = record->GetUniqueIdentifier().Units();
}

size_t TBRecordKeyIndex::KeyOf::Hash() const
{
    return fStored ? fText.Hash() : TBTextArena::HashUnits(fUnits);
}

bool TBRecordKeyIndex::KeyOf::Equals(const KeyOf& other) const
{
    if (other.fStored) return fStored ? fText.Equals(other.fText) : other.fText.Equals(fUnits);
    return Equals(other.fUnits);
}

bool TBRecordKeyIndex::KeyOf::Equals(std::u16string_view units) const
{
    return fStored ? fText.Equals(units) : fUnits == units;
}

void TBRecordKeyIndex::Clear()
{
    // The memory goes too: a closed or rebuilt index of a large project should not keep it.
    std::vector<ITBRecord*>().swap(fRecords);
    std::vector<uint8>().swap(fTags);
    decltype(fSlots)().swap(fSlots);
    fList = nullptr;
    fCount = 0;
    fFingerprint = 0;
    fPositionBits = 32;
    fPositionMask = 0xFFFFFFFFu;
    fLeftSlots = 0;
    fRepeatedKeys = false;
}

std::vector<ITBRecord*> TBRecordKeyIndex::TakeRecords()
{
    std::vector<ITBRecord*> records;
    records.swap(fRecords);
    Clear();
    return records;
}

void TBRecordKeyIndex::ReserveRecords(size_t records)
{
    if ((fList || fRecords.capacity() >= records) && fTags.capacity() >= records) return;
    // Room past the records asked for: a synchronisation adds a few records to a million, and
    // each moved the whole list (8 MB) to one a thousand longer. Room never written is not
    // resident.
    const size_t room = records + records / 64;
    if (!fList) fRecords.reserve(room);
    fTags.reserve(room);
}

void TBRecordKeyIndex::Reserve(size_t records)
{
    ReserveRecords(records);
    // The slots too: growing them by doubling would place every record again each time.
    if (Full(records)) Grow(records);
}

void TBRecordKeyIndex::Grow(size_t records)
{
    // Growing by half again at least keeps records added one at a time cheap. A table full of
    // the slots records dropped left is laid out again at its size while the records alone
    // leave it the room of a table made for them.
    const size_t needed = SlotsFor(std::max(records, Size()));
    const size_t size = fLeftSlots && needed <= fSlots.size() ? fSlots.size()
                                                              : std::max(needed, fSlots.size() + fSlots.size() / 2);
    const std::vector<uint32> hashes = HashesByPosition();
    MakeSlots(size);
    for (size_t i = 0; i < hashes.size(); ++i) {
        size_t slot = Home(hashes[i]);
        while (PositionAt(slot)) slot = Next(slot);
        fSlots[slot] = SlotOf(i, hashes[i]);
    }
}

void TBRecordKeyIndex::MakeSlots(size_t count)
{
    // A table holds fewer records than slots: a position + 1 below the count, bounded by the
    // most records an index takes, leaves the value of all bits set free. The bits a table of
    // fewer than 16 million slots does not need for them keep eight bits of the hash.
    const uint64 most = std::min<uint64>(count, 0xFFFFFFFEu) + 1;
    fPositionBits = std::max<uint32>(24, static_cast<uint32>(std::bit_width(most)));
    fPositionMask = fPositionBits >= 32 ? 0xFFFFFFFFu : (uint32{1} << fPositionBits) - 1;
    decltype(fSlots)().swap(fSlots);
    fSlots.assign(count, 0);
    fLeftSlots = 0;
}

uint32 TBRecordKeyIndex::HashAt(size_t position) const
{
    return static_cast<uint32>(KeyOf(Base()[position]).Hash());
}

std::vector<uint32> TBRecordKeyIndex::HashesByPosition() const
{
    std::vector<uint32> hashes(Held());
    for (size_t i = 0; i < hashes.size(); ++i) hashes[i] = HashAt(i);
    return hashes;
}

uint64 TBRecordKeyIndex::Fingerprint(ITBRecord* const* records, size_t first, size_t count)
{
    uint64 sum = 0;
    for (size_t i = 0; i < count; ++i) sum += FingerprintTerm(records[i], first + i);
    return sum;
}

void TBRecordKeyIndex::AddList(const RecordList& list)
{
    Clear();
    ITBRecord* const* const first = list.begin();
    const auto count = static_cast<size_t>(list.Length());
    // Positions of the index are the list's: a null in it leaves the index its own copy.
    if (std::find(first, first + count, nullptr) != first + count) return Add(first, first + count);
    if (count > 0xFFFFFFFEu) throw std::length_error("too many records for the key index");
    const Hashes hashes = HashesOf(first, count);
    fList = &list;
    if (Full(count)) Grow(count);
    ReserveRecords(count);
    fTags.resize(count);
    for (size_t i = 0; i < count; ++i) fTags[i] = TagOf(hashes[i]);
    fCount = count;
    fFingerprint = Fingerprint(first, 0, count);
    PlaceAll(0, hashes.data(), hashes.size());
}

bool TBRecordKeyIndex::Opens(const RecordList& list) const
{
    return fList == &list && static_cast<size_t>(list.Length()) >= fCount &&
           Fingerprint(list.begin(), 0, fCount) == fFingerprint;
}

bool TBRecordKeyIndex::MoveToList(const RecordList& list)
{
    if (!fList || static_cast<size_t>(list.Length()) != fCount || Fingerprint(list.begin(), 0, fCount) != fFingerprint)
        return false;
    fList = &list;
    return true;
}

bool TBRecordKeyIndex::AddListTail()
{
    if (!fList) return false;
    const size_t start = fCount;
    const auto end = static_cast<size_t>(fList->Length());
    if (end == start) return true;
    if (end > 0xFFFFFFFEu) throw std::length_error("too many records for the key index");
    ITBRecord* const* const first = fList->begin() + start;
    const size_t count = end - start;
    if (std::find(first, first + count, nullptr) != first + count) return false;
    const Hashes hashes = HashesOf(first, count);
    if (Full(end)) Grow(end);
    ReserveRecords(end);
    fTags.resize(end);
    for (size_t i = 0; i < count; ++i) fTags[start + i] = TagOf(hashes[i]);
    fCount = end;
    fFingerprint += Fingerprint(first, start, count);
    PlaceAll(start, hashes.data(), hashes.size());
    return true;
}

bool TBRecordKeyIndex::FollowReorder(const std::vector<size_t>& order)
{
    // Of a repeated key, the record first in the new order is the one to find: placed afresh.
    if (!fList || fRepeatedKeys || order.size() != fCount || static_cast<size_t>(fList->Length()) != fCount)
        return false;
    // The slots keep their places (the keys did not change), each taking its record's new
    // position: no key is read.
    std::vector<uint32> moved(fCount);  // new position + 1
    std::vector<uint8> tags(fCount);
    for (size_t i = 0; i < fCount; ++i) {
        moved[order[i]] = static_cast<uint32>(i + 1);
        tags[i] = fTags[order[i]];
    }
    fTags.swap(tags);
    for (uint32& slot : fSlots)
        if (const uint32 at = slot & fPositionMask; at && at <= fCount)
            slot = (slot & ~fPositionMask) | moved[at - 1];
    fFingerprint = Fingerprint(fList->begin(), 0, fCount);
    fLastFound = 0;
    return true;
}

TBRecordKeyIndex::Hashes TBRecordKeyIndex::HashesOf(ITBRecord* const* first, size_t count)
{
    if (count >= kHashedOnThreads) return HashesOnThreads(first, count);
    Hashes hashes(count);
    for (size_t i = 0; i < count; ++i) hashes[i] = static_cast<uint32>(KeyOf(first[i]).Hash());
    return hashes;
}

void TBRecordKeyIndex::Append(ITBRecord* record, uint32 hash)
{
    if (fList) throw std::logic_error("records join a key index that reads a list through the list");
    if (fRecords.size() >= 0xFFFFFFFEu) throw std::length_error("too many records for the key index");
    fRecords.push_back(record);
    fTags.push_back(TagOf(hash));
}

void TBRecordKeyIndex::Place(size_t position, uint32 hash)
{
    size_t slot = Home(hash);
    const uint32 tag = TagBitsOf(hash);
    // Every record added before under the same hash lies along this run of slots.
    for (; PositionAt(slot); slot = Next(slot)) {
        if (!fRepeatedKeys && (fSlots[slot] & ~fPositionMask) == tag && PositionAt(slot) - 1 < Held() &&
            KeyOf(Base()[PositionAt(slot) - 1]).Equals(KeyOf(Base()[position])))
            fRepeatedKeys = true;
    }
    fSlots[slot] = SlotOf(position, hash);
}

void TBRecordKeyIndex::Add(ITBRecord* record)
{
    if (!record) return;
    if (fList) {
        // Read from the list: it must hold the record where the index ends.
        if (fList->GetAt(static_cast<uint32>(fCount)) != record || fCount >= 0xFFFFFFFEu)
            throw std::logic_error("a record joins a key index that reads a list outside the list");
        if (Full(fCount + 1)) Grow(fCount + 1);
        const auto hash = static_cast<uint32>(KeyOf(record).Hash());
        fTags.push_back(TagOf(hash));
        fFingerprint += Fingerprint(&record, fCount, 1);
        ++fCount;
        Place(fCount - 1, hash);
        return;
    }
    if (Full(fRecords.size() + 1)) Grow(fRecords.size() + 1);
    const auto hash = static_cast<uint32>(KeyOf(record).Hash());
    Append(record, hash);
    Place(fRecords.size() - 1, hash);
}

void TBRecordKeyIndex::Add(ITBRecord* const* first, ITBRecord* const* last)
{
    // Record by record, each insertion waited for its record, its stored key and a random slot
    // in turn. The hashes are taken first, walking the records and their keys in the order
    // they were read; then each record is placed while the slot of one some places ahead is
    // fetched.
    if (fList) throw std::logic_error("records join a key index that reads a list through the list");
    const size_t start = fRecords.size();
    const auto given = static_cast<size_t>(last - first);
    const size_t count = given - static_cast<size_t>(std::count(first, last, nullptr));
    if (start + count > 0xFFFFFFFEu) throw std::length_error("too many records for the key index");
    if (Full(start + count)) Grow(start + count);
    ReserveRecords(start + count);
    // The hashes are kept only for the placing: the slots hold them after.
    if (count == given && count >= kHashedOnThreads) {
        const Hashes hashes = HashesOnThreads(first, count);
        // The records and their tags go in whole rather than a push (and its checks) a record.
        fRecords.insert(fRecords.end(), first, last);
        fTags.resize(start + count);
        uint8* tags = fTags.data() + start;
        for (size_t i = 0; i < count; ++i) tags[i] = TagOf(hashes[i]);
        PlaceAll(start, hashes.data(), hashes.size());
        return;
    }
    std::vector<uint32> hashes;
    hashes.reserve(count);
    for (ITBRecord* const* at = first; at != last; ++at) {
        if (!*at) continue;
        hashes.push_back(static_cast<uint32>(KeyOf(*at).Hash()));
        Append(*at, hashes.back());
    }
    PlaceAll(start, hashes);
}

TBRecordKeyIndex::Hashes TBRecordKeyIndex::HashesOnThreads(ITBRecord* const* first, size_t count)
{
    // The keys a store holds are hashed a stretch of records a thread, read where they lie;
    // any other key (a record may make its string when asked) is hashed on this thread, and
    // all of them before any record joins the index, which a failure then leaves as it was.
    Hashes hashes(count);
    constexpr size_t kStretch = size_t{1} << 15;
    const size_t stretches = (count + kStretch - 1) / kStretch;
    // The records of each stretch whose key no store holds, most often none: a byte a record
    // telling them was a megabyte of fresh pages.
    std::vector<std::vector<uint32>> others(stretches);
    TBColumnWorkers workers(TBColumnWorkers::Beside(kMostHashingThreads));
    workers.Run(stretches, [&](size_t stretch) {
        const size_t end = std::min(count, (stretch + 1) * kStretch);
        for (size_t i = stretch * kStretch; i < end; ++i) {
            // The key taken by value: filled in through a reference and read back at once, its
            // bytes were a stall (a store not forwarded to the load) in every hash.
            const TBRecord* plain = TBRecord::PlainOf(first[i]);
            const TBValueStore* store = plain ? plain->GetStore() : nullptr;
            if (!store) {
                others[stretch].push_back(static_cast<uint32>(i));
                continue;
            }
            const TBTextArena::Text key = store->GetKey(plain->GetRow());
            hashes[i] = static_cast<uint32>(key.Hash());
        }
    });
    for (const std::vector<uint32>& stretch : others)
        for (const uint32 i : stretch) hashes[i] = static_cast<uint32>(KeyOf(first[i]).Hash());
    return hashes;
}

std::vector<ITBRecord*> TBRecordKeyIndex::Remove(const std::vector<uint32>& positions)
{
    std::vector<ITBRecord*> removed;
    if (positions.empty()) return removed;
    if (fList) throw std::logic_error("records leave a key index that reads a list through the list");
    if (!Dropping(positions, fRecords.size())) throw std::logic_error("records leave a key index out of order");
    // Past a quarter of the records, placing the others afresh leaves a table made for them.
    if (!fRepeatedKeys && 4 * positions.size() <= fRecords.size()) return RemoveWhereTheyLie(positions);
    removed.reserve(positions.size());
    for (const uint32 position : positions) removed.push_back(fRecords[position]);
    fRecords.resize(CloseUp(fRecords.data(), positions, fRecords.size()));
    fTags.resize(CloseUp(fTags.data(), positions, fTags.size()));
    const std::vector<uint32> hashes = HashesByPosition();
    // Placed again in their order, each repeated key is met anew: only the records left decide.
    fRepeatedKeys = false;
    fLastFound = 0;
    std::fill(fSlots.begin(), fSlots.end(), 0u);
    fLeftSlots = 0;
    PlaceAll(0, hashes);
    return removed;
}

std::vector<ITBRecord*> TBRecordKeyIndex::RemoveWhereTheyLie(const std::vector<uint32>& positions)
{
    std::vector<ITBRecord*> removed;
    removed.reserve(positions.size());
    for (const uint32 position : positions) removed.push_back(fRecords[position]);
    DropPositions(positions, fRecords.size());
    fRecords.resize(CloseUp(fRecords.data(), positions, fRecords.size()));
    fLastFound = 0;
    return removed;
}

bool TBRecordKeyIndex::RemoveFromList(const std::vector<uint32>& positions, const RecordList& gone)
{
    return RemoveFromList(positions, gone, fList ? Fingerprint(fList->begin(), 0, static_cast<size_t>(fList->Length())) : 0);
}

bool TBRecordKeyIndex::RemoveFromList(const std::vector<uint32>& positions, const RecordList& gone, uint64 fingerprint)
{
    if (!fList) return false;
    if (positions.empty()) return HoldsList(*fList);
    const RecordList& list = *fList;
    const size_t left = fCount - std::min(fCount, positions.size());
    // Anything but the records indexed less those named, in their order, is built afresh.
    const bool named = static_cast<size_t>(gone.Length()) == positions.size() &&
                       static_cast<size_t>(list.Length()) == left && Dropping(positions, fCount);
    if (!named) return false;
    if (fRepeatedKeys || 4 * positions.size() > fCount) {
        // Placed again in their order, each repeated key is met anew: only the records left decide.
        fLastFound = 0;
        AddList(list);
        return Borrows();
    }
    fLastFound = 0;
    DropPositions(positions, fCount);
    fCount = left;
    fFingerprint = fingerprint;
    return true;
}

void TBRecordKeyIndex::DropPositions(const std::vector<uint32>& positions, size_t held)
{
    // With every key once, a record's slot may stay where it lies when the ones before it in its
    // run go, so long as probes still pass the slots they leave: no key is read. Each record
    // kept takes its new position from the count of those dropped before its block of 64
    // positions and the mask of those dropped in it (a quarter of a megabyte a million records,
    // read in the slots' order), where a new position a record was 4 MB of fresh pages read at
    // random, and each record dropped had its slot found and its run moved back by the keys.
    // Numbered as the slots hold them, from 1: an empty slot (0) lies below every record in the
    // first block and stays empty; a slot left before is taken as the position past the last,
    // dropped again.
    const auto beyond = static_cast<uint32>(held + 1);
    std::vector<KeyIndexDropBlock> blocks(beyond / 64 + 1);
    for (const uint32 position : positions) {
        const size_t at = position + size_t{1};
        blocks[at / 64].fDropped |= uint64{1} << (at % 64);
    }
    blocks[beyond / 64].fDropped |= uint64{1} << (beyond % 64);
    uint32 before = 0;
    for (KeyIndexDropBlock& block : blocks) {
        block.fBefore = before;
        before += static_cast<uint32>(std::popcount(block.fDropped));
    }
    static const bool counts = __builtin_cpu_supports("popcnt");
    (counts ? RenumberKeyIndexSlotsCounting : RenumberKeyIndexSlots)(fSlots.data(), fSlots.size(), blocks.data(),
                                                                     fPositionMask, beyond, LeftSlot());
    // Each record held has one slot.
    fLeftSlots += positions.size();
    fTags.resize(CloseUp(fTags.data(), positions, held));
}

void TBRecordKeyIndex::PlaceAll(size_t start, const uint32* hashes, size_t count)
{
    // Place for each record, the table's shape in locals: a call a record, and the slots' stores
    // taken to change the mask and the table (both of 32-bit words), reloaded them every time.
    constexpr size_t kAhead = 16;
    uint32* const slots = fSlots.data();
    const size_t size = fSlots.size();
    const uint32 mask = fPositionMask;
    const uint32 bits = fPositionBits;
    const auto home = [size](uint32 hash) { return static_cast<size_t>((uint64{hash} * size) >> 32); };
    bool repeated = fRepeatedKeys;
    ITBRecord* const* const records = Base();
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) __builtin_prefetch(&slots[home(hashes[i + kAhead])], 1);
        const uint32 hash = hashes[i];
        const auto tag = static_cast<uint32>(uint64{hash} << bits) & ~mask;
        const size_t position = start + i;
        size_t slot = home(hash);
        // Every record added before under the same hash lies along this run of slots.
        for (uint32 held = slots[slot]; held & mask; held = slots[slot]) {
            if (!repeated && (held & ~mask) == tag && (held & mask) - 1 < count + start &&
                KeyOf(records[(held & mask) - 1]).Equals(KeyOf(records[position])))
                repeated = true;
            slot = slot + 1 == size ? 0 : slot + 1;
        }
        slots[slot] = static_cast<uint32>(position + 1) | tag;
    }
    fRepeatedKeys = repeated;
}

template <typename Key>
int64 TBRecordKeyIndex::FindKey(const Key& key, size_t hash) const
{
    if (fSlots.empty()) return -1;
    const auto wanted = static_cast<uint32>(hash);
    const uint32 tag = TagBitsOf(wanted);
    // Slots are filled in the order records are added, each at the first free one along its
    // probe: the first match met is the record added first.
    for (size_t slot = Home(wanted); PositionAt(slot); slot = Next(slot)) {
        if ((fSlots[slot] & ~fPositionMask) != tag) continue;
        const uint32 at = PositionAt(slot) - 1;
        const ITBRecord* record = RecordAt(at);
        if (record && KeyOf(record).Equals(key)) return at;
    }
    return -1;
}

ITBRecord* TBRecordKeyIndex::Find(std::u16string_view key) const
{
    // Keys are often asked in the order the records were added or in its reverse (the fields
    // of a document walked from its end): the records beside the one found last are tried
    // before a look in the table, whose slots lie anywhere in memory.
    const size_t hash = TBTextArena::HashUnits(key);
    int64 at = -1;
    if (!fRepeatedKeys) {
        for (const size_t guess : {fLastFound - 1, fLastFound + 1}) {
            if (guess < Held() && fTags[guess] == TagOf(static_cast<uint32>(hash)) &&
                KeyOf(Base()[guess]).Equals(key)) {
                at = static_cast<int64>(guess);
                break;
            }
        }
    }
    if (at < 0) at = FindKey(key, hash);
    if (at < 0) return nullptr;
    fLastFound = static_cast<size_t>(at);
    return Base()[fLastFound];
}

ITBRecord* TBRecordKeyIndex::Find(const ITBRecord* like) const
{
    const int64 at = PositionOf(like);
    return at < 0 ? nullptr : RecordAt(static_cast<size_t>(at));
}

int64 TBRecordKeyIndex::PositionOf(const ITBRecord* like) const
{
    if (!like) return -1;
    const KeyOf key(like);
    return FindKey(key, key.Hash());
}

int64 TBRecordKeyIndex::PositionOf(const ITBRecord* like, size_t guess) const
{
    if (!like) return -1;
    const KeyOf key(like);
    const size_t hash = key.Hash();
    // With every key once, the record at the guess is the one the table would find.
    if (!fRepeatedKeys && guess < Held() && fTags[guess] == TagOf(static_cast<uint32>(hash)) &&
        KeyOf(Base()[guess]).Equals(key))
        return static_cast<int64>(guess);
    return FindKey(key, hash);
}

int64 TBRecordKeyIndex::PositionOf(std::u16string_view key, size_t guess) const
{
    const size_t hash = TBTextArena::HashUnits(key);
    if (!fRepeatedKeys && guess < Held() && fTags[guess] == TagOf(static_cast<uint32>(hash)) &&
        KeyOf(Base()[guess]).Equals(key))
        return static_cast<int64>(guess);
    return FindKey(key, hash);
}
