#pragma once
// An IPMStream on a file. A reading stream takes the whole file at open; a writing
// stream passes what is written to the file through a buffer of its own, so that a
// file of any size costs no more memory than the buffer, and a writer may seek back and
// patch earlier bytes. A failed write or close leaves the stream in the failure state,
// which is how Close reports it.

#include "base/MemoryStream.h"

#include <cstdio>
#include <filesystem>

class IDFile;

class FileStream : public MemoryStream {
public:
    // Null when the file cannot be read.
    static FileStream* OpenForRead(const std::filesystem::path& file);
    // A reading stream that takes the file a buffer at a time instead of whole, for files
    // too large to hold twice; the file stays open until Close. GetBytes stays empty.
    static FileStream* OpenForBufferedRead(const std::filesystem::path& file);
    // Null when the file cannot be created (or opened, to append to it).
    static FileStream* OpenForWrite(const std::filesystem::path& file, bool append);
    ~FileStream() override;

    void Flush() override;
    void Close() override;
    const std::filesystem::path& GetPath() const { return fPath; }
    // The system's error number of the first write, flush or close that failed; 0 when none
    // did or the system gave none.
    int GetErrorNumber() const { return fErrorNumber; }
    // A writing stream whose file will be synced to the disk when done (FileReplacer) starts
    // the disk's writes of what it wrote as it goes, a few megabytes at a time, so that the
    // sync waits only for the last of them.
    void WriteBackAhead() { fWriteBack = true; }
    // Writes beside a writing stream at its positions, from any thread, while the stream itself
    // is left alone: a large file's parts written at once, each from a small buffer of its own.
    // BeginPlacedWrites passes what the stream holds to the file first (false, and nothing to
    // be written so, where the stream cannot); EndPlacedWrites moves the stream to `end`, its
    // length taking what was written so. A placed write that fails answers false: its writer
    // fails the stream.
    bool BeginPlacedWrites();
    bool WritePlaced(int64 position, const void* bytes, size_t count) const;
    // The placed bytes from `position` on, `count` of them, start for the disk where the stream
    // writes back ahead (WriteBackAhead); each placed writer asks for its own as it goes.
    void WriteBackPlaced(int64 position, int64 count) const;
    void EndPlacedWrites(int64 end);
    // The file behind `stream` when it is a file stream; false, `file` untouched, for any
    // other stream.
    static bool GetFile(IPMStream* stream, IDFile& file);

    int64 Seek(int64 offset, SeekFrom from) override;
    int64 GetPosition() const override;

protected:
    size_t ReadRaw(void* buffer, size_t count) override;
    size_t WriteRaw(const void* buffer, size_t count) override;

private:
    struct BufferedRead {};
    FileStream(const std::filesystem::path& file, std::vector<uint8> bytes);
    FileStream(const std::filesystem::path& file, std::FILE* out, long base);
    FileStream(const std::filesystem::path& file, std::FILE* in, int64 size, BufferedRead);

    std::filesystem::path fPath;
    std::FILE* fFile = nullptr;
    long fBase = 0;  // where the stream's first byte goes in the file (appending)
    // Written bytes not yet in the file, which go at stream position fPendingAt; or, reading
    // a buffer at a time, the bytes of the file read from there.
    std::vector<uint8> fPending;
    int64 fPendingAt = 0;
    int64 fSize = 0;  // the stream's length: how far any write reached, or the file's size
    // Reading a buffer at a time: the stream's position, and the file's. Writing, the file's
    // position (-1 when unknown).
    int64 fReadPosition = 0;
    int64 fFilePosition = 0;
    bool fBuffered = false;  // reading in place
    bool fWriteBack = false;
    int64 fWrittenBack = 0;  // the file's bytes before this were given to the disk's writes
    int fErrorNumber = 0;
    bool WritePending();
    // Puts the stream in the failure state, keeping the first failure's error number.
    void Failed(int number);
    // `count` bytes at stream position fPendingAt, which moves on past them.
    bool WriteAt(const uint8* bytes, size_t count);
};
