#include "TBStoredRowHashes.h"

#include "TBRecord.h"
#include "TBRecordStoreRuns.h"
#include "TBSpillableWords.h"
#include "TBValueStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

constexpr char kMagic[8] = {'T', 'Z', 'R', 'H', 'A', 'S', 'H', 'S'};
// Read in the byte order of the machine that wrote it: another order reads as another form.
// Form 2 added the words' digest.
constexpr uint32 kFileForm = 2;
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
    // Of the words in their order (StoredWordsDigest): a file whose words were written over in
    // part, by a save cut short or meanwhile, in whatever order its pages reached the disk, is
    // not taken.
    uint64 fWordsDigest;
};
static_assert(std::is_trivially_copyable_v<StoredHeader> && sizeof(StoredHeader) % 8 == 0);

// Four chains of a product and a rotation a word, the words dealt to them in turn by their place,
// so that the list may be digested a run at a time: a change of any word changes its chain, and
// words mixed from two lists of their own keyed hashes meet by chance alone.
class StoredWordsDigest {
public:
    void Add(const uint64* words, size_t count)
    {
        // The chains in locals: kept in the object, each step stored and loaded them again, as the
        // words might lie there, and the digest took as long as the words' writing.
        uint64 chains[4] = {fChains[0], fChains[1], fChains[2], fChains[3]};
        size_t i = 0;
        for (; i < count && (fAt + i) % 4 != 0; ++i) Step(chains[(fAt + i) % 4], words[i]);
        for (; i + 4 <= count; i += 4) {
            Step(chains[0], words[i]);
            Step(chains[1], words[i + 1]);
            Step(chains[2], words[i + 2]);
            Step(chains[3], words[i + 3]);
        }
        for (; i < count; ++i) Step(chains[(fAt + i) % 4], words[i]);
        fAt += count;
        for (size_t c = 0; c < 4; ++c) fChains[c] = chains[c];
    }
    uint64 Value() const
    {
        uint64 value = fAt;
        for (const uint64 chain : fChains) value = std::rotl((value ^ chain) * kOdd, 31);
        return value;
    }

private:
    static constexpr uint64 kOdd = 0x9E3779B97F4A7C15ull;
    // The product is of the word alone, off the chain's own path.
    static void Step(uint64& chain, uint64 word) { chain = std::rotl(chain + word * kOdd, 29); }
    uint64 fChains[4] = {1, 2, 3, 4};
    uint64 fAt = 0;
};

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

// The words of records `from` to `to`, in `words`.
using StoredWordsOf = std::function<void(size_t from, size_t to, std::vector<uint64>& words)>;

