#pragma once
// A stable least-significant-digit radix sort of fixed-width keys, for long arrays whose
// comparison sort would grow with n log n: row orders, and records put in the order of their
// addresses.

#include "base/BaseTypes.h"

#include <cstddef>
#include <utility>
#include <vector>

class TBRadixSort {
public:
    // The widest digit of a pass: the 2048 places a pass writes to stay in the core's own
    // cache, and a prefix of 40 bits takes four passes instead of five a byte at a time (digits
    // of 8 and of 14 bits took a third longer over a million rows).
    static constexpr int kDigitBits = 11;

    // Orders [from, from + count) stably by the bits [low, low + bits) of key(entry), from the
    // lowest digit up, using `to` (room for `count`) in turn; a digit that every entry shares
    // takes no pass. Answers where the ordered entries are: `from` or `to`.
    template <class T, class Key>
    static T* Sort(T* from, T* to, size_t count, int low, int bits, Key key)
    {
        if (count == 0 || bits <= 0) return from;
        const int passes = (bits + kDigitBits - 1) / kDigitBits;
        const int width = (bits + passes - 1) / passes;
        const size_t digits = size_t{1} << width;
        const uint64 mask = digits - 1;
        std::vector<uint32> counts(static_cast<size_t>(passes) * digits);
        for (size_t i = 0; i < count; ++i) {
            const uint64 k = key(from[i]) >> low;
            for (int p = 0; p < passes; ++p) ++counts[static_cast<size_t>(p) * digits + ((k >> (p * width)) & mask)];
        }
        for (int p = 0; p < passes; ++p) {
            uint32* offsets = counts.data() + static_cast<size_t>(p) * digits;
            const int shift = low + p * width;
            if (offsets[(key(from[0]) >> shift) & mask] == count) continue;
            uint32 sum = 0;
            for (size_t d = 0; d < digits; ++d) sum += std::exchange(offsets[d], sum);
            for (size_t i = 0; i < count; ++i) to[offsets[(key(from[i]) >> shift) & mask]++] = from[i];
            std::swap(from, to);
        }
        return from;
    }
};
