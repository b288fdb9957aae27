/*
 * Replaces folders by renaming, so that a group of swaps can be finished or undone as one. SwapIn
 * moves the old folder aside and the staged one into its place, and records the pair in fSwapped;
 * Commit then deletes what was set aside, while Rollback puts it back. Both empty the record, so
 * after either one nothing is left to undo.
 */
#include "TBStagedFolderSwap.h"

#include <cstdint>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool StagedSwapPathExists(const fs::path& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

}  // namespace

fs::path TBStagedFolderSwap::FreeSiblingOf(const fs::path& target, const char* purpose)
{
    const fs::path normal = target.lexically_normal();
    for (int n = 1;; ++n) {
        // For the target Data/Alpha and the purpose old this tries Data/.Alpha.old-1, then
        // Data/.Alpha.old-2, until a name is free.
        std::string name(".");
        name.append(normal.filename().string()).append(".").append(purpose).append("-").append(std::to_string(n));
        fs::path candidate = normal.parent_path() / name;
        if (!StagedSwapPathExists(candidate)) return candidate;
    }
}

bool TBStagedFolderSwap::SwapIn(const fs::path& staged, const fs::path& target)
{
    std::error_code error;
    fs::path aside;
    if (StagedSwapPathExists(target)) {
        aside = FreeSiblingOf(target, "old");
        fs::rename(target, aside, error);
        if (error) return false;
    } else {
        fs::create_directories(target.parent_path(), error);
    }
    // A parent folder that could not be made shows up here, as this call overwrites error.
    fs::rename(staged, target, error);
    if (error) {
        if (!aside.empty()) fs::rename(aside, target, error);
        return false;
    }
    fSwapped.push_back({target, aside});
    return true;
}

bool TBStagedFolderSwap::Commit()
{
    bool removed = true;
    for (const Swapped& swapped : fSwapped) {
        if (swapped.fAside.empty()) continue;
        std::error_code error;
        if (fs::remove_all(swapped.fAside, error) == static_cast<std::uintmax_t>(-1) || error) removed = false;
    }
    fSwapped.clear();
    return removed;
}

void TBStagedFolderSwap::Rollback()
{
    // Last swap first, so that a target swapped twice ends with its first folder.
    for (auto it = fSwapped.rbegin(); it != fSwapped.rend(); ++it) {
        // The new folder leaves the place whole before the old one comes back, so that one
        // that cannot be deleted completely never keeps the old one out.
        std::error_code error;
        const fs::path undone = FreeSiblingOf(it->fTarget, "undone");
        fs::rename(it->fTarget, undone, error);
        if (error) fs::remove_all(it->fTarget, error);
        if (!it->fAside.empty()) fs::rename(it->fAside, it->fTarget, error);
        fs::remove_all(undone, error);
    }
    fSwapped.clear();
}
