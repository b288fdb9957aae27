#pragma once
// The host's typed byte stream. One interface serves reading and writing: Xfer calls
// read into or write from their argument depending on the direction, so a persistent
// object names its fields once. Widths are fixed; integers are big-endian on disk
// unless swapping is switched on (old files carry a byte-order value): bool16 takes two
// bytes, bool one, reals are IEEE 754 binary64. Reading past the end gives zeros and
// the end-of-stream state.

#include "base/BaseTypes.h"
#include "base/UID.h"

class IPMStream {
public:
    enum StreamState { kStreamStateGood = 0, kStreamStateEOF = 1, kStreamStateFailure = 2 };
    enum SeekFrom { kSeekFromStart, kSeekFromCurrent, kSeekFromEnd };

    // Maps UIDs written by one database to UIDs of another while objects are copied.
    class ReferenceMap {
    public:
        virtual ~ReferenceMap() = default;
        virtual UID Map(UID from) const = 0;
    };

    virtual ~IPMStream() = default;
    virtual void AddRef() const = 0;
    virtual void Release() const = 0;

    virtual bool16 IsReading() const = 0;
    virtual bool16 IsWriting() const = 0;

    virtual void XferByte(uchar& value) = 0;
    virtual void XferBool(bool16& value) = 0;
    virtual void XferBool(bool& value) = 0;
    virtual void XferInt16(int16& value) = 0;
    virtual void XferInt32(int32& value) = 0;
    virtual void XferInt64(int64& value) = 0;
    virtual void XferReal(double& value) = 0;
    // Raw bytes; answers how many were transferred.
    virtual int32 XferBytes(void* buffer, int32 count) = 0;
    // A reference to another object of the same database; remapped while copying.
    virtual void XferReference(UID& uid) = 0;
    void XferUInt32(uint32& value)
    {
        int32 v = static_cast<int32>(value);
        XferInt32(v);
        value = static_cast<uint32>(v);
    }

    virtual StreamState GetStreamState() const = 0;
    virtual void SetStreamState(StreamState state) = 0;
    // Moves and answers the new position from the start.
    virtual int64 Seek(int64 offset, SeekFrom from) = 0;
    virtual int64 GetPosition() const = 0;
    virtual void Flush() = 0;
    virtual void Close() = 0;

    virtual void SetSwapping(bool16 swap) = 0;
    virtual bool16 GetSwapping() const = 0;

    virtual void SetReferenceMap(const ReferenceMap* map) = 0;
};
