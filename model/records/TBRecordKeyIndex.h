#pragma once
// Records found by their unique identifier through one open-addressing hash table of record
// positions: no string is made for a key that a value store holds, and a lookup by a record
// compares its stored key where it lies. Of several records under one key, the one added first
// is found.
//
// A slot is four bytes: a record's position beside as many bits of its key's hash as the
// positions leave (eight while the table has fewer than 16 million slots), so that a probe reads
// another record's key only for an equal tag. Placing the records again (the table grown, or
// records dropped) hashes their keys anew.
//
// The index borrows its records: whoever fills it keeps them alive, and their keys unchanged,
// while it is used.

#include "TBLargeBlockAllocator.h"
#include "TBTextArena.h"
#include "base/BaseTypes.h"

#include <string_view>
#include <vector>

class ITBRecord;

class TBRecordKeyIndex {
public:
    void Clear();
    // Clear, handing over the records held in the order they were added, not copied.
    std::vector<ITBRecord*> TakeRecords();
    void Reserve(size_t records);
    void Add(ITBRecord* record);
    // The same as Add for each record in turn (null ones left out), in one pass.
    void Add(ITBRecord* const* first, ITBRecord* const* last);
    // Drops the records at `positions` of Records() (ascending), the others keeping their
    // order: the index is then what adding the others afresh would make, laid out again from
    // the hashes it holds without a key read. Answers the records dropped.
    std::vector<ITBRecord*> Remove(const std::vector<uint32>& positions);

    size_t Size() const { return fRecords.size(); }
    // Some key was added more than once.
    bool HasRepeatedKeys() const { return fRepeatedKeys; }
    bool Empty() const { return fRecords.empty(); }
    // In the order they were added.
    const std::vector<ITBRecord*>& Records() const { return fRecords; }

    ITBRecord* Find(std::u16string_view key) const;
    // The record under `like`'s key (`like` itself when it was added first).
    ITBRecord* Find(const ITBRecord* like) const;
    // Where that record stands in Records(); -1 when there is none.
    int64 PositionOf(const ITBRecord* like) const;
    // The same, tried first at `guess` (a pass reading records in the order they were added
    // finds each where the one before ended, without a look in the table).
    int64 PositionOf(const ITBRecord* like, size_t guess) const;
    // The same for a key given as its units, before any record holds it.
    int64 PositionOf(std::u16string_view key, size_t guess) const;

private:
    // A key as a record holds it: in its store, or as its string.
    struct KeyOf {
        explicit KeyOf(const ITBRecord* record);
        size_t Hash() const;
        bool Equals(const KeyOf& other) const;
        bool Equals(std::u16string_view units) const;

        bool fStored = false;
        TBTextArena::Text fText;
        std::u16string_view fUnits;
    };
    template <typename Key>
    int64 FindKey(const Key& key, size_t hash) const;
    // Room for `records` (or those held) in slots two thirds full; every record placed again.
    void Grow(size_t records = 0);
    // Empty slots, `count` of them, with the split of a slot's bits between the position and the
    // tag that suits so many.
    void MakeSlots(size_t count);
    // The record's position + 1 in `slot`, 0 for a free slot.
    uint32 PositionAt(size_t slot) const { return fSlots[slot] & fPositionMask; }
    // The bits of a slot whose record's key hash is `hash`, but for its position.
    uint32 TagBitsOf(uint32 hash) const
    {
        return static_cast<uint32>((uint64{hash} << fPositionBits)) & ~fPositionMask;
    }
    uint32 SlotOf(size_t position, uint32 hash) const { return static_cast<uint32>(position + 1) | TagBitsOf(hash); }
    // The hash of the key of the record at `position`, read from the record.
    uint32 HashAt(size_t position) const;
    // `records` would fill more than three quarters of the slots (or there are none).
    bool Full(size_t records) const { return 4 * (records + 1) > 3 * fSlots.size(); }
    // The slot a probe for `hash` starts at: the hash scaled to the table's length, which need
    // not be a power of two.
    size_t Home(uint32 hash) const { return static_cast<size_t>((uint64{hash} * fSlots.size()) >> 32); }
    size_t Next(size_t slot) const { return slot + 1 == fSlots.size() ? 0 : slot + 1; }
    // Remove for an index whose keys are each once: the slots of the records dropped are
    // emptied where they lie and the others take their new positions.
    std::vector<ITBRecord*> RemoveWhereTheyLie(const std::vector<uint32>& positions);
    // The slot of the record at `position`.
    size_t SlotOfPosition(size_t position) const;
    // Empties `slot`, moving back the records after it in its run that their probe allows.
    void EmptySlot(size_t slot);
    // The record at `position`, of key hash `hash`, in the first free slot along its probe.
    void Place(size_t position, uint32 hash);
    // The records from `start` on, hashes[i] that of start + i, placed in turn.
    void PlaceAll(size_t start, const uint32* hashes, size_t count);
    void PlaceAll(size_t start, const std::vector<uint32>& hashes) { PlaceAll(start, hashes.data(), hashes.size()); }
    // The hash of each record held, read from the records' keys.
    std::vector<uint32> HashesByPosition() const;
    static uint8 TagOf(uint32 hash) { return static_cast<uint8>(hash); }
    void Append(ITBRecord* record, uint32 hash);
    // Room in the list and the tags for `records`, with some to spare.
    void ReserveRecords(size_t records);
    // The key hash of each of the `count` records from `first` (none null), most of them on
    // worker threads: a large block, in huge pages (a thousand faults of 4 KB each a reopen).
    using Hashes = std::vector<uint32, TBLargeBlockAllocator<uint32>>;
    static Hashes HashesOnThreads(ITBRecord* const* first, size_t count);


    std::vector<ITBRecord*> fRecords;
    // The low byte of each record's key hash: a guessed position is checked against it before
    // its record's key is read. The slots hold the whole hash.
    std::vector<uint8> fTags;
    // At most three quarters full; a large table in huge pages (one fault per 2 MB where its first
    // fill faulted every 4 KB). The low fPositionBits bits of a slot are the position + 1 of its
    // record (0: a free slot; all of them set is no position), the others the low bits of its
    // key's hash.
    std::vector<uint32, TBLargeBlockAllocator<uint32>> fSlots;
    uint32 fPositionBits = 32;
    uint32 fPositionMask = 0xFFFFFFFFu;
    // Some key was added more than once: only the table knows which record came first.
    bool fRepeatedKeys = false;
    // Where Find last found a record (a guess only: checked before it is used).
    mutable size_t fLastFound = 0;
};
