/*
 * Reads and writes a growable byte vector at a position that may lie past its end. A read there
 * gives nothing and sets the end-of-file state, while a write or SetEndOfStream fills the gap with
 * zeros. An exception while growing becomes the failure state.
 */
#include "base/MemoryXferBytes.h"

#include <cstring>
#include <exception>
#include <limits>

uint32 MemoryXferBytes::Read(void* buffer, uint32 count)
{
    if (!buffer) return 0;
    const uint64 left = fPosition < fBytes.size() ? fBytes.size() - fPosition : 0;
    const auto n = static_cast<uint32>(count < left ? count : left);
    if (n < count) fState = kStreamStateEOF;
    if (n == 0) return 0;
    std::memcpy(buffer, fBytes.data() + fPosition, n);
    fPosition += n;
    return n;
}

uint32 MemoryXferBytes::Write(void* buffer, uint32 count)
{
    if (!buffer || count == 0) return 0;
    if (fPosition > std::numeric_limits<size_t>::max() - count) return 0;
    const size_t end = static_cast<size_t>(fPosition) + count;
    try {
        if (end > fBytes.size()) fBytes.resize(end);
    } catch (const std::exception&) {
        fState = kStreamStateFailure;
        return 0;
    }
    std::memcpy(fBytes.data() + fPosition, buffer, count);
    fPosition = end;
    return count;
}

uint64 MemoryXferBytes::Seek(int64 offset, SeekFromWhere from)
{
    // A seek lifts just the end-of-file state; a failure state stays.
    if (fState == kStreamStateEOF) fState = kStreamStateGood;
    int64 base = 0;
    switch (from) {
        case kSeekFromStart:
            base = 0;
            break;
        case kSeekFromCurrent:
            base = static_cast<int64>(fPosition);
            break;
        case kSeekFromEnd:
            base = static_cast<int64>(fBytes.size());
            break;
        default:
            return fPosition;
    }
    // A target before the start becomes 0, so offset -25 from position 10 gives 0. The size sets
    // no upper limit.
    const int64 target = offset < 0 && base < -offset ? 0 : base + offset;
    fPosition = static_cast<uint64>(target);
    return fPosition;
}

void MemoryXferBytes::SetEndOfStream()
{
    // Shrinking needs no new memory, so only the growing resize below is guarded.
    if (fPosition <= fBytes.size()) {
        fBytes.resize(static_cast<size_t>(fPosition));
        return;
    }
    try {
        fBytes.resize(static_cast<size_t>(fPosition));
    } catch (const std::exception&) {
        fState = kStreamStateFailure;
    }
}
