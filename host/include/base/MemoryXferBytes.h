#pragma once
// The host's growable byte buffer behind a memory stream: the content is bytes 0 to the
// end, a write past the end fills the gap with zeros, a read never passes the end.

#include "base/IXferBytes.h"

#include <vector>

class MemoryXferBytes : public IXferBytes {
public:
    MemoryXferBytes() = default;
    explicit MemoryXferBytes(std::vector<uint8> bytes) : fBytes(std::move(bytes)) {}

    uint32 Read(void* buffer, uint32 count) override;
    uint32 Write(void* buffer, uint32 count) override;
    // Positions before the start are taken as the start; past the end is allowed.
    uint64 Seek(int64 offset, SeekFromWhere from) override;
    void Flush() override {}
    StreamState GetStreamState() override { return fState; }
    void SetEndOfStream() override;

    const std::vector<uint8>& GetBytes() const { return fBytes; }
    uint64 GetPosition() const { return fPosition; }

private:
    std::vector<uint8> fBytes;
    uint64 fPosition = 0;
    StreamState fState = kStreamStateGood;
};
