#pragma once
// Reading and writing the typed values of a stream a block at a time: the snapshot and the
// formatted-content cache are millions of small values, and one virtual transfer each cost
// more than the values themselves. The bytes are those the stream's own transfers would move,
// in its byte order (big-endian unless it swaps).

#include "TBTextArena.h"
#include "base/IPMStream.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

// Reads ahead of the stream and gives the unread bytes back when detached (or destroyed):
// the stream then stands where the reader stopped, so that the stream's own reads go on from
// there. Reading past the stream's end gives zeros and leaves the reader short, as the
// stream's end-of-stream state does; a detached short reader leaves the stream in that state.
class TBStreamBlockReader {
public:
    explicit TBStreamBlockReader(IPMStream* stream);
    ~TBStreamBlockReader() { Detach(); }
    TBStreamBlockReader(const TBStreamBlockReader&) = delete;
    TBStreamBlockReader& operator=(const TBStreamBlockReader&) = delete;

    IPMStream* Stream() const { return fStream; }
    // Nothing asked for lay past the end.
    bool Good() const { return !fShort; }
    // Bytes between the reader's position and the stream's end (a large number for a stream
    // that cannot tell its end).
    int64 Remaining() const;
    // The stream position of the next byte read.
    int64 Position() const { return fBase + static_cast<int64>(fAt); }

