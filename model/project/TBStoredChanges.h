#pragma once
// Saving a large project's records again without writing what did not change. A snapshot or
// formatted-content cache written whole ends with a commit field: the length of the file's
// bytes that count. A later save of the same project appends a change block (the list of
// records as runs of the rows the file holds and rows written anew) and then moves the commit
// field on, each step synced to the disk first: a save cut short leaves bytes past the commit
// field, which readers pass over and the next append writes over, so the file reads as before
// that save.
//
// Which rows changed is told by a digest of what the file keeps of each record (TBRowHash.h),
// taken when the file was written, not by tracking edits: a row is written anew unless its
// digest is the one of a row the file holds. Only the file this object last wrote or appended
// to takes an append, and only while it is as this object left it (the same file, length, time
// and commit field); anything else, and a file whose appended rows would grow past a share of
// its whole rows, is written whole again.

#include "TBRowDigestMemo.h"
#include "base/BaseTypes.h"

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <span>
#include <vector>

class IPMStream;

class TBStoredChanges {
public:
    // A run of a change block: `fLength` rows of the list as the file stood, from `fFrom`, or
    // with `fFrom` kFresh, the next `fLength` rows the block writes.
    struct Run {
        int32 fFrom = 0;
        int32 fLength = 0;
    };
    static constexpr int32 kFresh = -1;
    // Appends after which the file is written whole again.
    static constexpr int32 kMostBlocks = 32;

    // Nothing known of any file: the next save is whole.
    void Forget();
    // The file at `file` was written whole, its commit field at `commitAt` holding `committed`;
    // `rows` are the digests of its records in order.
    void Written(const std::filesystem::path& file, int64 commitAt, int64 committed, std::vector<uint64> rows);
    // The same for digests held elsewhere too (TBRowDigestMemo::NoteEvery), which stay as they are
    // but for where they lie: out of memory till the next save's plan (TBSpillableWords).
    void Written(const std::filesystem::path& file, int64 commitAt, int64 committed, TBSharedDigests rows);
    // Whether the file at `file` can take an append at all, as Plan first asks: a save asks
    // before it takes the digests of every record, which only an append needs.
    bool MayAppend(const std::filesystem::path& file) const;
    // Runs taking the `present` rows (their digests, in order) from the rows of the file, and the
    // positions of those written anew; false when the file at `file` cannot take an append or too
    // much changed for one to pay.
    bool Plan(const std::filesystem::path& file, std::span<const uint64> present, std::vector<Run>& runs,
              std::vector<int32>& fresh) const;
    // Appends the block `write` writes on the stream it is given (its runs made by Plan from
    // `present`), passed to the file a buffer at a time, and commits it. False when anything
    // failed: the file then reads as before, and nothing here is known of it any more.
    bool Append(const std::filesystem::path& file, const std::function<void(IPMStream*)>& write,
                std::vector<uint64> present, size_t freshRows);
    bool Append(const std::filesystem::path& file, const std::function<void(IPMStream*)>& write,
                TBSpillableWords::LargeWords present, size_t freshRows);

    int64 Committed() const { return fCommitted; }

private:
    // The file is the one left here: same file, length, time and commit field.
    bool IsAsLeft(int fd) const;
    bool AppendWith(const std::filesystem::path& file, const std::function<void(IPMStream*)>& write,
                    TBSharedDigests present, size_t freshRows);

    bool fKnown = false;
    dev_t fDevice = 0;
    ino_t fInode = 0;
    int64 fModified = 0;  // nanoseconds
    int64 fCommitAt = 0;
    int64 fCommitted = 0;
    TBSharedDigests fRows;
    size_t fWholeRows = 0;  // rows of the whole write
    size_t fFreshRows = 0;  // rows appended since
    int32 fBlocks = 0;
};
