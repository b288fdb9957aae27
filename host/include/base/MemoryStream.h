#pragma once
// An IPMStream over bytes in memory: a writing stream grows its buffer, a reading stream
// reads the bytes it was given. The creator holds the first reference.

#include "base/IPMStream.h"

#include <vector>

class MemoryStream : public IPMStream {
public:
    // A writing stream with an empty buffer.
    MemoryStream();
    // A reading stream over `bytes`.
    explicit MemoryStream(std::vector<uint8> bytes);
    ~MemoryStream() override = default;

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
    // Positions stay within the bytes; a seek clears the end-of-stream state.
    int64 Seek(int64 offset, SeekFrom from) override;
    int64 GetPosition() const override { return static_cast<int64>(fPosition); }
    void Flush() override {}
    void Close() override {}

    void SetSwapping(bool16 swap) override { fSwapping = swap != kFalse; }
    bool16 GetSwapping() const override { return fSwapping ? kTrue : kFalse; }
    void SetReferenceMap(const ReferenceMap* map) override { fReferenceMap = map; }

    // Everything written so far (or the bytes being read).
    const std::vector<uint8>& GetBytes() const { return fBytes; }

protected:
    // Offset of the first byte written since MarkClean(), or the size when none was.
    size_t GetDirtyOffset() const { return fDirtyFrom; }
    void MarkClean() { fDirtyFrom = fBytes.size(); }

private:
    // Reading past the end, or in a stream already past it or failed, gives zeros.
    size_t Read(void* buffer, size_t count);
    void Write(const void* buffer, size_t count);
    template <class T>
    void XferInteger(T& value);

    std::vector<uint8> fBytes;
    size_t fPosition = 0;
    size_t fDirtyFrom = 0;
    bool fWriting;
    bool fSwapping = false;
    StreamState fState = kStreamStateGood;
    const ReferenceMap* fReferenceMap = nullptr;
    mutable int32 fRefCount = 1;
};
