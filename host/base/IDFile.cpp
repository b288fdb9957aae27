#include "base/IDFile.h"

IDFile::IDFile(const std::filesystem::path& path) : fPath(path.lexically_normal())
{
    // "/a/b/" and "/a/b" name the same folder and must compare equal.
    if (!fPath.has_filename() && fPath.has_relative_path()) fPath = fPath.parent_path();
}
