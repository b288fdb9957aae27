#include "TBStreamBlocks.h"

#include "base/ByteStream.h"
#include "base/FileStream.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <bit>
#include <cstring>
#include <limits>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr size_t kReadAhead = size_t{1} << 18;

// Whether the stream's units at `at` (their high byte at kHigh) are those of a stored text.
// Most formatted texts of the cache are compared this way, and a compare byte by byte took a
// tenth of a reopen: eight units are compared at once, the whole block before deciding.
template <int kHigh>
bool StreamUnitsMatchNarrow(const uint8* at, const uint8* narrow, uint32 units)
{
    uint32 i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= units; i += 8) {
        const __m128i streamed = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 2 * size_t{i}));
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(narrow + i));
        // Each byte beside a zero byte, in the stream's order of the two.
        const __m128i expected = kHigh ? _mm_unpacklo_epi8(bytes, zero) : _mm_unpacklo_epi8(zero, bytes);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(streamed, expected)) != 0xFFFF) return false;
    }
#endif
    uint8 differ = 0;
    for (; i < units; ++i) differ |= at[2 * i + kHigh] | (at[2 * i + 1 - kHigh] ^ narrow[i]);
    return differ == 0;
}

template <int kHigh>
bool StreamUnitsMatchWide(const uint8* at, const uint8* wide, uint32 units)
{
    uint16 differ = 0;
    for (uint32 i = 0; i < units; ++i) {
        char16_t unit;
        std::memcpy(&unit, wide + 2 * size_t{i}, 2);
        differ |= static_cast<uint16>(unit ^ ((at[2 * i + kHigh] << 8) | at[2 * i + 1 - kHigh]));
    }
    return differ == 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Reader

TBStreamBlockReader::TBStreamBlockReader(IPMStream* stream) : fStream(stream), fSwapped(stream->GetSwapping() != kFalse)
{
    fShort = stream->GetStreamState() != IPMStream::kStreamStateGood;
    fBase = stream->GetPosition();
    const int64 end = stream->Seek(0, IPMStream::kSeekFromEnd);
    stream->Seek(fBase, IPMStream::kSeekFromStart);
    if (!fShort) stream->SetStreamState(IPMStream::kStreamStateGood);
    if (end >= fBase) fEnd = end;
}

int64 TBStreamBlockReader::Remaining() const
{
    if (fEnd < 0) return std::numeric_limits<int64>::max();
    return std::max<int64>(0, fEnd - fBase - static_cast<int64>(fAt));
}

bool TBStreamBlockReader::Fill(size_t count)
{
    if (fLength - fAt >= count) return true;
    if (fShort) return false;
    if (fAt == fLength) {
        // Nothing unread: the stream may have moved on while detached.
        fBase = fStream->GetPosition();
        fAt = fLength = 0;
    } else if (fAt > 0) {
        std::memmove(fBuffer.data(), fBuffer.data() + fAt, fLength - fAt);
        fBase += static_cast<int64>(fAt);
        fLength -= fAt;
        fAt = 0;
    }
    // A reader that serves one small entry reads little past it; one that goes on reads more.
    size_t want = std::max(count, fAhead);
    fAhead = std::min(2 * fAhead, kReadAhead);
    // Never ask past the end: the stream would take it as a read past its end.
    if (fEnd >= 0) {
        const int64 left = std::max<int64>(0, fEnd - fBase - static_cast<int64>(fLength));
        want = static_cast<size_t>(std::min<int64>(static_cast<int64>(want), static_cast<int64>(fLength) + left));
    }
    if (want <= fLength) {
        fShort = true;
        return false;
    }
    if (fBuffer.size() < want) fBuffer.resize(want);
    const size_t asked = want - fLength;
    const int32 read = fStream->XferBytes(fBuffer.data() + fLength, static_cast<int32>(asked));
    fLength += static_cast<size_t>(std::max(read, 0));
    if (fLength >= count) return true;
    fShort = true;
    return false;
}

void TBStreamBlockReader::Bytes(uint8* out, size_t count)
{
    // No bytes asked may come with no buffer at all (an empty vector's), which memcpy must not see.
    if (count == 0) return;
    if (!Fill(count)) {
        std::memset(out, 0, count);
        fAt = fLength;
        return;
    }
    std::memcpy(out, fBuffer.data() + fAt, count);
    fAt += count;
}

void TBStreamBlockReader::Skip(int64 count)
{
    if (count <= 0) return;
    if (count > Remaining()) {
        fAt = fLength;
        fShort = true;
        return;
    }
    const int64 buffered = static_cast<int64>(fLength - fAt);
    if (count <= buffered) {
        fAt += static_cast<size_t>(count);
        return;
    }
    // Past the read-ahead: the stream moves there and the next read starts anew.
    const int64 to = fBase + static_cast<int64>(fAt) + count;
    fAt = fLength = 0;
    fBase = fStream->Seek(to, IPMStream::kSeekFromStart);
    if (fBase != to) fShort = true;
}

void TBStreamBlockReader::Text(std::u16string& units)
{
    units.clear();
    const int32 length = Int32();
    if (length <= 0) return;
    if (int64{2} * length > Remaining()) {
        fAt = fLength;
        fShort = true;
        return;
    }
    units.resize(static_cast<size_t>(length));
    char16_t* out = units.data();
    size_t left = static_cast<size_t>(length);
    const int hi = fSwapped ? 1 : 0;
    while (left > 0) {
        const size_t block = std::min(left, kReadAhead / 2);
        if (!Fill(2 * block)) {
            units.clear();
            fAt = fLength;
            return;
        }
        const uint8* bytes = fBuffer.data() + fAt;
        for (size_t i = 0; i < block; ++i)
            out[i] = static_cast<char16_t>((bytes[2 * i + hi] << 8) | bytes[2 * i + 1 - hi]);
        fAt += 2 * block;
        out += block;
        left -= block;
    }
}

TBTextArena::Ref TBStreamBlockReader::Text(TBTextArena& arena, std::u16string& units)
{
    // A text within the read-ahead goes from the stream's bytes into the arena: through the
    // units, every content of a snapshot was converted twice.
    if (fLength - fAt >= 4) {
        const uint8* at = fBuffer.data() + fAt;
        uint32 stored = 0;
        for (int b = 0; b < 4; ++b) stored |= uint32{at[b]} << (8 * (fSwapped ? b : 3 - b));
        const auto length = static_cast<int32>(stored);
        if (length <= 0) {
            fAt += 4;
            return TBTextArena::kEmpty;
        }
        if (4 + 2 * size_t(length) <= fLength - fAt) {
            const TBTextArena::Ref ref = arena.AddStreamUnits(at + 4, static_cast<uint32>(length), fSwapped);
            fAt += 4 + 2 * size_t(length);
            return ref;
        }
    }
    Text(units);
    return arena.Add(units);
}

bool TBStreamBlockReader::TextMatches(const TBTextArena::Text& text)
{
    const size_t bytes = 4 + 2 * size_t{text.Length()};
    if (fEnd < 0) return false;
    // A text longer than a read-ahead, or longer than what is left, is compared the ordinary
    // way: looking ahead must never leave the reader short.
    if (fLength - fAt < bytes && (bytes > kReadAhead || static_cast<int64>(bytes) > Remaining() || !Fill(bytes)))
        return false;
    const uint8* at = fBuffer.data() + fAt;
    uint32 length = 0;
    for (int b = 0; b < 4; ++b) length |= uint32{at[b]} << (8 * (fSwapped ? b : 3 - b));
    if (length != text.Length()) return false;
    at += 4;
    const uint8* stored = text.Bytes();
    const bool same = text.IsWide() ? (fSwapped ? StreamUnitsMatchWide<1>(at, stored, length)
                                                : StreamUnitsMatchWide<0>(at, stored, length))
                                    : (fSwapped ? StreamUnitsMatchNarrow<1>(at, stored, length)
                                                : StreamUnitsMatchNarrow<0>(at, stored, length));
    if (!same) return false;
    fAt += bytes;
    return true;
}

void TBStreamBlockReader::SkipText()
{
    const int32 length = Int32();
    if (length > 0) Skip(int64{2} * length);
}

TBTextArena::Ref TBStreamBlockReader::ArenaText(TBTextArena& arena)
{
    // Most texts are short and narrow: a prefix of one byte, the text within the read-ahead.
    if (fAt < fLength && fBuffer[fAt] < 0x80 && !(fBuffer[fAt] & 1)) {
        const size_t bytes = 1 + size_t{fBuffer[fAt]} / 2;
        if (bytes == 1) {
            ++fAt;
            return TBTextArena::kEmpty;
        }
        if (bytes <= fLength - fAt) {
            const TBTextArena::Ref ref = arena.AddArenaForm(fBuffer.data() + fAt, static_cast<uint32>(bytes));
            fAt += bytes;
            return ref;
        }
    }
    // The prefix takes at most five bytes (TBTextArena::Get reads no more).
    // Asked for byte by byte, so that a text at the very end of a stream reads.
    constexpr size_t kLongestPrefix = 5;
    uint64 prefix = 0;
    size_t prefixBytes = 0;
    for (bool more = true; more; ++prefixBytes) {
        if (prefixBytes == kLongestPrefix) {
            fAt = fLength;
            fShort = true;
            return TBTextArena::kEmpty;
        }
        if (fLength - fAt <= prefixBytes && !Fill(prefixBytes + 1)) {
            fAt = fLength;
            return TBTextArena::kEmpty;
        }
        const uint8 byte = fBuffer[fAt + prefixBytes];
        prefix |= uint64{byte & 0x7Fu} << (7 * prefixBytes);
        more = (byte & 0x80) != 0;
    }
    const bool wide = (prefix & 1) != 0;
    const uint64 units = prefix >> 1;
    const uint64 bytes = prefixBytes + (wide ? 2 : 1) * units;
    if (units == 0) {
        fAt += prefixBytes;
        return TBTextArena::kEmpty;
    }
    if (bytes > UINT32_MAX || static_cast<int64>(bytes) > Remaining()) {
        fAt = fLength;
        fShort = true;
        return TBTextArena::kEmpty;
    }
    if (bytes <= kReadAhead) {
        if (!Fill(static_cast<size_t>(bytes))) {
            fAt = fLength;
            return TBTextArena::kEmpty;
        }
        const TBTextArena::Ref ref = arena.AddArenaForm(fBuffer.data() + fAt, static_cast<uint32>(bytes));
        fAt += static_cast<size_t>(bytes);
        return ref;
    }
    std::vector<uint8> form(static_cast<size_t>(bytes));
    Bytes(form.data(), form.size());
    if (fShort) return TBTextArena::kEmpty;
    return arena.AddArenaForm(form.data(), static_cast<uint32>(bytes));
}

void TBStreamBlockReader::ArenaTexts(TBTextArena& arena, TBTextArena::Ref* refs, size_t count)
{
    size_t done = 0;
    while (done < count) {
        size_t used = 0;
        done += arena.AddArenaForms(fBuffer.data() + fAt, fLength - fAt, count - done, refs + done, used);
        fAt += used;
        if (done == count) return;
        // A text past the read-ahead, or of a longer prefix: it reads the stream on.
        refs[done++] = ArenaText(arena);
        if (fShort) {
            std::fill(refs + done, refs + count, TBTextArena::kEmpty);
            return;
        }
    }
}

void TBStreamBlockReader::SkipArenaTexts(size_t count)
{
    for (; count > 0 && !fShort; --count) {
        // Most texts have a prefix of one byte and lie within the read-ahead: those are passed
        // over with the position in a local, which the bytes read cannot be taken to change (as
        // they could the member), so that each text costs a load and an add.
        {
            const uint8* bytes = fBuffer.data();
            const size_t length = fLength;
            size_t at = fAt;
            // Up to the last 128 bytes no text of a one-byte prefix can reach past the read-ahead,
            // which is then not asked about for each.
            constexpr size_t kLongestShortForm = 1 + 2 * 63;
            static_assert(kLongestShortForm < 128);
            const size_t unchecked = length > 128 ? length - 128 : 0;
            while (count > 0 && at < unchecked) {
                const uint8 prefix = bytes[at];
                if (prefix >= 0x80) break;
                at += 1 + (static_cast<size_t>(prefix >> 1) << (prefix & 1));
                --count;
            }
            while (count > 0 && at < length) {
                const uint8 prefix = bytes[at];
                const size_t next = 1 + (static_cast<size_t>(prefix >> 1) << (prefix & 1));
                if (prefix >= 0x80 || next > length - at) break;
                at += next;
                --count;
            }
            fAt = at;
            if (count == 0) return;
        }
        // Seven bits a byte, the high bit on every byte but the last, five at most.
        uint64 prefix = 0;
        bool more = true;
        for (size_t n = 0; more && n < 5 && !fShort; ++n) {
            const uint8 byte = Byte();
            prefix |= uint64{byte & 0x7Fu} << (7 * n);
            more = (byte & 0x80) != 0;
        }
        if (more || fShort) {
            fAt = fLength;
            fShort = true;
            return;
        }
        Skip(static_cast<int64>((prefix >> 1) * ((prefix & 1) ? 2 : 1)));
    }
}

bool TBStreamBlockReader::MoveTo(int64 position)
{
    if (fShort) return false;
    fAt = fLength = 0;
    fBase = fStream->Seek(position, IPMStream::kSeekFromStart);
    if (fBase != position) fShort = true;
    return !fShort;
}

void TBStreamBlockReader::Detach()
{
    if (fAt < fLength) fStream->Seek(fBase + static_cast<int64>(fAt), IPMStream::kSeekFromStart);
    fBase += static_cast<int64>(fAt);
    fAt = fLength = 0;
    if (fShort && fStream->GetStreamState() == IPMStream::kStreamStateGood)
        fStream->SetStreamState(IPMStream::kStreamStateEOF);
}

// ---------------------------------------------------------------------------------------
// Writer

// The transfers of a writer's full buffers, one at a time, in order, on a thread of their own.
class TBStreamBlockWriter::Ahead {
public:
    explicit Ahead(IPMStream* stream) : fStream(stream), fThread([this] { Run(); }) {}
    ~Ahead()
    {
        {
            std::lock_guard<std::mutex> lock(fMutex);
            fStopping = true;
        }
        fWork.notify_all();
        fThread.join();
    }
    // Hands `count` bytes at `bytes` on, once the transfer before is done; they must stay
    // until the next Give or Wait returns.
    void Give(uint8* bytes, size_t count)
    {
        std::unique_lock<std::mutex> lock(fMutex);
        WaitLocked(lock);
        fBytes = bytes;
        fCount = count;
        fPending = true;
        lock.unlock();
        fWork.notify_all();
    }
    // Every byte given is in the stream; what a transfer threw is thrown here.
    void Wait()
    {
        std::unique_lock<std::mutex> lock(fMutex);
        WaitLocked(lock);
    }

private:
    void WaitLocked(std::unique_lock<std::mutex>& lock)
    {
        fDone.wait(lock, [this] { return !fPending; });
        if (std::exception_ptr fault = std::exchange(fFault, nullptr)) std::rethrow_exception(fault);
    }
    void Run()
    {
        std::unique_lock<std::mutex> lock(fMutex);
        while (true) {
            fWork.wait(lock, [this] { return fPending || fStopping; });
            if (!fPending) return;
            lock.unlock();
            std::exception_ptr fault;
            try {
                fStream->XferBytes(fBytes, static_cast<int32>(fCount));
            } catch (...) {
                fault = std::current_exception();
            }
            lock.lock();
            fFault = fault;
            fPending = false;
            fDone.notify_all();
        }
    }

    IPMStream* fStream;
    std::mutex fMutex;
    std::condition_variable fWork;
    std::condition_variable fDone;
    uint8* fBytes = nullptr;
    size_t fCount = 0;
    bool fPending = false;
    bool fStopping = false;
    std::exception_ptr fFault;
    std::thread fThread;
};

TBStreamBlockWriter::TBStreamBlockWriter(IPMStream* stream) : fStream(stream), fSwapped(stream->GetSwapping() != kFalse)
{
}

TBStreamBlockWriter::TBStreamBlockWriter(IPMStream* stream, bool ahead, Lender* lender) : TBStreamBlockWriter(stream)
{
    fMayGoAhead = ahead;
    fLender = lender;
}

TBStreamBlockWriter::~TBStreamBlockWriter()
{
    try {
        Flush();
    } catch (...) {
        // A transfer made on the writer's thread failed: the stream says so to whoever checks it
        // after the writer, as a transfer that fails on its own says it.
        fStream->SetStreamState(IPMStream::kStreamStateFailure);
    }
}

void TBStreamBlockWriter::Pass()
{
    if (fUsed == 0) return;
    if (!fAhead && fMayGoAhead && ++fPassed > kPassedAlone) {
        try {
            fAhead = std::make_unique<Ahead>(fStream);
        } catch (const std::system_error&) {
            // No thread to be had: the transfers stay on this one.
            fPassed = 0;
        }
    }
    if (!fAhead) {
        fStream->XferBytes(fBuffer, static_cast<int32>(fUsed));
        fUsed = 0;
        return;
    }
    fAhead->Give(fBuffer, fUsed);
    fBuffer = fBuffer == fBuffers[0] ? fBuffers[1] : fBuffers[0];
    fUsed = 0;
}

void TBStreamBlockWriter::Flush()
{
    Pass();
    if (fAhead) fAhead->Wait();
}

void TBStreamBlockWriter::Bytes(const uint8* bytes, size_t count)
{
    while (count > 0) {
        const size_t block = std::min(count, kSize);
        std::memcpy(Room(block), bytes, block);
        bytes += block;
        count -= block;
    }
}

size_t TBStreamBlockWriter::LongOrWideArenaText(const TBTextArena::Text& text)
{
    uint8 prefix[8];
    const size_t prefixBytes =
        static_cast<size_t>(TBTextArena::WriteArenaPrefix(prefix, text.Length(), text.IsWide()) - prefix);
    Bytes(prefix, prefixBytes);
    const size_t units = (text.IsWide() ? 2 : 1) * size_t{text.Length()};
    if (!text.IsWide() || std::endian::native == std::endian::little) {
        Bytes(text.Bytes(), units);
        return prefixBytes + units;
    }
    for (uint32 i = 0; i < text.Length(); ++i) {
        const uint8 unit[2] = {text.Bytes()[2 * i + 1], text.Bytes()[2 * i]};
        Bytes(unit, 2);
    }
    return prefixBytes + units;
}

namespace {

bool StreamBlockUnitsNarrow(std::u16string_view units)
{
    return std::all_of(units.begin(), units.end(), [](char16_t unit) { return unit < 0x100; });
}

}  // namespace

size_t TBStreamBlockWriter::ArenaFormSize(size_t units, bool wide)
{
    uint8 prefix[8];
    const auto prefixBytes = static_cast<size_t>(TBTextArena::WriteArenaPrefix(prefix, units, wide) - prefix);
    return prefixBytes + (wide ? 2 : 1) * units;
}

size_t TBStreamBlockWriter::ArenaTextSize(std::u16string_view units)
{
    return ArenaFormSize(units.size(), !StreamBlockUnitsNarrow(units));
}

size_t TBStreamBlockWriter::ArenaText(std::u16string_view units)
{
    const bool wide = !StreamBlockUnitsNarrow(units);
    uint8 prefix[8];
    const size_t prefixBytes = static_cast<size_t>(TBTextArena::WriteArenaPrefix(prefix, units.size(), wide) - prefix);
    Bytes(prefix, prefixBytes);
    for (char16_t unit : units) {
        if (!wide) {
            Byte(static_cast<uint8>(unit));
            continue;
        }
        const uint8 bytes[2] = {static_cast<uint8>(unit & 0xFF), static_cast<uint8>(unit >> 8)};
        Bytes(bytes, 2);
    }
    return prefixBytes + (wide ? 2 : 1) * units.size();
}

template <class UnitAt>
void TBStreamBlockWriter::Units(size_t count, UnitAt unitAt)
{
    Int32(static_cast<int32>(count));
    for (size_t done = 0; done < count;) {
        const size_t block = std::min(count - done, kSize / 2);
        uint8* at = Room(2 * block);
        // The byte order is chosen outside the loop so that the compiler can widen it: most
        // texts of a snapshot go through here.
        if (fSwapped) {
            for (size_t i = 0; i < block; ++i) {
                const char16_t unit = unitAt(done + i);
                at[2 * i] = static_cast<uint8>(unit & 0xFF);
                at[2 * i + 1] = static_cast<uint8>(unit >> 8);
            }
        } else {
            for (size_t i = 0; i < block; ++i) {
                const char16_t unit = unitAt(done + i);
                at[2 * i] = static_cast<uint8>(unit >> 8);
                at[2 * i + 1] = static_cast<uint8>(unit & 0xFF);
            }
        }
        done += block;
    }
}

void TBStreamBlockWriter::Text(std::u16string_view units)
{
    Units(units.size(), [units](size_t i) { return units[i]; });
}

void TBStreamBlockWriter::LongOrWideText(const TBTextArena::Text& text)
{
    const uint8* bytes = text.Bytes();
    if (!text.IsWide()) return Units(text.Length(), [bytes](size_t i) { return static_cast<char16_t>(bytes[i]); });
    // Two-byte texts keep their units as they are in memory, not necessarily aligned.
    Units(text.Length(), [bytes](size_t i) {
        char16_t unit;
        std::memcpy(&unit, bytes + 2 * i, 2);
        return unit;
    });
}

TBPlacedFileWriter::TBPlacedFileWriter(const FileStream& file) : fFile(file)
{
    try {
        fThread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // No thread to be had: each writer passes its bytes on its own thread.
        fAlone = true;
    } catch (const std::bad_alloc&) {
        fAlone = true;
    }
}

TBPlacedFileWriter::~TBPlacedFileWriter()
{
    {
        std::lock_guard<std::mutex> lock(fMutex);
        fStopping = true;
    }
    fWork.notify_all();
    if (fThread.joinable()) fThread.join();
}

bool TBPlacedFileWriter::Write(Lane& lane, int64 position, const void* bytes, size_t count)
{
    if (fAlone) {
        // As the writing thread does: a lane that failed once takes nothing more, and its Drain says so.
        if (lane.failed || !fFile.WritePlaced(position, bytes, count)) lane.failed = true;
        if (!lane.failed) lane.written.store(position + static_cast<int64>(count), std::memory_order_relaxed);
        return !lane.failed;
    }
    std::vector<uint8> copy;
    {
        std::unique_lock<std::mutex> lock(fMutex);
        fDone.wait(lock, [&lane] { return lane.pending < kLaneBuffers; });
        if (lane.failed) return false;
        if (!lane.spare.empty()) {
            copy = std::move(lane.spare.back());
            lane.spare.pop_back();
        }
        ++lane.pending;
    }
    const auto* from = static_cast<const uint8*>(bytes);
    try {
        copy.assign(from, from + count);
        std::lock_guard<std::mutex> lock(fMutex);
        fTurns.push_back(Turn{&lane, position, std::move(copy)});
    } catch (const std::bad_alloc&) {
        // The buffer never reached the writing thread: counted as on its way, it kept Drain
        // waiting for ever. The lane fails, as for a write the file refused.
        std::lock_guard<std::mutex> lock(fMutex);
        --lane.pending;
        lane.failed = true;
        fDone.notify_all();
        return false;
    }
    fWork.notify_one();
    return true;
}

bool TBPlacedFileWriter::Lend(Lane& lane, int64 position, const uint8* bytes, size_t count)
{
    if (fAlone) {
        if (lane.failed || !fFile.WritePlaced(position, bytes, count)) lane.failed = true;
        if (!lane.failed) lane.written.store(position + static_cast<int64>(count), std::memory_order_relaxed);
        return !lane.failed;
    }
    try {
        std::lock_guard<std::mutex> lock(fMutex);
        if (lane.failed) return false;
        fTurns.push_back(Turn{&lane, position, {}, bytes, count});
        ++lane.lent;
    } catch (const std::bad_alloc&) {
        // Nothing was queued: the lane fails, as for a write the file refused.
        std::lock_guard<std::mutex> lock(fMutex);
        lane.failed = true;
        return false;
    }
    fWork.notify_one();
    return true;
}

bool TBPlacedFileWriter::Drain(Lane& lane)
{
    if (fAlone) return !lane.failed;
    std::unique_lock<std::mutex> lock(fMutex);
    fDone.wait(lock, [&lane] { return lane.pending == 0 && lane.lent == 0; });
    return !lane.failed;
}

void TBPlacedFileWriter::Run()
{
    std::unique_lock<std::mutex> lock(fMutex);
    while (true) {
        fWork.wait(lock, [this] { return !fTurns.empty() || fStopping; });
        if (fTurns.empty()) return;
        Turn turn = std::move(fTurns.front());
        fTurns.pop_front();
        lock.unlock();
        const size_t count = turn.lent ? turn.lentCount : turn.bytes.size();
        // A lane that failed writes nothing more: its later bytes would stand beside a gap.
        const bool written = !turn.lane->failed &&
                             fFile.WritePlaced(turn.position, turn.lent ? turn.lent : turn.bytes.data(), count);
        if (written) turn.lane->written.store(turn.position + static_cast<int64>(count), std::memory_order_relaxed);
        lock.lock();
        if (!written) turn.lane->failed = true;
        if (turn.lent) {
            --turn.lane->lent;
        } else {
            --turn.lane->pending;
            try {
                turn.lane->spare.push_back(std::move(turn.bytes));
            } catch (const std::bad_alloc&) {
                // The lane's next buffer makes a copy of its own.
            }
        }
        fDone.notify_all();
    }
}

class TBPlacedBlockWriter::Placed final : public ByteStream, public TBStreamBlockWriter::Lender {
public:
    Placed(TBPlacedFileWriter& file, int64 at, bool16 swapping) : ByteStream(/*writing=*/true), fFile(file), fStart(at), fAt(at)
    {
        SetSwapping(swapping);
    }
    int64 Seek(int64 offset, SeekFrom from) override
    {
        if (offset != 0 || from == kSeekFromStart) SetStreamState(kStreamStateFailure);
        return GetPosition();
    }
    int64 GetPosition() const override { return fAt - fStart; }
    void Flush() override {}
    void Close() override {}
    // Every byte handed on is in the file, or the stream fails. What is there goes to the disk
    // from now on, ahead of the sync at the end.
    void Drain()
    {
        if (!fFile.Drain(fLane)) SetStreamState(kStreamStateFailure);
        WriteBack(fAt);
    }
    void Lend(const uint8* bytes, size_t count) override
    {
        if (GetStreamState() == kStreamStateFailure || !fFile.Lend(fLane, fAt, bytes, count)) {
            SetStreamState(kStreamStateFailure);
            return;
        }
        fAt += static_cast<int64>(count);
        WriteBackWritten();
    }

protected:
    size_t ReadRaw(void*, size_t) override { return 0; }
    size_t WriteRaw(const void* buffer, size_t count) override
    {
        if (GetStreamState() == kStreamStateFailure || !fFile.Write(fLane, fAt, buffer, count)) {
            SetStreamState(kStreamStateFailure);
            return 0;
        }
        fAt += static_cast<int64>(count);
        WriteBackWritten();
        return count;
    }

private:
    // The file is synced once written: what is in it already may go to the disk meanwhile. Only
    // bytes the writing thread wrote: a range asked for before its bytes are there is not
    // asked again.
    void WriteBackWritten()
    {
        const int64 written = fLane.written.load(std::memory_order_relaxed);
        if (written - fWrittenBack >= kWriteBackRun) WriteBack(written);
    }
    void WriteBack(int64 to)
    {
        if (to <= fWrittenBack) return;
        fFile.File().WriteBackPlaced(fWrittenBack, to - fWrittenBack);
        fWrittenBack = to;
    }

    static constexpr int64 kWriteBackRun = int64{8} << 20;
    TBPlacedFileWriter& fFile;
    TBPlacedFileWriter::Lane fLane;
    int64 fStart;
    int64 fAt;
    int64 fWrittenBack = fStart;
};

TBPlacedBlockWriter::TBPlacedBlockWriter(TBPlacedFileWriter& file, int64 at, bool16 swapping)
    // The file's writing thread takes each buffer: one of the writer's own would only hand it on.
    : fPlaced(new Placed(file, at, swapping)), fWriter(std::make_unique<TBStreamBlockWriter>(fPlaced, false, fPlaced))
{
}

TBPlacedBlockWriter::~TBPlacedBlockWriter()
{
    fWriter.reset();
    fPlaced->Drain();
    fPlaced->Release();
}

bool TBPlacedBlockWriter::Finish(int64 bytes)
{
    fWriter->Flush();
    fPlaced->Drain();
    return fPlaced->GetStreamState() == IPMStream::kStreamStateGood && fPlaced->GetPosition() == bytes;
}
