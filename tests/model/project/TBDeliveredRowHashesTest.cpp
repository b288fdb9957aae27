#include "TBDeliveredRowHashes.h"

#include "ITBField.h"
#include "TBRecord.h"
#include "TBValueStore.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using Cells = std::vector<std::string_view>;

TEST(TBDeliveredRowHashesTest, RowsThatDifferInAnyWayHashApartAndRowsNoComparisonSettlesHaveNone)
{
    const Cells row = {"TB-7", "Oak", "Pine", "Size 3"};
    const uint64 hash = TBDeliveredRowHashes::Of(row);
    EXPECT_NE(hash, 0u);
    EXPECT_EQ(TBDeliveredRowHashes::Of(Cells{"TB-7", "Oak", "Pine", "Size 3"}), hash);
    const std::string longText(40, 'x');
    std::string longOther = longText;
    longOther[17] = 'y';
    const struct {
        const char* fWhat;
        Cells fRow;
    } others[] = {
        {"a letter's case", {"TB-7", "oak", "Pine", "Size 3"}},
        {"two texts swapped", {"TB-7", "Pine", "Oak", "Size 3"}},
        {"a text split across two cells", {"TB-7", "Oa", "kPine", "Size 3"}},
        {"a space more", {"TB-7", "Oak ", "Pine", "Size 3"}},
        {"a cell fewer", {"TB-7", "Oak", "Pine"}},
        {"an empty cell more", {"TB-7", "Oak", "Pine", "Size 3", ""}},
        {"the last byte of a long cell", {"TB-7", "Oak", "Pine", "Size 4"}},
    };
    for (const auto& other : others) EXPECT_NE(TBDeliveredRowHashes::Of(other.fRow), hash) << other.fWhat;
    EXPECT_NE(TBDeliveredRowHashes::Of(Cells{"TB-7", longText}), TBDeliveredRowHashes::Of(Cells{"TB-7", longOther}));
    // Short cells padded for their words: a space of their own still counts.
    EXPECT_NE(TBDeliveredRowHashes::Of(Cells{"TB", "a"}), TBDeliveredRowHashes::Of(Cells{"TB", "a "}));

    const Cells unsettled[] = {
        {"TB-7", "Oak\tPine"},             // cleansed, with a warning, when its record is made
        {"TB-7", std::string_view("\0", 1)},
        {"", " ", ""},                     // may be blank: dropped, not compared
        {" TB-7", "\xC3\xA9t\xC3\xA9"},    // no cell starts visible ASCII: compared cell by cell
    };
    for (const Cells& cells : unsettled) EXPECT_EQ(TBDeliveredRowHashes::Of(cells), 0u);
}

// A row's bytes hash apart from other bytes, from the same bytes under another delimiter (which
// read as other cells) and from the hash of any row's cells.
TEST(TBDeliveredRowHashesTest, ARowsBytesHashApartFromOtherBytesAnotherDelimiterAndCells)
{
    const std::string longRow = "TB-7,Oak,Pine,\"a \"\"long\"\" text, with a comma\"";
    const uint64 hash = TBDeliveredRowHashes::OfRow(longRow, ',');
    EXPECT_NE(hash, 0u);
    EXPECT_EQ(TBDeliveredRowHashes::OfRow(std::string(longRow), ','), hash);
    std::string oneByte = longRow;
    oneByte[20] = 'X';
    const struct {
        const char* fWhat;
        std::string fBytes;
        char fDelimiter;
    } others[] = {
        {"a byte in a block", oneByte, ','},
        {"the last byte", longRow.substr(0, longRow.size() - 1) + "!", ','},
        {"a byte fewer", longRow.substr(0, longRow.size() - 1), ','},
        {"another delimiter", longRow, ';'},
        {"a short row", "TB-7", ','},
        {"the short row a byte longer", "TB-7 ", ','},
    };
    for (const auto& other : others)
        EXPECT_NE(TBDeliveredRowHashes::OfRow(other.fBytes, other.fDelimiter), hash) << other.fWhat;
    EXPECT_NE(TBDeliveredRowHashes::OfRow("TB-7", ','), TBDeliveredRowHashes::OfRow("TB-7", ';'));
    // A row of one cell is its bytes: the two kinds of hash never meet.
    EXPECT_NE(TBDeliveredRowHashes::OfRow("TB-7", ','), TBDeliveredRowHashes::Of(Cells{"TB-7"}));
}

