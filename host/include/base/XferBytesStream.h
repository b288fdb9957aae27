#pragma once
// An IPMStream whose bytes come from or go to a caller's IXferBytes (a growable buffer,
// say), with the same fixed widths and byte order as every host stream. The stream does
// not own the IXferBytes; the creator holds the first reference to the stream.

#include "base/ByteStream.h"

class IXferBytes;

class XferBytesStream : public ByteStream {
public:
    XferBytesStream(IXferBytes* bytes, bool writing) : ByteStream(writing), fBytes(bytes) {}

    int64 Seek(int64 offset, SeekFrom from) override;
    int64 GetPosition() const override { return fPosition; }
    void Flush() override;
    void Close() override { Flush(); }

protected:
    size_t ReadRaw(void* buffer, size_t count) override;
    size_t WriteRaw(const void* buffer, size_t count) override;

private:
    IXferBytes* fBytes;
    int64 fPosition = 0;
};
