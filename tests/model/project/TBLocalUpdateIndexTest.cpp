/*
 * Fills one index with 302 hashes, adding each position both as a cell and as a record, and then
 * checks that each distinct hash gives back exactly the positions added under it. CellsUnder
 * gathers the callbacks into a set, so the order in which the index reports them does not matter.
 */
#include "TBLocalUpdateIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {

std::set<std::pair<size_t, size_t>> CellsUnder(const TBLocalUpdateIndex& index, uint64 hash)
{
    std::set<std::pair<size_t, size_t>> found;
    index.ForEachCell(hash, [&](size_t entry, size_t update) { found.emplace(entry, update); });
    return found;
}

}  // namespace

// Hashes that meet, that fold to one home slot, and a run that wraps past the table's end all
// keep every position through the table's growth, and no position answers another hash.
TEST(TBLocalUpdateIndexTest, EveryPositionAnswersItsHashThroughGrowthAndCollisions)
{
    TBLocalUpdateIndex index;
    EXPECT_TRUE(CellsUnder(index, 7).empty());
    std::vector<uint64> hashes;
    // Every third hash is 42, which puts 100 positions under one value; the others share their low
    // 40 bits and differ only above them, as (1 << 40) | 15 and (2 << 40) | 15 do.
    for (uint64 i = 0; i < 300; ++i) hashes.push_back(i % 3 == 0 ? 42 : (i << 40) | 15);
    hashes.push_back(~0ull);
    hashes.push_back(0);
    for (size_t at = 0; at < hashes.size(); ++at) {
        // The update is twice the entry, so from position 1 on a swapped pair would show.
        index.AddCell(hashes[at], at, at * 2);
        index.AddRecord(hashes[at], at);
    }
    for (const uint64 hash : std::set<uint64>(hashes.begin(), hashes.end())) {
        std::set<std::pair<size_t, size_t>> expected;
        std::set<size_t> expectedRecords;
        for (size_t at = 0; at < hashes.size(); ++at)
            if (hashes[at] == hash) {
                expected.emplace(at, at * 2);
                expectedRecords.insert(at);
            }
        EXPECT_EQ(CellsUnder(index, hash), expected) << hash;
        std::set<size_t> records;
        index.ForEachRecord(hash, [&](size_t entry) { records.insert(entry); });
        EXPECT_EQ(records, expectedRecords) << hash;
    }
    EXPECT_TRUE(CellsUnder(index, 43).empty());
    index.Clear();
    EXPECT_TRUE(CellsUnder(index, 42).empty());
    // The cleared index is filled again: 42 must now give only the new pair, with none of its 100
    // earlier positions.
    index.Reserve(4, 4);
    index.AddCell(42, 1, 1);
    EXPECT_EQ(CellsUnder(index, 42), (std::set<std::pair<size_t, size_t>>{{1, 1}}));
}
