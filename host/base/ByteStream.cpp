/*
 * Moves typed values to or from a stream with the same calls for both directions; fWriting decides
 * which. The integer, boolean, real and reference calls go through XferInteger, which settles the
 * byte order, and then Transfer; XferBytes goes to Transfer directly. Transfer records trouble in
 * fState, and later transfers then move no bytes, so a caller can run a whole sequence and check
 * the state at the end.
 */
#include "base/ByteStream.h"

#include <cstring>
#include <type_traits>

void ByteStream::AddRef() const
{
    ++fRefCount;
}

void ByteStream::Release() const
{
    // The last Release destroys the object, so it must have been created with new.
    if (--fRefCount == 0) delete this;
}

size_t ByteStream::Transfer(void* buffer, size_t count)
{
    if (count == 0) return 0;
    if (fWriting) {
        if (fState == kStreamStateFailure) return 0;
        const size_t written = WriteRaw(buffer, count);
        if (written < count) fState = kStreamStateFailure;
        return written;
    }
    const size_t read = fState == kStreamStateGood ? ReadRaw(buffer, count) : 0;
    // Asking for 4 bytes with 1 left gives that byte, three zeros, the EOF state and a return of
    // 1.
    std::memset(static_cast<uint8*>(buffer) + read, 0, count - read);
    if (read < count && fState == kStreamStateGood) fState = kStreamStateEOF;
    return read;
}

template <class T>
void ByteStream::XferInteger(T& value)
{
    using U = std::make_unsigned_t<T>;
    constexpr size_t n = sizeof(T);
    uint8 bytes[n];
    // Big-endian unless swapping: byte i carries bits (n-1-i)*8 up, or i*8 up.
    auto shiftOf = [this](size_t i) { return 8 * (fSwapping ? i : n - 1 - i); };
    if (fWriting) {
        const U u = static_cast<U>(value);
        // For the 16-bit value 0x1234 the shifts are 8 and 0, giving bytes 12 34; when swapping
        // they are 0 and 8, giving 34 12.
        for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8>(u >> shiftOf(i));
        Transfer(bytes, n);
        return;
    }
    // A short read leaves the whole value zero, never a mix of old and new bytes.
    if (Transfer(bytes, n) < n) std::memset(bytes, 0, n);
    U u = 0;
    for (size_t i = 0; i < n; ++i) u = static_cast<U>(u | static_cast<U>(static_cast<U>(bytes[i]) << shiftOf(i)));
    value = static_cast<T>(u);
}

void ByteStream::XferByte(uchar& value)
{
    XferInteger(value);
}

void ByteStream::XferBool(bool16& value)
{
    XferInteger(value);
}

void ByteStream::XferBool(bool& value)
{
    // Takes one byte in the stream, unlike the bool16 overload, which takes the full width of its
    // type. Any nonzero byte reads as true.
    uint8 byte = value ? 1 : 0;
    XferInteger(byte);
    value = byte != 0;
}

void ByteStream::XferInt16(int16& value)
{
    XferInteger(value);
}

void ByteStream::XferInt32(int32& value)
{
    XferInteger(value);
}

void ByteStream::XferInt64(int64& value)
{
    XferInteger(value);
}

void ByteStream::XferReal(double& value)
{
    uint64 bits = 0;
    // The bit pattern travels as an integer, so reals follow the same byte order, and a short read
    // gives 0.0.
    std::memcpy(&bits, &value, sizeof bits);
    XferInteger(bits);
    std::memcpy(&value, &bits, sizeof bits);
}

int32 ByteStream::XferBytes(void* buffer, int32 count)
{
    if (count <= 0 || !buffer) return 0;
    return static_cast<int32>(Transfer(buffer, static_cast<size_t>(count)));
}

void ByteStream::XferReference(UID& uid)
{
    uint32 value = uid.Get();
    XferInteger(value);
    if (fWriting) return;
    uid = UID(value);
    // Only references read are mapped; writing stores the UID as it is, and an invalid one is
    // never looked up.
    if (fReferenceMap && uid.IsValid()) uid = fReferenceMap->Map(uid);
}
