// The rows a synchronisation read, as it keeps them: whatever their places, read back as they
// were given, row by row and as a first part of them.

#include "TBRecord.h"
#include "TBRecordKeyIndex.h"
#include "TBSynchroniseRows.h"
#include "TBValueStore.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

class TBSynchronisedRowsTest : public ::testing::Test {
protected:
    static constexpr uint32 kRecords = 400;

    void SetUp() override
    {
        fStore = new TBValueStore(1);
        fStore->AddRef();
        for (uint32 i = 0; i < kRecords; ++i) {
            const std::string key = "TB-" + std::to_string(i);
            const uint32 row = fStore->AddRowFromUTF8({key});
            fStore->SetKeyToContent(row, 0);
            fRecords.push_back(new TBRecord(fStore, row));
            fRecords.back()->AddRef();
            fIndex.Add(fRecords.back());
        }
    }
    void TearDown() override
    {
        fIndex.Clear();
        for (TBRecord* record : fRecords) record->Release();
        fStore->Release();
    }

    TBValueStore* fStore = nullptr;
    std::vector<TBRecord*> fRecords;
    TBRecordKeyIndex fIndex;
};

// Runs of places one after another, broken by places skipped, taken again, far away or past
// the index, by rows of no place or of a record not at their place, at every row of a block.
TEST_F(TBSynchronisedRowsTest, EveryRowReadsBackAsItWasGiven)
{
    std::mt19937 random(168);
    // Its last Release deletes it: made as every record is.
    auto* other = new TBRecord(fStore, 0);
    other->AddRef();
    size_t byBits = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TBSynchronisedRows rows(fIndex);
        std::vector<TBSynchronisedRow> given;
        std::vector<bool> atPlace;
        uint32 next = 0;
        const size_t count = 1 + random() % 700;
        for (size_t r = 0; r < count; ++r) {
            const uint32 kind = random() % 40;
            if (kind == 0) next = random() % kRecords;            // far away
            if (kind == 1) next += 1 + random() % 3;              // rows gone
            if (kind == 2 && next > 2) next -= 1 + random() % 2;  // taken again
            TBSynchronisedRow row{nullptr, next, true};
            bool known = next < kRecords;
            if (kind == 3) {
                row = {other, TBSynchronisedRow::kNoPlace, false};
                known = false;
            } else if (kind == 4) {
                row = {other, next % kRecords, false};
                known = false;
            } else if (kind == 5) {
                row = {other, next % kRecords, true};  // another record than the one there
                known = false;
            } else if (known) {
                row.fRecord = fRecords[next];
                ++next;
            } else {
                row = {fRecords[0], 1u << 31, true};  // past what the rows note by place
            }
            if (known && random() % 2)
                rows.push_back_known(row.fAt);
            else
                rows.push_back(row);
            given.push_back(row);
            atPlace.push_back(known);
        }
        ASSERT_EQ(rows.size(), count);
        const auto same = [&](const TBSynchronisedRows& read, size_t r) {
            const TBSynchronisedRow row = read[r];
            uint32 place = 0;
            EXPECT_EQ(read.IsKnownAt(r, place), atPlace[r]) << r;
            if (atPlace[r]) {
                EXPECT_EQ(place, given[r].fAt) << r;
            }
            EXPECT_EQ(row.fRecord, given[r].fRecord) << r;
            EXPECT_EQ(row.fAt, given[r].fAt) << r;
            EXPECT_EQ(row.fKnown, given[r].fKnown) << r;
            // A row its block's bits tell is the record at its number moved by the block's shift.
            int64 shift = 0;
            if (read.KnownBitsOfBlockAt(r - r % 64, shift) >> (r % 64) & 1) {
                ++byBits;
                EXPECT_TRUE(atPlace[r]) << r;
                EXPECT_EQ(static_cast<int64>(r) + shift, int64{given[r].fAt}) << r;
            }
        };
        for (size_t r = 0; r < count; ++r) same(rows, r);
        // Read out of order, as a merge reads ahead.
        for (size_t i = 0; i < 200; ++i) same(rows, random() % count);
        TBSynchronisedRows first;
        first.AssignFirst(rows, count / 2);
        ASSERT_EQ(first.size(), count / 2);
        for (size_t r = 0; r < first.size(); ++r) same(first, r);
    }
    EXPECT_GT(byBits, 0u);
    other->Release();
}

}  // namespace

// Rows taken 64 at a time where a whole block stands for records one after another are the
// rows a row at a time takes: the same first under their keys, the same places noted, whether
// the block begins on a word of places or not, repeats places taken or runs past the index.
TEST_F(TBSynchronisedRowsTest, RowsTakenByTheBlockAreTheRowsTakenOneAtATime)
{
    const auto run = [](uint32 from, uint32 count) {
        std::vector<uint32> places(count);
        for (uint32 i = 0; i < count; ++i) places[i] = from + i;
        return places;
    };
    const auto join = [](std::vector<uint32> a, const std::vector<uint32>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<std::pair<const char*, std::vector<uint32>>> cases{
        {"in order", run(0, 400)},
        {"off a word", run(5, 200)},
        {"a block again", join(run(0, 128), run(64, 128))},
        {"a block over taken places", join(run(0, 64), run(10, 128))},
        {"past the index", join(run(0, 320), run(340, 64))},
        {"taken again off a word", join(run(3, 64), run(3, 64))},
        {"taken in the second word of its places", join(run(64, 64), run(40, 64))},
    };
    for (const auto& [name, places] : cases) {
        SCOPED_TRACE(name);
        TBSynchronisedRows rows(fIndex);
        for (uint32 place : places) rows.push_back_known(place);
        TBDeliveredKeys byRow(fIndex);
        TBDeliveredKeys byBlock(fIndex);
        size_t blocks = 0;
        for (size_t r = 0; r < rows.size(); ++r) {
            uint32 position = 0;
            ASSERT_TRUE(rows.IsKnownAt(r, position));
            const bool first = byRow.AddFirstAt(position);
            uint32 start = 0;
            if (rows.IsKnownBlockAt(r, start) && byBlock.AddFirstBlockAt(start)) {
                EXPECT_EQ(start, position);
                ++blocks;
                for (size_t i = 0; i < 64; ++i) {
                    ASSERT_TRUE(rows.IsKnownAt(r + i, position));
                    EXPECT_TRUE(i == 0 ? first : byRow.AddFirstAt(position)) << "row " << r + i;
                }
                r += 63;
                continue;
            }
            EXPECT_EQ(byBlock.AddFirstAt(position), first) << "row " << r;
        }
        EXPECT_GT(blocks, 0u);
        EXPECT_EQ(byBlock.TakeTaken(), byRow.TakeTaken());
    }
}
