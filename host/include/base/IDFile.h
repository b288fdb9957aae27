#pragma once
// A file or folder named by its POSIX path. It need not exist; FileUtils converts it to
// and from the host's colon-separated path strings, AFile asks the file system.

#include "base/BaseTypes.h"

#include <filesystem>
#include <functional>
#include <string>

class IDFile {
public:
    IDFile() = default;
    // Lexically normalised; a trailing "/" is dropped (except for "/" itself).
    explicit IDFile(const std::filesystem::path& path);

    const std::filesystem::path& GetPath() const { return fPath; }
    // UTF-8 (the bytes of the POSIX path).
    std::string GetPathString() const { return fPath.string(); }
    bool IsEmpty() const { return fPath.empty(); }
    bool16 HasPath() const { return fPath.empty() ? kFalse : kTrue; }
    // The last component ("" for "/").
    std::string GetFileNameString() const { return fPath.filename().string(); }

    bool operator==(const IDFile&) const = default;
    bool operator<(const IDFile& other) const { return fPath < other.fPath; }

private:
    std::filesystem::path fPath;
};

template <>
struct std::hash<IDFile> {
    size_t operator()(const IDFile& f) const noexcept { return std::filesystem::hash_value(f.GetPath()); }
};
