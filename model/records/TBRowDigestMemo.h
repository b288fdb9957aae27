#pragma once
// The digests (TBRowHash.h) a save took of the rows of value stores, kept so that the next save
// takes them again for the rows that did not change since (TBValueStore::RowEditedSince) instead
// of reading and digesting every cell: after a synchronisation that changed a few rows of a large
// project, its saves digest those few. A digest is noted only where it was taken from the row's
// cells alone (the record's fields all cells of the store); a memo serves one kind of digest of
// one field count, and forgets what it knew when it is asked for another count.
//
// A save asks Begin, then Find for each record's row and Note for each row it digested anew, then
// End. What End keeps is the rows the save found or noted, known as of the store's edit mark the
// save took: a row no record of the save held is forgotten, and so is a store.
//
// The file a save wrote keeps the same digests in its records' order (TBStoredChanges.h): where
// that order is the rows' of one store, the two share one list (Share) rather than hold a
// million digests twice; the memo copies the list before it changes a digest in it.

#include "base/BaseTypes.h"

#include <memory>
#include <vector>

class TBValueStore;

class TBRowDigestMemo {
public:
    void Forget();
    void Begin(int32 fields);
    // The digest noted for `row` of `store`, when there is one and the row is unchanged since.
    bool Find(const TBValueStore& store, uint32 row, uint64& digest);
    void Note(const TBValueStore& store, uint32 row, uint64 digest);
    void End();
    // `written`, the digests the save took in its records' order, to be kept beside the memo:
    // the memo's own list where it is the same, else `written` itself.
    std::shared_ptr<const std::vector<uint64>> Share(std::vector<uint64> written) const;

private:
    struct Entry {
        uint64 fSerial = 0;
        // The edit mark the digests known are of, and the one this save took at its first look
        // at the store (0 before).
        uint32 fMark = 0;
        uint32 fSaveMark = 0;
        std::shared_ptr<std::vector<uint64>> fDigests;
        // A bit a row: known as of fMark; found or noted by this save.
        std::vector<uint64> fKnown;
        std::vector<uint64> fSeen;
    };
    Entry& EntryOf(const TBValueStore& store);
    // The entry's digests, to be changed: copied first while they are shared.
    static std::vector<uint64>& DigestsFor(Entry& entry);
    static bool Bit(const std::vector<uint64>& bits, uint32 row)
    {
        return row / 64 < bits.size() && (bits[row / 64] >> (row % 64) & 1u);
    }

    std::vector<std::unique_ptr<Entry>> fEntries;
    Entry* fLast = nullptr;
    int32 fFields = -1;
};
