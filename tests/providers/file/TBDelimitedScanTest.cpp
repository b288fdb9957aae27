// The field ends and quotes the scan finds, with each of the processor's ways of finding them,
// against a look at every byte: over texts of every length around its spans, cut anywhere in
// memory and ending where their allocation ends, looked at forwards, backwards and by jumps; and
// its plain ASCII, line breaks and masks of line breaks against the same look.

#include "TBDelimitedScan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using TBDelimitedText::TBDelimitedScan;

size_t NextOf(const char* data, size_t size, size_t at, bool quotes, char delimiter)
{
    for (; at < size; ++at) {
        const char c = data[at];
        if (quotes ? c == '"' : c == delimiter || c == '\n' || c == '\r') return at;
    }
    return size;
}

TEST(TBDelimitedScan, EveryKernelFindsWhatALookAtEachByteFinds)
{
    std::vector<std::pair<const char*, TBDelimitedScan::Kernel>> kernels{{"portable", TBDelimitedScan::PortableKernel()}};
    if (TBDelimitedScan::SSE2Kernel()) kernels.emplace_back("SSE2", TBDelimitedScan::SSE2Kernel());
    if (TBDelimitedScan::AVX2Kernel()) kernels.emplace_back("AVX2", TBDelimitedScan::AVX2Kernel());
    // Bytes that match, bytes one off them, NULs and bytes with the top bit set (signed chars).
    const std::string alphabet("\"\n\r,;\t\x01\x21\x2b\x7f\x80\x8a\x8d\xa2\xac\xff" "aaaa", 20);
    std::mt19937 random(168);
    // Around a window (64 bytes) and a span of masks made at once (4 KiB).
    std::vector<size_t> sizes{0, 1, 2, 31, 32, 33, 63, 64, 65, 127, 128, 200, 4095, 4096, 4097, 9000};
    for (const char delimiter : {',', ';', '\t', '"'}) {
        for (const size_t size : sizes) {
            // Sparse and dense texts: a field end in every few bytes, or a long run without one.
            for (const int density : {2, 40}) {
                std::unique_ptr<char[]> owned(new char[size + 1]);
                char* const data = owned.get() + 1;  // not on a vector's bounds
                for (size_t i = 0; i < size; ++i)
                    data[i] = random() % density == 0 ? alphabet[random() % alphabet.size()] : 'x';
                std::vector<size_t> order;
                for (size_t at = 0; at <= size; ++at) order.push_back(at);
                for (size_t at = size + 1; at-- > 0;) order.push_back(at);
                for (size_t i = 0; i < 200; ++i) order.push_back(random() % (size + 1));
                // Plain ASCII from where a byte with its top bit set or a NUL stands, if any.
                if (density == 40 && size > 0 && random() % 2 == 0)
                    for (size_t i = 0; i < size; ++i)
                        if (data[i] == 0 || (static_cast<unsigned char>(data[i]) & 0x80)) data[i] = 'y';
                size_t plain = 0;
                while (plain < size && data[plain] != 0 && !(static_cast<unsigned char>(data[plain]) & 0x80)) ++plain;
                int64_t breaks = 0;
                for (size_t i = 0; i < size; ++i)
                    breaks += data[i] == '\n' || (data[i] == '\r' && (i + 1 == size || data[i + 1] != '\n'));
                EXPECT_EQ(TBDelimitedScan::PlainASCIIPrefix(data, size), plain) << size;
                EXPECT_EQ(TBDelimitedScan::LineBreaks(data, size), breaks) << size;
                std::vector<uint64_t> masks(size / TBDelimitedScan::kWindow + 1, 0xA5);
                TBDelimitedScan::LineBreakMasks(data, size / TBDelimitedScan::kWindow, masks.data());
                for (size_t i = 0; i < size / TBDelimitedScan::kWindow * TBDelimitedScan::kWindow; ++i)
                    EXPECT_EQ(masks[i / 64] >> (i % 64) & 1, data[i] == '\n' || data[i] == '\r' ? 1u : 0u) << i;
                EXPECT_EQ(masks.back(), 0xA5u) << "past the windows asked for";
                for (const auto& [name, kernel] : kernels) {
                    SCOPED_TRACE(std::string(name) + ", " + std::to_string(size) + " bytes, delimiter " +
                                 std::to_string(static_cast<int>(delimiter)) + ", density " + std::to_string(density));
                    TBDelimitedScan scan;
                    scan.Reset(data, size, delimiter, kernel);
                    size_t wrong = 0;
                    for (const size_t at : order) {
                        if (scan.NextEnd(at) != NextOf(data, size, at, false, delimiter)) ++wrong;
                        if (scan.NextQuote(at) != NextOf(data, size, at, true, delimiter)) ++wrong;
                    }
                    EXPECT_EQ(wrong, 0u);
                    // Every span was made by then: the text is known plain where it is.
                    EXPECT_EQ(scan.KnownPlainASCII(0, size), plain == size);
                }
            }
        }
    }
}

}  // namespace
