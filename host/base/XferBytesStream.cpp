#include "base/XferBytesStream.h"

#include "base/IXferBytes.h"

#include <cstring>
#include <type_traits>

void XferBytesStream::Release() const
{
    if (--fRefCount == 0) delete this;
}

void XferBytesStream::Transfer(void* buffer, uint32 count)
{
    if (count == 0) return;
    if (!fBytes || fState != kStreamStateGood) {
        if (!fWriting) std::memset(buffer, 0, count);
        return;
    }
    if (fWriting) {
        const uint32 written = fBytes->Write(buffer, count);
        fPosition += written;
        if (written < count) fState = kStreamStateFailure;
        return;
    }
    const uint32 read = fBytes->Read(buffer, count);
    fPosition += read;
    if (read == count) return;
    std::memset(static_cast<uint8*>(buffer) + read, 0, count - read);
    fState = kStreamStateEOF;
}

template <class T>
void XferBytesStream::XferInteger(T& value)
{
    using U = std::make_unsigned_t<T>;
    constexpr size_t n = sizeof(T);
    uint8 bytes[n];
    auto shiftOf = [this](size_t i) { return 8 * (fSwapping ? i : n - 1 - i); };
    if (fWriting) {
        const U u = static_cast<U>(value);
        for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8>(u >> shiftOf(i));
        Transfer(bytes, n);
        return;
    }
    Transfer(bytes, n);
    U u = 0;
    for (size_t i = 0; i < n; ++i) u = static_cast<U>(u | static_cast<U>(static_cast<U>(bytes[i]) << shiftOf(i)));
    value = static_cast<T>(u);
}

void XferBytesStream::XferByte(uchar& value)
{
    XferInteger(value);
}

void XferBytesStream::XferBool(bool16& value)
{
    XferInteger(value);
}

void XferBytesStream::XferBool(bool& value)
{
    uint8 byte = value ? 1 : 0;
    XferInteger(byte);
    value = byte != 0;
}

void XferBytesStream::XferInt16(int16& value)
{
    XferInteger(value);
}

void XferBytesStream::XferInt32(int32& value)
{
    XferInteger(value);
}

void XferBytesStream::XferInt64(int64& value)
{
    XferInteger(value);
}

void XferBytesStream::XferReal(double& value)
{
    uint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    XferInteger(bits);
    std::memcpy(&value, &bits, sizeof bits);
}

int32 XferBytesStream::XferBytes(void* buffer, int32 count)
{
    if (count <= 0 || !buffer) return 0;
    const int64 before = fPosition;
    Transfer(buffer, static_cast<uint32>(count));
    return static_cast<int32>(fPosition - before);
}

void XferBytesStream::XferReference(UID& uid)
{
    uint32 value = uid.Get();
    XferInteger(value);
    if (fWriting) return;
    uid = UID(value);
    if (fReferenceMap && uid.IsValid()) uid = fReferenceMap->Map(uid);
}

int64 XferBytesStream::Seek(int64 offset, SeekFrom from)
{
    if (!fBytes) return fPosition;
    const IXferBytes::SeekFromWhere where = from == kSeekFromStart     ? IXferBytes::kSeekFromStart
                                            : from == kSeekFromCurrent ? IXferBytes::kSeekFromCurrent
                                                                       : IXferBytes::kSeekFromEnd;
    fPosition = static_cast<int64>(fBytes->Seek(offset, where));
    if (fState == kStreamStateEOF) fState = kStreamStateGood;
    return fPosition;
}

void XferBytesStream::Flush()
{
    if (fBytes) fBytes->Flush();
}