bool StoredWriteAllAt(int fd, const void* data, size_t count, off_t at)
{
    const char* bytes = static_cast<const char*>(data);
    while (count > 0) {
        const ssize_t written = ::pwrite(fd, bytes, count, at);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        at += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

// The bytes the file holds from `at` on, up to `count`: fewer where it ends or cannot be read.
size_t StoredReadAt(int fd, void* data, size_t count, off_t at)
{
    char* bytes = static_cast<char*>(data);
    size_t done = 0;
    while (done < count) {
        const ssize_t read = ::pread(fd, bytes + done, count - done, at + static_cast<off_t>(done));
        if (read < 0 && errno == EINTR) continue;
        if (read <= 0) break;
        done += static_cast<size_t>(read);
    }
    return done;
}

enum class StoredInPlace { kNotTried, kRewritten, kFailed };

// The file at `target` made to hold `header` and the words `wordsOf` gives, written over the
// bytes it holds where they differ, its header last with their digest: a save after a
// synchronisation writes a million words again, and a new file each time cost its every page
// fresh and the old one's freed. Tried only on a file of the user's own that no other may read,
// of one link (written whole, the others keep what they hold).
StoredInPlace StoredRewriteInPlace(const std::filesystem::path& target, StoredHeader header,
                                   const StoredWordsOf& wordsOf)
{
    StoredFd file{::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW)};
    struct stat status {};
    if (file.fFd < 0 || ::fstat(file.fFd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid() ||
        (status.st_mode & (S_IRWXG | S_IRWXO)) != 0 || status.st_nlink != 1)
        return StoredInPlace::kNotTried;
    const auto heldBytes = static_cast<size_t>(status.st_size);
    const auto count = static_cast<size_t>(header.fRows);
    const size_t bytes = sizeof header + count * sizeof(uint64);
    // Compared and written a page of words at a time.
    constexpr size_t kPageBytes = 4096;
    std::vector<uint64> words;
    std::vector<uint64> were(std::min(count, kWordsAtATime));
    words.reserve(were.size());
    StoredWordsDigest digest;
    // Once a run of words differs in every page, so do the rest, as they do where a record near the
    // start went and every word after it moved: they are written without being read first.
    bool comparing = true;
    for (size_t from = 0; from < count; from += kWordsAtATime) {
        wordsOf(from, std::min(count, from + kWordsAtATime), words);
        digest.Add(words.data(), words.size());
        const size_t length = words.size() * sizeof(uint64);
        const size_t at = sizeof header + from * sizeof(uint64);
        const size_t have = comparing && at < heldBytes ? StoredReadAt(file.fFd, were.data(),
                                                                       std::min(length, heldBytes - at),
                                                                       static_cast<off_t>(at))
                                                        : 0;
        comparing = false;
        const char* now = reinterpret_cast<const char*>(words.data());
        const char* before = reinterpret_cast<const char*>(were.data());
        // The pages that differ from `run` to `page`, written once a page alike or the end is met.
        size_t run = 0;
        for (size_t page = 0; run < length; page = std::min(length, page + kPageBytes)) {
            const size_t end = std::min(length, page + kPageBytes);
            const bool alike = page == length || (end <= have && std::memcmp(now + page, before + page, end - page) == 0);
            if (!alike) continue;
            comparing = comparing || page < length;
            if (run < page && !StoredWriteAllAt(file.fFd, now + run, page - run, static_cast<off_t>(at + run)))
                return StoredInPlace::kFailed;
            run = end;
        }
    }
    header.fWordsDigest = digest.Value();
    if (heldBytes != bytes && ::ftruncate(file.fFd, static_cast<off_t>(bytes)) != 0) return StoredInPlace::kFailed;
    return StoredWriteAllAt(file.fFd, &header, sizeof header, 0) ? StoredInPlace::kRewritten : StoredInPlace::kFailed;
}

// The hashes of records `from` to `to` into `words`, the records of `runs` taken by their
// store's rows: a million records lie apart in memory, and reading each for its store and row
// cost more than the words.
void StoredHashesByRuns(ITBRecord* const* records, size_t from, size_t to,
                        const std::vector<TBRecordStoreRuns::Run>& runs, const TBDeliveredRowHashes& hashes,
                        uint64* words)
{
    auto run = std::upper_bound(runs.begin(), runs.end(), from,
                                [](size_t at, const TBRecordStoreRuns::Run& each) { return at < each.fAt; });
    if (run != runs.begin() && std::prev(run)->fAt + std::prev(run)->fCount > from) --run;
    // The stamp is asked once for each store met in a row of runs, not once a run.
    const TBValueStore* asked = nullptr;
    TBDeliveredRowHashes::RowsOf rows;
    for (size_t at = from; at < to;) {
        const size_t begins = run == runs.end() ? to : std::min(to, std::max(at, run->fAt));
        if (at < begins) {
            hashes.FindEach(records + at, begins - at, words + (at - from));
            at = begins;
            continue;
        }
        if (run->fStore != asked) {
            rows = hashes.RowsOfStore(*run->fStore);
            asked = run->fStore;
        }
        const size_t ends = std::min(to, run->fAt + run->fCount);
        const uint32 row = run->fRow + static_cast<uint32>(at - run->fAt);
        for (size_t k = 0; k < ends - at; ++k) words[at - from + k] = rows.At(row + static_cast<uint32>(k));
        at = ends;
        ++run;
    }
}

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
                             const TBDeliveredRowHashes& hashes, const TBRecordStoreRuns* places)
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

    bool known = false;
    const std::vector<TBRecordStoreRuns::Run>* runs =
        places && places->Knows(records, count) ? &places->Runs() : nullptr;
    const StoredWordsOf wordsOf = [&](size_t from, size_t to, std::vector<uint64>& words) {
        words.resize(to - from);
        if (runs)
            StoredHashesByRuns(records, from, to, *runs, hashes, words.data());
        else
            hashes.FindEach(records + from, to - from, words.data());
        known = known || std::any_of(words.begin(), words.end(), [](uint64 hash) { return hash != 0; });
    };
    switch (StoredRewriteInPlace(target, header, wordsOf)) {
    case StoredInPlace::kRewritten:
        if (!known) StoredRemove(target);
        return;
    case StoredInPlace::kFailed:
        StoredRemove(target);
        return;
    case StoredInPlace::kNotTried:
        break;
    }

    // Made readable by its user alone from the start: it holds the key.
    std::string temporary = target.string() + ".XXXXXX";
    StoredFd file{::mkostemp(temporary.data(), O_CLOEXEC)};
    if (file.fFd < 0) {
        StoredRemove(target);
        return;
    }
    // The header goes last, once the words' digest is known.
    bool written = ::fchmod(file.fFd, S_IRUSR | S_IWUSR) == 0 &&
                   ::lseek(file.fFd, static_cast<off_t>(sizeof header), SEEK_SET) == static_cast<off_t>(sizeof header);
    std::vector<uint64> words;
    words.reserve(std::min(count, kWordsAtATime));
    StoredWordsDigest digest;
    for (size_t from = 0; written && from < count; from += kWordsAtATime) {
        wordsOf(from, std::min(count, from + kWordsAtATime), words);
        digest.Add(words.data(), words.size());
        written = StoredWriteAll(file.fFd, words.data(), words.size() * sizeof(uint64));
    }
    header.fWordsDigest = digest.Value();
    written = written && StoredWriteAllAt(file.fFd, &header, sizeof header, 0);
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
    std::vector<size_t> keyColumns(header.fKeyColumns, header.fKeyColumns + header.fKeyColumnCount);
    const size_t rows = store->CountRows();
    TBSpillableWords::Filling filling(rows);
    std::vector<uint64> words(std::min(count, kWordsAtATime));
    bool lastRowTaken = false;
    StoredWordsDigest digest;
    for (size_t from = 0; from < count; from += kWordsAtATime) {
        const size_t length = std::min(count - from, kWordsAtATime);
        if (!StoredReadAll(file.fFd, words.data(), length * sizeof(uint64))) return restored;
        digest.Add(words.data(), length);
        for (size_t run = 0; run < length;) {
            const uint32 row = TBRecord::PlainOf(records[from + run])->GetRow();
            size_t end = run + 1;
            while (end < length && TBRecord::PlainOf(records[from + end])->GetRow() == row + (end - run)) ++end;
            filling.Put(row, words.data() + run, end - run);
            lastRowTaken = lastRowTaken || row + (end - run) == rows;
            run = end;
        }
    }
    if (digest.Value() != header.fWordsDigest || !TBDeliveredRowHashes::UseStoredKey(header.fKey)) return restored;
    // Every word of the list written, so that it reads from its file.
    const uint64 none = 0;
    if (!lastRowTaken) filling.Put(rows - 1, &none, 1);
    restored.Restore(*store, keyColumns, filling.Done());
    return restored;
}
