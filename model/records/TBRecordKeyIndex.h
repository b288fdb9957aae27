#pragma once
// Records found by their unique identifier through one open-addressing hash table of record
// positions: no string is made for a key that a value store holds, and a lookup by a record
// compares its stored key where it lies. Of several records under one key, the one added first
// is found.
//
// A slot is four bytes: a record's position beside as many bits of its key's hash as the
// positions leave (eight while the table has fewer than 16 million slots), so that a probe reads
// another record's key only for an equal tag. Placing the records again (the table grown) hashes
// their keys anew; a record dropped leaves its slot to probes as a slot of no record, which the
// next placing of every record clears.
//
// The index borrows its records: whoever fills it keeps them alive, and their keys unchanged,
// while it is used. Made of a whole list (AddList), it reads them where that list holds them
// rather than in a copy of its own (8 MB over a million records): its positions are the list's,
// and a fingerprint of the records in their order tells whether the list still holds them.

#include "TBLargeBlockAllocator.h"
#include "TBRefCountedList.h"
#include "TBTextArena.h"
#include "base/BaseTypes.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

class ITBRecord;

class TBRecordKeyIndex {
public:
    using RecordList = TBRefCountedList<ITBRecord>;

    void Clear();
    // Clear, handing over the records held in the order they were added, not copied (none for
    // an index that reads them from a list).
    std::vector<ITBRecord*> TakeRecords();
    // Clear, then the records of `list` in its order, read from the list from then on: the
    // list must outlive the index or its next Clear. A list that holds a null is copied, its
    // nulls left out, as Add does.
    void AddList(const RecordList& list);
    // The index reads its records from a list (AddList).
    bool Borrows() const { return fList != nullptr; }
    // The index reads `list`, which still begins with the records it was made of, in their
    // order (records appended since are not in the index).
    bool Opens(const RecordList& list) const;
    // The same, the list holding no more records than the index.
    bool HoldsList(const RecordList& list) const { return Opens(list) && Size() == static_cast<size_t>(list.Length()); }
    // For an index that reads a list: `list`, which now holds exactly the records the index was
    // made of, in their order (the two lists traded their records), is read instead. False,
    // nothing changed, when it does not hold them.
    bool MoveToList(const RecordList& list);
    // The index reads `list`, at least as long as the records indexed (whether it still holds
    // them there is the caller's to know, or Opens's).
    bool Reads(const RecordList& list) const { return fList == &list && static_cast<size_t>(list.Length()) >= fCount; }
    // The index reads `list`, whatever the list holds now (one that lost records the index still
    // holds, as RemoveFromList takes it).
    bool ReadsFrom(const RecordList& list) const { return fList == &list; }
    // For an index whose list still begins with its records: the records appended to the list
    // since, added. False, nothing changed, for an index that reads no list (or a null appended).
    bool AddListTail();
    // For an index that held its list whole before the list was rearranged: the record at
    // position i now is the one that stood at order[i]. False, nothing changed, when `order`
    // is not of the index's length or some key is repeated.
    bool FollowReorder(const std::vector<size_t>& order);
    void Reserve(size_t records);
    void Add(ITBRecord* record);
    // The same as Add for each record in turn (null ones left out), in one pass.
    void Add(ITBRecord* const* first, ITBRecord* const* last);
    // Drops the records at `positions` of Records() (ascending), the others keeping their
    // order: the index then finds what adding the others afresh would find, without a key read
    // where every key is once. Answers the records dropped. Not for an index that reads a list.
    std::vector<ITBRecord*> Remove(const std::vector<uint32>& positions);
    // The same for an index that reads a list which has already lost the records at
    // `positions`, `gone` holding them in that order, the others in their order: false when
    // the list does not stand so (the index then as it was, or emptied).
    bool RemoveFromList(const std::vector<uint32>& positions, const RecordList& gone);
    // The same, `fingerprint` the Fingerprint of the list as it stands, which a pass that took
    // the records out of it summed on its way (FingerprintTerm), where the index read the whole
    // list again for it.
    bool RemoveFromList(const std::vector<uint32>& positions, const RecordList& gone, uint64 fingerprint);
    // A sum over the records of what each one's address and position mix to: any record
    // other than the one indexed at a position changes it.
    static uint64 Fingerprint(ITBRecord* const* records, size_t first, size_t count);
    // The term of the record at `position` in that sum. Each a bijection of the address at its
    // position: a single record changed always changes the sum, any other change with the odds
    // of a 64-bit hash's collision.
    static uint64 FingerprintTerm(const ITBRecord* record, size_t position)
    {
        uint64 x = reinterpret_cast<uintptr_t>(record) + 0x9E3779B97F4A7C15ull * (position + 1);
        x ^= x >> 33;
        x *= 0xFF51AFD7ED558CCDull;
        x ^= x >> 33;
        x *= 0xC4CEB9FE1A85EC53ull;
        x ^= x >> 33;
        return x;
    }

    size_t Size() const { return fList ? fCount : fRecords.size(); }
    // Some key was added more than once.
    bool HasRepeatedKeys() const { return fRepeatedKeys; }
    bool Empty() const { return Size() == 0; }
    // In the order they were added; valid until the list they lie in changes. Of an index that
    // reads a list which lost records since, those the list still has at their positions.
    std::span<ITBRecord* const> Records() const { return {Base(), Held()}; }
    // The record at `position` of Records(); nil past its end.
    ITBRecord* RecordAt(size_t position) const { return position < Held() ? Base()[position] : nullptr; }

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
    ITBRecord* const* Base() const { return fList ? fList->begin() : fRecords.data(); }
    // The records there are to read: an index reading a list that lost some reads no further.
    size_t Held() const
    {
        return fList ? std::min(fCount, static_cast<size_t>(fList->Length())) : fRecords.size();
    }

    // `records` and the slots records dropped left would fill more than three quarters of the
    // slots (or there are none).
    bool Full(size_t records) const { return 4 * (records + fLeftSlots + 1) > 3 * fSlots.size(); }
    // A slot a record dropped left: probes pass it as a slot of a record past every one held.
    uint32 LeftSlot() const { return fPositionMask; }
    // The slot a probe for `hash` starts at: the hash scaled to the table's length, which need
    // not be a power of two.
    size_t Home(uint32 hash) const { return static_cast<size_t>((uint64{hash} * fSlots.size()) >> 32); }
    size_t Next(size_t slot) const { return slot + 1 == fSlots.size() ? 0 : slot + 1; }
    // Remove for an index whose keys are each once: the slots of the records dropped are left
    // where they lie and the others take their new positions.
    std::vector<ITBRecord*> RemoveWhereTheyLie(const std::vector<uint32>& positions);
    // Of the first `held` positions, those at `positions` (ascending) dropped from the slots
    // and the tags, the others renumbered in their order.
    void DropPositions(const std::vector<uint32>& positions, size_t held);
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
    // Hashes of the keys of `count` records from `first` (none null), on threads where there
    // are many.
    static Hashes HashesOf(ITBRecord* const* first, size_t count);


    std::vector<ITBRecord*> fRecords;  // unless the index reads a list
    // The list read (AddList), the first fCount of its records indexed, whose Fingerprint is
    // fFingerprint.
    const RecordList* fList = nullptr;
    size_t fCount = 0;
    uint64 fFingerprint = 0;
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
    // Slots records dropped left (LeftSlot), counted as full ones until every record is placed
    // again.
    size_t fLeftSlots = 0;
    // Some key was added more than once: only the table knows which record came first.
    bool fRepeatedKeys = false;
    // Where Find last found a record (a guess only: checked before it is used).
    mutable size_t fLastFound = 0;
};
