#pragma once
// An IPMStream whose bytes come from or go to a caller's IXferBytes (a growable buffer,
// say), with the same fixed widths and byte order as every host stream. The stream does
// not own the IXferBytes; the creator holds the first reference to the stream.

#include "base/IPMStream.h"

class IXferBytes;

class XferBytesStream : public IPMStream {
public:
    XferBytesStream(IXferBytes* bytes, bool writing) : fBytes(bytes), fWriting(writing) {}

    void AddRef() const override { ++fRefCount; }
    void Release() const override;

    bool16 IsReading() const override { return fWriting ? kFalse : kTrue; }
    bool16 IsWriting() const override { return fWriting ? kTrue : kFalse; }

    void XferByte(uchar& value) override;
    void XferBool(bool16& value) override;
    void XferBool(bool& value) override;
    void XferInt16(int16& value) override;
    void XferInt32(int32& value) override;
    void XferInt64(int64& value) override;
    void XferReal(double& value) override;
    int32 XferBytes(void* buffer, int32 count) override;
    void XferReference(UID& uid) override;

    StreamState GetStreamState() const override { return fState; }
    void SetStreamState(StreamState state) override { fState = state; }
    int64 Seek(int64 offset, SeekFrom from) override;
    int64 GetPosition() const override { return fPosition; }
    void Flush() override;
    void Close() override { Flush(); }

    void SetSwapping(bool16 swap) override { fSwapping = swap != kFalse; }
    bool16 GetSwapping() const override { return fSwapping ? kTrue : kFalse; }
    void SetReferenceMap(const ReferenceMap* map) override { fReferenceMap = map; }

private:
    // Reading past the end gives zeros; a short write puts the stream in the failure state.
    void Transfer(void* buffer, uint32 count);
    template <class T>
    void XferInteger(T& value);

    IXferBytes* fBytes;
    bool fWriting;
    bool fSwapping = false;
    int64 fPosition = 0;
    StreamState fState = kStreamStateGood;
    const ReferenceMap* fReferenceMap = nullptr;
    mutable int32 fRefCount = 1;
};
