/*
 * Turns text into 64-bit masks of field ends and quotes, and finds how far a text is plain ASCII
 * and how many line breaks it has. Reset stores a scan function, by default the one BestKernel
 * chose; a look outside the span held then makes IndexOf call Load, which refills fEnds and
 * fQuotes for up to 4 KiB from that window on and updates the range KnownPlainASCII answers from.
 * Reset must therefore come before the first look, and since looks rewrite the masks, one object
 * cannot serve two threads at once. The static helpers use none of that state.
 */
#include "TBDelimitedScan.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Set for x86 builds even where AVX2 is not enabled for the whole build: the functions below carry
// their own target attribute, and AVX2Kernel asks the processor before one of them is used.
#define TZ_DELIMITED_SCAN_AVX2 1
#endif

namespace TBDelimitedText {

namespace {

// Goes byte by byte and needs no vectors. The vector scans must give the same bits and the same
// answer, since BestKernel may put any of them in its place.
bool PortableScan(const char* bytes, size_t windows, char delimiter, uint64_t* ends, uint64_t* quotes)
{
    bool wide = false;
    for (size_t w = 0; w < windows; ++w) {
        uint64_t endBits = 0, quoteBits = 0;
        for (size_t i = 0; i < TBDelimitedScan::kWindow; ++i) {
            const char c = bytes[TBDelimitedScan::kWindow * w + i];
            // Widened to 64 bits before the shift, as i goes up to 63. With a comma as delimiter,
            // a window that starts "a,b\n" and holds no other end gives bits 1 and 3, a mask of
            // 10.
            endBits |= uint64_t{c == delimiter || c == '\n' || c == '\r'} << i;
            quoteBits |= uint64_t{c == '"'} << i;
            // Gathered over all windows and not reset between them: one NUL or non-ASCII byte
            // makes the answer true for the whole call.
            wide |= c == 0 || (static_cast<unsigned char>(c) & 0x80) != 0;
        }
        ends[w] = endBits;
        quotes[w] = quoteBits;
    }
    return wide;
}

#if defined(__SSE2__)
bool SSE2Scan(const char* bytes, size_t windows, char delimiter, uint64_t* ends, uint64_t* quotes)
{
    const __m128i delimiters = _mm_set1_epi8(delimiter);
    const __m128i lineFeeds = _mm_set1_epi8('\n');
    const __m128i returns = _mm_set1_epi8('\r');
    const __m128i quoteBytes = _mm_set1_epi8('"');
    const __m128i zero = _mm_setzero_si128();
    __m128i wide = zero;
    for (size_t w = 0; w < windows; ++w) {
        uint64_t endBits = 0, quoteBits = 0;
        for (size_t part = 0; part < 4; ++part) {
            // An unaligned load, as `bytes` may start anywhere: Load passes places inside the
            // caller's text.
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + TBDelimitedScan::kWindow * w + 16 * part));
            const __m128i endMatch = _mm_or_si128(_mm_cmpeq_epi8(b, delimiters),
                                                  _mm_or_si128(_mm_cmpeq_epi8(b, lineFeeds), _mm_cmpeq_epi8(b, returns)));
            // Each look gives 16 bits, put at 0, 16, 32 and 48, so that bit i of the mask stands
            // for byte i of the window.
            endBits |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(endMatch))} << (16 * part);
            quoteBits |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, quoteBytes)))} << (16 * part);
            // A NUL matches as all ones, a byte with its top bit set has it.
            wide = _mm_or_si128(wide, _mm_or_si128(b, _mm_cmpeq_epi8(b, zero)));
        }
        ends[w] = endBits;
        quotes[w] = quoteBits;
    }
    // The movemask takes only each lane's top bit, so the raw bytes could be gathered with OR:
    // their lower bits do not matter here.
    return _mm_movemask_epi8(wide) != 0;
}
#endif

