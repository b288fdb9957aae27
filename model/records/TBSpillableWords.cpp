#include "TBSpillableWords.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace {

// A file of the process's own in the temporary folder, with no name: made nameless where the
// system can, otherwise unlinked at once. -1 where none can be made.
int SpillableWordsOpenFile()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) return -1;
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    std::string name = (folder / "tz-words-XXXXXX").string();
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    if (named < 0) return -1;
    ::unlink(name.c_str());
    return named;
}

bool SpillableWordsWriteAll(int fd, const char* bytes, size_t count)
{
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

// The whole pages of memory about to be freed go back to the system first: freed into the heap,
// a list of a million words stayed resident there, taken by the next such list (the other save's
// digests) and then held to the end of the load. What is written there next reads as zeros,
// which the heap gives no caller as it was.
void SpillableWordsReleasePages(const void* block, size_t bytes)
{
    const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<uintptr_t>(block);
    const uintptr_t from = (begin + page - 1) & ~(page - 1);
    const uintptr_t to = (begin + bytes) & ~(page - 1);
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

}  // namespace

TBSpillableWords::TBSpillableWords(std::vector<uint64> words)
    : fWords(std::move(words)), fData(fWords.data()), fCount(fWords.size())
{
}

TBSpillableWords::TBSpillableWords(LargeWords words)
    : fLargeWords(std::move(words)), fData(fLargeWords.data()), fCount(fLargeWords.size())
{
}

TBSpillableWords::TBSpillableWords(TBSpillableWords&& other) noexcept
{
    *this = std::move(other);
}

TBSpillableWords& TBSpillableWords::operator=(TBSpillableWords&& other) noexcept
{
    if (this == &other) return *this;
    Unmap();
    fWords = std::move(other.fWords);
    fLargeWords = std::move(other.fLargeWords);
    fData = std::exchange(other.fData, nullptr);
    fCount = std::exchange(other.fCount, 0);
    fMapped = std::exchange(other.fMapped, nullptr);
    fMappedBytes = std::exchange(other.fMappedBytes, 0);
    // A vector moved keeps its buffer, which fData points into.
    if (!fMapped) fData = fLargeWords.empty() ? fWords.data() : fLargeWords.data();
    other.fWords.clear();
    other.fLargeWords.clear();
    return *this;
}

TBSpillableWords::~TBSpillableWords()
{
    Unmap();
}

void TBSpillableWords::Unmap()
{
    if (fMapped) ::munmap(fMapped, fMappedBytes);
    fMapped = nullptr;
    fMappedBytes = 0;
}

TBSpillableWords TBSpillableWords::SpilledCopyOf(const uint64* words, size_t count)
{
    TBSpillableWords spilled;
    if (count * sizeof(uint64) < kLeastBytesSpilled) return spilled;
    const int fd = SpillableWordsOpenFile();
    if (fd < 0) return spilled;
    const size_t bytes = count * sizeof(uint64);
    void* mapped = MAP_FAILED;
    if (SpillableWordsWriteAll(fd, reinterpret_cast<const char*>(words), bytes))
        mapped = ::mmap(nullptr, bytes, PROT_READ, MAP_SHARED, fd, 0);
    // The mapping holds the file from here.
    ::close(fd);
    if (mapped == MAP_FAILED) return spilled;
    spilled.fMapped = mapped;
    spilled.fMappedBytes = bytes;
    spilled.fData = static_cast<const uint64*>(mapped);
    spilled.fCount = count;
    return spilled;
}

bool TBSpillableWords::Spill()
{
    if (fMapped) return true;
    if (fCount * sizeof(uint64) < kLeastBytesSpilled) return false;
    TBSpillableWords spilled = SpilledCopyOf(fData, fCount);
    if (!spilled.Spilled()) return false;
    SpillableWordsReleasePages(fWords.data(), fWords.size() * sizeof(uint64));
    *this = std::move(spilled);
    return true;
}

TBSpillableWords::Filling::Filling(size_t count) : fCount(count)
{
    if (count * sizeof(uint64) >= kLeastBytesSpilled) fFd = SpillableWordsOpenFile();
    if (fFd < 0) fWords.assign(count, 0);
}

TBSpillableWords::Filling::~Filling()
{
    if (fFd >= 0) ::close(fFd);
}

void TBSpillableWords::Filling::Put(size_t at, const uint64* words, size_t count)
{
    if (fFd >= 0) {
        const char* bytes = reinterpret_cast<const char*>(words);
        size_t left = count * sizeof(uint64);
        auto offset = static_cast<off_t>(at * sizeof(uint64));
        while (left > 0) {
            const ssize_t written = ::pwrite(fFd, bytes, left, offset);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) break;
            bytes += written;
            offset += written;
            left -= static_cast<size_t>(written);
        }
        if (left == 0) return;
    }
    // No file, or the file took no more: the run is kept here, and at Done beside what the file holds.
    std::lock_guard<std::mutex> lock(fMutex);
    if (fWords.empty()) fWords.assign(fCount, 0);
    std::copy(words, words + count, fWords.begin() + static_cast<std::ptrdiff_t>(at));
    if (fFd >= 0) fKept.emplace_back(at, count);
}

TBSpillableWords TBSpillableWords::Filling::Done()
{
    const size_t bytes = fCount * sizeof(uint64);
    struct stat status {};
    // A word past the file's end, never put, would fault when read through the mapping.
    const bool whole = fFd >= 0 && ::fstat(fFd, &status) == 0 && static_cast<size_t>(status.st_size) >= bytes;
    if (whole && fWords.empty()) {
        void* mapped = ::mmap(nullptr, bytes, PROT_READ, MAP_SHARED, fFd, 0);
        if (mapped != MAP_FAILED) {
            TBSpillableWords spilled;
            spilled.fMapped = mapped;
            spilled.fMappedBytes = bytes;
            spilled.fData = static_cast<const uint64*>(mapped);
            spilled.fCount = fCount;
            return spilled;
        }
    }
    if (fFd >= 0) {
        // Some runs, or the mapping, failed: the whole list in memory, the file's runs read back.
        std::vector<uint64> words(fCount, 0);
        char* into = reinterpret_cast<char*>(words.data());
        size_t done = 0;
        while (done < bytes) {
            const ssize_t read = ::pread(fFd, into + done, bytes - done, static_cast<off_t>(done));
            if (read < 0 && errno == EINTR) continue;
            if (read < 0) throw std::system_error(errno, std::generic_category(), "reading a list back");
            // The file ends after the last run it took.
            if (read == 0) break;
            done += static_cast<size_t>(read);
        }
        for (const auto& [at, count] : fKept)
            std::copy(fWords.begin() + static_cast<std::ptrdiff_t>(at),
                      fWords.begin() + static_cast<std::ptrdiff_t>(at + count), words.begin() + static_cast<std::ptrdiff_t>(at));
        fWords = std::move(words);
    }
    return TBSpillableWords(std::exchange(fWords, {}));
}
