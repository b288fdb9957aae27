#include "TBGrowMemoryXferBytes.h"

#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr int32 kSmallStep = 102400;
constexpr int32 kMediumStep = 512000;
constexpr int32 kLargeStep = 1024000;
constexpr uint64 kMaxSize = std::numeric_limits<size_t>::max() / 2;

int32 StepFor(int32 growSize)
{
    switch (growSize) {
        case TBGrowMemoryXferBytes::eGrowMedium:
            return kMediumStep;
        case TBGrowMemoryXferBytes::eGrowLarge:
            return kLargeStep;
        default:
            return kSmallStep;
    }
}

uint8* Allocate(uint64 size)
{
    if (size == 0 || size > kMaxSize) return nullptr;
    auto* bytes = new (std::nothrow) uint8[static_cast<size_t>(size)];
    if (bytes) std::memset(bytes, 0, static_cast<size_t>(size));
    return bytes;
}

}  // namespace

TBGrowMemoryXferBytes::TBGrowMemoryXferBytes(int32 growSize) : fGrowSize(StepFor(growSize))
{
    fBuffer = Allocate(static_cast<uint64>(fGrowSize));
    if (fBuffer) fCapacity = static_cast<uint64>(fGrowSize);
}

TBGrowMemoryXferBytes::~TBGrowMemoryXferBytes()
{
    FreeBuffer();
}

void TBGrowMemoryXferBytes::FreeBuffer()
{
    delete[] fBuffer;
    fBuffer = nullptr;
}

uint32 TBGrowMemoryXferBytes::Read(void* destination, uint32 count)
{
    if (!destination) return 0;
    // A position past the end (after a seek) leaves nothing to read.
    const uint64 left = fPosition < fEnd ? fEnd - fPosition : 0;
    uint32 toRead = count;
    if (count > left) {
        toRead = static_cast<uint32>(left);
        fState = kStreamStateEOF;
    }
    if (toRead == 0) return 0;
    // Content past the capacity exists only after SetEndOfStream failed to grow: nothing
    // is copied then.
    if (fPosition + toRead > fCapacity) {
        fState = kStreamStateEOF;
        return 0;
    }
    std::memcpy(destination, fBuffer + fPosition, toRead);
    fPosition += toRead;
    return toRead;
}

uint32 TBGrowMemoryXferBytes::Write(void* source, uint32 count)
{
    if (!source || count == 0) return 0;
    if (fPosition > kMaxSize - count) return 0;
    if (fPosition + count >= fCapacity && !ResizeBuffer(fPosition + count + 1)) return 0;
    // Bytes between the old end and a position past it read as zeros, not as what an
    // earlier, longer content left there.
    if (fPosition > fEnd) std::memset(fBuffer + fEnd, 0, static_cast<size_t>(fPosition - fEnd));
    std::memcpy(fBuffer + fPosition, source, count);
    fPosition += count;
    fEnd = fPosition;
    return count;
}

bool16 TBGrowMemoryXferBytes::ResizeBuffer(uint64 size)
{
    if (!fBuffer || size < fCapacity) return kFalse;
    if (size > kMaxSize - static_cast<uint64>(fGrowSize)) return kFalse;
    const uint64 capacity = size + static_cast<uint64>(fGrowSize);
    uint8* bytes = Allocate(capacity);
    if (!bytes) return kFalse;
    std::memcpy(bytes, fBuffer, static_cast<size_t>(fCapacity));
    FreeBuffer();
    fBuffer = bytes;
    fCapacity = capacity;
    return kTrue;
}

uint64 TBGrowMemoryXferBytes::Seek(int64 offset, SeekFromWhere from)
{
    if (fState == kStreamStateEOF) fState = kStreamStateGood;
    uint64 base = 0;
    switch (from) {
        case kSeekFromStart:
            base = 0;
            break;
        case kSeekFromCurrent:
            base = fPosition;
            break;
        case kSeekFromEnd:
            base = fEnd;
            break;
        default:
            return fPosition;
    }
    if (offset < 0) {
        const uint64 back = static_cast<uint64>(-(offset + 1)) + 1;
        fPosition = back > base ? 0 : base - back;
        return fPosition;
    }
    const uint64 forward = static_cast<uint64>(offset);
    fPosition =
        forward > std::numeric_limits<uint64>::max() - base ? std::numeric_limits<uint64>::max() : base + forward;
    return fPosition;
}

void TBGrowMemoryXferBytes::SetEndOfStream()
{
    // An end past the buffer would promise bytes that are not there.
    if (fPosition >= fCapacity && !ResizeBuffer(fPosition + 1)) return;
    if (fPosition > fEnd) std::memset(fBuffer + fEnd, 0, static_cast<size_t>(fPosition - fEnd));
    fEnd = fPosition;
}

void TBGrowMemoryXferBytes::Copy(const TBGrowMemoryXferBytes& other)
{
    if (&other == this) return;
    FreeBuffer();
    fState = other.fState;
    fEnd = other.fEnd;
    fPosition = other.fPosition;
    fGrowSize = other.fGrowSize;
    fCapacity = other.fCapacity;
    if (fCapacity == 0 || !other.fBuffer) {
        fCapacity = 0;
        return;
    }
    fBuffer = Allocate(fCapacity);
    if (!fBuffer) {
        fCapacity = 0;
        fEnd = 0;
        fPosition = 0;
        return;
    }
    std::memcpy(fBuffer, other.fBuffer, static_cast<size_t>(fCapacity));
}

void TBGrowMemoryXferBytes::Assign(uint8* buffer, uint64 length)
{
    FreeBuffer();
    fBuffer = buffer;
    fCapacity = buffer ? length : 0;
    fEnd = fCapacity;
    fPosition = 0;
    fState = kStreamStateGood;
    fGrowSize = kSmallStep;
}