#if defined(TZ_DELIMITED_SCAN_AVX2)
// Compiled for AVX2 alone, and called only where the processor says it has it.
__attribute__((target("avx2"))) bool AVX2Scan(const char* bytes, size_t windows, char delimiter, uint64_t* ends,
                                              uint64_t* quotes)
{
    const __m256i delimiters = _mm256_set1_epi8(delimiter);
    const __m256i lineFeeds = _mm256_set1_epi8('\n');
    const __m256i returns = _mm256_set1_epi8('\r');
    const __m256i quoteBytes = _mm256_set1_epi8('"');
    const __m256i zero = _mm256_setzero_si256();
    __m256i wide = zero;
    for (size_t w = 0; w < windows; ++w) {
        const char* const at = bytes + TBDelimitedScan::kWindow * w;
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
        const __m256i lowEnds = _mm256_or_si256(
            _mm256_cmpeq_epi8(low, delimiters),
            _mm256_or_si256(_mm256_cmpeq_epi8(low, lineFeeds), _mm256_cmpeq_epi8(low, returns)));
        const __m256i highEnds = _mm256_or_si256(
            _mm256_cmpeq_epi8(high, delimiters),
            _mm256_or_si256(_mm256_cmpeq_epi8(high, lineFeeds), _mm256_cmpeq_epi8(high, returns)));
        // The movemask is an int, negative where byte 31 of the half matches. Without the cast to
        // uint32_t, widening would carry the sign into bits 32 to 63 and mark ends in the upper
        // half that are not there.
        ends[w] = uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(lowEnds))} |
                  uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(highEnds))} << 32;
        quotes[w] = uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, quoteBytes)))} |
                    uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, quoteBytes)))} << 32;
        wide = _mm256_or_si256(wide, _mm256_or_si256(_mm256_or_si256(low, _mm256_cmpeq_epi8(low, zero)),
                                                     _mm256_or_si256(high, _mm256_cmpeq_epi8(high, zero))));
    }
    return _mm256_movemask_epi8(wide) != 0;
}
#endif

#if defined(TZ_DELIMITED_SCAN_AVX2)
// Answers a multiple of 64, the start of the first block with a NUL or non-ASCII byte or of the
// tail too short for a block; the caller finds the exact place. With 200 bytes and the first such
// byte at 130, it answers 128.
__attribute__((target("avx2"))) size_t AVX2PlainASCIIPrefix(const char* data, size_t size)
{
    const __m256i zero = _mm256_setzero_si256();
    size_t i = 0;
    for (; i + 64 <= size; i += 64) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i + 32));
        // A NUL matches as all ones, a byte with its top bit set has it.
        const __m256i wide = _mm256_or_si256(_mm256_or_si256(low, _mm256_cmpeq_epi8(low, zero)),
                                             _mm256_or_si256(high, _mm256_cmpeq_epi8(high, zero)));
        if (_mm256_movemask_epi8(wide)) break;
    }
    return i;
}

// Adds to `count` and returns where counting must go on. At least one byte is left when `size` is
// not 0: 33 bytes take one round and leave the last.
__attribute__((target("avx2,popcnt"))) size_t AVX2LineBreaks(const char* data, size_t size, int64_t& count)
{
    const __m256i lineFeeds = _mm256_set1_epi8('\n');
    const __m256i returns = _mm256_set1_epi8('\r');
    size_t i = 0;
    // Each look takes the byte after its 32 as well, for a CR's LF.
    for (; i + 33 <= size; i += 32) {
        const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i + 1));
        // The andnot inverts its first operand: a CR stays only where the next byte is no LF. For
        // a CR at byte 31 with its LF at byte 32, nothing is counted here, and the LF counts in
        // the next round or in the caller's loops.
        const __m256i lone = _mm256_andnot_si256(_mm256_cmpeq_epi8(next, lineFeeds), _mm256_cmpeq_epi8(here, returns));
        const auto breaks = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(here, lineFeeds), lone)));
        count += __builtin_popcount(breaks);
    }
    return i;
}

