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
    fRows.reset();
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
    fRows = rows ? std::move(rows) : std::make_shared<TBSpillableWords>();
    fWholeRows = fRows->size();
    // Read again only by the next save's plan: the list of a whole write (a load's, a
    // million rows' 8 MB) waits for it out of memory.
    fRows->Spill();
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

bool TBStoredChanges::Plan(const std::filesystem::path& file, std::span<const uint64> present, std::vector<Run>& runs,
                           std::vector<int32>& fresh) const
{
    runs.clear();
    fresh.clear();
    if (present.empty() || !MayAppend(file) || !fRows) return false;
    const TBSpillableWords& rows = *fRows;
    const size_t stored = rows.size();
    const size_t freshAllowed = fWholeRows / kStoredChangesFreshShare;
    size_t next = 0;  // the file's row after the last one taken
    // The file's `length` rows from `at` on, after the rows taken before.
    const auto takeStored = [&runs](size_t at, size_t length) {
        if (!runs.empty() && runs.back().fFrom != kFresh &&
            static_cast<size_t>(runs.back().fFrom) + static_cast<size_t>(runs.back().fLength) == at)
            runs.back().fLength += static_cast<int32>(length);
        else
            runs.push_back({static_cast<int32>(at), static_cast<int32>(length)});
    };
    for (size_t i = 0; i < present.size(); ++i) {
        // Most rows are the file's next ones: those are taken a run at a time.
        if (next < stored && rows[next] == present[i]) {
            size_t length = 1;
            while (i + length < present.size() && next + length < stored && rows[next + length] == present[i + length])
                ++length;
            takeStored(next, length);
            next += length;
            i += length - 1;
            continue;
        }
        size_t at = stored;
        for (size_t d = 0; d <= kStoredChangesLookAhead && next + d < stored; ++d)
            if (rows[next + d] == present[i]) {
                at = next + d;
                break;
            }
        if (at < stored) {
            takeStored(at, 1);
            next = at + 1;
            continue;
        }
        if (fFreshRows + fresh.size() + 1 > freshAllowed) return false;
        fresh.push_back(static_cast<int32>(i));
        if (!runs.empty() && runs.back().fFrom == kFresh)
            ++runs.back().fLength;
        else
            runs.push_back({kFresh, 1});
    }
    return true;
}

bool TBStoredChanges::Append(const std::filesystem::path& file, const std::function<void(IPMStream*)>& write,
                             std::vector<uint64> present, size_t freshRows)
{
    return AppendWith(file, write, std::make_shared<TBSpillableWords>(std::move(present)), freshRows);
}

bool TBStoredChanges::Append(const std::filesystem::path& file, const std::function<void(IPMStream*)>& write,
                             TBSpillableWords::LargeWords present, size_t freshRows)
{
    return AppendWith(file, write, std::make_shared<TBSpillableWords>(std::move(present)), freshRows);
}

bool TBStoredChanges::AppendWith(const std::filesystem::path& file, const std::function<void(IPMStream*)>& write,
                                 TBSharedDigests present, size_t freshRows)
{
    // The rows the file held are `present` from now on, or nothing is known of it: they go
    // before the block is written, which would otherwise be written beside two lists of them.
    fRows.reset();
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
