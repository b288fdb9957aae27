#include "base/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

MemoryStream::MemoryStream() : fWriting(true) {}

MemoryStream::MemoryStream(std::vector<uint8> bytes) : fBytes(std::move(bytes)), fWriting(false)
{
    MarkClean();
}

void MemoryStream::AddRef() const
{
    ++fRefCount;
}

void MemoryStream::Release() const
{
    if (--fRefCount == 0) delete this;
}

size_t MemoryStream::Read(void* buffer, size_t count)
{
    size_t available = fState == kStreamStateGood ? std::min(count, fBytes.size() - fPosition) : 0;
    if (available > 0) std::memcpy(buffer, fBytes.data() + fPosition, available);
    std::memset(static_cast<uint8*>(buffer) + available, 0, count - available);
    fPosition += available;
    if (available < count && fState == kStreamStateGood) fState = kStreamStateEOF;
    return available;
}

void MemoryStream::Write(const void* buffer, size_t count)
{
    if (fState == kStreamStateFailure || count == 0) return;
    if (fPosition + count > fBytes.size()) fBytes.resize(fPosition + count);
    std::memcpy(fBytes.data() + fPosition, buffer, count);
    fDirtyFrom = std::min(fDirtyFrom, fPosition);
    fPosition += count;
}

template <class T>
void MemoryStream::XferInteger(T& value)
{
    using U = std::make_unsigned_t<T>;
    constexpr size_t n = sizeof(T);
    uint8 bytes[n];
    // Big-endian unless swapping: byte i carries bits (n-1-i)*8 up, or i*8 up.
    auto shiftOf = [this](size_t i) { return 8 * (fSwapping ? i : n - 1 - i); };
    if (fWriting) {
        const U u = static_cast<U>(value);
        for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8>(u >> shiftOf(i));
        Write(bytes, n);
        return;
    }
    if (Read(bytes, n) < n) std::memset(bytes, 0, n);
    U u = 0;
    for (size_t i = 0; i < n; ++i) u = static_cast<U>(u | static_cast<U>(static_cast<U>(bytes[i]) << shiftOf(i)));
    value = static_cast<T>(u);
}

void MemoryStream::XferByte(uchar& value)
{
    XferInteger(value);
}

void MemoryStream::XferBool(bool16& value)
{
    XferInteger(value);
}

void MemoryStream::XferBool(bool& value)
{
    uint8 byte = value ? 1 : 0;
    XferInteger(byte);
    value = byte != 0;
}

void MemoryStream::XferInt16(int16& value)
{
    XferInteger(value);
}

void MemoryStream::XferInt32(int32& value)
{
    XferInteger(value);
}

void MemoryStream::XferInt64(int64& value)
{
    XferInteger(value);
}

void MemoryStream::XferReal(double& value)
{
    uint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    XferInteger(bits);
    std::memcpy(&value, &bits, sizeof bits);
}

int32 MemoryStream::XferBytes(void* buffer, int32 count)
{
    if (count <= 0) return 0;
    const size_t n = static_cast<size_t>(count);
    if (!fWriting) return static_cast<int32>(Read(buffer, n));
    if (fState == kStreamStateFailure) return 0;
    Write(buffer, n);
    return count;
}

void MemoryStream::XferReference(UID& uid)
{
    uint32 value = uid.Get();
    XferInteger(value);
    if (fWriting) return;
    uid = UID(value);
    if (fReferenceMap && uid.IsValid()) uid = fReferenceMap->Map(uid);
}

int64 MemoryStream::Seek(int64 offset, SeekFrom from)
{
    const int64 size = static_cast<int64>(fBytes.size());
    const int64 base = from == kSeekFromStart ? 0 : from == kSeekFromCurrent ? static_cast<int64>(fPosition) : size;
    fPosition = static_cast<size_t>(std::clamp<int64>(base + offset, 0, size));
    if (fState == kStreamStateEOF) fState = kStreamStateGood;
    return static_cast<int64>(fPosition);
}
