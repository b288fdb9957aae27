#include "base/FileReplacer.h"

#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/StreamUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <system_error>

namespace {

// A new empty file beside `target` under a name of its own (the target's name, ".tztmp" and
// six random characters), so that two writers of one file never share it. It has exactly
// `permissions` when they are given, else the process's default for new files, before any
// byte goes in: nobody can open it with more rights than the file will have.
std::filesystem::path CreateTemporaryBeside(const std::filesystem::path& target,
                                            std::optional<std::filesystem::perms> permissions)
{
    static constexpr char kCharacters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, sizeof kCharacters - 2);
    const auto mode = permissions ? static_cast<mode_t>(*permissions & std::filesystem::perms::mask) : mode_t{0666};
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path candidate = target;
        candidate += ".tztmp";
        for (int i = 0; i < 6; ++i) candidate += kCharacters[pick(generator)];
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return {};
        // The mode given to open is narrowed by the umask; asked-for permissions are exact.
        const bool set = !permissions || ::fchmod(fd, mode) == 0;
        if (::close(fd) == 0 && set) return candidate;
        std::error_code ignored;
        std::filesystem::remove(candidate, ignored);
        return {};
    }
    return {};
}

// Flushes what the system holds of `path` (a file or a folder) to the disk. A file system that
// cannot sync a folder says so (EINVAL): nothing more can be done there, and that is no failure.
bool Sync(const std::filesystem::path& path, bool folder)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0 || (folder && (errno == EINVAL || errno == ENOTSUP));
    ::close(fd);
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
    : fTarget(file.GetPath()), fNewFilePermissions(newFilePermissions)
{
    if (fTarget.empty()) return;
    std::error_code error;
    if (std::filesystem::is_symlink(fTarget, error)) {
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(fTarget, error);
        if (error) return;
        fTarget = resolved;
    }
    if (std::filesystem::is_directory(fTarget, error)) return;
    std::optional<std::filesystem::perms> permissions = newFilePermissions;
    const auto status = std::filesystem::status(fTarget, error);
    if (!error && std::filesystem::is_regular_file(status)) permissions = status.permissions();
    // Commit gives the file its exact permissions; until then the owner must be able to write.
    if (permissions) *permissions |= std::filesystem::perms::owner_write;
    fTemporary = CreateTemporaryBeside(fTarget, permissions);
    if (fTemporary.empty()) return;
    fStream = StreamUtil::CreateFileStreamWrite(fTemporary);
    if (!fStream) std::filesystem::remove(fTemporary, error);
}

FileReplacer::~FileReplacer()
{
    if (!fDone) Discard();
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
        std::filesystem::remove(fTemporary, error);
        return fResult;
    }
    std::filesystem::rename(fTemporary, fTarget, error);
    if (error) {
        std::filesystem::remove(fTemporary, error);
        return fResult;
    }
    const std::filesystem::path folder = fTarget.parent_path();
    if (!Sync(folder.empty() ? std::filesystem::path(".") : folder, true)) return fResult;
    fResult = kSuccess;
    return fResult;
}
