#include "base/FileStream.h"

#include "base/IDFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

FileStream::FileStream(const std::filesystem::path& file, std::vector<uint8> bytes)
    : MemoryStream(std::move(bytes)), fPath(file)
{
}

namespace {

// Large enough that the file sees few writes, small enough to cost nothing beside the data.
constexpr size_t kPendingLimit = size_t{1} << 16;
// The bytes a stream that writes back ahead gives to the disk's writes at a time.
constexpr int64 kWriteBackRun = int64{8} << 20;

}  // namespace

FileStream::FileStream(const std::filesystem::path& file, std::FILE* out, long base)
    : fPath(file), fFile(out), fBase(base), fFilePosition(base)
{
    fPending.reserve(kPendingLimit);
}

FileStream::FileStream(const std::filesystem::path& file, std::FILE* in, int64 size, BufferedRead)
    : MemoryStream(std::vector<uint8>{}), fPath(file), fFile(in), fSize(size), fBuffered(true)
{
    fPending.reserve(kPendingLimit);
}

FileStream::~FileStream()
{
    Close();
}

bool FileStream::GetFile(IPMStream* stream, IDFile& file)
{
    const auto* fileStream = dynamic_cast<const FileStream*>(stream);
    if (!fileStream) return false;
    file = IDFile(fileStream->fPath);
    return true;
}

FileStream* FileStream::OpenForRead(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return nullptr;
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::vector<uint8> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return nullptr;
    return new FileStream(file, std::move(bytes));
}

FileStream* FileStream::OpenForBufferedRead(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return nullptr;
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return nullptr;
    long size = -1;
    if (std::fseek(in, 0, SEEK_END) != 0 || (size = std::ftell(in)) < 0 || std::fseek(in, 0, SEEK_SET) != 0) {
        std::fclose(in);
        return nullptr;
    }
    return new FileStream(file, in, size, BufferedRead{});
}

FileStream* FileStream::OpenForWrite(const std::filesystem::path& file, bool append)
{
    std::error_code error;
    // Appending goes through "r+b" and an explicit position, since "a" mode would force
    // patched bytes to the end of the file.
    const bool exists = std::filesystem::is_regular_file(file, error);
    std::FILE* out = std::fopen(file.c_str(), append && exists ? "r+b" : "wb");
    if (!out) return nullptr;
    long base = 0;
    if (append && exists && (std::fseek(out, 0, SEEK_END) != 0 || (base = std::ftell(out)) < 0)) {
        std::fclose(out);
        return nullptr;
    }
    return new FileStream(file, out, base);
}

void FileStream::Flush()
{
    if (!fFile || !IsWriting() || GetStreamState() == kStreamStateFailure) return;
    if (WritePending() && std::fflush(fFile) == 0) return;
    Failed(errno);
}

void FileStream::Close()
{
    if (!fFile) return;
    Flush();
    if (std::fclose(fFile) != 0) Failed(errno);
    fFile = nullptr;
}

void FileStream::Failed(int number)
{
    if (fErrorNumber == 0) fErrorNumber = number;
    SetStreamState(kStreamStateFailure);
}

bool FileStream::WritePending()
{
    if (fPending.empty()) return true;
    const bool written = WriteAt(fPending.data(), fPending.size());
    fPending.clear();
    return written;
}

bool FileStream::WriteAt(const uint8* bytes, size_t count)
{
    // Writes that follow each other need no seek: one flushed the library's buffer each time.
    const int64 at = fBase + fPendingAt;
    const bool placed = fFilePosition == at || std::fseek(fFile, static_cast<long>(at), SEEK_SET) == 0;
    const bool written = placed && std::fwrite(bytes, 1, count, fFile) == count;
    if (!written && fErrorNumber == 0) fErrorNumber = errno;
    fPendingAt += static_cast<int64>(count);
    fFilePosition = written ? fBase + fPendingAt : -1;
    if (written && fWriteBack && fFilePosition - fWrittenBack >= kWriteBackRun && std::fflush(fFile) == 0) {
        // Only started, not waited for: a file system that cannot is synced at the end as before.
        (void)::sync_file_range(fileno(fFile), fWrittenBack, fFilePosition - fWrittenBack, SYNC_FILE_RANGE_WRITE);
        fWrittenBack = fFilePosition;
    }
    return written;
}

bool FileStream::BeginPlacedWrites()
{
    if (!fFile || !IsWriting() || fBuffered || GetStreamState() == kStreamStateFailure) return false;
    if (WritePending() && std::fflush(fFile) == 0) return true;
    SetStreamState(kStreamStateFailure);
    return false;
}

