#pragma once
// An IPMStream on a file. A reading stream takes the whole file at open; a writing
// stream collects what is written and puts it in the file at Flush and Close, so a
// writer may seek back and patch earlier bytes. A failed write or close leaves the
// stream in the failure state, which is how Close reports it.

#include "base/MemoryStream.h"

#include <cstdio>
#include <filesystem>

class IDFile;

class FileStream : public MemoryStream {
public:
    // Null when the file cannot be read.
    static FileStream* OpenForRead(const std::filesystem::path& file);
    // Null when the file cannot be created (or opened, to append to it).
    static FileStream* OpenForWrite(const std::filesystem::path& file, bool append);
    ~FileStream() override;

    void Flush() override;
    void Close() override;
    const std::filesystem::path& GetPath() const { return fPath; }
    // The file behind `stream` when it is a file stream; false, `file` untouched, for any
    // other stream.
    static bool GetFile(IPMStream* stream, IDFile& file);

private:
    FileStream(const std::filesystem::path& file, std::vector<uint8> bytes);
    FileStream(const std::filesystem::path& file, std::FILE* out, long base);

    std::filesystem::path fPath;
    std::FILE* fFile = nullptr;
    long fBase = 0;  // where the stream's first byte goes in the file (appending)
};