// Both bytes of a CRLF get a bit, unlike in AVX2LineBreaks, which counts the pair once.
__attribute__((target("avx2"))) void AVX2LineBreakMasks(const char* bytes, size_t windows, uint64_t* masks)
{
    const __m256i lineFeeds = _mm256_set1_epi8('\n');
    const __m256i returns = _mm256_set1_epi8('\r');
    for (size_t w = 0; w < windows; ++w) {
        const char* const at = bytes + TBDelimitedScan::kWindow * w;
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
        const __m256i lowBreaks = _mm256_or_si256(_mm256_cmpeq_epi8(low, lineFeeds), _mm256_cmpeq_epi8(low, returns));
        const __m256i highBreaks = _mm256_or_si256(_mm256_cmpeq_epi8(high, lineFeeds), _mm256_cmpeq_epi8(high, returns));
        masks[w] = uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(lowBreaks))} |
                   uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(highBreaks))} << 32;
    }
}
#endif

}  // namespace

// Reads all of the `windows` * 64 bytes with no check of an end, so the caller handles a window
// the text ends in by itself. With no windows nothing is read or written.
void TBDelimitedScan::LineBreakMasks(const char* bytes, size_t windows, uint64_t* masks)
{
#if defined(TZ_DELIMITED_SCAN_AVX2)
    // Asked once and kept. The kernel itself is not called here; that it is not null tells that
    // the processor has AVX2.
    static const bool avx2 = AVX2Kernel() != nullptr;
    if (avx2) return AVX2LineBreakMasks(bytes, windows, masks);
#endif
    for (size_t w = 0; w < windows; ++w) {
        const char* const at = bytes + kWindow * w;
        uint64_t mask = 0;
#if defined(__SSE2__)
        const __m128i lineFeeds = _mm_set1_epi8('\n');
        const __m128i returns = _mm_set1_epi8('\r');
        for (size_t k = 0; k < kWindow / 16; ++k) {
            const __m128i part = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * k));
            const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi8(part, lineFeeds), _mm_cmpeq_epi8(part, returns));
            mask |= uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(breaks))} << (16 * k);
        }
#else
        for (size_t i = 0; i < kWindow; ++i)
            if (at[i] == '\n' || at[i] == '\r') mask |= uint64_t{1} << i;
#endif
        masks[w] = mask;
    }
}

// Each loop goes on where the wider one stopped, so that the answer is exact whichever of them are
// built in. With the first bad byte at 130 of 200, AVX2 stops at 128, the 16-byte loop stops there
// at once, and the last loop steps to 130.
size_t TBDelimitedScan::PlainASCIIPrefix(const char* data, size_t size)
{
    size_t i = 0;
#if defined(TZ_DELIMITED_SCAN_AVX2)
    static const bool avx2 = AVX2Kernel() != nullptr;
    if (avx2) i = AVX2PlainASCIIPrefix(data, size);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= size; i += 16) {
        const __m128i word = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        if (_mm_movemask_epi8(_mm_or_si128(word, _mm_cmpeq_epi8(word, zero)))) break;
    }
#endif
    for (; i < size; ++i)
        if (data[i] == 0 || (static_cast<unsigned char>(data[i]) & 0x80) != 0) break;
    return i;
}

// A text counted in pieces must not be cut between a CR and its LF: the CR at the end of one piece
// and the LF at the start of the next would count as two breaks.
int64_t TBDelimitedScan::LineBreaks(const char* data, size_t size)
{
    int64_t count = 0;
    size_t i = 0;
#if defined(TZ_DELIMITED_SCAN_AVX2)
    static const bool avx2 = AVX2Kernel() != nullptr;
    if (avx2) i = AVX2LineBreaks(data, size, count);
#endif
#if defined(__SSE2__)
    // Lanes count up by one for each line break, and are added up before a lane can overflow.
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    // 17 bytes, not 16, because `next` is loaded one byte further on and must not reach past the
    // text.
    while (i + 17 <= size) {
        __m128i lanes = _mm_setzero_si128();
        // A lane gains at most one a round, so 255 rounds fill a byte exactly; one more could wrap
        // it to 0 and lose 256 breaks.
        for (int round = 0; round < 255 && i + 17 <= size; ++round, i += 16) {
            const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 1));
            const __m128i feeds = _mm_cmpeq_epi8(here, lineFeed);
            const __m128i returns = _mm_cmpeq_epi8(here, carriageReturn);
            // A CR followed by its LF is no break of its own: matches are all ones, -1 a lane.
            const __m128i lone = _mm_andnot_si128(_mm_cmpeq_epi8(next, lineFeed), returns);
            lanes = _mm_sub_epi8(lanes, _mm_or_si128(feeds, lone));
        }
        // Adds the lanes into two sums, one for each eight of them, at most 8 * 255 = 2040 each.
        // The second sum lies in 16-bit word 4, which is wide enough for it.
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
    }
