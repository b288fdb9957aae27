#include "base/FileReplacer.h"

#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/StreamUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace {

// An empty file with exactly `permissions` (a stale one of the same name emptied and given
// them), made before any byte goes in, so that nobody can open it with more rights.
bool CreateEmptyWith(const std::filesystem::path& file, std::filesystem::perms permissions)
{
    const auto mode = static_cast<mode_t>(permissions & std::filesystem::perms::mask);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) return false;
    const bool set = ::fchmod(fd, mode) == 0;
    return ::close(fd) == 0 && set;
}

}  // namespace

FileReplacer::FileReplacer(const IDFile& file, std::optional<std::filesystem::perms> newFilePermissions)
    : fTarget(file.GetPath())
{
    if (fTarget.empty()) return;
    std::error_code error;
    if (std::filesystem::is_symlink(fTarget, error)) {
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(fTarget, error);
        if (error) return;
        fTarget = resolved;
    }
    if (std::filesystem::is_directory(fTarget, error)) return;
    fTemporary = fTarget;
    fTemporary += ".tztmp";
    fNewFilePermissions = newFilePermissions;
    std::optional<std::filesystem::perms> permissions = newFilePermissions;
    const auto status = std::filesystem::status(fTarget, error);
    if (!error && std::filesystem::is_regular_file(status)) permissions = status.permissions();
    // Commit gives the file its exact permissions; until then the owner must be able to write.
    if (permissions && !CreateEmptyWith(fTemporary, *permissions | std::filesystem::perms::owner_write)) return;
    fStream = StreamUtil::CreateFileStreamWrite(fTemporary);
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
    const auto status = std::filesystem::status(fTarget, error);
    if (!error && std::filesystem::is_regular_file(status))
        std::filesystem::permissions(fTemporary, status.permissions(), error);
    else if (fNewFilePermissions)
        std::filesystem::permissions(fTemporary, *fNewFilePermissions, error);
    std::filesystem::rename(fTemporary, fTarget, error);
    if (error) {
        std::filesystem::remove(fTemporary, error);
        return fResult;
    }
    fResult = kSuccess;
    return fResult;
}
