#include "TBStoredChanges.h"

#include "base/ByteStream.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <vector>

namespace {

// Rows looked ahead for a present row that is not the next one the file holds: the records
// the file holds and the list no longer does (purged, replaced) are passed over this way.
constexpr size_t kStoredChangesLookAhead = 64;
// Appended rows, against the rows of the whole write, up to which an append pays.
constexpr size_t kStoredChangesFreshShare = 4;
// Pieces of the file's rows, against its rows, up to which they are held as pieces: past it
// (changes scattered over many saves) a list of a word a row takes less.
constexpr size_t kStoredChangesPiecesShare = 4;

int64 StoredChangesModified(const struct stat& status)
{
    return static_cast<int64>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
}

// The commit field's bytes, as the files' streams write an int64 (big-endian).
void StoredChangesEncode(int64 value, uint8 (&bytes)[8])
{
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8>(static_cast<uint64>(value) >> (56 - 8 * i));
}

bool StoredChangesWriteAll(int fd, const uint8* bytes, size_t count, int64 at)
{
    while (count > 0) {
        const ssize_t written = ::pwrite(fd, bytes, count, static_cast<off_t>(at));
        if (written <= 0) return false;
        bytes += written;
        count -= static_cast<size_t>(written);
        at += written;
    }
    return true;
}

// A block's bytes passed to the file behind `fd` from `at` on as they are written, a buffer at a
// time: held whole until the end, a large project's block took tens of MB (every record's header).
// It only goes on: a seek elsewhere fails the stream.
class StoredChangesBlockStream final : public ByteStream {
public:
    StoredChangesBlockStream(int fd, int64 at) : ByteStream(/*writing=*/true), fFd(fd), fStart(at), fAt(at)
    {
        fBuffer.reserve(kStoredChangesBlockBuffer);
    }

    int64 Seek(int64 offset, SeekFrom from) override
    {
        const int64 here = GetPosition();
        if (offset != 0 || from == kSeekFromStart) SetStreamState(kStreamStateFailure);
        return here;
    }
    int64 GetPosition() const override { return fAt - fStart + static_cast<int64>(fBuffer.size()); }
    void Flush() override
    {
        if (GetStreamState() == kStreamStateFailure) return;
        if (!StoredChangesWriteAll(fFd, fBuffer.data(), fBuffer.size(), fAt)) SetStreamState(kStreamStateFailure);
        fAt += static_cast<int64>(fBuffer.size());
        fBuffer.clear();
    }
    void Close() override { Flush(); }

protected:
    size_t ReadRaw(void*, size_t) override { return 0; }
    size_t WriteRaw(const void* buffer, size_t count) override
    {
        const auto* bytes = static_cast<const uint8*>(buffer);
        fBuffer.insert(fBuffer.end(), bytes, bytes + count);
        if (fBuffer.size() >= kStoredChangesBlockBuffer) Flush();
        return GetStreamState() == kStreamStateFailure ? 0 : count;
    }

private:
    static constexpr size_t kStoredChangesBlockBuffer = size_t{1} << 20;
    int fFd;
    int64 fStart;
    int64 fAt;  // where the buffer's first byte goes
    std::vector<uint8> fBuffer;
};

}  // namespace

void TBStoredChanges::Forget()
{
    fKnown = false;
    fRows = {};
    fWholeRows = fFreshRows = 0;
    fBlocks = 0;
}

void TBStoredChanges::Written(const std::filesystem::path& file, int64 commitAt, int64 committed,
                              std::vector<uint64> rows)
{
    Written(file, commitAt, committed, std::make_shared<TBSpillableWords>(std::move(rows)));
}

void TBStoredChanges::Written(const std::filesystem::path& file, int64 commitAt, int64 committed, TBSharedDigests rows)
{
    Forget();
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size != committed) return;
    fDevice = status.st_dev;
    fInode = status.st_ino;
    fModified = StoredChangesModified(status);
    fCommitAt = commitAt;
    fCommitted = committed;
    fRows.fBase = rows ? std::move(rows) : std::make_shared<TBSpillableWords>();
    fRows.fCount = fWholeRows = fRows.fBase->size();
    // Read again only by the next save's plan: the list of a whole write (a load's, a
    // million rows' 8 MB) waits for it out of memory.
    fRows.fBase->Spill();
    fKnown = true;
}

bool TBStoredChanges::IsAsLeft(int fd) const
{
    struct stat status {};
    if (!fKnown || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_dev != fDevice ||
        status.st_ino != fInode || StoredChangesModified(status) != fModified || status.st_size < fCommitted)
        return false;
    uint8 expected[8];
    uint8 found[8];
    StoredChangesEncode(fCommitted, expected);
    return ::pread(fd, found, 8, static_cast<off_t>(fCommitAt)) == 8 && std::equal(found, found + 8, expected);
}

