// The digests a save took are taken again only for rows of the same store that nothing changed
// since: every change a digest reads marks the row, whichever way it reaches the store.

#include "TBRowDigestMemo.h"
#include "TBValueStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct StoreHeld {
    TBValueStore* fStore;
    explicit StoreHeld(int32 columns) : fStore(new TBValueStore(columns)) { fStore->AddRef(); }
    ~StoreHeld() { fStore->Release(); }
};

// The rows of `store` whose noted digests `memo` still gives, as "0 1 3 ".
std::string Found(TBRowDigestMemo& memo, const TBValueStore& store, int32 fields)
{
    memo.Begin(fields);
    std::string rows;
    for (uint32 row = 0; row < store.CountRows(); ++row) {
        uint64 digest = 0;
        if (memo.Find(store, row, digest)) rows += std::to_string(row) + (digest == 100 + row ? " " : "? ");
    }
    memo.End();
    return rows;
}

void NoteAll(TBRowDigestMemo& memo, const TBValueStore& store, int32 fields)
{
    memo.Begin(fields);
    for (uint32 row = 0; row < store.CountRows(); ++row) memo.Note(store, row, 100 + row);
    memo.End();
}

}  // namespace

TEST(TBRowDigestMemoTest, EveryChangeADigestReadsMakesItsRowDigestedAgain)
{
    struct Change {
        const char* fWhat;
        std::function<void(TBValueStore&)> fMake;
        bool fCounts;
    };
    const std::vector<Change> changes{
        {"content", [](TBValueStore& s) { s.SetContent(1, 0, u"other"); }, true},
        {"content by reference", [](TBValueStore& s) { s.SetContentRef(1, 1, s.GetContentRef(0, 1)); }, true},
        {"flags", [](TBValueStore& s) { s.SetFlags(1, 0, ITBField::kUpdatedBySync); }, true},
        {"the same flags", [](TBValueStore& s) { s.SetFlags(1, 0, s.GetFlags(1, 0)); }, false},
        {"formatted text", [](TBValueStore& s) { s.SetFormattedText(1, 1, u"$ 4.00"); }, true},
        {"number", [](TBValueStore& s) { s.SetReal(1, 1, 4.0); }, true},
        {"formatting outcome",
         [](TBValueStore& s) {
             s.SetFormattedCell(1, 0, TBValueStore::kFormattedIsContent, TBTextArena::kEmpty, 0, nullptr, 1);
         },
         true},
        {"taken by an object", [](TBValueStore& s) { s.SetHeldByObject(1, 0); }, true},
        {"key", [](TBValueStore& s) { s.SetKey(1, u"K"); }, false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.fWhat);
        StoreHeld held(2);
        TBValueStore& store = *held.fStore;
        for (uint32 row = 0; row < 3; ++row) store.SetContent(store.AddRow(), 1, u"4");
        TBRowDigestMemo memo;
        EXPECT_EQ(Found(memo, store, 2), "") << "nothing noted";
        NoteAll(memo, store, 2);
        EXPECT_EQ(Found(memo, store, 2), "0 1 2 ");
        change.fMake(store);
        EXPECT_EQ(Found(memo, store, 2), change.fCounts ? "0 2 " : "0 1 2 ");
        // Noted again, the row is known from then on, beside the rows the save found.
        memo.Begin(2);
        uint64 digest = 0;
        EXPECT_TRUE(memo.Find(store, 0, digest));
        memo.Note(store, 1, 101);
        memo.End();
        EXPECT_EQ(Found(memo, store, 2), "0 1 ") << "a row the last save did not look at is forgotten";
    }
}

TEST(TBRowDigestMemoTest, RowsMadeAgainWholeColumnsAndOtherStoresAreNotTakenForTheRowsNoted)
{
    StoreHeld held(1);
    TBValueStore& store = *held.fStore;
    store.AddRows(2);
    TBValueStore::RowMark mark;
    store.MarkRow(mark);
    store.AddRow();
    TBRowDigestMemo memo;
    NoteAll(memo, store, 1);
    // A row taken back and made again holds other cells.
    store.ReleaseRow(2);
    ASSERT_TRUE(store.TakeBackRow(mark));
    store.AddRow();
    EXPECT_EQ(Found(memo, store, 1), "0 1 ");

    // A column's formatting taken whole changes every row.
    TBValueStore::FormattingColumn column;
    column.fState.assign(store.CountRows(), TBValueStore::kFormattedNone);
    column.fFlags.assign(store.CountRows(), 0);
    ASSERT_TRUE(store.TakeFormatting(0, column, 0));
    EXPECT_EQ(Found(memo, store, 1), "");

    // Digests of another field count are not these, nor another store's rows; a save that
    // held none of a store's rows forgets them.
    NoteAll(memo, store, 1);
    EXPECT_EQ(Found(memo, store, 2), "");
    EXPECT_EQ(Found(memo, store, 1), "") << "forgotten with the other count";
    NoteAll(memo, store, 1);
    StoreHeld other(1);
    other.fStore->AddRows(3);
    EXPECT_EQ(Found(memo, *other.fStore, 1), "");
    EXPECT_EQ(Found(memo, store, 1), "") << "the save before held none of its rows";
}