// Rows of every length around the steps a row's bytes are taken in: each byte changed changes the
// hash, the halves of a step swapped do too, and a control character anywhere leaves a row of a
// comma none, but not one of a tab, whose cells tell it.
TEST(TBDeliveredRowHashesTest, EveryByteOfARowOfAnyLengthCountsAndAControlCharacterAnywhereLeavesItNone)
{
    for (size_t length = 1; length <= 130; ++length) {
        SCOPED_TRACE("a row of " + std::to_string(length) + " bytes");
        std::string row(length, ' ');
        for (size_t i = 0; i < length; ++i) row[i] = static_cast<char>('A' + (i * 7) % 26);
        const uint64 hash = TBDeliveredRowHashes::OfRow(row, ',');
        ASSERT_NE(hash, 0u);
        for (size_t i = 0; i < length; ++i) {
            std::string other = row;
            other[i] = static_cast<char>(other[i] + 1);
            EXPECT_NE(TBDeliveredRowHashes::OfRow(other, ','), hash) << "byte " << i;
            other[i] = '\x01';
            EXPECT_EQ(TBDeliveredRowHashes::OfRow(other, ','), 0u) << "byte " << i;
            EXPECT_NE(TBDeliveredRowHashes::OfRow(other, '\t'), 0u) << "byte " << i;
        }
        if (length >= 32) {
            std::string swapped = row.substr(16, 16) + row.substr(0, 16) + row.substr(32);
            EXPECT_NE(TBDeliveredRowHashes::OfRow(swapped, ','), hash);
        }
    }
}

// A row read from known bytes has a hash exactly where its cells have one, whatever the
// delimiter: none for a control character, in its bytes or between a tab's cells, or for a row
// that may be blank.
TEST(TBDeliveredRowHashesTest, ARowReadFromItsBytesHasAHashWhereItsCellsHaveOne)
{
    const struct {
        const char* fBytes;
        char fDelimiter;
        Cells fCells;
    } rows[] = {
        {"TB-7,Oak", ',', {"TB-7", "Oak"}},
        {"TB-7,\"Oak, \"\"Pine\"\"\"", ',', {"TB-7", "Oak, \"Pine\""}},
        {"TB-7\tOak", '\t', {"TB-7", "Oak"}},
        {"TB-7,Oak\x01", ',', {"TB-7", "Oak\x01"}},
        {"TB-7\tOak\x01", '\t', {"TB-7", "Oak\x01"}},
        {"TB-7,\"a\nb\"", ',', {"TB-7", "a\nb"}},
        {", ", ',', {"", " "}},
        {"\t ", '\t', {"", " "}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fBytes);
        const TBDeliveredRowBytes bytes{row.fBytes, row.fDelimiter};
        const uint64 hash = TBDeliveredRowHashes::OfRead(row.fCells, bytes);
        EXPECT_EQ(hash != 0, TBDeliveredRowHashes::Of(row.fCells) != 0);
        if (hash) {
            EXPECT_EQ(hash, TBDeliveredRowHashes::OfRow(row.fBytes, row.fDelimiter));
        }
        EXPECT_EQ(TBDeliveredRowHashes::OfRead(row.fCells, TBDeliveredRowBytes{}), TBDeliveredRowHashes::Of(row.fCells));
    }
}

// Rows of one store as a delivery made them, their hashes noted.
class TBDeliveredRowHashesStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fStore = new TBValueStore(2);
        fStore->AddRef();
        for (const char* key : {"TB-1", "TB-2"}) {
            const uint32 row = fStore->AddRowFromUTF8({key, "Oak"});
            fStore->SetKeyToContent(row, 0);
            fRecords.push_back(new TBRecord(fStore, row));
            fRecords.back()->AddRef();
            // Rows enough behind them for the hashes to be moved out of memory.
            if (fSpill && row == 0) fStore->AddRows(TBSpillableWords::kLeastBytesSpilled / sizeof(uint64));
            fHashes.Note(*fRecords.back(), TBDeliveredRowHashes::Of({key, "Oak"}));
        }
        fHashes.Stamp({0});
        if (fSpill) fHashes.Spill();
    }
    void TearDown() override
    {
        for (TBRecord* record : fRecords) record->Release();
        fRecords.clear();
        fHashes.Clear();
        fStore->Release();
    }

    TBValueStore* fStore = nullptr;
    std::vector<TBRecord*> fRecords;
    TBDeliveredRowHashes fHashes;
    // The hashes moved out of memory, as a load of the whole set leaves them.
    bool fSpill = false;
};

