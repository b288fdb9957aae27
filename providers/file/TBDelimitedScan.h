#pragma once
// Where a text's fields end and its quotes stand, found a span of bytes at a time: the bytes that
// end a plain field (the delimiter, CR, LF) and the quotes as bits of 64-bit masks, a mask for
// each 64 bytes, so that the end of each field is a look at a mask instead of at its bytes. The
// masks come from the widest vectors the processor has (AVX2 where it says so, else SSE2, else
// byte by byte), each giving the same bits; the same pass tells whether the bytes are plain
// ASCII without a NUL, which the text's UTF-8 check then need not look at again.

#include <cstddef>
#include <cstdint>

namespace TBDelimitedText {

class TBDelimitedScan {
public:
    static constexpr size_t kWindow = 64;
    static constexpr size_t kWindows = 64;
    static constexpr size_t kSpan = kWindow * kWindows;

    // The masks of the `windows` * 64 bytes at `bytes`: bit i of ends[w] (quotes[w]) is set
    // where byte 64 * w + i is the delimiter, CR or LF (a double quote). True where any of the
    // bytes is a NUL or has its top bit set.
    using Kernel = bool (*)(const char* bytes, size_t windows, char delimiter, uint64_t* ends, uint64_t* quotes);
    static Kernel PortableKernel();
    static Kernel SSE2Kernel();  // nil where the build has no SSE2
    static Kernel AVX2Kernel();  // nil where the build or the processor has no AVX2
    // The widest of them.
    static Kernel BestKernel();

    // How many of the first bytes are plain ASCII without a NUL: the run a UTF-8 check passes
    // over before it need look at characters.
    static size_t PlainASCIIPrefix(const char* data, size_t size);
    // Line breaks (an LF, or a CR not followed by an LF) among the bytes; a CR at their end counts.
    static int64_t LineBreaks(const char* data, size_t size);
    // The masks of the CRs and LFs of the `windows` * 64 bytes at `bytes`: bit i of masks[w] is
    // set where byte 64 * w + i is one, with the widest vectors the processor has.
    static void LineBreakMasks(const char* bytes, size_t windows, uint64_t* masks);

    // A text to look in; forgets the masks of the text before.
    void Reset(const char* data, size_t size, char delimiter, Kernel kernel = BestKernel())
    {
        fData = data;
        fSize = size;
        fDelimiter = delimiter;
        fKernel = kernel;
        fBase = kNone;
        fCleanStart = fCleanEnd = 0;
    }

    // The first byte at or after `at` that ends a plain field, or the text's size.
    size_t NextEnd(size_t at) { return Next(at, fEnds); }
    // The first double quote at or after `at`, or the text's size.
    size_t NextQuote(size_t at) { return Next(at, fQuotes); }

    // For walking the field ends in order: the bits of the ends at or after `at` in the window
    // of `at`, whose start `window` takes (no bits where `at` is past the text).
    uint64_t EndsFrom(size_t at, size_t& window)
    {
        window = at & ~(kWindow - 1);
        if (at >= fSize) return 0;
        return fEnds[IndexOf(window)] & (~uint64_t{0} << (at % kWindow));
    }
    // The bits of the ends in the window that starts at `window` (inside the text).
    uint64_t EndsIn(size_t window) { return fEnds[IndexOf(window)]; }
    // The same of the quotes.
    uint64_t QuotesFrom(size_t at, size_t& window)
    {
        window = at & ~(kWindow - 1);
        if (at >= fSize) return 0;
        return fQuotes[IndexOf(window)] & (~uint64_t{0} << (at % kWindow));
    }
    uint64_t QuotesIn(size_t window) { return fQuotes[IndexOf(window)]; }

    // No byte of text[from, to) is a NUL or has its top bit set, as far as the masks made tell:
    // false where that is not known.
    bool KnownPlainASCII(size_t from, size_t to) const
    {
        return from >= to || (from >= fCleanStart && to <= fCleanEnd);
    }

private:
    static constexpr size_t kNone = SIZE_MAX - kSpan;

    // Where the window's masks stand, made if they are not.
    size_t IndexOf(size_t window)
    {
        const size_t index = (window - fBase) / kWindow;
        if (__builtin_expect(index < kWindows, 1)) return index;
        Load(window);
        return 0;
    }
    size_t Next(size_t at, const uint64_t* masks)
    {
        while (at < fSize) {
            const size_t window = at & ~(kWindow - 1);
            const uint64_t bits = masks[IndexOf(window)] & (~uint64_t{0} << (at % kWindow));
            if (bits) return window + static_cast<size_t>(__builtin_ctzll(bits));
            at = window + kWindow;
        }
        return fSize;
    }
    void Load(size_t window);

    const char* fData = nullptr;
    size_t fSize = 0;
    char fDelimiter = ',';
    Kernel fKernel = nullptr;
    size_t fBase = kNone;  // where the masks' span starts
    size_t fCleanStart = 0, fCleanEnd = 0;  // bytes known plain ASCII without NUL
    uint64_t fEnds[kWindows] = {};
    uint64_t fQuotes[kWindows] = {};
};

}  // namespace TBDelimitedText
