#include "base/FileReplacer.h"

#include "base/FileStream.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/StreamUtil.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr char kTemporaryMark[] = ".tztmp";
constexpr char kTemporaryCharacters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kTemporaryRandomLength = 6;

// Whether `name` is one FileReplacerTemporaryBeside gives a temporary of the file named
// `target`: the target's name, ".tztmp" and six characters of kTemporaryCharacters.
bool IsReplacerTemporaryName(const std::string& name, const std::string& target)
{
    const std::string prefix = target + kTemporaryMark;
    if (name.size() != prefix.size() + kTemporaryRandomLength || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    return name.find_first_not_of(kTemporaryCharacters, prefix.size()) == std::string::npos;
}

// Whether `fd` is still the file `path` names (nobody removed or replaced it meanwhile).
bool StillNamedBy(int fd, const std::filesystem::path& path)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// The file a replacer of `file` writes: through a link, the linked file.
std::filesystem::path ReplacedTarget(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(file, error)) return file;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(file, error);
    return error ? std::filesystem::path() : resolved;
}

// A new empty file beside `target` under a name of its own (the target's name, ".tztmp" and
// six random characters), so that two writers of one file never share it. It has exactly
// `permissions` when they are given, else the process's default for new files, before any
// byte goes in: nobody can open it with more rights than the file will have. `lock` gets the
// file open and locked: as long as it stays so, RemoveStaleTemporaries leaves the file alone.
// Where no file can be made, `failure` gets the system's error number.
std::filesystem::path FileReplacerTemporaryBeside(const std::filesystem::path& target,
                                                  std::optional<std::filesystem::perms> permissions, int* lock,
                                                  int* failure)
{
    static thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, sizeof kTemporaryCharacters - 2);
    const auto mode = permissions ? static_cast<mode_t>(*permissions & std::filesystem::perms::mask) : mode_t{0666};
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path candidate = target;
        candidate += kTemporaryMark;
        for (size_t i = 0; i < kTemporaryRandomLength; ++i) candidate += kTemporaryCharacters[pick(generator)];
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            *failure = errno;
            return {};
        }
        // Another save's clean-up may have taken the new file for a stale one between its
        // creation and the lock: then it is gone, and another name is tried.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !StillNamedBy(fd, candidate)) {
            ::close(fd);
            continue;
        }
        // The mode given to open is narrowed by the umask; asked-for permissions are exact.
        if (!permissions || ::fchmod(fd, mode) == 0) {
            *lock = fd;
            return candidate;
        }
        *failure = errno;
        std::error_code ignored;
        std::filesystem::remove(candidate, ignored);
        ::close(fd);
        return {};
    }
    *failure = EEXIST;
    return {};
}

// Flushes what the system holds of `path` (a file or a folder) to the disk. A file system that
// cannot sync a folder says so (EINVAL): nothing more can be done there, and that is no failure.
bool Sync(const std::filesystem::path& path, bool folder)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0 || (folder && (errno == EINVAL || errno == ENOTSUP));
    const int failure = errno;
    ::close(fd);
    errno = failure;
    return synced;
}

// The replaced file's owner and group, as far as this process may give them (a process that
// is not the owner's may still give a group it belongs to).
void TakeOwnership(const std::filesystem::path& temporary, const std::filesystem::path& target)
{
    struct stat existing {};
    if (::stat(target.c_str(), &existing) != 0 || !S_ISREG(existing.st_mode)) return;
    if (::chown(temporary.c_str(), existing.st_uid, existing.st_gid) != 0)
        (void)::chown(temporary.c_str(), static_cast<uid_t>(-1), existing.st_gid);
}

}  // namespace

