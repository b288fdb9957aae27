#include "TBFreshPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Polls `holds` for a few seconds: the stock is filled and given back on a thread of its own.
template <typename Condition>
bool Eventually(Condition holds)
{
    for (int i = 0; i < 500; ++i) {
        if (holds()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return holds();
}

bool IsZero(const void* block, size_t bytes)
{
    const auto* at = static_cast<const unsigned char*>(block);
    return std::all_of(at, at + bytes, [](unsigned char b) { return b == 0; });
}

bool IsAligned(const void* block)
{
    return reinterpret_cast<uintptr_t>(block) % TBFreshPages::kHugePage == 0;
}

}  // namespace

// Every block comes zeroed and aligned, whether it was stocked ahead or mapped at the call, and
// a block written and given back leaves no bytes to the next ones.
TEST(TBFreshPages, BlocksComeZeroedAndAlignedFromTheStockOrFresh)
{
    const size_t sizes[] = {TBFreshPages::kHugePage, TBFreshPages::kHugePage - 100, 3 * TBFreshPages::kHugePage + 1};
    for (int round = 0; round < 3; ++round) {
        std::vector<std::pair<void*, size_t>> taken;
        for (int i = 0; i < 2 * static_cast<int>(TBFreshPages::kStockPages); ++i)
            for (size_t bytes : sizes) {
                void* block = TBFreshPages::Map(bytes);
                ASSERT_NE(block, nullptr);
                EXPECT_TRUE(IsAligned(block)) << bytes;
                EXPECT_TRUE(IsZero(block, bytes)) << "round " << round << ", " << bytes << " bytes";
                std::memset(block, 0xA5, bytes);
                taken.emplace_back(block, bytes);
            }
        for (auto [block, bytes] : taken) TBFreshPages::Unmap(block, bytes);
        // The stock fills up again meanwhile: the next round takes from it.
        EXPECT_TRUE(Eventually([] { return TBFreshPages::CountStocked() > 0; }));
    }
}

// Taking pages fills the stock up to its size; once none is taken for a while, it goes back to
// the system.
TEST(TBFreshPages, StockFillsWhileTakenAndGoesBackWhenIdle)
{
    void* page = TBFreshPages::Map(TBFreshPages::kHugePage);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Eventually([] { return TBFreshPages::CountStocked() == TBFreshPages::kStockPages; }));
    EXPECT_TRUE(Eventually([] { return TBFreshPages::CountStocked() == 0; }));
    TBFreshPages::Unmap(page, TBFreshPages::kHugePage);
    // Blocks of other sizes are not stocked.
    void* large = TBFreshPages::Map(4 * TBFreshPages::kHugePage);
    ASSERT_NE(large, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(TBFreshPages::CountStocked(), 0u);
    TBFreshPages::Unmap(large, 4 * TBFreshPages::kHugePage);
}
