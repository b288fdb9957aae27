/*
 * Copies single entries of a storage folder into a temporary folder and can put them back later.
 * Keep has to run before an entry is written; it records whether the entry existed, and Restore
 * goes by those records. Commit and Restore both set the flag that stops the destructor from
 * restoring again. The temporary folder is made by the first Keep that needs it.
 */
#include "TBRuleStorageSnapshot.h"

#include <stdlib.h>

#include <algorithm>
#include <string_view>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr auto kCopyAll = fs::copy_options::recursive | fs::copy_options::copy_symlinks;

// Looks at the entry itself and not through a link, so a dangling symbolic link counts as
// existing.
bool Exists(const fs::path& path)
{
    std::error_code failed;
    return fs::exists(fs::symlink_status(path, failed));
}

}  // namespace

TBRuleStorageSnapshot::TBRuleStorageSnapshot(fs::path storage) : fStorage(std::move(storage)) {}

TBRuleStorageSnapshot::~TBRuleStorageSnapshot()
{
    if (!fDone) Restore();
}

bool TBRuleStorageSnapshot::Keep(const std::string& name)
{
    // U+0000 would cut the name where the file system reads it: "\0.rule" would keep, and on
    // restoring remove, the whole storage.
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
        return false;
    // The first copy counts: by a second call the entry may already have been overwritten.
    if (std::any_of(fKept.begin(), fKept.end(), [&](const Kept& kept) { return kept.fName == name; })) return true;
    std::error_code failed;
    if (fCopies.empty()) {
        // Outside the storage, so that no listing of its rules or sets ever shows a copy.
        std::string pattern = (fs::temp_directory_path(failed) / "tbrulestorage-XXXXXX").string();
        if (failed || !::mkdtemp(pattern.data())) return false;
        fCopies = pattern;
    }
    const fs::path from = fStorage / name;
    Kept kept{name, Exists(from)};
    if (kept.fExisted) {
        if (fs::is_symlink(from, failed))
            fs::copy_symlink(from, fCopies / name, failed);
        else
            fs::copy(from, fCopies / name, kCopyAll, failed);
        if (failed) return false;
    }
    // Recorded only after its copy succeeded, because Restore deletes the target of every record
    // before copying.
    fKept.push_back(std::move(kept));
    return true;
}

void TBRuleStorageSnapshot::Commit()
{
    fDone = true;
    std::error_code failed;
    if (!fCopies.empty()) fs::remove_all(fCopies, failed);
}

bool TBRuleStorageSnapshot::Restore()
{
    // Set first, so that the destructor does not try again after a partial failure.
    fDone = true;
    bool whole = true;
    for (auto kept = fKept.rbegin(); kept != fKept.rend(); ++kept) {
        const fs::path target = fStorage / kept->fName;
        std::error_code failed;
        fs::remove_all(target, failed);
        if (failed) {
            whole = false;
            continue;
        }
        if (!kept->fExisted) continue;
        const fs::path copy = fCopies / kept->fName;
        if (fs::is_symlink(copy, failed))
            fs::copy_symlink(copy, target, failed);
        else
            fs::copy(copy, target, kCopyAll, failed);
        if (failed) whole = false;
    }
    std::error_code failed;
    if (whole && !fCopies.empty()) fs::remove_all(fCopies, failed);
    return whole;
}
