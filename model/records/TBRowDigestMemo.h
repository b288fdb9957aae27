#pragma once
// The digests (TBRowHash.h) a save took of the rows of value stores, kept so that the next save
// takes them again for the rows that did not change since (TBValueStore::RowEditedSince) instead
// of reading and digesting every cell: after a synchronisation that changed a few rows of a large
// project, its saves digest those few. A digest is noted only where it was taken from the row's
// cells alone (the record's fields all cells of the store); a memo serves one kind of digest of
// one field count, and forgets what it knew when it is asked for another count.
//
// A save asks Begin, then Find for each record's row and Note for each row it digested anew, then
// End, which forgets the stores none of its records held. Each row keeps the edit mark it was
// noted under, so a row noted by an earlier save and unchanged since is still known.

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

private:
    struct Entry {
        uint64 fSerial = 0;
        // The store's edit mark taken at the save's first look at it; 0 before.
        uint32 fMark = 0;
        std::vector<uint64> fDigests;
        // The mark each row's digest was noted under, 0 for none.
        std::vector<uint32> fMarks;
    };
    Entry& EntryOf(const TBValueStore& store);

    std::vector<std::unique_ptr<Entry>> fEntries;
    Entry* fLast = nullptr;
    int32 fFields = -1;
};