bool TBStoredChanges::MayAppend(const std::filesystem::path& file) const
{
    if (!fKnown || fBlocks >= kMostBlocks || fWholeRows == 0) return false;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool asLeft = IsAsLeft(fd);
    ::close(fd);
    return asLeft;
}

size_t TBStoredChanges::Rows::PieceOf(size_t k) const
{
    return static_cast<size_t>(std::upper_bound(fStarts.begin(), fStarts.end(), k) - fStarts.begin()) - 1;
}

void TBStoredChanges::Rows::Add(const Piece& piece)
{
    if (piece.fLength == 0) return;
    if (!fPieces.empty()) {
        Piece& last = fPieces.back();
        if (last.fFresh == piece.fFresh && last.fAt + last.fLength == piece.fAt) {
            last.fLength += piece.fLength;
            fCount += piece.fLength;
            return;
        }
    }
    fPieces.push_back(piece);
    fStarts.push_back(fCount);
    fCount += piece.fLength;
}

void TBStoredChanges::Rows::TakeFrom(const Rows& from, size_t at, size_t length)
{
    if (from.fPieces.empty()) return Add({at, length, false});
    // The pieces of `from` the rows lie in, each cut to them; its fresh digests copied.
    size_t piece = from.PieceOf(at);
    while (length > 0) {
        const Piece& in = from.fPieces[piece];
        const size_t offset = at - from.fStarts[piece];
        const size_t now = std::min(length, in.fLength - offset);
        if (in.fFresh) {
            TakeFresh(from.fFresh.data() + in.fAt + offset, now);
        } else {
            Add({in.fAt + offset, now, false});
        }
        at += now;
        length -= now;
        ++piece;
    }
}

void TBStoredChanges::Rows::TakeFresh(const uint64* digests, size_t length)
{
    const size_t at = fFresh.size();
    fFresh.insert(fFresh.end(), digests, digests + length);
    Add({at, length, true});
}

TBStoredChanges::Planner::Planner(const TBStoredChanges& changes, const std::filesystem::path& file)
    : fRows(&changes.fRows)
{
    if (!changes.fRows.fBase || !changes.MayAppend(file)) return;
    const size_t allowed = changes.fWholeRows / kStoredChangesFreshShare;
    fFreshAllowed = allowed > changes.fFreshRows ? allowed - changes.fFreshRows : 0;
    fGood = true;
}

void TBStoredChanges::Planner::TakeStored(size_t at, size_t length)
{
    if (!fRuns.empty() && fRuns.back().fFrom != kFresh &&
        static_cast<size_t>(fRuns.back().fFrom) + static_cast<size_t>(fRuns.back().fLength) == at)
        fRuns.back().fLength += static_cast<int32>(length);
    else
        fRuns.push_back({static_cast<int32>(at), static_cast<int32>(length)});
    fNext = at + length;
}

bool TBStoredChanges::Planner::Take(const uint64* digests, size_t count)
{
    if (!fGood) return false;
    const Rows& rows = *fRows;
    const size_t stored = rows.fCount;
    for (size_t k = 0; k < count; ++k) {
        const uint64 digest = digests[k];
        // Most rows are the file's next ones: those are taken a run at a time, as far as the
        // piece of the file's rows they lie in goes.
        if (fNext < stored) {
            size_t held = 0;
            const uint64* next = rows.From(fNext, fPiece, held);
            const size_t most = std::min(held, count - k);
            size_t length = 0;
            while (length < most && next[length] == digests[k + length]) ++length;
            if (length > 0) [[likely]] {
                TakeStored(fNext, length);
                k += length - 1;
                continue;
            }
        }
        size_t at = stored;
        fAheadPiece = fPiece;
        for (size_t d = 1; d <= kStoredChangesLookAhead && fNext + d < stored; ++d)
            if (rows.At(fNext + d, fAheadPiece) == digest) {
                at = fNext + d;
                break;
            }
        if (at < stored) {
            TakeStored(at, 1);
            continue;
        }
        if (fFresh.size() + 1 > fFreshAllowed) {
            fGood = false;
            return false;
        }
        fFresh.push_back(static_cast<int32>(fTaken + k));
        fFreshDigests.push_back(digest);
        if (!fRuns.empty() && fRuns.back().fFrom == kFresh)
            ++fRuns.back().fLength;
        else
            fRuns.push_back({kFresh, 1});
    }
    fTaken += count;
    return true;
}

