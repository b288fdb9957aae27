/*
 * Keeps a byte stream in a vector, with one position shared by reads, writes and seeks. The
 * position stays within the bytes: reads stop at the end, writes grow the vector first and seeks
 * are clamped. ReadRaw relies on this when it subtracts the position from the size.
 */
#include "base/MemoryStream.h"

#include <algorithm>
#include <cstring>

MemoryStream::MemoryStream() : ByteStream(true) {}

MemoryStream::MemoryStream(std::vector<uint8> bytes) : ByteStream(false), fBytes(std::move(bytes))
{
    MarkClean();
}

size_t MemoryStream::ReadRaw(void* buffer, size_t count)
{
    const size_t available = std::min(count, fBytes.size() - fPosition);
    if (available > 0) std::memcpy(buffer, fBytes.data() + fPosition, available);
    fPosition += available;
    return available;
}

size_t MemoryStream::WriteRaw(const void* buffer, size_t count)
{
    if (fPosition + count > fBytes.size()) fBytes.resize(fPosition + count);
    std::memcpy(fBytes.data() + fPosition, buffer, count);
    // Here the mark only moves down, so a write at 40 and then one at 10 leave it at 10 or lower.
    fDirtyFrom = std::min(fDirtyFrom, fPosition);
    fPosition += count;
    return count;
}

int64 MemoryStream::Seek(int64 offset, SeekFrom from)
{
    const int64 size = static_cast<int64>(fBytes.size());
    const int64 base = from == kSeekFromStart ? 0 : from == kSeekFromCurrent ? static_cast<int64>(fPosition) : size;
    fPosition = static_cast<size_t>(std::clamp<int64>(base + offset, 0, size));
    ClearEndOfStream();
    return static_cast<int64>(fPosition);
}
