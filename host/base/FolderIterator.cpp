#include "base/FolderIterator.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace {

void Collect(const fs::path& folder, bool recursive, K2Vector<IDFile>& out)
{
    std::error_code ec;
    std::vector<fs::path> names;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        names.push_back(it->path());
    }
    std::sort(names.begin(), names.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
    for (const fs::path& path : names) {
        out.push_back(IDFile(path));
        std::error_code sec;
        if (recursive && fs::is_directory(fs::symlink_status(path, sec))) Collect(path, recursive, out);
    }
}

}  // namespace

FolderIterator::FolderIterator(const IDFile& folder, bool16 recursive)
{
    std::error_code ec;
    fValid = folder.HasPath() && fs::is_directory(folder.GetPath(), ec);
    if (fValid) Collect(folder.GetPath(), recursive != kFalse, fEntries);
}

bool16 FolderIterator::Next(IDFile& entry)
{
    if (fNext >= fEntries.size()) return kFalse;
    entry = fEntries[fNext++];
    return kTrue;
}
