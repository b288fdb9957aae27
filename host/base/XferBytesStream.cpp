#include "base/XferBytesStream.h"

#include "base/IXferBytes.h"

#include <algorithm>
#include <limits>

namespace {

// IXferBytes counts in 32 bits: larger transfers go in pieces.
constexpr size_t kMaxPiece = std::numeric_limits<uint32>::max();

}  // namespace

size_t XferBytesStream::ReadRaw(void* buffer, size_t count)
{
    if (!fBytes) return 0;
    size_t done = 0;
    while (done < count) {
        const uint32 piece = static_cast<uint32>(std::min(count - done, kMaxPiece));
        const uint32 read = fBytes->Read(static_cast<uint8*>(buffer) + done, piece);
        done += read;
        if (read < piece) break;
    }
    fPosition += static_cast<int64>(done);
    return done;
}

size_t XferBytesStream::WriteRaw(const void* buffer, size_t count)
{
    if (!fBytes) return 0;
    size_t done = 0;
    while (done < count) {
        const uint32 piece = static_cast<uint32>(std::min(count - done, kMaxPiece));
        const uint32 written = fBytes->Write(const_cast<uint8*>(static_cast<const uint8*>(buffer)) + done, piece);
        done += written;
        if (written < piece) break;
    }
    fPosition += static_cast<int64>(done);
    return done;
}

int64 XferBytesStream::Seek(int64 offset, SeekFrom from)
{
    if (!fBytes) return fPosition;
    const IXferBytes::SeekFromWhere where = from == kSeekFromStart     ? IXferBytes::kSeekFromStart
                                            : from == kSeekFromCurrent ? IXferBytes::kSeekFromCurrent
                                                                       : IXferBytes::kSeekFromEnd;
    fPosition = static_cast<int64>(fBytes->Seek(offset, where));
    ClearEndOfStream();
    return fPosition;
}

void XferBytesStream::Flush()
{
    if (fBytes) fBytes->Flush();
}
