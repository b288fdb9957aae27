#pragma once
// An IPMStream over bytes in memory: a writing stream grows its buffer, a reading stream
// reads the bytes it was given. The creator holds the first reference.

#include "base/ByteStream.h"

#include <vector>

class MemoryStream : public ByteStream {
public:
    // A writing stream with an empty buffer.
    MemoryStream();
    // A reading stream over `bytes`.
    explicit MemoryStream(std::vector<uint8> bytes);
    ~MemoryStream() override = default;

    // Positions stay within the bytes; a seek clears the end-of-stream state.
    int64 Seek(int64 offset, SeekFrom from) override;
    int64 GetPosition() const override { return static_cast<int64>(fPosition); }
    void Flush() override {}
    void Close() override {}

    // Everything written so far (or the bytes being read).
    const std::vector<uint8>& GetBytes() const { return fBytes; }

protected:
    // Offset of the first byte written since MarkClean(), or the size when none was.
    size_t GetDirtyOffset() const { return fDirtyFrom; }
    void MarkClean() { fDirtyFrom = fBytes.size(); }

    size_t ReadRaw(void* buffer, size_t count) override;
    size_t WriteRaw(const void* buffer, size_t count) override;

private:
    std::vector<uint8> fBytes;
    size_t fPosition = 0;
    size_t fDirtyFrom = 0;
};
