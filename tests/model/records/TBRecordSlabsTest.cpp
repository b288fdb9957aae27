#include "TBProxyRecord.h"
#include "TBRecord.h"
#include "TBRecordSlabs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kBlockBytes = 48;

// Each block is filled with a byte of its own: a block handed out twice, or overlapping
// another, shows as another block's byte.
void Fill(const std::vector<void*>& blocks)
{
    for (std::size_t i = 0; i < blocks.size(); ++i) std::memset(blocks[i], static_cast<int>(i % 251), kBlockBytes);
}

// Blocks [from, to) of those Fill filled that hold another byte than their own.
std::size_t CountSpoilt(const std::vector<void*>& blocks, std::size_t from = 0, std::size_t to = SIZE_MAX)
{
    std::size_t spoilt = 0;
    for (std::size_t i = from; i < std::min(to, blocks.size()); ++i) {
        const auto* bytes = static_cast<const unsigned char*>(blocks[i]);
        if (std::any_of(bytes, bytes + kBlockBytes, [i](unsigned char b) { return b != i % 251; })) ++spoilt;
    }
    return spoilt;
}

std::vector<void*> AllocateMany(TBRecordSlabs& slabs, std::size_t count)
{
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < count; ++i) blocks.push_back(slabs.Allocate());
    return blocks;
}

TEST(TBRecordSlabs, BlocksGivenBackAreHandedOutAgainWithoutANewSlab)
{
    if (TBRecordSlabs::kPassesThrough) GTEST_SKIP() << "every block comes from the heap under AddressSanitizer";
    TBRecordSlabs slabs(kBlockBytes);
    const std::size_t perSlab = slabs.BlocksPerSlab();
    std::vector<void*> blocks = AllocateMany(slabs, 2 * perSlab + 5);
    EXPECT_EQ(slabs.CountSlabs(), 3u);
    Fill(blocks);

    // Blocks from the middle of full slabs, and the first and last of all.
    std::vector<std::size_t> picked = {0, 7, perSlab - 1, perSlab, perSlab + 300, blocks.size() - 1};
    std::set<void*> freed;
    for (std::size_t at : picked) {
        freed.insert(blocks[at]);
        slabs.Free(blocks[at]);
    }
    std::set<void*> again;
    for (std::size_t at : picked) {
        blocks[at] = slabs.Allocate();
        again.insert(blocks[at]);
    }
    EXPECT_EQ(again, freed);
    EXPECT_EQ(slabs.CountSlabs(), 3u);
    for (std::size_t at : picked) std::memset(blocks[at], static_cast<int>(at % 251), kBlockBytes);
    EXPECT_EQ(CountSpoilt(blocks), 0u);
    for (void* block : blocks) slabs.Free(block);
}

TEST(TBRecordSlabs, ASlabGoesBackWithItsLastBlockKeepingOneEmptyForTheNext)
{
    if (TBRecordSlabs::kPassesThrough) GTEST_SKIP() << "every block comes from the heap under AddressSanitizer";
    TBRecordSlabs slabs(kBlockBytes);
    const std::size_t perSlab = slabs.BlocksPerSlab();
    std::vector<void*> blocks = AllocateMany(slabs, 3 * perSlab);
    ASSERT_EQ(slabs.CountSlabs(), 3u);
    Fill(blocks);

    // The first slab emptied, its blocks in reverse: it is kept.
    for (std::size_t i = perSlab; i-- > 0;) slabs.Free(blocks[i]);
    EXPECT_EQ(slabs.CountSlabs(), 3u);
    // The last slab emptied all but one block stays, then goes with it.
    for (std::size_t i = 2 * perSlab; i + 1 < 3 * perSlab; ++i) slabs.Free(blocks[i]);
    EXPECT_EQ(slabs.CountSlabs(), 3u);
    slabs.Free(blocks[3 * perSlab - 1]);
    EXPECT_EQ(slabs.CountSlabs(), 2u);

    // The middle slab's blocks were left alone throughout.
    EXPECT_EQ(CountSpoilt(blocks, perSlab, 2 * perSlab), 0u);
    const std::vector<void*> kept(blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(perSlab));
    const std::vector<void*> middle(blocks.begin() + static_cast<std::ptrdiff_t>(perSlab),
                                    blocks.begin() + static_cast<std::ptrdiff_t>(2 * perSlab));

    // A slab's worth more takes the kept slab, carved in order again.
    std::vector<void*> refill = AllocateMany(slabs, perSlab);
    EXPECT_EQ(slabs.CountSlabs(), 2u);
    EXPECT_EQ(std::set<void*>(refill.begin(), refill.end()), std::set<void*>(kept.begin(), kept.end()));
    EXPECT_TRUE(std::is_sorted(refill.begin(), refill.end()));

    for (void* block : refill) slabs.Free(block);
    for (void* block : middle) slabs.Free(block);
    EXPECT_EQ(slabs.CountSlabs(), 1u);
}

