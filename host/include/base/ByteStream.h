#pragma once
// What every host stream shares: the typed transfers with their fixed widths and byte
// order (big-endian unless swapping), UID references remapped while copying, the state
// rules (reading past the end gives zeros and the end-of-stream state; a short write the
// failure state), and the reference count. A concrete stream only moves raw bytes.

#include "base/IPMStream.h"

#include <cstddef>

class ByteStream : public IPMStream {
public:
    void AddRef() const override;
    void Release() const override;

    bool16 IsReading() const override { return fWriting ? kFalse : kTrue; }
    bool16 IsWriting() const override { return fWriting ? kTrue : kFalse; }

    void XferByte(uchar& value) override;
    void XferBool(bool16& value) override;
    void XferBool(bool& value) override;  // one byte
    void XferInt16(int16& value) override;
    void XferInt32(int32& value) override;
    void XferInt64(int64& value) override;
    void XferReal(double& value) override;  // IEEE 754 binary64
    int32 XferBytes(void* buffer, int32 count) override;
    void XferReference(UID& uid) override;

    StreamState GetStreamState() const override { return fState; }
    void SetStreamState(StreamState state) override { fState = state; }
    void SetSwapping(bool16 swap) override { fSwapping = swap != kFalse; }
    bool16 GetSwapping() const override { return fSwapping ? kTrue : kFalse; }
    void SetReferenceMap(const ReferenceMap* map) override { fReferenceMap = map; }

protected:
    // The creator holds the first reference.
    explicit ByteStream(bool writing) : fWriting(writing) {}
    ~ByteStream() override = default;

    // Move up to `count` raw bytes at the current position; answer how many moved.
    virtual size_t ReadRaw(void* buffer, size_t count) = 0;
    virtual size_t WriteRaw(const void* buffer, size_t count) = 0;

    // A seek makes a stream that had reached its end readable again.
    void ClearEndOfStream()
    {
        if (fState == kStreamStateEOF) fState = kStreamStateGood;
    }

private:
    size_t Transfer(void* buffer, size_t count);
    template <class T>
    void XferInteger(T& value);

    bool fWriting;
    bool fSwapping = false;
    StreamState fState = kStreamStateGood;
    const ReferenceMap* fReferenceMap = nullptr;
    mutable int32 fRefCount = 1;
};