bool FileStream::WritePlaced(int64 position, const void* bytes, size_t count) const
{
    const int fd = fileno(fFile);
    const auto* at = static_cast<const uint8*>(bytes);
    auto where = static_cast<off_t>(fBase + position);
    while (count > 0) {
        const ssize_t written = ::pwrite(fd, at, count, where);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        at += written;
        where += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

void FileStream::WriteBackPlaced(int64 position, int64 count) const
{
    if (fWriteBack && count > 0) (void)::sync_file_range(fileno(fFile), fBase + position, count, SYNC_FILE_RANGE_WRITE);
}

void FileStream::EndPlacedWrites(int64 end)
{
    fPendingAt = end;
    fSize = std::max(fSize, end);
    // The library's position in the file is not where the next write goes.
    fFilePosition = -1;
}

size_t FileStream::WriteRaw(const void* buffer, size_t count)
{
    if (!IsWriting()) return MemoryStream::WriteRaw(buffer, count);
    if (!fFile) return 0;
    const auto* bytes = static_cast<const uint8*>(buffer);
    if (fPending.empty() && count >= kPendingLimit) {
        // A block as large as the buffer goes to the file as it is: through the buffer, each of
        // its bytes was copied once more.
        if (!WriteAt(bytes, count)) return 0;
        fSize = std::max(fSize, GetPosition());
        return count;
    }
    fPending.insert(fPending.end(), bytes, bytes + count);
    fSize = std::max(fSize, GetPosition());
    if (fPending.size() >= kPendingLimit && !WritePending()) return 0;
    return count;
}

size_t FileStream::ReadRaw(void* buffer, size_t count)
{
    if (!fBuffered) return MemoryStream::ReadRaw(buffer, count);
    auto* out = static_cast<uint8*>(buffer);
    size_t done = 0;
    while (done < count && fFile) {
        const int64 end = fPendingAt + static_cast<int64>(fPending.size());
        if (fReadPosition < fPendingAt || fReadPosition >= end) {
            // A seek only moves the position: readers that look at the end and come back
            // (to bound a stored count) keep the buffer they were reading.
            if (fReadPosition >= fSize) break;
            if (fFilePosition != fReadPosition && std::fseek(fFile, static_cast<long>(fReadPosition), SEEK_SET) != 0)
                break;
            fFilePosition = fReadPosition;
            if (count - done >= kPendingLimit) {
                // A read of a buffer or more goes straight into the caller's memory: through the
                // buffer its bytes were copied once more.
                const size_t read = std::fread(out + done, 1, count - done, fFile);
                fReadPosition += static_cast<int64>(read);
                fFilePosition = fReadPosition;
                done += read;
                if (read == 0) break;
                continue;
            }
            fPending.resize(kPendingLimit);
            fPending.resize(std::fread(fPending.data(), 1, kPendingLimit, fFile));
            fPendingAt = fReadPosition;
            fFilePosition = fReadPosition + static_cast<int64>(fPending.size());
            if (fPending.empty()) break;
            continue;
        }
        const size_t at = static_cast<size_t>(fReadPosition - fPendingAt);
        const size_t take = std::min(count - done, fPending.size() - at);
        std::copy_n(fPending.data() + at, take, out + done);
        fReadPosition += static_cast<int64>(take);
        done += take;
    }
    return done;
}

int64 FileStream::GetPosition() const
{
    if (fBuffered) return fReadPosition;
    if (!IsWriting()) return MemoryStream::GetPosition();
    return fPendingAt + static_cast<int64>(fPending.size());
}

int64 FileStream::Seek(int64 offset, SeekFrom from)
{
    if (fBuffered) {
        const int64 base = from == kSeekFromStart ? 0 : from == kSeekFromCurrent ? fReadPosition : fSize;
        fReadPosition = std::clamp<int64>(base + offset, 0, fSize);
        ClearEndOfStream();
        return fReadPosition;
    }
    if (!IsWriting()) return MemoryStream::Seek(offset, from);
    if (fFile && !WritePending()) SetStreamState(kStreamStateFailure);
    const int64 base = from == kSeekFromStart ? 0 : from == kSeekFromCurrent ? fPendingAt : fSize;
    fPendingAt = std::clamp<int64>(base + offset, 0, fSize);
    ClearEndOfStream();
    return fPendingAt;
}