TEST(TBRecordSlabs, ASlabMadeReadyAheadIsTheNextTakenAndGoesBackUnusedWhenDropped)
{
    if (TBRecordSlabs::kPassesThrough) GTEST_SKIP() << "every block comes from the heap under AddressSanitizer";
    TBRecordSlabs slabs(kBlockBytes);
    const std::size_t perSlab = slabs.BlocksPerSlab();
    // A small pool's slabs are made as they are wanted.
    std::vector<void*> blocks = AllocateMany(slabs, 2 * perSlab);
    slabs.PrepareAhead(perSlab);
    EXPECT_EQ(slabs.CountPrepared(), 0u);

    // A large one, with ten blocks left in its last slab: one slab is made ready, once.
    std::vector<void*> more = AllocateMany(slabs, 3 * perSlab - 10);
    blocks.insert(blocks.end(), more.begin(), more.end());
    ASSERT_EQ(slabs.CountSlabs(), 5u);
    slabs.PrepareAhead(100);
    slabs.PrepareAhead(100);
    EXPECT_EQ(slabs.CountPrepared(), 1u);
    EXPECT_EQ(slabs.CountSlabs(), 5u);

    // The last slab's blocks, then the ready one's, carved in order.
    more = AllocateMany(slabs, 110);
    EXPECT_EQ(slabs.CountSlabs(), 6u);
    EXPECT_EQ(slabs.CountPrepared(), 0u);
    EXPECT_TRUE(std::is_sorted(more.begin() + 10, more.end()));
    blocks.insert(blocks.end(), more.begin(), more.end());
    Fill(blocks);
    EXPECT_EQ(CountSpoilt(blocks), 0u);

    // Made ready and never taken, it goes back; the next slab is mapped as it is wanted.
    slabs.PrepareAhead(perSlab);
    slabs.DropPrepared();
    EXPECT_EQ(slabs.CountPrepared(), 0u);
    EXPECT_EQ(slabs.CountSlabs(), 6u);
    more = AllocateMany(slabs, perSlab);
    EXPECT_EQ(slabs.CountSlabs(), 7u);
    for (void* block : more) slabs.Free(block);
    for (void* block : blocks) slabs.Free(block);
    EXPECT_EQ(slabs.CountSlabs(), 1u);
}

TEST(TBRecordSlabs, RecordsLetGoGiveTheirSlabsBackAndProxiesKeepTheirOwnMemory)
{
    const std::size_t before = TBRecord::Slabs().CountSlabs();
    const std::size_t count = 3 * TBRecord::Slabs().BlocksPerSlab();
    // Each holds the first reference of its record.
    std::vector<ITBRecord*> records;
    for (std::size_t i = 0; i < count; ++i) {
        // A proxy record is larger than a plain one: carved as one, it would overlap its neighbour.
        ITBRecord* record = i % 100 == 7 ? static_cast<ITBRecord*>(new TBProxyRecord) : new TBRecord;
        record->SetUniqueIdentifier(PMString(std::to_string(i).c_str()));
        record->SetIndex(static_cast<int32>(i));
        record->AddRef();
        records.push_back(record);
    }
    if (!TBRecordSlabs::kPassesThrough) {
        EXPECT_GE(TBRecord::Slabs().CountSlabs(), before + 2);
    }
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (records[i]->GetIndex() != static_cast<int32>(i) ||
            records[i]->GetUniqueIdentifier() != PMString(std::to_string(i).c_str()) ||
            (records[i]->IsProxy() == kTrue) != (i % 100 == 7))
            ++wrong;
    EXPECT_EQ(wrong, 0u);

    for (ITBRecord* record : records) record->Release();
    EXPECT_LE(TBRecord::Slabs().CountSlabs(), before + 1);
}

}  // namespace