#endif
    for (; i < size; ++i)
        if (data[i] == '\n' || (data[i] == '\r' && (i + 1 >= size || data[i + 1] != '\n'))) ++count;
    return count;
}

TBDelimitedScan::Kernel TBDelimitedScan::PortableKernel()
{
    return &PortableScan;
}

TBDelimitedScan::Kernel TBDelimitedScan::SSE2Kernel()
{
#if defined(__SSE2__)
    return &SSE2Scan;
#else
    return nullptr;
#endif
}

// Also the gate for the other AVX2 functions here, which must not run where this gives null.
TBDelimitedScan::Kernel TBDelimitedScan::AVX2Kernel()
{
#if defined(TZ_DELIMITED_SCAN_AVX2)
    static const bool has = __builtin_cpu_supports("avx2");
    return has ? &AVX2Scan : nullptr;
#else
    return nullptr;
#endif
}

// Chosen at the first call and the same from then on; a kernel that is null falls through to the
// next narrower one, and the portable one is there in every build.
TBDelimitedScan::Kernel TBDelimitedScan::BestKernel()
{
    static const Kernel best = [] {
        if (const Kernel avx2 = AVX2Kernel()) return avx2;
        if (const Kernel sse2 = SSE2Kernel()) return sse2;
        return PortableKernel();
    }();
    return best;
}

// `window` must be a multiple of 64 below fSize: the looks round down to it, and past the end the
// subtraction below would wrap to a huge count.
void TBDelimitedScan::Load(size_t window)
{
    fBase = window;
    const size_t bytes = fSize - window;
    // Only whole windows are read in place. With 200 bytes left, three are, the last 8 bytes go
    // through the padded copy, and windows 4 to 63 are cleared.
    const size_t full = bytes / kWindow < kWindows ? bytes / kWindow : kWindows;
    bool wide = fKernel(fData + window, full, fDelimiter, fEnds, fQuotes);
    if (full < kWindows) {
        // The text's last bytes, padded with a byte that is none of those looked for, so that no
        // look goes past the text's end.
        char padded[kWindow];
        std::memset(padded, fDelimiter == 'a' ? 'b' : 'a', kWindow);
        std::memcpy(padded, fData + window + full * kWindow, bytes - full * kWindow);
        // The kernel stands before the `||` so that it runs even when `wide` is already true; the
        // other way round, the last window would keep the masks of an earlier span.
        wide = fKernel(padded, 1, fDelimiter, fEnds + full, fQuotes + full) || wide;
        // Cleared because these still hold bits of the span before, which a look would take for
        // ends past the text.
        for (size_t w = full + 1; w < kWindows; ++w) fEnds[w] = fQuotes[w] = 0;
    }
    const size_t end = bytes < kSpan ? fSize : window + kSpan;
    // The span counts as a whole: one NUL or non-ASCII byte in it leaves the clean range as it
    // was.
    if (wide) return;
    // A span made again (a look back into the span before) joins the bytes known as well.
    if (fCleanStart == fCleanEnd || window > fCleanEnd || end < fCleanStart) {
        // Only one unbroken range is kept, so a span that does not touch it replaces it. After a
        // clean range of 0 to 8192 and a wide span at 8192, a clean one at 12288 starts the range
        // anew there.
        fCleanStart = window;
        fCleanEnd = end;
        return;
    }
    // The spans touch or overlap, so widening leaves no unchecked gap: 0 to 4096 and then a clean
    // span at 4096 give 0 to 8192.
    if (window < fCleanStart) fCleanStart = window;
    if (end > fCleanEnd) fCleanEnd = end;
}

}  // namespace TBDelimitedText