TEST_F(TBDeliveredRowHashesStoreTest, EveryChangeAComparisonReadsLeavesNoRowOfTheStoreKnown)
{
    for (const bool spill : {false, true}) {
        SCOPED_TRACE(spill ? "spilled" : "in memory");
        TearDown();
        fSpill = spill;
        SetUp();
        ASSERT_TRUE(fHashes.Holds({0}));
        EXPECT_FALSE(fHashes.Holds({1}));
        EXPECT_EQ(fHashes.Find(*fRecords[1]), TBDeliveredRowHashes::Of({"TB-2", "Oak"}));

        // Marks beside the cells' contents leave the hashes as they are.
        fStore->SetFlags(0, 1, ITBField::kUpdatedBySync | ITBField::kFormattedValid);
        fStore->SetFormattedText(0, 1, u"OAK");
        EXPECT_NE(fHashes.Find(*fRecords[1]), 0u);

        const struct {
            const char* fWhat;
            void (*fChange)(TBValueStore&);
        } changes[] = {
            {"a content", [](TBValueStore& store) { store.SetContent(0, 1, u"Pine"); }},
            {"a content's reference", [](TBValueStore& store) { store.SetContentRef(0, 1, store.GetContentRef(1, 1)); }},
            {"a cell taken by an object", [](TBValueStore& store) { store.SetHeldByObject(0, 1); }},
            {"a key", [](TBValueStore& store) { store.SetKey(0, u"TB-9"); }},
            {"a data field mark", [](TBValueStore& store) { store.SetFlags(0, 1, ITBField::kDataField); }},
            {"a row taken back", [](TBValueStore& store) {
                 TBValueStore::RowMark mark;
                 store.MarkRow(mark);
                 store.ReleaseRow(store.AddRowFromUTF8({"TB-3", "Oak"}));
                 store.TakeBackRow(mark);
             }},
        };
        for (const auto& change : changes) {
            TearDown();
            SetUp();
            ASSERT_NE(fHashes.Find(*fRecords.back()), 0u) << change.fWhat;
            change.fChange(*fStore);
            EXPECT_EQ(fHashes.Find(*fRecords.back()), 0u) << change.fWhat;
        }
    }
}

TEST_F(TBDeliveredRowHashesStoreTest, OnlyTheFirstStoreNotedIsKnownAndNothingIsBeforeTheStamp)
{
    auto* other = new TBValueStore(2);
    other->AddRef();
    auto* elsewhere = new TBRecord(other, other->AddRowFromUTF8({"TB-1", "Oak"}));
    elsewhere->AddRef();
    EXPECT_EQ(fHashes.Find(*elsewhere), 0u);

    TBDeliveredRowHashes filling;
    filling.Note(*elsewhere, 42);
    filling.Note(*fRecords[0], 43);
    EXPECT_EQ(filling.Find(*elsewhere), 0u);
    filling.Stamp({0});
    EXPECT_EQ(filling.Find(*elsewhere), 42u);
    EXPECT_EQ(filling.Find(*fRecords[0]), 0u);
    TBDeliveredRowHashes taken = std::move(filling);
    EXPECT_EQ(taken.Find(*elsewhere), 42u);
    EXPECT_FALSE(filling.Holds({0}));
    elsewhere->Release();
    other->Release();
}

// A list filled over the one before keeps a bit for each row noted with the hash it had, and
// each row finds the hash noted last: never the word left in the list where another was noted
// since, nor one for a row left unnoted. Past a few rows noted anew, it keeps its own words.
TEST_F(TBDeliveredRowHashesStoreTest, AListFilledOverTheOneBeforeFindsWhatWasNotedLast)
{
    for (const bool spill : {false, true}) {
        SCOPED_TRACE(spill ? "spilled" : "in memory");
        TearDown();
        fSpill = spill;
        SetUp();
        const uint64 first = TBDeliveredRowHashes::Of({"TB-1", "Oak"});
        const uint64 second = TBDeliveredRowHashes::Of({"TB-2", "Oak"});
        const auto over = [](TBDeliveredRowHashes& base, const std::vector<std::pair<TBRecord*, uint64>>& notes) {
            TBDeliveredRowHashes filling;
            filling.Over(base);
            for (const auto& [record, hash] : notes) filling.Note(*record, hash);
            filling.Stamp({0});
            filling.TakeListOf(base);
            EXPECT_FALSE(base.Holds({0}));
            return filling;
        };
        TBDeliveredRowHashes one = over(fHashes, {{fRecords[0], first}, {fRecords[1], 77}});
        ASSERT_TRUE(one.Holds({0}));
        EXPECT_EQ(one.Find(*fRecords[0]), first);
        EXPECT_EQ(one.Find(*fRecords[1]), 77u);
        // 77 again: the list's word for the row is still the first load's.
        TBDeliveredRowHashes two = over(one, {{fRecords[1], 77}});
        EXPECT_EQ(two.Find(*fRecords[0]), 0u);
        EXPECT_EQ(two.Find(*fRecords[1]), 77u);
        TBDeliveredRowHashes three = over(two, {{fRecords[0], first}, {fRecords[1], second}});
        EXPECT_EQ(three.Find(*fRecords[0]), first);
        EXPECT_EQ(three.Find(*fRecords[1]), second);

        // Many rows noted anew beside one noted as it was.
        std::vector<TBRecord*> more;
        std::vector<std::pair<TBRecord*, uint64>> notes{{fRecords[0], first}};
        for (uint32 row = 0; row < fStore->CountRows() && more.size() < 40; ++row) {
            if (row == fRecords[0]->GetRow() || row == fRecords[1]->GetRow()) continue;
            more.push_back(new TBRecord(fStore, row));
            more.back()->AddRef();
            notes.emplace_back(more.back(), 1000 + row);
        }
        TBDeliveredRowHashes four = over(three, notes);
        for (const auto& [record, hash] : notes) EXPECT_EQ(four.Find(*record), hash);
        EXPECT_EQ(four.Find(*fRecords[1]), 0u);
        for (TBRecord* record : more) record->Release();
    }
}

