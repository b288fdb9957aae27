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

private:
    // A run of the file's rows as they stand: `fLength` rows of the base list from `fAt`, or with
    // `fFresh`, of the digests of rows appended.
    struct Piece {
        size_t fAt = 0;
        size_t fLength = 0;
        bool fFresh = false;
    };
    // The digests of the file's rows: a list of them (a whole write's, or an append's that was
    // given one), or after an append planned by a Planner, pieces of the list and of the digests
    // of the rows appended since.
    struct Rows {
        TBSharedDigests fBase;
        std::vector<Piece> fPieces;   // none: fBase's list itself
        std::vector<size_t> fStarts;  // the row each piece starts at
        std::vector<uint64> fFresh;
        size_t fCount = 0;

        // Row k's digest, `piece` the piece the last row asked lay in: asked mostly in turn, a
        // piece is looked for only where k leaves it.
        uint64 At(size_t k, size_t& piece) const
        {
            if (fPieces.empty()) return (*fBase)[k];
            if (k - fStarts[piece] >= fPieces[piece].fLength) [[unlikely]]
                piece = PieceOf(k);
            const Piece& at = fPieces[piece];
            const size_t offset = at.fAt + (k - fStarts[piece]);
            return at.fFresh ? fFresh[offset] : (*fBase)[offset];
        }
        // Row k's digest and those after it in the same piece, `held` of them.
        const uint64* From(size_t k, size_t& piece, size_t& held) const
        {
            if (fPieces.empty()) {
                held = fCount - k;
                return fBase->data() + k;
            }
            if (k - fStarts[piece] >= fPieces[piece].fLength) [[unlikely]]
                piece = PieceOf(k);
            const Piece& at = fPieces[piece];
            held = at.fLength - (k - fStarts[piece]);
            const size_t offset = at.fAt + (k - fStarts[piece]);
            return at.fFresh ? fFresh.data() + offset : fBase->data() + offset;
        }
        size_t PieceOf(size_t k) const;
        // `length` rows of `from`'s from its row `at` on, after those held.
        void TakeFrom(const Rows& from, size_t at, size_t length);
        // Rows appended after those held, their digests `digests`.
        void TakeFresh(const uint64* digests, size_t length);
        void Add(const Piece& piece);
    };

public:
    // The runs of an append planned a few rows at a time, as a save takes its records' digests
    // in turn, and the file's rows once it is appended: pieces of the rows the file held and the
    // digests of the rows written anew, without a list of every row's digest (a million rows'
    // 8 MB, fresh memory that every save's page faults zeroed).
    class Planner {
    public:
        // Nothing is planned where the file at `file` cannot take an append: Good() is false.
        Planner(const TBStoredChanges& changes, const std::filesystem::path& file);
        bool Good() const { return fGood; }
        // The next `count` present rows' digests, in order; false once too much changed for an
        // append to pay (Good() false from then on).
        bool Take(const uint64* digests, size_t count);
        const std::vector<Run>& Runs() const { return fRuns; }
        // The positions of the rows written anew, as Plan gives them.
        const std::vector<int32>& Fresh() const { return fFresh; }

    private:
        friend class TBStoredChanges;
        // The file's `length` rows from `at`, after the rows taken before.
        void TakeStored(size_t at, size_t length);

        const Rows* fRows = nullptr;  // the file's rows as they stand
        bool fGood = false;
        size_t fNext = 0;  // the file's row after the last one taken
        size_t fPiece = 0;
        size_t fAheadPiece = 0;
        size_t fTaken = 0;  // present rows taken
        size_t fFreshAllowed = 0;
        std::vector<Run> fRuns;
        std::vector<int32> fFresh;
        std::vector<uint64> fFreshDigests;
    };
    // Appends the block `write` writes on the stream it is given (its runs those `planned` made,
    // Good()), passed to the file a buffer at a time, and commits it; the file's rows are then
    // known as `planned` tells them. False when anything failed: the file then reads as before,
    // and nothing here is known of it any more.
    bool Append(const std::filesystem::path& file, const std::function<void(IPMStream*)>& write, const Planner& planned);

    int64 Committed() const { return fCommitted; }

private:
    // The file is the one left here: same file, length, time and commit field.
    bool IsAsLeft(int fd) const;
    bool AppendWith(const std::filesystem::path& file, const std::function<void(IPMStream*)>& write, Rows present,
                    size_t freshRows);

    bool fKnown = false;
    dev_t fDevice = 0;
    ino_t fInode = 0;
    int64 fModified = 0;  // nanoseconds
    int64 fCommitAt = 0;
    int64 fCommitted = 0;
    Rows fRows;
    size_t fWholeRows = 0;  // rows of the whole write
    size_t fFreshRows = 0;  // rows appended since
    int32 fBlocks = 0;
};