FileReplacer::FileReplacer(const IDFile& file, std::optional<std::filesystem::perms> newFilePermissions)
    : fTarget(ReplacedTarget(file.GetPath())), fNewFilePermissions(newFilePermissions)
{
    if (fTarget.empty()) {
        fFailure = std::strerror(ENOENT);
        return;
    }
    std::error_code error;
    if (std::filesystem::is_directory(fTarget, error)) {
        fFailure = std::strerror(EISDIR);
        return;
    }
    std::optional<std::filesystem::perms> permissions = newFilePermissions;
    const auto status = std::filesystem::status(fTarget, error);
    if (!error && std::filesystem::is_regular_file(status)) permissions = status.permissions();
    // Commit gives the file its exact permissions; until then the owner must be able to write.
    if (permissions) *permissions |= std::filesystem::perms::owner_write;
    int failure = 0;
    fTemporary = FileReplacerTemporaryBeside(fTarget, permissions, &fLock, &failure);
    if (fTemporary.empty()) {
        fFailure = std::strerror(failure);
        return;
    }
    fStream = StreamUtil::CreateFileStreamWrite(fTemporary);
    if (!fStream) fFailure = std::strerror(errno);
    // Commit syncs the file: its bytes may go to the disk while the rest is written.
    if (auto* file = dynamic_cast<FileStream*>(fStream)) file->WriteBackAhead();
    if (fStream) return;
    std::filesystem::remove(fTemporary, error);
    Unlock();
}

FileReplacer::~FileReplacer()
{
    if (!fDone) Discard();
    Unlock();
}

void FileReplacer::Unlock()
{
    if (fLock >= 0) ::close(fLock);
    fLock = -1;
}

void FileReplacer::Discard()
{
    fDone = true;
    if (!fStream) return;
    fStream->Close();
    fStream->Release();
    fStream = nullptr;
    std::error_code error;
    std::filesystem::remove(fTemporary, error);
    Unlock();
}

int32 FileReplacer::RemoveStaleTemporaries(const IDFile& file)
{
    const std::filesystem::path target = ReplacedTarget(file.GetPath());
    if (target.empty() || !target.has_filename()) return 0;
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    const std::string name = target.filename().string();
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        if (IsReplacerTemporaryName(entry->path().filename().string(), name)) found.push_back(entry->path());
    int32 removed = 0;
    for (const std::filesystem::path& temporary : found) {
        // Only a regular file nobody holds locked: a replacer still writing holds its lock,
        // and the lock of one that was killed went with its process.
        const int fd = ::open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened {};
        const bool stale = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
                           ::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamedBy(fd, temporary);
        if (stale && ::unlink(temporary.c_str()) == 0) ++removed;
        ::close(fd);
    }
    return removed;
}

std::string FileReplacer::GetFailure() const
{
    if (!fFailure.empty() || !fStream || fStream->GetStreamState() == IPMStream::kStreamStateGood) return fFailure;
    const auto* file = dynamic_cast<const FileStream*>(fStream);
    return std::strerror(file && file->GetErrorNumber() != 0 ? file->GetErrorNumber() : EIO);
}

ErrorCode FileReplacer::Commit()
{
    if (fDone) return fResult;
    if (!fStream) {
        fDone = true;
        return fResult;
    }
    fStream->Close();
    if (fStream->GetStreamState() != IPMStream::kStreamStateGood) {
        fFailure = GetFailure();
        Discard();
        return fResult;
    }
    fStream->Release();
    fStream = nullptr;
    fDone = true;
    std::error_code error;
    TakeOwnership(fTemporary, fTarget);
    const auto status = std::filesystem::status(fTarget, error);
    if (!error && std::filesystem::is_regular_file(status))
        std::filesystem::permissions(fTemporary, status.permissions(), error);
    else if (fNewFilePermissions)
        std::filesystem::permissions(fTemporary, *fNewFilePermissions, error);
    // The new bytes are on the disk before they take the file's name, and the new name is on
    // the disk before the replacement is reported: a crash leaves the old file or the new one.
    if (!Sync(fTemporary, false)) {
        fFailure = std::strerror(errno);
        std::filesystem::remove(fTemporary, error);
        Unlock();
        return fResult;
    }
    std::filesystem::rename(fTemporary, fTarget, error);
    Unlock();
    if (error) {
        fFailure = error.message();
        std::filesystem::remove(fTemporary, error);
        return fResult;
    }
    const std::filesystem::path folder = fTarget.parent_path();
    if (!Sync(folder.empty() ? std::filesystem::path(".") : folder, true)) {
        fFailure = std::strerror(errno);
        return fResult;
    }
    fResult = kSuccess;
    return fResult;
}
