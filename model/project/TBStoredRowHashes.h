#pragma once
// The row hashes of a project's records (TBDeliveredRowHashes) kept beside its snapshot, so
// that the first synchronisation after a reopen, in a new process, tells the rows that did not
// change by their hashes as the one after a first load does, instead of reading every row's
// cells.
//
// The file holds the key the hashes were taken under, so it is made readable by its user alone
// and one that others may read is not used. It is stamped with what the snapshot file was when
// it was written beside it (device, file, length, time of its last change): a snapshot written
// again or appended to since, by any build, or copied, is another, and the hashes beside it are
// not taken for its records; nor are they where the file is cut short, of another form, of
// another hashing or key than the process's, where its words are not those its header was
// written with (a save writes over the words of the file it finds, its header last), or for
// records read that are not all rows of one store. Without them the synchronisation compares the
// cells, as it would.

#include "TBDeliveredRowHashes.h"
#include "base/BaseTypes.h"

#include <cstddef>
#include <filesystem>

class ITBRecord;
class TBRecordStoreRuns;

class TBStoredRowHashes {
public:
    // What a snapshot file is as it stands; not known where it cannot be looked at.
    struct SnapshotStamp {
        uint64 fDevice = 0;
        uint64 fInode = 0;
        uint64 fSize = 0;
        int64 fModified = 0;  // nanoseconds
        bool fKnown = false;
        bool operator==(const SnapshotStamp&) const = default;
    };
    static SnapshotStamp StampOf(const std::filesystem::path& snapshot);
    static std::filesystem::path FileBeside(const std::filesystem::path& snapshot);

    // After the snapshot at `snapshot` was saved from `records` (in its order): the hashes that
    // `hashes` knows of them are kept beside it; where it knows none, what was kept goes.
    // `places`, where it knows these records (told by the same save, nothing changed since),
    // gives the store and row of the records of its runs, which are then not read.
    static void Save(const std::filesystem::path& snapshot, ITBRecord* const* records, size_t count,
                     const TBDeliveredRowHashes& hashes, const TBRecordStoreRuns* places = nullptr);
    // After the snapshot's time of last change alone was moved on (its bytes left as they were),
    // from `before`: the hashes kept for it are stamped with its new time.
    static void Touched(const std::filesystem::path& snapshot, const SnapshotStamp& before);
    // What a reopen read, noted as it ends (nothing read yet): the snapshot file as it was before
    // it was read, and where the store of the records read from it stood then.
    struct Reopened {
        SnapshotStamp fRead;
        uint64 fSerial = 0;
        uint64 fChanges = 0;
    };
    static Reopened NoteReopened(const SnapshotStamp& read, ITBRecord* const* records, size_t count);
    // The hashes kept of `records`, read from the snapshot at `snapshot` by the reopen `reopened`
    // and not changed since; none where they cannot be taken for them. Taken when a
    // synchronisation first asks for them: a reopen that never synchronises reads none.
    static TBDeliveredRowHashes Restore(const std::filesystem::path& snapshot, const Reopened& reopened,
                                        ITBRecord* const* records, size_t count);
};
