#include "base/FileLocks.h"

#include <map>

namespace {

// Keyed by the file's absolute normal form, so that two spellings of one path meet.
std::map<std::filesystem::path, int>& Holds()
{
    static std::map<std::filesystem::path, int> holds;
    return holds;
}

std::filesystem::path Key(const IDFile& file)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(file.GetPath(), error);
    return (error ? file.GetPath() : absolute).lexically_normal();
}

}  // namespace

namespace FileLocks {

void Hold(const IDFile& file)
{
    if (!file.IsEmpty()) ++Holds()[Key(file)];
}

void Release(const IDFile& file)
{
    const auto found = Holds().find(Key(file));
    if (found != Holds().end() && --found->second <= 0) Holds().erase(found);
}

bool IsHeld(const IDFile& file)
{
    return !file.IsEmpty() && Holds().count(Key(file)) > 0;
}

}  // namespace FileLocks
