#pragma once
// The host's raw byte channel under a stream: a buffer or a file that an IPMStream reads
// from and writes into (StreamUtil::CreateMemoryStreamRead/Write over one). Not
// reference-counted: whoever creates it owns it and keeps it alive while a stream uses it.

#include "base/BaseTypes.h"

class IXferBytes {
public:
    enum SeekFromWhere { kSeekFromStart = 1, kSeekFromCurrent = 2, kSeekFromEnd = 4 };
    enum StreamState { kStreamStateGood = 0, kStreamStateEOF = 1, kStreamStateFailure = 2 };

    virtual ~IXferBytes() = default;
    // Copies up to `count` bytes into `buffer`; answers how many were copied. A short read
    // sets the end-of-stream state.
    virtual uint32 Read(void* buffer, uint32 count) = 0;
    // Answers how many bytes were taken (0 when none could be).
    virtual uint32 Write(void* buffer, uint32 count) = 0;
    // Answers the new position from the start.
    virtual uint64 Seek(int64 offset, SeekFromWhere from) = 0;
    virtual void Flush() = 0;
    virtual StreamState GetStreamState() = 0;
    // The content ends at the current position.
    virtual void SetEndOfStream() = 0;
};
