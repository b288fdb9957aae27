#include "TBStoredRowHashes.h"

#include "TBRecord.h"
#include "TBSpillableWords.h"
#include "TBValueStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

constexpr char kMagic[8] = {'T', 'Z', 'R', 'H', 'A', 'S', 'H', 'S'};
// Read in the byte order of the machine that wrote it: another order reads as another form.
constexpr uint32 kFileForm = 1;
constexpr size_t kMostKeyColumns = 16;
// Words written or read at a time: the list itself never lies whole in the process.
constexpr size_t kWordsAtATime = size_t{1} << 15;

struct StoredHeader {
    char fMagic[8];
    uint32 fForm;
    uint32 fValuesForm;
    TBDeliveredRowHashes::StoredKey fKey;
    uint64 fDevice;
    uint64 fInode;
    uint64 fSize;
    int64 fModified;
    uint64 fRows;
    uint32 fKeyColumnCount;
    uint32 fKeyColumns[kMostKeyColumns];
    uint32 fUnused;
};
static_assert(std::is_trivially_copyable_v<StoredHeader> && sizeof(StoredHeader) % 8 == 0);

bool StoredWriteAll(int fd, const void* data, size_t count)
{
    const char* bytes = static_cast<const char*>(data);
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

bool StoredReadAll(int fd, void* data, size_t count)
{
    char* bytes = static_cast<char*>(data);
    while (count > 0) {
        const ssize_t read = ::read(fd, bytes, count);
        if (read < 0 && errno == EINTR) continue;
        if (read <= 0) return false;
        bytes += read;
        count -= static_cast<size_t>(read);
    }
    return true;
}

void StoredRemove(const std::filesystem::path& file)
{
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

struct StoredFd {
    int fFd = -1;
    ~StoredFd()
    {
        if (fFd >= 0) ::close(fFd);
    }
};

}  // namespace

TBStoredRowHashes::SnapshotStamp TBStoredRowHashes::StampOf(const std::filesystem::path& snapshot)
{
    struct stat status {};
    if (::stat(snapshot.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return {};
    SnapshotStamp stamp;
    stamp.fDevice = static_cast<uint64>(status.st_dev);
    stamp.fInode = static_cast<uint64>(status.st_ino);
    stamp.fSize = static_cast<uint64>(status.st_size);
    stamp.fModified = static_cast<int64>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    stamp.fKnown = true;
    return stamp;
}

std::filesystem::path TBStoredRowHashes::FileBeside(const std::filesystem::path& snapshot)
{
    std::filesystem::path file = snapshot;
    file += ".rowhashes";
    return file;
}

void TBStoredRowHashes::Save(const std::filesystem::path& snapshot, ITBRecord* const* records, size_t count,
                             const TBDeliveredRowHashes& hashes)
{
    const std::filesystem::path target = FileBeside(snapshot);
    const std::vector<size_t>& keyColumns = hashes.KeyColumns();
    const SnapshotStamp stamp = StampOf(snapshot);
    if (count == 0 || !stamp.fKnown || !hashes.Holds(keyColumns) || keyColumns.size() > kMostKeyColumns) {
        StoredRemove(target);
        return;
    }
    StoredHeader header{};
    std::memcpy(header.fMagic, kMagic, sizeof kMagic);
    header.fForm = kFileForm;
    header.fValuesForm = TBDeliveredRowHashes::kValuesForm;
    header.fKey = TBDeliveredRowHashes::KeyToStore();
    header.fDevice = stamp.fDevice;
    header.fInode = stamp.fInode;
    header.fSize = stamp.fSize;
    header.fModified = stamp.fModified;
    header.fRows = count;
    header.fKeyColumnCount = static_cast<uint32>(keyColumns.size());
    for (size_t k = 0; k < keyColumns.size(); ++k) header.fKeyColumns[k] = static_cast<uint32>(keyColumns[k]);

    // Made readable by its user alone from the start: it holds the key.
    std::string temporary = target.string() + ".XXXXXX";
    StoredFd file{::mkostemp(temporary.data(), O_CLOEXEC)};
    if (file.fFd < 0) {
        StoredRemove(target);
        return;
    }
    bool written = ::fchmod(file.fFd, S_IRUSR | S_IWUSR) == 0 && StoredWriteAll(file.fFd, &header, sizeof header);
    bool known = false;
    std::vector<uint64> words;
    words.reserve(std::min(count, kWordsAtATime));
    for (size_t from = 0; written && from < count; from += kWordsAtATime) {
        const size_t to = std::min(count, from + kWordsAtATime);
        words.clear();
        for (size_t at = from; at < to; ++at) {
            const TBRecord* plain = TBRecord::PlainOf(records[at]);
            const uint64 hash = plain ? hashes.Find(*plain) : 0;
            known = known || hash != 0;
            words.push_back(hash);
        }
        written = StoredWriteAll(file.fFd, words.data(), words.size() * sizeof(uint64));
    }
    written = ::close(std::exchange(file.fFd, -1)) == 0 && written;
    std::error_code error;
    if (written && known) std::filesystem::rename(temporary, target, error);
    if (!written || !known || error) {
        StoredRemove(temporary);
        StoredRemove(target);
    }
}

void TBStoredRowHashes::Touched(const std::filesystem::path& snapshot, const SnapshotStamp& before)
{
    const SnapshotStamp now = StampOf(snapshot);
    if (!before.fKnown || !now.fKnown || now == before || now.fDevice != before.fDevice ||
        now.fInode != before.fInode || now.fSize != before.fSize)
        return;
    StoredFd file{::open(FileBeside(snapshot).c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW)};
    struct stat status {};
    StoredHeader header{};
    if (file.fFd < 0 || ::fstat(file.fFd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid() ||
        (status.st_mode & (S_IRWXG | S_IRWXO)) != 0 || !StoredReadAll(file.fFd, &header, sizeof header))
        return;
    const SnapshotStamp stamped{header.fDevice, header.fInode, header.fSize, header.fModified, true};
    if (std::memcmp(header.fMagic, kMagic, sizeof kMagic) != 0 || header.fForm != kFileForm || !(stamped == before))
        return;
    header.fModified = now.fModified;
    // Written in place: a reader meanwhile finds the time before, and takes none.
    if (::pwrite(file.fFd, &header, sizeof header, 0) != static_cast<ssize_t>(sizeof header))
        StoredRemove(FileBeside(snapshot));
}

TBStoredRowHashes::Reopened TBStoredRowHashes::NoteReopened(const SnapshotStamp& read, ITBRecord* const* records,
                                                            size_t count)
{
    const TBRecord* first = count > 0 ? TBRecord::PlainOf(records[0]) : nullptr;
    const TBValueStore* store = first ? first->GetStore() : nullptr;
    if (!store) return {};
    return {read, store->Serial(), store->CellChanges()};
}

TBDeliveredRowHashes TBStoredRowHashes::Restore(const std::filesystem::path& snapshot, const Reopened& reopened,
                                                ITBRecord* const* records, size_t count)
{
    TBDeliveredRowHashes restored;
    const SnapshotStamp& read = reopened.fRead;
    // The snapshot read must be the one the file was stamped with, and still be.
    if (!read.fKnown || count == 0 || !(StampOf(snapshot) == read)) return restored;
    StoredFd file{::open(FileBeside(snapshot).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW)};
    if (file.fFd < 0) return restored;
    struct stat status {};
    // A key others could read may be known to a source: its hashes could be made to meet.
    if (::fstat(file.fFd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid() ||
        (status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return restored;
    StoredHeader header{};
    if (static_cast<uint64>(status.st_size) != sizeof header + uint64{count} * sizeof(uint64) ||
        !StoredReadAll(file.fFd, &header, sizeof header))
        return restored;
    const SnapshotStamp stamped{header.fDevice, header.fInode, header.fSize, header.fModified, true};
    if (std::memcmp(header.fMagic, kMagic, sizeof kMagic) != 0 || header.fForm != kFileForm ||
        header.fValuesForm != TBDeliveredRowHashes::kValuesForm || !(stamped == read) || header.fRows != count ||
        header.fKeyColumnCount == 0 || header.fKeyColumnCount > kMostKeyColumns)
        return restored;
    // A row's hash goes to its place in the store, which the records read in order mostly take
    // one after the other; rows of no record read have none.
    const TBRecord* first = TBRecord::PlainOf(records[0]);
    const TBValueStore* store = first ? first->GetStore() : nullptr;
    // Its rows as they were read: what a comparison reads of them has not changed since.
    if (!store || store->CountRows() == 0 || store->Serial() != reopened.fSerial ||
        store->CellChanges() != reopened.fChanges)
        return restored;
    for (size_t at = 0; at < count; ++at) {
        const TBRecord* plain = TBRecord::PlainOf(records[at]);
        if (!plain || plain->GetStore() != store || plain->GetRow() >= store->CountRows()) return restored;
    }
    if (!TBDeliveredRowHashes::UseStoredKey(header.fKey)) return restored;
    std::vector<size_t> keyColumns(header.fKeyColumns, header.fKeyColumns + header.fKeyColumnCount);
    const size_t rows = store->CountRows();
    TBSpillableWords::Filling filling(rows);
    std::vector<uint64> words(std::min(count, kWordsAtATime));
    bool lastRowTaken = false;
    for (size_t from = 0; from < count; from += kWordsAtATime) {
        const size_t length = std::min(count - from, kWordsAtATime);
        if (!StoredReadAll(file.fFd, words.data(), length * sizeof(uint64))) return restored;
        for (size_t run = 0; run < length;) {
            const uint32 row = TBRecord::PlainOf(records[from + run])->GetRow();
            size_t end = run + 1;
            while (end < length && TBRecord::PlainOf(records[from + end])->GetRow() == row + (end - run)) ++end;
            filling.Put(row, words.data() + run, end - run);
            lastRowTaken = lastRowTaken || row + (end - run) == rows;
            run = end;
        }
    }
    // Every word of the list written, so that it reads from its file.
    const uint64 none = 0;
    if (!lastRowTaken) filling.Put(rows - 1, &none, 1);
    restored.Restore(*store, keyColumns, filling.Done());
    return restored;
}
