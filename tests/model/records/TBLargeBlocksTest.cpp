// Which large blocks are asked to take huge pages, as the system tells of their mappings: a
// small catalogue's first blocks stay in small pages, a block no small catalogue makes takes
// huge ones from the start, and so do the blocks beside it while it is held.

#include "TBLargeBlockAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Whether the mapping that holds `block` was asked for huge pages (its "hg" flag).
bool AskedForHugePages(const void* block)
{
    const auto address = reinterpret_cast<uintptr_t>(block);
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    bool within = false;
    while (std::getline(maps, line)) {
        uintptr_t start = 0;
        uintptr_t end = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> start >> dash >> end && dash == '-') {
            within = start <= address && address < end;
            continue;
        }
        if (within && line.rfind("VmFlags:", 0) == 0) return (line + " ").find(" hg ") != std::string::npos;
    }
    ADD_FAILURE() << "no mapping holds the block";
    return false;
}

}  // namespace

TEST(TBLargeBlocksTest, BlocksTakeHugePagesOnlyWhereTheCatalogueIsLarge)
{
    constexpr size_t kSmall = TBLargeBlocks::kHugePage;
    constexpr size_t kTelling = TBLargeBlocks::kTellsLargeBytes;

    void* first = TBLargeBlocks::Allocate(kSmall);
    EXPECT_FALSE(AskedForHugePages(first)) << "a small catalogue's first block";

    void* telling = TBLargeBlocks::Allocate(kTelling);
    EXPECT_TRUE(AskedForHugePages(telling));
    void* beside = TBLargeBlocks::Allocate(kSmall);
    EXPECT_TRUE(AskedForHugePages(beside)) << "a block while a large one is held";
    TBLargeBlocks::Free(telling, kTelling);
    TBLargeBlocks::Free(beside, kSmall);

    void* after = TBLargeBlocks::Allocate(kSmall);
    EXPECT_FALSE(AskedForHugePages(after)) << "the large one gone";
    TBLargeBlocks::Free(after, kSmall);
    TBLargeBlocks::Free(first, kSmall);
}

// A large block given back down to a few huge pages (a column's texts at the reading's end)
// marks the catalogue as large while it is held, as it did before, and no longer once freed,
// grown on the way or not.
TEST(TBLargeBlocksTest, AShrunkLargeBlockTellsWhileHeldAndNotOnceFreed)
{
    constexpr size_t kSmall = TBLargeBlocks::kHugePage;
    constexpr size_t kTelling = TBLargeBlocks::kTellsLargeBytes;

    for (const bool grown : {false, true}) {
        SCOPED_TRACE(grown ? "grown after" : "as shrunk");
        void* shrunk = TBLargeBlocks::Allocate(kTelling);
        ASSERT_TRUE(TBLargeBlocks::Shrink(shrunk, kTelling, kSmall));
        size_t held = kSmall;
        if (grown) {
            void* moved = TBLargeBlocks::Grow(shrunk, kSmall, 2 * kSmall - 1);
            ASSERT_NE(moved, nullptr);
            shrunk = moved;
            held = 2 * kSmall - 1;
        }
        void* beside = TBLargeBlocks::Allocate(kSmall);
        EXPECT_TRUE(AskedForHugePages(beside)) << "the shrunk block held";
        TBLargeBlocks::Free(beside, kSmall);
        TBLargeBlocks::Free(shrunk, held);

        void* after = TBLargeBlocks::Allocate(kSmall);
        EXPECT_FALSE(AskedForHugePages(after)) << "the shrunk block freed";
        TBLargeBlocks::Free(after, kSmall);
    }
}

// A large block grown keeps what it held where its pages now lie, on a huge page's boundary,
// its new pages empty; grown past the size no small catalogue makes, it counts as such a block
// until it is freed. A block that is not large is left to be copied.
TEST(TBLargeBlocksTest, ALargeBlockGrownKeepsItsBytesAndCountsAtItsNewSize)
{
    constexpr size_t kSmall = TBLargeBlocks::kHugePage;
    constexpr size_t kTelling = TBLargeBlocks::kTellsLargeBytes;
    void* heaps = TBLargeBlocks::Allocate(1024);
    EXPECT_EQ(TBLargeBlocks::Grow(heaps, 1024, kSmall), nullptr) << "a block of the heap";
    TBLargeBlocks::Free(heaps, 1024);

    auto* block = static_cast<uint32_t*>(TBLargeBlocks::Allocate(kSmall));
    for (size_t i = 0; i < kSmall / sizeof(uint32_t); ++i) block[i] = static_cast<uint32_t>(i * 2654435761u);
    auto* grown = static_cast<uint32_t*>(TBLargeBlocks::Grow(block, kSmall, kTelling + 1));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(grown) % TBLargeBlocks::kHugePage, 0u);
    size_t wrong = 0;
    for (size_t i = 0; i < kSmall / sizeof(uint32_t); ++i) wrong += grown[i] != static_cast<uint32_t>(i * 2654435761u);
    EXPECT_EQ(wrong, 0u) << "the bytes held come along";
    size_t written = 0;
    for (size_t i = kSmall / sizeof(uint32_t); i < (kTelling + 1) / sizeof(uint32_t); ++i) written += grown[i] != 0;
    EXPECT_EQ(written, 0u) << "the new pages are empty";
    grown[(kTelling + 1) / sizeof(uint32_t) - 1] = 7;

    void* beside = TBLargeBlocks::Allocate(kSmall);
    EXPECT_TRUE(AskedForHugePages(beside)) << "the grown block is no small catalogue's";
    TBLargeBlocks::Free(grown, kTelling + 1);
    TBLargeBlocks::Free(beside, kSmall);
    void* after = TBLargeBlocks::Allocate(kSmall);
    EXPECT_FALSE(AskedForHugePages(after)) << "the grown block gone";
    TBLargeBlocks::Free(after, kSmall);
}
