#pragma once
// A byte buffer in memory that host streams read from and write into (through
// StreamUtil::CreateMemoryStreamRead/Write). It grows by a fixed step chosen at
// construction, can adopt or copy a buffer, and is owned by whoever creates it.
// Content is bytes 0 to end - 1; new memory is zero-filled.

#include "base/IXferBytes.h"

class TBGrowMemoryXferBytes : public IXferBytes {
public:
    // Grow step and first capacity; any other value counts as eGrowSmall.
    enum eGrowSize { eGrowSmall = 0, eGrowMedium = 1, eGrowLarge = 2 };

    explicit TBGrowMemoryXferBytes(int32 growSize = eGrowSmall);
    ~TBGrowMemoryXferBytes() override;
    TBGrowMemoryXferBytes(const TBGrowMemoryXferBytes&) = delete;
    TBGrowMemoryXferBytes& operator=(const TBGrowMemoryXferBytes&) = delete;

    // Copies what is left before the end (at most `count` bytes); a short read sets the
    // state to 1 until the next Seek. A nil destination reads nothing.
    uint32 Read(void* destination, uint32 count) override;
    // Writes at the position; the content then ends after the written bytes. 0 when there
    // is no buffer, growing fails or nothing was given; the content is then unchanged.
    uint32 Write(void* source, uint32 count) override;
    // Clears a short-read state. Positions may pass the end, never the start.
    uint64 Seek(int64 offset, SeekFromWhere from) override;
    void Flush() override {}
    StreamState GetStreamState() override { return static_cast<StreamState>(fState); }
    void SetEndOfStream() override;
    virtual void Copy(const TBGrowMemoryXferBytes& other);

    // Adopts `buffer` (allocated with new[]); it becomes the whole content, the position 0.
    void Assign(uint8* buffer, uint64 length);
    // Valid until the next write that grows, Assign, Copy or the destruction.
    uint8* GetBufferPtr() const { return fBuffer; }
    bool16 ResizeBuffer(uint64 size);

    uint64 GetEnd() const { return fEnd; }
    uint64 GetPosition() const { return fPosition; }
    uint64 GetCapacity() const { return fCapacity; }
    int32 GetGrowSize() const { return fGrowSize; }

private:
    void FreeBuffer();

    int32 fState = kStreamStateGood;
    uint64 fEnd = 0;
    uint64 fPosition = 0;
    uint8* fBuffer = nullptr;
    uint64 fCapacity = 0;
    int32 fGrowSize;
};