// A save asks for every record's hash at once, and the rows read ask for each of a store's rows
// in turn: each the one Find gives it, whether the list is flat or filled over the one before, in
// memory or spilled, for a record of another store, none, or one of a store changed since the
// stamp.
TEST_F(TBDeliveredRowHashesStoreTest, EveryRecordsHashAskedAtOnceIsTheOneFindGivesIt)
{
    for (const bool spill : {false, true}) {
        SCOPED_TRACE(spill ? "spilled" : "in memory");
        TearDown();
        fSpill = spill;
        SetUp();
        if (fStore->CountRows() < 302) fStore->AddRows(300);
        auto* other = new TBValueStore(2);
        other->AddRef();
        auto* elsewhere = new TBRecord(other, other->AddRowFromUTF8({"TB-1", "Oak"}));
        elsewhere->AddRef();
        std::vector<TBRecord*> more;
        for (uint32 row = 0; row < fStore->CountRows() && more.size() < 300; ++row) {
            if (row == fRecords[0]->GetRow() || row == fRecords[1]->GetRow()) continue;
            more.push_back(new TBRecord(fStore, row));
            more.back()->AddRef();
        }
        // Records out of their rows' order, records of two stores and a gap among them.
        std::vector<ITBRecord*> records{fRecords[1], elsewhere, nullptr, fRecords[0]};
        for (auto at = more.rbegin(); at != more.rend(); ++at) records.push_back(*at);
        records.push_back(fRecords[1]);
        const auto expectAsFind = [&](const TBDeliveredRowHashes& hashes, const char* what) {
            std::vector<uint64> found(records.size(), 99);
            hashes.FindEach(records.data(), records.size(), found.data());
            size_t known = 0;
            for (size_t at = 0; at < records.size(); ++at) {
                const TBRecord* plain = TBRecord::PlainOf(records[at]);
                EXPECT_EQ(found[at], plain ? hashes.Find(*plain) : 0u) << what << " at " << at;
                if (plain) {
                    EXPECT_EQ(hashes.RowsOfStore(*plain->GetStore()).At(plain->GetRow()), found[at])
                        << what << " by its store's row at " << at;
                }
                known += found[at] != 0;
            }
            // Rows past those the store held when noted have none.
            EXPECT_EQ(hashes.RowsOfStore(*fStore).At(fStore->CountRows() + 64), 0u) << what;
            return known;
        };

        TBDeliveredRowHashes flat;
        for (TBRecord* record : more) flat.Note(*record, 7 + record->GetRow());
        flat.Stamp({0});
        if (spill) flat.Spill();
        EXPECT_EQ(expectAsFind(flat, "flat"), more.size());
        TBDeliveredRowHashes over;
        over.Over(flat);
        over.Note(*fRecords[1], TBDeliveredRowHashes::Of({"TB-2", "Oak"}));
        for (size_t k = 0; k < more.size(); ++k)
            if (k % 3 == 0) over.Note(*more[k], k % 2 ? 7 + more[k]->GetRow() : 500 + k);
        over.Stamp({0});
        over.TakeListOf(flat);
        EXPECT_EQ(expectAsFind(over, "filled over"), 102u);
        expectAsFind(flat, "taken from");
        fStore->SetContent(more[0]->GetRow(), 1, u"Pine");
        EXPECT_EQ(expectAsFind(over, "changed since"), 0u);

        for (TBRecord* record : more) record->Release();
        elsewhere->Release();
        other->Release();
    }
}

}  // namespace