    // A value per cell of a cache: the read-ahead is asked without a call.
    uint8 Byte() { return Integer<uint8>(); }
    int16 Int16() { return Integer<int16>(); }
    int32 Int32() { return Integer<int32>(); }
    int64 Int64() { return Integer<int64>(); }
    double Real()
    {
        const uint64 bits = Integer<uint64>();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    void Bytes(uint8* out, size_t count);
    // `count` integers in turn, as as many calls of Int16 or Int32 read them, a read-ahead's
    // worth at a time: a million of the records' headers took a call and a look at the
    // read-ahead each.
    template <class T>
    void Integers(T* out, size_t count)
    {
        static_assert(std::is_integral_v<T>);
        Run<std::make_unsigned_t<T>>(out, count, [](auto u) { return static_cast<T>(u); });
    }
    // The same for numbers, as Real reads them.
    void Reals(double* out, size_t count)
    {
        Run<uint64>(out, count, [](uint64 bits) { return std::bit_cast<double>(bits); });
    }
    void Skip(int64 count);
    // A text in PMString's stream form (a unit count, then the units). A count that reaches
    // past the end takes nothing and leaves the reader short: no stored count sizes memory
    // before its bytes are known to be there.
    void Text(std::u16string& units);
    // The same text added to `arena` (`units` is room for one that reaches past the read-ahead).
    TBTextArena::Ref Text(TBTextArena& arena, std::u16string& units);
    void SkipText();
    // A text in the arena's own form (TBTextArena::AddArenaForm), added to `arena`. A prefix
    // that is no prefix, or units reaching past the end, take nothing and leave the reader short.
    TBTextArena::Ref ArenaText(TBTextArena& arena);
    // `count` such texts in a row, their references in `refs`: the same as ArenaText for each,
    // those that lie whole in the read-ahead added together (TBTextArena::AddArenaForms).
    void ArenaTexts(TBTextArena& arena, TBTextArena::Ref* refs, size_t count);
    // Passes over `count` such texts without taking them (a prefix that is no prefix, or units
    // reaching past the end, leave the reader short).
    void SkipArenaTexts(size_t count);
    // Whether the next text holds the units of `text`: then it is passed over, else the reader
    // stays where it was.
    bool TextMatches(const TBTextArena::Text& text);

    // The stream at the reader's position, the read-ahead dropped; the next read starts at
    // wherever the stream then stands.
    void Detach();
    // The reader, good, goes on at stream position `position`, its read-ahead dropped but its
    // room and read-ahead size kept: a reader made anew for each of a file's columns grew its
    // room from a few hundred bytes again each time. False, the reader short, for a reader not
    // good or a position the stream cannot take.
    bool MoveTo(int64 position);

private:
    // `count` values of `U`'s bytes in the stream's order, each made into an `out` by `make`.
    template <class U, class T, class Make>
    void Run(T* out, size_t count, Make make)
    {
        constexpr size_t n = sizeof(U);
        // The stream's order is the machine's where it swaps on a little-endian one.
        const bool asLaid = fSwapped == (std::endian::native == std::endian::little);
        while (count > 0) {
            if (fLength - fAt < n && !Fill(n)) {
                std::fill(out, out + count, T{0});
                fAt = fLength;
                return;
            }
            const size_t now = std::min(count, (fLength - fAt) / n);
            const uint8* bytes = fBuffer.data() + fAt;
            for (size_t i = 0; i < now; ++i) {
                U u;
                std::memcpy(&u, bytes + i * n, n);
                out[i] = make(asLaid ? u : Swapped(u));
            }
            fAt += now * n;
            out += now;
            count -= now;
        }
    }
    template <class U>
    static U Swapped(U u)
    {
        if constexpr (sizeof(U) == 1)
            return u;
        else if constexpr (sizeof(U) == 2)
            return __builtin_bswap16(u);
        else if constexpr (sizeof(U) == 4)
            return __builtin_bswap32(u);
        else
            return __builtin_bswap64(u);
    }
    // At least `count` unread bytes at fAt, or as many as the stream still has.
    bool Fill(size_t count);
    template <class T>
    T Integer()
    {
        using U = std::make_unsigned_t<T>;
        constexpr size_t n = sizeof(T);
        if (fLength - fAt < n && !Fill(n)) {
            fAt = fLength;
            return T{0};
        }
        const uint8* bytes = fBuffer.data() + fAt;
        fAt += n;
        U u = 0;
        for (size_t i = 0; i < n; ++i)
            u = static_cast<U>(u | static_cast<U>(static_cast<U>(bytes[i]) << (8 * (fSwapped ? i : n - 1 - i))));
        return static_cast<T>(u);
    }

    IPMStream* fStream;
    bool fSwapped;
    bool fShort = false;
    int64 fEnd = -1;  // the stream's length, or -1 when it cannot tell
    int64 fBase = 0;  // the stream position of fBuffer[0]
    size_t fAt = 0;
    size_t fLength = 0;
    size_t fAhead = 256;  // bytes read ahead at the next fill
    std::vector<uint8> fBuffer;
};

// Collects what is written and passes it to the stream in large transfers: when its buffer
// fills, on Flush and when destroyed. Once a writer has passed on its first megabyte, each full
// buffer goes to the stream on a thread of the writer's own while the next one fills, so that
// a large save's transfers (the system copying the bytes into its file cache) overlap the
// writing of its values; Flush returns once every byte written is in the stream, which the
// writer's owner may then use again itself.
class TBStreamBlockWriter {
public:
    // A stream's owner that takes bytes without a copy, keeping only where they lie until its
    // own end (TBPlacedBlockWriter::Finish), after the bytes written before them.
    class Lender {
    public:
        virtual void Lend(const uint8* bytes, size_t count) = 0;

    protected:
        ~Lender() = default;
    };

    explicit TBStreamBlockWriter(IPMStream* stream);
    // A writer whose transfers stay on the writing thread (`ahead` false): for a stream that
    // hands its bytes to a thread of its own already (TBPlacedBlockWriter), which may take
    // Lent bytes through `lender`.
    TBStreamBlockWriter(IPMStream* stream, bool ahead, Lender* lender = nullptr);
    ~TBStreamBlockWriter();
    TBStreamBlockWriter(const TBStreamBlockWriter&) = delete;
    TBStreamBlockWriter& operator=(const TBStreamBlockWriter&) = delete;

