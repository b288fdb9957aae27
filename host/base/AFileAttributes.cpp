// AFile's questions about the kind of object, beside its times and size in AFile.cpp.

#include "base/AFile.h"

#include <system_error>

namespace fs = std::filesystem;

bool16 AFile::GetAttribute(FileAttribute which) const
{
    if (!HasPath()) return kFalse;
    std::error_code ec;
    switch (which) {
    case kFile:
        return fs::is_regular_file(fFile.GetPath(), ec) ? kTrue : kFalse;
    case kInvisible:
        // IsHidden looks only at the name, so existence is checked first.
        return Exists() ? IsHidden() : kFalse;
    case kLink:
        // Looks at the link itself, while kFile follows it: a link to a regular file answers kTrue
        // to both.
        return fs::is_symlink(fFile.GetPath(), ec) ? kTrue : kFalse;
    }
    return kFalse;
}

bool16 AFile::ResolveLink(IDFile& target) const
{
    if (!GetAttribute(kLink)) return kFalse;
    std::error_code ec;
    // canonical needs an existing target, so a dangling link fails and `target` keeps its old
    // value.
    const fs::path resolved = fs::canonical(fFile.GetPath(), ec);
    if (ec) return kFalse;
    target = IDFile(resolved);
    return kTrue;
}
