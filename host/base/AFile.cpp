/*
 * Answers questions about one path, and changes its times or removes it, through the error_code
 * forms of std::filesystem, so a file system error comes back as kFalse, -1 or an invalid IDTime.
 * Each call asks the disk afresh and caches nothing. Times cross between the file clock and IDTime
 * in one pair of helpers, and Touch builds on Exists and SetAttribute.
 */
#include "base/AFile.h"

#include "base/FileUtils.h"
#include "base/HostClock.h"

#include <chrono>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

using Ticks = std::chrono::duration<int64, std::ratio<1, IDTime::kTicksPerSecond>>;
// The Unix epoch counted in IDTime ticks; added on the way in and subtracted on the way out.
constexpr int64 kEpochTicks = IDTime::kUnixEpochSeconds * static_cast<int64>(IDTime::kTicksPerSecond);

IDTime FromFileTime(fs::file_time_type time)
{
    auto sys = std::chrono::file_clock::to_sys(time);
    // A file written 2 seconds after the Unix epoch gives 2 * kTicksPerSecond + kEpochTicks. A sum
    // of zero or less would wrap in the unsigned cast, so it becomes the default IDTime.
    int64 ticks = std::chrono::duration_cast<Ticks>(sys.time_since_epoch()).count() + kEpochTicks;
    return ticks <= 0 ? IDTime() : IDTime(static_cast<uint64>(ticks));
}

fs::file_time_type ToFileTime(const IDTime& time)
{
    std::chrono::sys_time<Ticks> sys{Ticks(static_cast<int64>(time.GetTime()) - kEpochTicks)};
    return std::chrono::file_clock::from_sys(sys);
}

}  // namespace

IDFile AFile::GetParentPath() const
{
    IDFile parent;
    FileUtils::GetParentDirectory(fFile, parent);
    return parent;
}

AFile& AFile::AppendName(const PMString& name)
{
    fFile = FileUtils::AppendPath(fFile, name);
    return *this;
}

bool16 AFile::Exists() const
{
    std::error_code ec;
    return HasPath() && fs::exists(fFile.GetPath(), ec) ? kTrue : kFalse;
}

bool16 AFile::IsDirectory() const
{
    std::error_code ec;
    return HasPath() && fs::is_directory(fFile.GetPath(), ec) ? kTrue : kFalse;
}

bool16 AFile::IsHidden() const
{
    std::string name = fFile.GetFileNameString();
    // Judges the name alone, so it can be true for a file that does not exist.
    return !name.empty() && name[0] == '.' ? kTrue : kFalse;
}

int64 AFile::GetSize() const
{
    std::error_code ec;
    // -1 marks no path, no regular file or an error, which keeps 0 for a file that is really
    // empty.
    if (!HasPath() || !fs::is_regular_file(fFile.GetPath(), ec)) return -1;
    auto size = fs::file_size(fFile.GetPath(), ec);
    return ec ? -1 : static_cast<int64>(size);
}

IDTime AFile::GetModificationTime() const
{
    std::error_code ec;
    if (!HasPath()) return IDTime();
    auto time = fs::last_write_time(fFile.GetPath(), ec);
    return ec ? IDTime() : FromFileTime(time);
}

bool16 AFile::GetAttribute(TimeAttribute which, IDTime& time) const
{
    // Access times depend on mount options; the modification time stands in for both.
    IDTime modified = GetModificationTime();
    if (!modified.IsValid()) return kFalse;
    time = modified;
    return kTrue;
}

bool16 AFile::SetAttribute(TimeAttribute which, const IDTime& time)
{
    if (which != kModificationTime || !time.IsValid() || !HasPath()) return kFalse;
    std::error_code ec;
    fs::last_write_time(fFile.GetPath(), ToFileTime(time), ec);
    return ec ? kFalse : kTrue;
}

bool16 AFile::Touch()
{
    if (!HasPath()) return kFalse;
    if (!Exists()) {
        // Append mode keeps the contents if another process creates the file after the Exists
        // check.
        std::ofstream create(fFile.GetPath(), std::ios::app | std::ios::binary);
        if (!create) return kFalse;
    }
    return SetAttribute(kModificationTime, HostClock::Now());
}

bool16 AFile::Delete(bool16 recursive)
{
    if (!HasPath()) return kFalse;
    std::error_code ec;
    // On an error remove_all returns the largest unsigned value, which passes `> 0`; `!ec` catches
    // that. Deleting something already absent gives kFalse.
    if (recursive && IsDirectory()) return fs::remove_all(fFile.GetPath(), ec) > 0 && !ec ? kTrue : kFalse;
    return fs::remove(fFile.GetPath(), ec) && !ec ? kTrue : kFalse;
}
