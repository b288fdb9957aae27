#include "TBStoredRowHashes.h"

#include "TBRecord.h"
#include "TBRecordStoreRuns.h"
#include "TBSpillableWords.h"
#include "TBValueStore.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A store's rows as a first load leaves them, their hashes noted, beside a snapshot file.
class TBStoredRowHashesTest : public ::testing::Test {
public:
    void SetUp() override
    {
        fFolder = fs::temp_directory_path() / ("tz-stored-row-hashes-" + std::to_string(::getpid()));
        fs::remove_all(fFolder);
        fs::create_directories(fFolder);
        fSnapshot = fFolder / "Snapshot.dat";
        std::ofstream(fSnapshot) << "the records";
        fStore = new TBValueStore(2);
        fStore->AddRef();
        for (int i = 0; i < fRows; ++i) {
            const uint32 row = fStore->AddRowFromUTF8({KeyOf(i), NameOf(i)});
            fStore->SetKeyToContent(row, 0);
            fRecords.push_back(new TBRecord(fStore, row));
            fRecords.back()->AddRef();
            fHashes.Note(*fRecords.back(), TBDeliveredRowHashes::Of({KeyOf(i), NameOf(i)}));
        }
        // Rows enough behind them for the list read back to lie in a file of its own.
        if (fSpill) fStore->AddRows(TBSpillableWords::kLeastBytesSpilled / sizeof(uint64));
        fHashes.Stamp({0});
    }
    void TearDown() override
    {
        for (TBRecord* record : fRecords) record->Release();
        fRecords.clear();
        fHashes.Clear();
        fStore->Release();
        fs::remove_all(fFolder);
    }
    static std::string KeyOf(int i) { return "TB-" + std::to_string(i); }
    // A row that holds a control character has no hash: kept as none.
    static std::string NameOf(int i) { return i == 7 ? "Oak\t7" : "Oak " + std::to_string(i); }
    std::vector<ITBRecord*> List() const { return {fRecords.begin(), fRecords.end()}; }
    // As a reopen reads the snapshot and notes it, and a synchronisation then takes the hashes,
    // `meanwhile` done between the two.
    TBDeliveredRowHashes Restored(const std::vector<ITBRecord*>& records,
                                  const std::function<void()>& meanwhile = nullptr) const
    {
        const TBStoredRowHashes::SnapshotStamp read = TBStoredRowHashes::StampOf(fSnapshot);
        const TBStoredRowHashes::Reopened reopened =
            TBStoredRowHashes::NoteReopened(read, records.data(), records.size());
        if (meanwhile) meanwhile();
        return TBStoredRowHashes::Restore(fSnapshot, reopened, records.data(), records.size());
    }
    fs::path Kept() const { return TBStoredRowHashes::FileBeside(fSnapshot); }
    // The byte at `at` made `byte`, or another where it was that already: the words and the key
    // are the process's random own, and one byte in 256 held what was written over it.
    void Patch(std::streamoff at, char byte) const
    {
        std::fstream file(Kept(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekg(at);
        const int held = file.get();
        file.seekp(at);
        file.put(held == static_cast<unsigned char>(byte) ? static_cast<char>(byte ^ 1) : byte);
    }

    fs::path fFolder;
    fs::path fSnapshot;
    TBValueStore* fStore = nullptr;
    std::vector<TBRecord*> fRecords;
    TBDeliveredRowHashes fHashes;
    bool fSpill = false;
    int fRows = 40;
};

TEST_F(TBStoredRowHashesTest, HashesKeptBesideASnapshotAreTheRecordsOwnWhenReadBackInTheirUsersFileAlone)
{
    for (const bool spill : {false, true}) {
        SCOPED_TRACE(spill ? "read back to a file" : "read back to memory");
        TearDown();
        fSpill = spill;
        SetUp();
        const std::vector<ITBRecord*> list = List();
        TBStoredRowHashes::Save(fSnapshot, list.data(), list.size(), fHashes);
        struct stat status {};
        ASSERT_EQ(::stat(Kept().c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u);

        const TBDeliveredRowHashes restored = Restored(list);
        ASSERT_TRUE(restored.Holds({0}));
        EXPECT_FALSE(restored.Holds({1}));
        for (const TBRecord* record : fRecords) EXPECT_EQ(restored.Find(*record), fHashes.Find(*record));
        EXPECT_EQ(restored.Find(*fRecords[7]), 0u);

        // Records that are not the store's rows in their order, as a snapshot with changes appended
        // reads them, take the hashes at their own rows; a row of no record read has none.
        const std::vector<ITBRecord*> reversed(list.rbegin() + 1, list.rend());
        TBStoredRowHashes::Save(fSnapshot, reversed.data(), reversed.size(), fHashes);
        const TBDeliveredRowHashes out = Restored(reversed);
        ASSERT_TRUE(out.Holds({0}));
        for (const TBRecord* record : fRecords)
            EXPECT_EQ(out.Find(*record), record == fRecords.back() ? 0u : fHashes.Find(*record));

        // They hold for the store as it stood when read, as a delivery's do: a cell changed
        // before they are taken, or after, leaves none.
        EXPECT_FALSE(Restored(list, [this] { fStore->SetContent(3, 1, u"Pine"); }).Holds({0}));
        EXPECT_EQ(restored.Find(*fRecords[0]), 0u);
    }
}

// Every way the file or the records may not be the ones the hashes were kept for: none is taken,
// and the synchronisation compares the cells.
TEST_F(TBStoredRowHashesTest, HashesOfAnotherSnapshotFormOrKeyCutShortOrReadableByOthersAreNotTaken)
{
    const struct {
        const char* fWhat;
        std::function<void(TBStoredRowHashesTest&)> fChange;
        std::function<std::vector<ITBRecord*>(const TBStoredRowHashesTest&)> fRecords;
    } cases[] = {
        {"the snapshot written again",
         [](TBStoredRowHashesTest& test) {
             const fs::path again = test.fFolder / "again";
             std::ofstream(again) << "the records";
             fs::rename(again, test.fSnapshot);
         },
         nullptr},
        {"the snapshot appended to",
         [](TBStoredRowHashesTest& test) { std::ofstream(test.fSnapshot, std::ios::app) << "+"; }, nullptr},
        {"the snapshot gone", [](TBStoredRowHashesTest& test) { fs::remove(test.fSnapshot); }, nullptr},
        {"the file cut short",
         [](TBStoredRowHashesTest& test) { fs::resize_file(test.Kept(), fs::file_size(test.Kept()) - 8); }, nullptr},
        {"the file a word longer",
         [](TBStoredRowHashesTest& test) { fs::resize_file(test.Kept(), fs::file_size(test.Kept()) + 8); }, nullptr},
        {"another form of the file", [](TBStoredRowHashesTest& test) { test.Patch(8, 9); }, nullptr},
        {"a word written over, as by a save cut short",
         [](TBStoredRowHashesTest& test) {
             test.Patch(static_cast<std::streamoff>(fs::file_size(test.Kept()) - 3), 'w');
         },
         nullptr},
        {"another hashing",
         [](TBStoredRowHashesTest& test) { test.Patch(12, static_cast<char>(TBDeliveredRowHashes::kValuesForm + 1)); },
         nullptr},
        {"the hashing before this one",
         [](TBStoredRowHashesTest& test) { test.Patch(12, static_cast<char>(TBDeliveredRowHashes::kValuesForm - 1)); },
         nullptr},
        {"another key than the process hashes with", [](TBStoredRowHashesTest& test) { test.Patch(16, 'k'); }, nullptr},
        {"readable by its group",
         [](TBStoredRowHashesTest& test) {
             fs::permissions(test.Kept(), fs::perms::group_read, fs::perm_options::add);
         },
         nullptr},
        {"a link in its place",
         [](TBStoredRowHashesTest& test) {
             fs::rename(test.Kept(), test.fFolder / "elsewhere");
             fs::create_symlink(test.fFolder / "elsewhere", test.Kept());
         },
         nullptr},
        {"a record fewer", nullptr,
         [](const TBStoredRowHashesTest& test) {
             std::vector<ITBRecord*> list = test.List();
             list.pop_back();
             return list;
         }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.fWhat);
        TearDown();
        SetUp();
        const std::vector<ITBRecord*> list = List();
        TBStoredRowHashes::Save(fSnapshot, list.data(), list.size(), fHashes);
        ASSERT_TRUE(Restored(list).Holds({0}));
        if (each.fChange) each.fChange(*this);
        const TBDeliveredRowHashes restored = Restored(each.fRecords ? each.fRecords(*this) : list);
        EXPECT_FALSE(restored.Holds({0}));
        EXPECT_EQ(restored.Find(*fRecords[0]), 0u);
    }
}

// A save of the settings alone moves the snapshot's time on, its bytes as they were: the hashes
// still hold for it. Bytes changed meanwhile are another snapshot, whose time is not taken.
TEST_F(TBStoredRowHashesTest, HashesHoldForTheirSnapshotTouchedButNotForOneChanged)
{
    const std::vector<ITBRecord*> list = List();
    const auto touch = [this] {
        fs::last_write_time(fSnapshot, fs::last_write_time(fSnapshot) + std::chrono::seconds(3));
    };
    TBStoredRowHashes::Save(fSnapshot, list.data(), list.size(), fHashes);
    TBStoredRowHashes::SnapshotStamp before = TBStoredRowHashes::StampOf(fSnapshot);
    touch();
    EXPECT_FALSE(Restored(list).Holds({0}));
    TBStoredRowHashes::Touched(fSnapshot, before);
    EXPECT_TRUE(Restored(list).Holds({0}));

    before = TBStoredRowHashes::StampOf(fSnapshot);
    std::ofstream(fSnapshot, std::ios::app) << "+";
    touch();
    TBStoredRowHashes::Touched(fSnapshot, before);
    EXPECT_FALSE(Restored(list).Holds({0}));
}

TEST_F(TBStoredRowHashesTest, ASaveWhoseRecordsChangedSinceTheirHashesLeavesNoneBesideTheSnapshot)
{
    const std::vector<ITBRecord*> list = List();
    TBStoredRowHashes::Save(fSnapshot, list.data(), list.size(), fHashes);
    ASSERT_TRUE(fs::exists(Kept()));
    fStore->SetContent(0, 1, u"Pine");
    std::ofstream(fSnapshot, std::ios::app) << "+";
    TBStoredRowHashes::Save(fSnapshot, list.data(), list.size(), fHashes);
    EXPECT_FALSE(fs::exists(Kept()));
    EXPECT_FALSE(Restored(list).Holds({0}));
    // Nothing left beside it either.
    EXPECT_EQ(std::distance(fs::directory_iterator(fFolder), fs::directory_iterator()), 1);
}

// A later save writes its hashes over the file kept before, whatever of it still holds: the
// file then reads back as one written whole would. A file linked elsewhere too is left as it was
// to the other link, and the hashes go to a new one.
TEST_F(TBStoredRowHashesTest, ASaveOverTheFileKeptBeforeReadsBackAsOneWrittenWhole)
{
    struct Case {
        const char* fWhat;
        std::function<std::vector<ITBRecord*>(const TBStoredRowHashesTest&)> fRecords;
        // Done before the save; answers where the file's bytes as they were should stay, or -1.
        std::function<int(TBStoredRowHashesTest&)> fBefore;
        bool fOtherHash = false;
        bool fOver = true;
    };
    const auto list = [](const TBStoredRowHashesTest& test) { return test.List(); };
    const Case cases[] = {
        {"the same records", list, nullptr},
        {"a record fewer at the front, every word moved",
         [](const TBStoredRowHashesTest& test) {
             std::vector<ITBRecord*> records = test.List();
             records.erase(records.begin());
             return records;
         },
         nullptr},
        {"a record more",
         [](const TBStoredRowHashesTest& test) {
             std::vector<ITBRecord*> records = test.List();
             records.push_back(records[3]);
             return records;
         },
         nullptr},
        {"one record's hash another", list, nullptr, true},
        {"a word of the file changed meanwhile", list,
         [](TBStoredRowHashesTest& test) {
             test.Patch(static_cast<std::streamoff>(fs::file_size(test.Kept()) - 3), 'w');
             return -1;
         }},
        {"the file linked elsewhere too", list,
         [](TBStoredRowHashesTest& test) {
             fs::create_hard_link(test.Kept(), test.fFolder / "elsewhere");
             return ::open((test.fFolder / "elsewhere").c_str(), O_RDONLY);
         },
         true, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.fWhat);
        TearDown();
        // Words over several pages, and more than a save writes at a time.
        fRows = 70000;
        SetUp();
        const std::vector<ITBRecord*> first = List();
        TBStoredRowHashes::Save(fSnapshot, first.data(), first.size(), fHashes);
        const std::string bytes = [this] {
            std::ifstream in(Kept(), std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        const int held = each.fBefore ? each.fBefore(*this) : -1;
        struct stat before {};
        ASSERT_EQ(::stat(Kept().c_str(), &before), 0);

        // The snapshot saved again, and the records as its changes left them.
        std::ofstream(fSnapshot, std::ios::app) << "+";
        TBDeliveredRowHashes other;
        const TBDeliveredRowHashes* hashes = &fHashes;
        if (each.fOtherHash) {
            for (int i = 0; i < fRows; ++i)
                other.Note(*fRecords[static_cast<size_t>(i)],
                           TBDeliveredRowHashes::Of({KeyOf(i), i == 40000 ? "Pine" : NameOf(i)}));
            other.Stamp({0});
            hashes = &other;
        }
        const std::vector<ITBRecord*> records = each.fRecords(*this);
        TBStoredRowHashes::Save(fSnapshot, records.data(), records.size(), *hashes);

        struct stat after {};
        ASSERT_EQ(::stat(Kept().c_str(), &after), 0);
        EXPECT_EQ(after.st_ino == before.st_ino, each.fOver);
        EXPECT_EQ(after.st_mode & 0777, 0600u);
        const TBDeliveredRowHashes restored = Restored(records);
        ASSERT_TRUE(restored.Holds({0}));
        for (const ITBRecord* record : records)
            EXPECT_EQ(restored.Find(*TBRecord::PlainOf(record)), hashes->Find(*TBRecord::PlainOf(record)));
        if (each.fOtherHash) {
            EXPECT_NE(restored.Find(*fRecords[40000]), fHashes.Find(*fRecords[40000]));
        }
        if (held >= 0) {
            if (!each.fOver) {
                std::string kept(bytes.size() + 1, '\0');
                EXPECT_EQ(::pread(held, kept.data(), kept.size(), 0), static_cast<ssize_t>(bytes.size()));
                kept.resize(bytes.size());
                EXPECT_TRUE(kept == bytes);
            }
            ::close(held);
        }
    }
}

// A save after a snapshot's that told where the records lie takes their stores' rows from it
// instead of reading each record: the file holds the bytes a save reading every record writes,
// whether written whole or over the file before, for runs cut by the words written at a time,
// records between runs (one with a field made an object, of another store), records out of
// order, hashes filled over the list before, and places told of another list.
TEST_F(TBStoredRowHashesTest, ASaveTakingWhereTheRecordsLieWritesTheBytesOfOneReadingEveryRecord)
{
    TearDown();
    fRows = 70000;
    SetUp();
    auto* other = new TBValueStore(2);
    other->AddRef();
    auto* elsewhere = new TBRecord(other, other->AddRowFromUTF8({"TB-1", "Oak 1"}));
    elsewhere->AddRef();
    std::vector<ITBRecord*> list = List();
    std::reverse(list.begin() + 100, list.begin() + 140);
    list.insert(list.begin() + 33000, elsewhere);
    list.push_back(fRecords[5]);
    for (const size_t at : {size_t{0}, size_t{12}, size_t{32767}, size_t{50001}}) {
        ASSERT_NE(TBRecord::PlainOf(list[at])->GetFieldByIndex(1), nullptr);
        ASSERT_FALSE(TBRecord::PlainOf(list[at])->HoldsOnlyCells());
    }
    // Noted again once those fields were made objects, which the stamp before does not hold for.
    TBDeliveredRowHashes flat;
    for (int i = 0; i < fRows; ++i)
        flat.Note(*fRecords[static_cast<size_t>(i)], TBDeliveredRowHashes::Of({KeyOf(i), NameOf(i)}));
    flat.Stamp({0});
    // As the snapshot's save tells them.
    TBRecordStoreRuns places;
    places.Begin(list.data(), list.size());
    for (ITBRecord* record : list) {
        const TBRecord* plain = TBRecord::PlainOf(record);
        places.Add(plain->HoldsOnlyCells() ? plain->GetStore() : nullptr, plain->GetRow());
    }
    places.End();
    ASSERT_TRUE(places.Knows(list.data(), list.size()));
    // The same records in another order, the same count: what the places tell is not theirs.
    std::vector<ITBRecord*> shuffled = list;
    std::reverse(shuffled.begin(), shuffled.end());
    const auto bytesKept = [this] {
        std::ifstream in(Kept(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };

    const auto expectTheBytesOfEveryRecordRead = [&](const TBDeliveredRowHashes& hashes) {
        for (const std::vector<ITBRecord*>* records : {&list, &shuffled}) {
            SCOPED_TRACE(records == &list ? "the records told" : "other records");
            fs::remove(Kept());
            TBStoredRowHashes::Save(fSnapshot, records->data(), records->size(), hashes);
            ASSERT_TRUE(fs::exists(Kept()));
            const std::string read = bytesKept();
            TBStoredRowHashes::Save(fSnapshot, records->data(), records->size(), hashes, &places);
            EXPECT_TRUE(bytesKept() == read) << "over the file before";
            fs::remove(Kept());
            TBStoredRowHashes::Save(fSnapshot, records->data(), records->size(), hashes, &places);
            EXPECT_TRUE(bytesKept() == read) << "written whole";
        }
    };
    {
        SCOPED_TRACE("flat");
        expectTheBytesOfEveryRecordRead(flat);
    }
    TBDeliveredRowHashes over;
    over.Over(flat);
    for (int i = 0; i < fRows; i += 97)
        over.Note(*fRecords[static_cast<size_t>(i)], TBDeliveredRowHashes::Of({KeyOf(i), i % 2 ? NameOf(i) : "Pine"}));
    over.Stamp({0});
    over.TakeListOf(flat);
    {
        SCOPED_TRACE("filled over");
        expectTheBytesOfEveryRecordRead(over);
    }
    elsewhere->Release();
    other->Release();
}

}  // namespace