bool TBStoredChanges::Plan(const std::filesystem::path& file, std::span<const uint64> present, std::vector<Run>& runs,
                           std::vector<int32>& fresh) const
{
    runs.clear();
    fresh.clear();
    if (present.empty()) return false;
    Planner planner(*this, file);
    if (!planner.Take(present.data(), present.size())) return false;
    runs = std::move(planner.fRuns);
    fresh = std::move(planner.fFresh);
    return true;
}

bool TBStoredChanges::Append(const std::filesystem::path& file, const std::function<void(IPMStream*)>& write,
                             const Planner& planned)
{
    if (!planned.fGood || planned.fRows != &fRows) {
        Forget();
        return false;
    }
    // The rows the runs make, as pieces of those the file holds now.
    Rows rows;
    rows.fBase = fRows.fBase;
    const uint64* fresh = planned.fFreshDigests.data();
    for (const Run& run : planned.fRuns) {
        const auto length = static_cast<size_t>(run.fLength);
        if (run.fFrom == kFresh) {
            rows.TakeFresh(fresh, length);
            fresh += length;
        } else {
            rows.TakeFrom(fRows, static_cast<size_t>(run.fFrom), length);
        }
    }
    // Each piece of the list's own once more: the list itself.
    if (rows.fPieces.size() == 1 && !rows.fPieces[0].fFresh && rows.fPieces[0].fAt == 0 &&
        rows.fCount == rows.fBase->size()) {
        rows.fPieces.clear();
        rows.fStarts.clear();
    } else if (rows.fPieces.size() > rows.fCount / kStoredChangesPiecesShare) {
        TBSpillableWords::LargeWords list;
        list.reserve(rows.fCount);
        size_t piece = 0;
        for (size_t k = 0; k < rows.fCount;) {
            size_t held = 0;
            const uint64* from = rows.From(k, piece, held);
            list.insert(list.end(), from, from + held);
            k += held;
        }
        rows.fBase = std::make_shared<TBSpillableWords>(std::move(list));
        rows.fPieces.clear();
        rows.fStarts.clear();
        rows.fFresh.clear();
    }
    // Held until the next save: no room beyond the pieces.
    rows.fPieces.shrink_to_fit();
    rows.fStarts.shrink_to_fit();
    rows.fFresh.shrink_to_fit();
    return AppendWith(file, write, std::move(rows), planned.fFresh.size());
}

bool TBStoredChanges::AppendWith(const std::filesystem::path& file, const std::function<void(IPMStream*)>& write,
                                 Rows present, size_t freshRows)
{
    // The rows the file held are `present` from now on, or nothing is known of it: they go
    // before the block is written, which would otherwise be written beside two lists of them.
    fRows = {};
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        Forget();
        return false;
    }
    // One writer at a time; a reader never needs the lock, as it reads no further than the
    // commit field says.
    const bool asLeft = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && IsAsLeft(fd);
    // What an earlier save cut short left past the commit field goes first.
    int64 end = fCommitted;
    bool written = asLeft && ::ftruncate(fd, static_cast<off_t>(fCommitted)) == 0;
    // A block whose writing throws goes as a failed one does, and the save hears why.
    std::exception_ptr thrown;
    if (written) {
        auto* block = new StoredChangesBlockStream(fd, fCommitted);
        try {
            write(block);
        } catch (...) {
            thrown = std::current_exception();
        }
        block->Close();
        written = !thrown && block->GetStreamState() == IPMStream::kStreamStateGood;
        end += block->GetPosition();
        block->Release();
    }
    written = written && ::fsync(fd) == 0;
    uint8 commit[8];
    StoredChangesEncode(end, commit);
    bool committed = written && StoredChangesWriteAll(fd, commit, 8, fCommitAt);
    if (committed && ::fsync(fd) != 0) {
        // Whether the new commit field reached the disk is unknown: the old one is put back.
        uint8 old[8];
        StoredChangesEncode(fCommitted, old);
        (void)StoredChangesWriteAll(fd, old, 8, fCommitAt);
        (void)::fsync(fd);
        committed = false;
    }
    struct stat status {};
    if (committed) {
        // The block is the file's now; a time that cannot be read only makes the next save whole.
        if (::fstat(fd, &status) == 0) {
            fModified = StoredChangesModified(status);
            fCommitted = end;
            fRows = std::move(present);
            fFreshRows += freshRows;
            ++fBlocks;
        } else {
            Forget();
        }
    } else {
        // Only bytes this save put past the commit field go; a file not as left is not touched.
        if (asLeft) (void)::ftruncate(fd, static_cast<off_t>(fCommitted));
        Forget();
    }
    ::close(fd);
    if (thrown) std::rethrow_exception(thrown);
    return committed;
}