    // A value per cell of a snapshot and a cache: written without a call where the buffer has room.
    void Byte(uint8 value) { *Room(1) = value; }
    void Int16(int16 value) { Integer(static_cast<uint16>(value)); }
    void Int32(int32 value) { Integer(static_cast<uint32>(value)); }
    void Int64(int64 value) { Integer(static_cast<uint64>(value)); }
    void Real(double value)
    {
        uint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        Integer(bits);
    }
    // PMString's stream form of the units.
    void Text(std::u16string_view units);
    void Text(const TBTextArena::Text& text)
    {
        // Most stored texts are short and narrow: they are widened straight into the buffer.
        const size_t length = text.Length();
        if (text.IsWide() || fUsed + 4 + 2 * length > kSize) return LongOrWideText(text);
        Integer(static_cast<uint32>(length));
        WidenInto(fBuffer + fUsed, text.Bytes(), length);
        fUsed += 2 * length;
    }
    // The text in the arena's own form, as TBStreamBlockReader::ArenaText reads it; units
    // below 256 throughout take one byte each. Answers the bytes written.
    size_t ArenaText(const TBTextArena::Text& text)
    {
        // Most texts are short and narrow: they go into the buffer without a call.
        const size_t length = text.Length();
        if (text.IsWide() || length >= 64 || fUsed + 1 + length > kSize) return LongOrWideArenaText(text);
        fBuffer[fUsed] = static_cast<uint8>(length << 1);
        // An empty text of no arena has no bytes to copy from.
        if (length) std::memcpy(fBuffer + fUsed + 1, text.Bytes(), length);
        fUsed += 1 + length;
        return 1 + length;
    }
    size_t ArenaText(std::u16string_view units);
    // The bytes ArenaText writes for a text, without writing it.
    static size_t ArenaTextSize(const TBTextArena::Text& text)
    {
        const size_t length = text.Length();
        if (!text.IsWide() && length < 64) return 1 + length;
        // The prefix's seven bits a byte (TBTextArena::WriteArenaPrefix), without a call: long
        // texts (descriptions) are sized by the million.
        const uint64 prefix = uint64{length} << 1 | (text.IsWide() ? 1 : 0);
        const auto bits = static_cast<size_t>(std::bit_width(prefix | 1));
        return (bits + 6) / 7 + (text.IsWide() ? 2 : 1) * length;
    }
    static size_t ArenaTextSize(std::u16string_view units);
    // `count` bytes as they are, through the buffer in pieces.
    void Bytes(const uint8* bytes, size_t count);
    // The same for bytes that stay where they are until the writer's stream is done with them
    // (a column's texts as they lie in their arena): a large run of them goes to the writer's
    // lender as it lies, without being copied into the buffer and again on its way to the file.
    void Lent(const uint8* bytes, size_t count)
    {
        if (!fLender || count < kLentAtLeast) return Bytes(bytes, count);
        Pass();
        fLender->Lend(bytes, count);
    }
    void Flush();

private:
    size_t LongOrWideArenaText(const TBTextArena::Text& text);
    static size_t ArenaFormSize(size_t units, bool wide);
    template <class U>
    void Integer(U value)
    {
        static_assert(std::is_unsigned_v<U>);
        if constexpr (sizeof(U) > 1) {
            // The stream's order is big-endian, or little-endian when it swaps.
            constexpr bool kLittleHost = std::endian::native == std::endian::little;
            if (fSwapped != kLittleHost) value = ByteSwapped(value);
        }
        std::memcpy(Room(sizeof(U)), &value, sizeof(U));
    }
    template <class U>
    static U ByteSwapped(U value)
    {
        if constexpr (sizeof(U) == 2) return static_cast<U>(__builtin_bswap16(value));
        if constexpr (sizeof(U) == 4) return static_cast<U>(__builtin_bswap32(value));
        if constexpr (sizeof(U) == 8) return static_cast<U>(__builtin_bswap64(value));
    }
    // The one-byte units at `bytes` as two bytes each, in the stream's byte order.
    void WidenInto(uint8* at, const uint8* bytes, size_t count) const
    {
        // The byte order is chosen outside the loops so that the compiler can widen them.
        if (fSwapped) {
            for (size_t i = 0; i < count; ++i) {
                at[2 * i] = bytes[i];
                at[2 * i + 1] = 0;
            }
        } else {
            for (size_t i = 0; i < count; ++i) {
                at[2 * i] = 0;
                at[2 * i + 1] = bytes[i];
            }
        }
    }
    void LongOrWideText(const TBTextArena::Text& text);
    template <class UnitAt>
    void Units(size_t count, UnitAt unitAt);
    // Room for `count` (at most kSize) bytes at the end of the buffer.
    uint8* Room(size_t count)
    {
        if (fUsed + count > kSize) Pass();
        uint8* at = fBuffer + fUsed;
        fUsed += count;
        return at;
    }
    // The buffer's bytes on their way to the stream, perhaps not there yet.
    void Pass();

