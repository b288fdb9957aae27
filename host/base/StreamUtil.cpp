/*
 * Creates streams over memory, files or a caller's byte interface for the rest of the program to
 * read and write, and adds two helpers for reading. One compares a stored item count with the
 * bytes left in the stream, the other collects what remains of a stream.
 */
#include "base/StreamUtil.h"

#include "base/FileStream.h"
#include "base/IPMStream.h"
#include "base/XferBytesStream.h"

#include <algorithm>

namespace StreamUtil {

MemoryStream* CreateMemoryStreamWrite()
{
    return new MemoryStream();
}

MemoryStream* CreateMemoryStreamRead(std::vector<uint8> bytes)
{
    return new MemoryStream(std::move(bytes));
}

MemoryStream* CreatePointerStreamRead(const void* bytes, size_t count)
{
    const auto* first = static_cast<const uint8*>(bytes);
    // A null pointer gives an empty stream whatever the count.
    return new MemoryStream(std::vector<uint8>(first, first + (first ? count : 0)));
}

IPMStream* CreateFileStreamRead(const std::filesystem::path& file)
{
    return FileStream::OpenForRead(file);
}

IPMStream* CreateFileStreamWrite(const std::filesystem::path& file, bool append)
{
    return FileStream::OpenForWrite(file, append);
}

IPMStream* CreateMemoryStreamRead(IXferBytes* bytes)
{
    return bytes ? new XferBytesStream(bytes, false) : nullptr;
}

IPMStream* CreateMemoryStreamWrite(IXferBytes* bytes)
{
    return bytes ? new XferBytesStream(bytes, true) : nullptr;
}

void CheckStoredCount(IPMStream* stream, int64 count, int64 itemBytes)
{
    bool damaged = count < 0;
    if (!damaged && count > 0) {
        // Seeking to the end may change the state, so it is saved and put back after the position.
        const IPMStream::StreamState state = stream->GetStreamState();
        const int64 position = stream->GetPosition();
        const int64 end = stream->Seek(0, IPMStream::kSeekFromEnd);
        stream->Seek(position, IPMStream::kSeekFromStart);
        stream->SetStreamState(state);
        // Dividing the bytes left cannot overflow as multiplying the count could: with 10 bytes
        // left and items of 4, 10 / 4 = 2, so a count of 3 is damaged.
        damaged = end >= position && count > (end - position) / std::max<int64>(itemBytes, 1);
    }
    if (!damaged) return;
    // Set before throwing, so that whoever catches the exception also finds the stream failed.
    stream->SetStreamState(IPMStream::kStreamStateFailure);
    throw DamagedStream();
}

}  // namespace StreamUtil

std::vector<uint8> StreamUtil::ReadAll(IPMStream* stream)
{
    std::vector<uint8> bytes;
    uint8 chunk[4096];
    for (;;) {
        const int32 read = stream->XferBytes(chunk, sizeof chunk);
        if (read <= 0) break;
        bytes.insert(bytes.end(), chunk, chunk + read);
        // A short read is taken as the end.
        if (read < static_cast<int32>(sizeof chunk)) break;
    }
    return bytes;
}
