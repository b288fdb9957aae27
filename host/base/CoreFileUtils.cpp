/*
 * Deletes, copies and moves files and folders, turning file system error codes into kSuccess or
 * kFailure, and tells whether a path lies on a volume marked as a server's. MoveObject renames
 * where it can and falls back on CopyObject between file systems. The marked volumes are one list
 * for the whole process: MarkServerVolume fills or clears it and OnServerVolume only reads it.
 */
#include "base/CoreFileUtils.h"

#include "base/FileLocks.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool IsPlainName(const std::string& name)
{
    // Keeps the target directly inside `parent`: a name such as "../x" or "a/b" would lead
    // elsewhere.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

bool Exists(const fs::path& path)
{
    std::error_code ec;
    // Does not follow links, so a dangling link still counts as occupying its name.
    return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

namespace CoreFileUtils {

ErrorCode DeleteDirectory(const IDFile& folder, bool16 contentsOnly)
{
    std::error_code ec;
    // symlink_status makes a link to a folder fail here, so the linked folder's contents are not
    // deleted through it.
    if (folder.IsEmpty() || !fs::is_directory(fs::symlink_status(folder.GetPath(), ec))) return kFailure;
    if (!contentsOnly) return fs::remove_all(folder.GetPath(), ec) > 0 && !ec ? kSuccess : kFailure;
    for (fs::directory_iterator it(folder.GetPath(), ec), end; !ec && it != end; it.increment(ec)) {
        // Kept apart from `ec`, which carries the iterator's own errors to the final return.
        // Entries removed before a failure stay removed.
        std::error_code rec;
        fs::remove_all(it->path(), rec);
        if (rec) return kFailure;
    }
    return ec ? kFailure : kSuccess;
}

ErrorCode CopyFile(const IDFile& from, const IDFile& to, bool16 overwrite)
{
    if (from.IsEmpty() || to.IsEmpty()) return kFailure;
    std::error_code ec;
    if (!fs::is_regular_file(from.GetPath(), ec)) return kFailure;
    if (FileLocks::IsHeld(from) || FileLocks::IsHeld(to)) return kFailure;
    const auto options = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
    return fs::copy_file(from.GetPath(), to.GetPath(), options, ec) && !ec ? kSuccess : kFailure;
}

ErrorCode CopyObject(const IDFile& from, const IDFile& parent, const std::string& name, bool16 overwrite)
{
    std::error_code ec;
    if (from.IsEmpty() || parent.IsEmpty() || !IsPlainName(name) || !fs::exists(from.GetPath(), ec)) return kFailure;
    if (!fs::is_directory(parent.GetPath(), ec)) return kFailure;
    const fs::path target = parent.GetPath() / name;
    if (Exists(target)) {
        if (!overwrite) return kFailure;
        // Clearing the target first makes this a replacement; copying onto an existing folder
        // would merge the two.
        fs::remove_all(target, ec);
        if (ec) return kFailure;
    }
    // Links are copied as links, not as the files they point to.
    fs::copy(from.GetPath(), target, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    return ec ? kFailure : kSuccess;
}

ErrorCode MoveObject(const IDFile& from, const IDFile& parent, const std::string& name)
{
    std::error_code ec;
    if (from.IsEmpty() || parent.IsEmpty() || !IsPlainName(name) || !Exists(from.GetPath())) return kFailure;
    if (!fs::is_directory(parent.GetPath(), ec)) return kFailure;
    const fs::path target = parent.GetPath() / name;
    // rename can silently replace an existing file, so a taken name is refused beforehand.
    if (Exists(target)) return kFailure;
    fs::rename(from.GetPath(), target, ec);
    if (!ec) return kSuccess;
    if (ec != std::errc::cross_device_link) return kFailure;
    // Another file system: copy, and remove the original only once the copy is complete.
    if (CopyObject(from, parent, name, kFalse) != kSuccess) {
        // The name was free above, so what stands there now is treated as the partial copy.
        fs::remove_all(target, ec);
        return kFailure;
    }
    fs::remove_all(from.GetPath(), ec);
    // If the original cannot be removed, kFailure is returned although the complete copy stays in
    // place.
    return ec ? kFailure : kSuccess;
}

}  // namespace CoreFileUtils

namespace {

std::vector<std::filesystem::path>& ServerVolumes()
{
    static std::vector<std::filesystem::path> volumes;
    return volumes;
}

}  // namespace

namespace CoreFileUtils {

bool16 OnServerVolume(const IDFile& file)
{
    const std::filesystem::path path = file.GetPath().lexically_normal();
    for (const std::filesystem::path& volume : ServerVolumes()) {
        // Compares whole path components: volume /mnt/a matches /mnt/a/b.txt but not /mnt/ab.
        // Reaching the volume's end means all its components matched.
        auto mismatch = std::mismatch(volume.begin(), volume.end(), path.begin(), path.end());
        if (mismatch.first == volume.end()) return kTrue;
    }
    return kFalse;
}

void MarkServerVolume(const IDFile& folder)
{
    // An empty file is the signal to forget every mark.
    if (folder.IsEmpty()) {
        ServerVolumes().clear();
        return;
    }
    // Normalized as OnServerVolume normalizes its path, or "/mnt/x/../a" would not match "/mnt/a".
    ServerVolumes().push_back(folder.GetPath().lexically_normal());
}

}  // namespace CoreFileUtils