    static constexpr size_t kSize = 1 << 16;
    // Shorter runs are copied: each lent one is a transfer of its own, and the buffer passed
    // on before it (perhaps a few bytes) another.
    static constexpr size_t kLentAtLeast = size_t{1} << 14;
    // Buffers passed on before the transfers go on a thread.
    static constexpr size_t kPassedAlone = 16;
    class Ahead;
    IPMStream* fStream;
    Lender* fLender = nullptr;
    bool fSwapped;
    size_t fUsed = 0;
    size_t fPassed = 0;
    bool fMayGoAhead = true;
    std::unique_ptr<Ahead> fAhead;
    uint8 fBuffers[2][kSize];
    uint8* fBuffer = fBuffers[0];
};

class FileStream;

// The one thread that passes the placed writers' buffers to a file (FileStream::WritePlaced), a
// buffer at a time: writers passing theirs on several threads at once each wait in the kernel on
// the file's lock, spinning. Each writer goes on meanwhile, its buffer copied into its lane's spare.
class TBPlacedFileWriter {
public:
    // A writer's buffers on their way, and whether one of them failed.
    struct Lane {
        size_t pending = 0;  // copies
        size_t lent = 0;     // runs lent (Lend)
        bool failed = false;
        // Where the last of the lane's bytes in the file ends (its writes are made in turn).
        std::atomic<int64> written{0};
        std::vector<std::vector<uint8>> spare;
    };

    explicit TBPlacedFileWriter(const FileStream& file);
    ~TBPlacedFileWriter();
    TBPlacedFileWriter(const TBPlacedFileWriter&) = delete;
    TBPlacedFileWriter& operator=(const TBPlacedFileWriter&) = delete;

    const FileStream& File() const { return fFile; }
    // A copy of the `count` bytes at `bytes`, for `position` of the file, handed on; false when
    // one of the lane's failed.
    bool Write(Lane& lane, int64 position, const void* bytes, size_t count);
    // The same without a copy: the `count` bytes at `bytes` stay where they are until the lane
    // is drained. Lent runs are not counted against the lane's copies, so the writer goes on
    // without waiting for them.
    bool Lend(Lane& lane, int64 position, const uint8* bytes, size_t count);
    // True when every byte the lane handed on is in the file.
    bool Drain(Lane& lane);

private:
    static constexpr size_t kLaneBuffers = 1;
    struct Turn {
        Lane* lane;
        int64 position;
        std::vector<uint8> bytes;
        const uint8* lent = nullptr;  // bytes lent instead, `lentCount` of them
        size_t lentCount = 0;
    };
    void Run();

    const FileStream& fFile;
    std::mutex fMutex;
    std::condition_variable fWork;
    std::condition_variable fDone;
    std::deque<Turn> fTurns;
    bool fStopping = false;
    bool fAlone = false;
    std::thread fThread;
};

// A writer at its own place in a file, beside the file's stream: the parts of a large file
// written on several threads at once, each through the small buffers of a TBStreamBlockWriter,
// none held whole. What it writes starts for the disk as it goes where the file's stream writes
// back ahead.
class TBPlacedBlockWriter {
public:
    TBPlacedBlockWriter(TBPlacedFileWriter& file, int64 at, bool16 swapping);
    ~TBPlacedBlockWriter();
    TBPlacedBlockWriter(const TBPlacedBlockWriter&) = delete;
    TBPlacedBlockWriter& operator=(const TBPlacedBlockWriter&) = delete;

    // Its Lent runs go to the file without a copy: they must stay where they are until Finish.
    TBStreamBlockWriter& Writer() { return *fWriter; }
    // Passes every byte on; true when each went to the file and they were `bytes`.
    bool Finish(int64 bytes);

private:
    class Placed;
    Placed* fPlaced;
    std::unique_ptr<TBStreamBlockWriter> fWriter;
};