// The digests a save wrote in its rows' order are the memo's own, held once; a later save that
// notes a row anew leaves the written list as it was.
TEST(TBRowDigestMemoTest, TheWrittenDigestsAreSharedAndStayAsWrittenWhenARowIsNotedAnew)
{
    StoreHeld held(1);
    TBValueStore& store = *held.fStore;
    store.AddRows(3);
    TBRowDigestMemo memo;
    const TBSharedDigests written = std::make_shared<TBSpillableWords>(std::vector<uint64>{100, 101, 102});
    memo.Begin(1);
    memo.NoteEvery(store, written);
    memo.End();
    EXPECT_GT(written.use_count(), 1) << "held once, by the memo and the file's list";
    store.SetContent(1, 0, u"other");
    memo.Begin(1);
    uint64 digest = 0;
    EXPECT_TRUE(memo.Find(store, 0, digest));
    EXPECT_FALSE(memo.Find(store, 1, digest));
    memo.Note(store, 1, 7);
    EXPECT_TRUE(memo.Find(store, 2, digest));
    memo.End();
    EXPECT_EQ(std::vector<uint64>(written->data(), written->data() + written->size()),
              (std::vector<uint64>{100, 101, 102}))
        << "the file's list as written";
    EXPECT_EQ(Found(memo, store, 1), "0 1? 2 ");
}

// Rows noted anew over a shared list, a few or most of them, are found as noted, the rows beside
// them as shared, through saves after, and with the list moved out of memory.
TEST(TBRowDigestMemoTest, RowsNotedOverASharedListAreFoundAsNotedWhateverTheirShare)
{
    constexpr uint32 kRows = 200;
    for (const uint32 noted : {1u, 3u, 150u}) {
        SCOPED_TRACE(noted);
        StoreHeld held(1);
        TBValueStore& store = *held.fStore;
        store.AddRows(kRows);
        std::vector<uint64> digests(kRows);
        for (uint32 row = 0; row < kRows; ++row) digests[row] = 100 + row;
        TBRowDigestMemo memo;
        auto written = std::make_shared<TBSpillableWords>(std::move(digests));
        memo.Begin(1);
        memo.NoteEvery(store, written);
        memo.End();
        memo.Spill();
        // Every other row of the first `noted` changes and is noted with another digest.
        std::string expected;
        for (uint32 row = 0; row < kRows; ++row) {
            const bool changed = row < 2 * noted && row % 2 == 0;
            if (changed) store.SetContent(row, 0, u"other");
            expected += std::to_string(row) + (changed ? "? " : " ");
        }
        memo.Begin(1);
        for (uint32 row = 0; row < kRows; ++row) {
            uint64 digest = 0;
            if (!memo.Find(store, row, digest)) memo.Note(store, row, 7);
        }
        memo.End();
        EXPECT_EQ(Found(memo, store, 1), expected);
        EXPECT_EQ(Found(memo, store, 1), expected) << "the save after";
        EXPECT_EQ((*written)[0], 100u) << "the shared list as written";
    }
}

// A save asks the memo a run of rows at a time, 64 rows to a word: runs that start and end
// inside words or cross them miss exactly the rows changed since, whether the store marks its
// changed rows a bit each (the first changes after a save) or stamps every row (changes at a
// later mark), and give the others' digests.
TEST(TBRowDigestMemoTest, RowsAskedARunAtATimeMissExactlyTheRowsChangedSince)
{
    StoreHeld held(1);
    TBValueStore& store = *held.fStore;
    for (uint32 row = 0; row < 200; ++row) store.SetContent(store.AddRow(), 0, u"x");
    TBRowDigestMemo memo;
    NoteAll(memo, store, 1);
    // Each save asks every row, in runs, and notes anew the rows it missed.
    const auto save = [&] {
        memo.Begin(1);
        std::string missed;
        for (const auto& [from, count] :
             {std::pair<uint32, uint32>{0, 5}, {5, 58}, {63, 2}, {65, 63}, {128, 1}, {129, 71}}) {
            std::vector<uint64> digests(count, 0);
            std::vector<bool> found(count, true);
            memo.FindRun(store, from, count, digests.data(), [&](uint32 k) {
                missed += std::to_string(from + k) + " ";
                found[k] = false;
            });
            for (uint32 k = 0; k < count; ++k) {
                if (found[k]) {
                    EXPECT_EQ(digests[k], 100u + from + k) << "row " << from + k;
                } else {
                    memo.Note(store, from + k, 100 + from + k);
                }
            }
        }
        memo.End();
        return missed;
    };
    EXPECT_EQ(save(), "");
    for (const uint32 row : {0u, 63u, 64u, 130u}) store.SetContent(row, 0, u"y");
    EXPECT_EQ(save(), "0 63 64 130 ");
    for (const uint32 row : {1u, 127u, 128u, 199u}) store.SetContent(row, 0, u"z");
    EXPECT_EQ(save(), "1 127 128 199 ");
    EXPECT_EQ(save(), "");
}
