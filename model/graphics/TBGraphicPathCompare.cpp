/*
 * Compares two paths as text and then as files on disk, so that two spellings of one existing
 * file, such as a symbolic link and its target, count as equal.
 */
#include "TBGraphicUtils.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/PMString.h"

#include <filesystem>

bool16 TBGraphicUtils::ArePathsEqual(const PMString& first, const PMString& second)
{
    if (first == second) return kTrue;
    IDFile a, b;
    if (!FileUtils::PMStringToIDFile(first, a) || !FileUtils::PMStringToIDFile(second, b)) return kFalse;
    std::error_code error;
    if (std::filesystem::equivalent(a.GetPath(), b.GetPath(), error) && !error) return kTrue;
    return std::filesystem::weakly_canonical(a.GetPath(), error) == std::filesystem::weakly_canonical(b.GetPath(), error)
               ? kTrue
               : kFalse;
}
