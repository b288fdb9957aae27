// The memory of the panel tables' rows: blocks handed out at once never share a byte, and a
// block let go serves the next object of its size.

#include "TBRowPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Keeps the address and size of 33000 blocks, eleven sizes in 3000 rounds, and lets none go before
// the check, so a block handed out twice would show as an overlap.
TEST(TBRowPool, BlocksHandedOutAtOnceAreAlignedAndDisjointWhateverTheirSize)
{
    // Past a slab's end, and beyond the pooled sizes.
    const std::vector<std::size_t> sizes{1, 8, 16, 17, 40, 64, 100, 255, 256, 257, 4096};
    std::vector<std::pair<std::uintptr_t, std::size_t>> blocks;
    for (int round = 0; round < 3000; ++round) {
        for (std::size_t size : sizes) {
            void* block = TBRowPool::Allocate(size);
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u) << size;
            // Writes the full size asked for, so a block that is too short is overrun here; the
            // bytes are not read back.
            std::memset(block, round & 0xff, size);
            blocks.emplace_back(reinterpret_cast<std::uintptr_t>(block), size);
        }
    }
    std::vector<std::pair<std::uintptr_t, std::size_t>> sorted = blocks;
    std::sort(sorted.begin(), sorted.end());
    // In address order it is enough to compare neighbours: if no block reaches past the start of
    // the next, no two overlap. Blocks may touch.
    for (std::size_t i = 1; i < sorted.size(); ++i)
        ASSERT_LE(sorted[i - 1].first + sorted[i - 1].second, sorted[i].first) << "block " << i;
    for (const auto& [at, size] : blocks) TBRowPool::Deallocate(reinterpret_cast<void*>(at), size);
}

TEST(TBRowPool, ABlockLetGoServesTheNextObjectOfItsSizeClass)
{
    if (TBRowPool::kPassesThrough) GTEST_SKIP() << "under AddressSanitizer every block comes from the heap";
    void* first = TBRowPool::Allocate(40);
    void* second = TBRowPool::Allocate(40);
    TBRowPool::Deallocate(first, 40);
    // With second still held, first is the block of this class just let go, so the request must
    // get it back.
    void* again = TBRowPool::Allocate(48);
    EXPECT_EQ(again, first) << "40 and 48 bytes take the same blocks";
    void* large = TBRowPool::Allocate(1000);
    TBRowPool::Deallocate(large, 1000);
    TBRowPool::Deallocate(second, 40);
    // This also gives back first, which is the same block, so first must not be let go again.
    TBRowPool::Deallocate(again, 48);
}

// The virtual destructor makes a delete through Pooled* pick the deallocation for the object's
// real class, so a Larger is not let go as a Pooled.
struct Pooled {
    TB_ROW_POOL_ALLOCATED
    virtual ~Pooled() = default;
};
struct Larger : Pooled {
    char fBytes[200] = {};
};

TEST(TBRowPool, AClassAndItsDerivedClassesAreMadeAndLetGoThroughThePool)
{
    std::vector<Pooled*> objects;
    for (int i = 0; i < 1000; ++i) objects.push_back(i % 2 ? new Larger : new Pooled);
    for (Pooled* object : objects) delete object;
    TBRowPoolVector<int> list;
    for (int i = 0; i < 100; ++i) list.push_back(i);
    EXPECT_EQ(list.Length(), 100);
    EXPECT_EQ(list[99], 99);
}

}  // namespace
