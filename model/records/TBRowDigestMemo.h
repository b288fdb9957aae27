#pragma once
// The digests (TBRowHash.h) a save took of the rows of value stores, kept so that the next save
// takes them again for the rows that did not change since (TBValueStore::RowEditedSince) instead
// of reading and digesting every cell: after a synchronisation that changed a few rows of a large
// project, its saves digest those few. A digest is noted only where it was taken from the row's
// cells alone (the record's fields all cells of the store); a memo serves one kind of digest of
// one field count, and forgets what it knew when it is asked for another count.
//
// A save asks Begin, then Find for each record's row and Note for each row it digested anew (or
// NoteEvery for all of a store's rows at once), then End. What End keeps is the rows the save found or noted, known as of the store's edit mark the
// save took: a row no record of the save held is forgotten, and so is a store.

#include "TBSpillableWords.h"
#include "TBValueStore.h"
#include "base/BaseTypes.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

// Digests held by more than one owner (a memo, the file they were written to): none changes
// them, a memo notes its own beside them.
using TBSharedDigests = std::shared_ptr<TBSpillableWords>;

class TBRowDigestMemo {
public:
    void Forget();
    void Begin(int32 fields);
    // The digest noted for `row` of `store`, when there is one and the row is unchanged since.
    bool Find(const TBValueStore& store, uint32 row, uint64& digest)
    {
        bool found = true;
        FindRun(store, row, 1, &digest, [&found](uint32) { found = false; });
        return found;
    }
    // Find for the `count` rows from `row` on of `store` at once, into digests[k] for row + k;
    // `missed(k)` is called, in order, for each row without one. Asked once for each of a
    // million records by a save that finds nearly all of them: the store asked before is
    // answered without a call, and the rows are looked at 64 at a time.
    template <typename Missed>
    void FindRun(const TBValueStore& store, uint32 row, uint32 count, uint64* digests, Missed missed)
    {
        Entry& entry = fLast && fLast->fSerial == store.Serial() && fLast->fSaveMark != 0 ? *fLast : EntryOf(store);
        const uint64* list = !entry.fOwn.empty() ? entry.fOwn.data()
                             : entry.fDigests    ? entry.fDigests->data()
                                                 : nullptr;
        const uint64 last = uint64{row} + count;
        for (uint64 at = row; at < last;) {
            const size_t word = at / 64;
            const uint64 end = std::min(last, uint64{word} * 64 + 64);
            // The run's rows in this word, then those of them found.
            const uint64 asked = (end - at == 64 ? ~uint64{0} : ((uint64{1} << (end - at)) - 1)) << (at % 64);
            const uint64 found = asked & (word < entry.fKnown.size() ? entry.fKnown[word] : 0) &
                                 ~store.RowsEditedSince(word, entry.fMark);
            const uint64 noted = word < entry.fNotedRows.size() ? entry.fNotedRows[word] & found : 0;
            uint64* const into = digests + (at - row);
            if (found == asked && noted == 0) {
                std::copy(list + at, list + end, into);
            } else {
                for (uint64 r = at; r < end; ++r) {
                    const uint64 bit = uint64{1} << (r % 64);
                    if (!(found & bit))
                        missed(static_cast<uint32>(r - row));
                    else
                        into[r - at] = noted & bit ? entry.fNoted.find(static_cast<uint32>(r))->second : list[r];
                }
            }
            entry.fSeen[word] |= found;
            at = end;
        }
    }
    // FindRun of `memo` (where there is one) for each run of rows one after another of one store
    // among the `length` records of stores[k] and rows[k] (a nil store has no digest): digests[k]
    // for each found, `missed(k)`, in order, for each other.
    template <typename Missed>
    static void FindEachRun(TBRowDigestMemo* memo, const TBValueStore* const* stores, const uint32* rows, size_t length,
                            uint64* digests, Missed missed)
    {
        for (size_t k = 0; k < length;) {
            const TBValueStore* store = stores[k];
            if (!store || !memo) {
                missed(k++);
                continue;
            }
            size_t n = 1;
            while (k + n < length && stores[k + n] == store && rows[k + n] == rows[k] + n) ++n;
            memo->FindRun(*store, rows[k], static_cast<uint32>(n), digests + k, [&](uint32 at) { missed(k + at); });
            k += n;
        }
    }
    void Note(const TBValueStore& store, uint32 row, uint64 digest);
    // Row r of `store` has (*digests)[r], for every row the digests reach: the memo holds them
    // with whoever else does (a save's written rows, where they are the store's rows in order)
    // instead of a copy.
    void NoteEvery(const TBValueStore& store, TBSharedDigests digests);
    void End();
    // The digests held moved out of memory (TBSpillableWords), as they wait for the next save.
    void Spill();

private:
    struct Entry {
        uint64 fSerial = 0;
        // The edit mark the digests known are of, and the one this save took at its first look
        // at the store (0 before).
        uint32 fMark = 0;
        uint32 fSaveMark = 0;
        // By row; the digests noted since they were shared, by row too, a bit a row telling
        // which: a save that notes a few rows of a million leaves the shared list as it is, where
        // a copy of it cost more than all the digests it took. Past a share of the rows noted,
        // the list is made again with them (after End).
        TBSharedDigests fDigests;
        std::unordered_map<uint32, uint64> fNoted;
        std::vector<uint64> fNotedRows;
        // Within a save that notes many rows, the list made again, in place of the two above;
        // shared at its end.
        std::vector<uint64> fOwn;
        // A bit a row: known as of fMark; found or noted by this save.
        std::vector<uint64> fKnown;
        std::vector<uint64> fSeen;
    };
    Entry& EntryOf(const TBValueStore& store);
    // fOwn made of the digests shared and those noted since.
    static void MakeOwn(Entry& entry, const TBValueStore& store);
    static bool Bit(const std::vector<uint64>& bits, uint32 row)
    {
        return row / 64 < bits.size() && (bits[row / 64] >> (row % 64) & 1u);
    }

    std::vector<std::unique_ptr<Entry>> fEntries;
    Entry* fLast = nullptr;
    int32 fFields = -1;
};
