// Project files written by an earlier build of the plug-in: Snapshot.dat and
// SnapshotFormatting.dat of a small project (texts beyond Latin-1, empty and blank fields,
// numbers, dates, cleansed texts, a data field with its table, a typed custom field, the
// statuses of a synchronisation) reopen to the same records, formatted content and keys,
// and are written again byte for byte, or, in the column forms, reopen to the same records.

#include "FilesHostFixture.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBRecordList.h"
#include "TBID.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBTestDataProvider.h"
#include "TBTestProjects.h"
#include "base/HostClock.h"
#include "objectmodel/InterfacePtr.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TZ_THREADS_REFUSED_BY_TEST 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TZ_THREADS_REFUSED_BY_TEST 0
#endif
#endif
#ifndef TZ_THREADS_REFUSED_BY_TEST
#define TZ_THREADS_REFUSED_BY_TEST 1
#endif

namespace {

// While 0 or more, the threads the system still starts before it refuses every other one, as it
// does when the process reaches its limit (the sanitizers' runtimes start threads themselves).
std::atomic<int> gThreadsBeforeRefusal{-1};

}  // namespace

#if TZ_THREADS_REFUSED_BY_TEST
// Stands in front of the system's own, which it calls unless the test wants the refusal.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument)
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    for (int left = gThreadsBeforeRefusal.load(); left >= 0;) {
        if (left == 0) return EAGAIN;
        if (gThreadsBeforeRefusal.compare_exchange_weak(left, left - 1)) break;
    }
    return real ? real(thread, attributes, start, argument) : EAGAIN;
}
#endif

namespace {

namespace fs = std::filesystem;

// A cache's big-endian integer of `bytes` bytes and its text in the arena's own form (its length
// prefix, then its units), read from `at` on.
uint64 CacheIntegerAt(const std::string& cache, size_t& at, size_t bytes)
{
    uint64 value = 0;
    for (size_t i = 0; i < bytes && at < cache.size(); ++i) value = value << 8 | static_cast<uint8>(cache[at++]);
    return value;
}

std::string CacheTextAt(const std::string& cache, size_t& at)
{
    const size_t from = at;
    uint64 prefix = 0;
    for (uint32 shift = 0; at < cache.size(); shift += 7) {
        const auto byte = static_cast<uint8>(cache[at++]);
        prefix |= uint64{byte & 0x7Fu} << shift;
        if (!(byte & 0x80)) break;
    }
    at += static_cast<size_t>((prefix >> 1) * ((prefix & 1) ? 2 : 1));
    return cache.substr(from, at - from);
}

// A cache as a whole save writes it now (version 15: the column form, each column its form's
// byte, then its arrays or, formatted as its contents, its flags and the entries that are
// nothing; the texts aside as TBColumnTexts writes them; then the padding and the commit field)
// in the column form of the earlier build (version 12: arrays, each text aside in turn) of
// `size` bytes. Empty for another form. `forms`, when given, receives each column's form byte.
std::string StoredCacheColumnFormOf(const std::string& cache, size_t size, std::string* forms = nullptr)
{
    if (cache.size() < 16 || cache.substr(0, 4) != std::string("\0\0\0\x0F", 4)) return {};
    size_t at = 8;
    const auto integer = [&](size_t bytes) { return CacheIntegerAt(cache, at, bytes); };
    const auto text = [&] { return CacheTextAt(cache, at); };
    const auto records = static_cast<size_t>(integer(4));
    const auto columns = static_cast<size_t>(integer(4));
    std::string earlier = cache.substr(0, at);
    earlier[3] = '\x0C';
    for (size_t c = 0; c < columns && at < cache.size(); ++c) {
        const char form = cache[at++];
        if (forms) forms->push_back(form);
        std::string texts;
        if (form == 1) {
            const char flags = cache[at++];
            std::string states(records, '\x01');
            for (auto nothing = integer(4); nothing > 0; --nothing) states.at(static_cast<size_t>(integer(4))) = '\0';
            earlier += states + std::string(records, flags) + std::string(1, '\0');
        } else {
            const size_t asides = static_cast<size_t>(std::count(
                cache.begin() + static_cast<long>(at), cache.begin() + static_cast<long>(at + records), '\x02'));
            const size_t numbers = cache[at + 2 * records] ? 8 * records : 0;
            earlier += cache.substr(at, 2 * records + 1 + numbers);
            at += 2 * records + 1 + numbers;
            if (asides > 0 && cache[at++] == 0) {
                for (size_t r = 0; r < asides; ++r) texts += text();
            } else if (asides > 0) {
                std::vector<std::string> named(static_cast<size_t>(integer(4)));
                for (std::string& one : named) one = text();
                const size_t width = static_cast<size_t>(integer(1));
                for (size_t r = 0; r < asides; ++r) texts += named.at(static_cast<size_t>(integer(width)));
            }
            at += 8;
        }
        earlier += texts;
        for (int shift = 56; shift >= 0; shift -= 8) earlier.push_back(static_cast<char>(uint64{texts.size()} >> shift));
    }
    // The blocks after the entries, up to the padding and the commit field.
    if (size < earlier.size() || at + (size - earlier.size()) + 8 > cache.size()) return {};
    const size_t tail = size - earlier.size();
    const std::string padding = cache.substr(at + tail, cache.size() - 8 - at - tail);
    if (padding.size() >= 8 || padding != std::string(padding.size(), '\0')) return {};
    return earlier + cache.substr(at, tail);
}

// The padding to a multiple of eight bytes and the commit field after a cache's whole write.
std::string CommittedCache(std::string cache)
{
    while (cache.size() % 8 != 0) cache.push_back('\0');
    const uint64 committed = cache.size() + 8;
    for (int shift = 56; shift >= 0; shift -= 8) cache.push_back(static_cast<char>(committed >> shift));
    return cache;
}

// A cache of the earlier build's column form (version 12) in the form with changes whose texts
// aside have their repeats named of the build after (version 14): each column's texts aside told
// as given in turn.
std::string NamedCacheFormOf(const std::string& columns)
{
    size_t at = 8;
    const auto records = static_cast<size_t>(CacheIntegerAt(columns, at, 4));
    const auto count = static_cast<size_t>(CacheIntegerAt(columns, at, 4));
    std::string named = columns.substr(0, at);
    named[3] = '\x0E';
    for (size_t c = 0; c < count && at < columns.size(); ++c) {
        const size_t asides = static_cast<size_t>(std::count(
            columns.begin() + static_cast<long>(at), columns.begin() + static_cast<long>(at + records), '\x02'));
        const size_t numbers = columns[at + 2 * records] ? 8 * records : 0;
        named += columns.substr(at, 2 * records + 1 + numbers);
        at += 2 * records + 1 + numbers;
        const size_t from = at;
        for (size_t r = 0; r < asides; ++r) CacheTextAt(columns, at);
        uint64 bytes = at - from;
        if (asides > 0) {
            named.push_back('\0');
            ++bytes;
        }
        named += columns.substr(from, at - from);
        at += 8;
        for (int shift = 56; shift >= 0; shift -= 8) named.push_back(static_cast<char>(bytes >> shift));
    }
    return CommittedCache(named + columns.substr(at));
}

// The same cache in the column form with changes of the earlier build (version 13): version 12's
// bytes, the padding and the commit field.
std::string CacheWithChangesFormOf(const std::string& columns)
{
    std::string changes = columns;
    changes[3] = '\x0D';
    return CommittedCache(changes);
}

std::string StoredFileBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TBProjectStoredFilesTest : public FilesHostFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(FilesHostFixture::SetUp());
        SetWorkspace(fSandbox / "Workspace");
        fs::create_directories(Data());
        RegisterTestDataProviders({"Test"});
    }
    void TearDown() override
    {
        fProjectInterface.reset();
        FilesHostFixture::TearDown();
    }
    fs::path Data() const { return fSandbox / "Workspace/Shop/Data"; }

    // StoredPlain's data source and fields, but for its typed (custom) field.
    void UsePlainFilesWithoutTypedField() const
    {
        const fs::path fixture = fs::path(TZ_STORED_FIXTURES) / "StoredPlain";
        fs::copy_file(fixture / "Datasource.xml", Data() / "Datasource.xml", fs::copy_options::overwrite_existing);
        std::istringstream fields(StoredFileBytes(fixture / "Fields.xml"));
        std::ofstream out(Data() / "Fields.xml", std::ios::binary);
        for (std::string line; std::getline(fields, line);)
            if (line.find("name = \"Typed\"") == std::string::npos) out << line << "\n";
    }

    // Rows for those fields: keys and notes of texts of their own (some over 64 characters,
    // whose length takes more than a byte, some beyond Latin-1), names and sizes repeating, some
    // cells empty; the dates one for all or (`days`) a few.
    static std::vector<std::vector<std::string>> ProductRows(int count, bool days)
    {
        std::vector<std::vector<std::string>> table{{"SKU", "Name", "Price", "Added", "Note", "Sizes"}};
        for (int i = 0; i < count; ++i)
            table.push_back({"K-" + std::to_string(i * 7919 % 100003), i % 3 ? "Oak lamp" : "Caf\xC3\xA9 cr\xC3\xA8me",
                             std::to_string(i) + ".5",
                             i % 7 ? "2024-03-" + (days ? std::to_string(i % 28 + 1) : std::string("01")) : "",
                             i % 11 ? "note " + std::to_string(i) + std::string(static_cast<size_t>(i % 90), 'x')
                                    : "\xE4\xB8\xAD " + std::to_string(i),
                             i % 4 ? "S" : "\xE4\xB8\xAD"});
        return table;
    }

    void Open()
    {
        fProjectInterface = InterfacePtr<ITBProject>(OpenTestProject("Shop", TestProviderClass(0)), IID_ITBPROJECT);
        fProject = dynamic_cast<TBProject*>(fProjectInterface.get());
        ASSERT_TRUE(fProject);
    }

    void DropStoredRecords() const
    {
        fs::remove(Data() / "Snapshot.dat");
        fs::remove(Data() / "SnapshotFormatting.dat");
    }
    // Opens the project afresh and loads: from the source's `table` (its rows as cells where
    // `asCells`) where `fromSource`, the stored records dropped first; else from them. Answers
    // Load's answer, its message in fLoadError.
    int32 LoadTable(const std::vector<std::vector<std::string>>& table, bool fromSource, bool asCells = true)
    {
        fProjectInterface.reset();
        if (fromSource) DropStoredRecords();
        Open();
        if (!fProject) return -1;
        TestProviderScript().fTable = table;
        TestProviderScript().fAsCells = asCells;
        fLoadError = PMString();
        return fProject->Load(fLoadError);
    }
    // The records and formatted contents written whole, not as changes appended.
    void SaveWhole()
    {
        DropStoredRecords();
        PMString error;
        EXPECT_EQ(fProject->Save(TBProject::eRecords | TBProject::eFormattedContent, error, kFalse), 0);
    }

    // Every record as one line: key, status, index, product flags, then per field its flag
    // byte, raw content, formatted content and number.
    std::string Dump() const
    {
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        std::ostringstream out;
        out.precision(17);
        for (int32 i = 0; i < definitions->Length(); ++i) {
            ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
            out << definition->GetName().GetUTF8String() << (definition->IsKeyField() ? "*" : "") << " ";
        }
        out << "\n";
        for (ITBRecord* record : *records) {
            out << record->GetUniqueIdentifier().GetUTF8String() << " s" << record->GetSynchroniseStatus() << " i"
                << record->GetIndex() << " p" << record->GetProductStateFlags() << ":";
            for (int32 i = 0; i < record->GetNumberOfFields(); ++i) {
                ITBField* field = record->GetFieldByIndex(static_cast<int16>(i));
                out << " [" << static_cast<int>(field->IsFormattedValid()) << static_cast<int>(field->IsRealValid())
                    << static_cast<int>(field->UpdatedBySync()) << static_cast<int>(field->UpdatedByUser())
                    << static_cast<int>(field->IsDataField()) << "|" << field->GetContent().GetUTF8String() << "|"
                    << field->GetFormattedContent().GetUTF8String() << "|" << ::ToDouble(field->GetContentAsReal())
                    << "]";
            }
            out << "\n";
        }
        return out.str();
    }

    // Per field, the distinct contents of the records' cells, and the distinct texts their
    // stores hold them in.
    std::vector<std::pair<size_t, size_t>> StoredTextCounts() const
    {
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        std::vector<std::set<std::u16string>> contents;
        std::vector<std::set<std::pair<const TBValueStore*, TBTextArena::Ref>>> texts;
        for (ITBRecord* record : *records) {
            const auto* plain = dynamic_cast<const TBRecord*>(record);
            if (!plain || !plain->GetStore()) continue;
            const TBValueStore& store = *plain->GetStore();
            contents.resize(static_cast<size_t>(store.CountColumns()));
            texts.resize(contents.size());
            for (int32 c = 0; c < store.CountColumns(); ++c) {
                if ((!plain->HoldsOnlyCells() && plain->GetFieldObject(c)) || store.GetContent(plain->GetRow(), c).IsEmpty())
                    continue;
                contents[static_cast<size_t>(c)].insert(store.GetContent(plain->GetRow(), c).Units());
                texts[static_cast<size_t>(c)].insert({&store, store.GetContentRef(plain->GetRow(), c)});
            }
        }
        std::vector<std::pair<size_t, size_t>> counts;
        for (size_t c = 0; c < contents.size(); ++c) counts.emplace_back(contents[c].size(), texts[c].size());
        return counts;
    }

    InterfacePtr<ITBProject> fProjectInterface;
    TBProject* fProject = nullptr;
    PMString fLoadError;  // of LoadTable
};

// Each folder holds Datasource.xml, Fields.xml, Snapshot.dat, SnapshotFormatting.dat and
// records.txt, the records as that build showed them. A save now writes the cache in its
// column form with room for changes whose texts aside have their repeats named, each column
// telling its form (version 15),
// and StoredPlain's and StoredColumns' snapshots in the column form whose columns name their
// repeated texts (version 9; StoredDataField's table keeps it in the larger version): what is
// written in those forms reopens to the same records, and StoredColumns keeps StoredPlain's
// files as the earlier build wrote them (the snapshot as version 7 tells its texts).
TEST_F(TBProjectStoredFilesTest, FilesOfTheEarlierBuildReopenIdenticallyAndAreWrittenAgainByteForByte)
{
    struct Stored {
        const char* fFolder;
        bool fSnapshotInColumns;
        bool fCacheInColumns;
    };
    for (const Stored stored : {Stored{"StoredPlain", true, true}, Stored{"StoredDataField", false, true},
                                Stored{"StoredColumns", true, true}}) {
        SCOPED_TRACE(stored.fFolder);
        const fs::path fixture = fs::path(TZ_STORED_FIXTURES) / stored.fFolder;
        for (const char* name : {"Datasource.xml", "Fields.xml", "Snapshot.dat", "SnapshotFormatting.dat"})
            fs::copy_file(fixture / name, Data() / name, fs::copy_options::overwrite_existing);
        const auto load = [&] {
            fProjectInterface.reset();
            Open();
            TestProviderScript().fLoadCalls = 0;
            PMString error;
            ASSERT_EQ(fProject->Load(error), 0) << error.GetUTF8String();
            EXPECT_EQ(TestProviderScript().fLoadCalls, 0) << "the records came from the snapshot";
        };
        ASSERT_NO_FATAL_FAILURE(load());
        EXPECT_EQ(Dump(), StoredFileBytes(fixture / "records.txt"));

        // Written again before any field is looked at, then once more after every one was.
        std::string snapshot, cache;
        for (int pass = 0; pass < 2; ++pass) {
            fs::remove(Data() / "Snapshot.dat");
            fs::remove(Data() / "SnapshotFormatting.dat");
            PMString error;
            ASSERT_EQ(fProject->Save(TBProject::eRecords | TBProject::eFormattedContent, error, kFalse), 0);
            if (pass == 0) {
                snapshot = StoredFileBytes(Data() / "Snapshot.dat");
                cache = StoredFileBytes(Data() / "SnapshotFormatting.dat");
            }
            EXPECT_EQ(StoredFileBytes(Data() / "Snapshot.dat"), snapshot);
            EXPECT_EQ(StoredFileBytes(Data() / "SnapshotFormatting.dat"), cache);
            EXPECT_EQ(Dump(), StoredFileBytes(fixture / "records.txt"));
        }
        ASSERT_GT(snapshot.size(), 5u);
        ASSERT_GT(cache.size(), 4u);
        if (stored.fSnapshotInColumns) {
            EXPECT_EQ(snapshot.substr(1, 4), std::string("\0\0\0\x09", 4));
            EXPECT_EQ(SnapshotEarlierColumnFormOf(snapshot, 7),
                      StoredFileBytes(fixture.parent_path() / "StoredColumns/Snapshot.dat"))
                << "the column form of the earlier build, byte for byte";
        } else
            EXPECT_EQ(snapshot, StoredFileBytes(fixture / "Snapshot.dat"));
        if (stored.fCacheInColumns)
            EXPECT_EQ(cache.substr(0, 4), std::string("\0\0\0\x0F", 4));
        else
            EXPECT_EQ(cache, StoredFileBytes(fixture / "SnapshotFormatting.dat"));
        if (stored.fSnapshotInColumns || stored.fCacheInColumns) {
            // Reopened from what was written, the records are the same again.
            ASSERT_NO_FATAL_FAILURE(load());
            EXPECT_EQ(Dump(), StoredFileBytes(fixture / "records.txt"));
        }
        if (stored.fCacheInColumns && stored.fSnapshotInColumns) {
            const std::string earlier = StoredFileBytes(fixture.parent_path() / "StoredColumns/SnapshotFormatting.dat");
            EXPECT_EQ(StoredCacheColumnFormOf(cache, earlier.size()), earlier)
                << "the column form of the earlier build, byte for byte";
            // The earlier builds' forms with changes, and with their texts aside named, read as they did.
            for (const std::string& form : {CacheWithChangesFormOf(earlier), NamedCacheFormOf(earlier)}) {
                for (const char* name : {"Snapshot.dat", "SnapshotFormatting.dat"})
                    fs::copy_file(fixture.parent_path() / "StoredColumns" / name, Data() / name,
                                  fs::copy_options::overwrite_existing);
                std::ofstream(Data() / "SnapshotFormatting.dat", std::ios::binary) << form;
                ASSERT_NO_FATAL_FAILURE(load());
                EXPECT_EQ(Dump(), StoredFileBytes(fixture / "records.txt"));
            }
        }
        fProjectInterface.reset();
        fs::remove_all(Data());
        fs::create_directories(Data());
    }
}

// A source's repeated texts read as a file's cells are stored once a column, and the records
// are those of the same rows read as records of texts of their own. Reopened from the files
// written, they are the same again, their repeated texts again stored once, and are written
// again to the same bytes.
TEST_F(TBProjectStoredFilesTest, RepeatedTextsStoredOnceAreWrittenAsTextsOfTheirOwn)
{
    UsePlainFilesWithoutTypedField();
    std::vector<std::vector<std::string>> table{{"SKU", "Name", "Price", "Added", "Note", "Sizes"}};
    for (int i = 0; i < 300; ++i)
        table.push_back({"A-" + std::to_string(i), i % 3 ? "Oak lamp" : "Caf\xC3\xA9 cr\xC3\xA8me",
                         i % 2 ? "12.5" : std::to_string(i), "2024-03-01", i % 5 ? "grey colour" : "",
                         i % 4 ? "S" : "\xE4\xB8\xAD"});
    const auto files = [&] {
        return std::vector<std::string>{StoredFileBytes(Data() / "Snapshot.dat"),
                                        StoredFileBytes(Data() / "SnapshotFormatting.dat")};
    };
    // The first byte where the files differ, -1 where none does (their bytes are too many to show).
    const auto firstDifference = [](const std::vector<std::string>& a, const std::vector<std::string>& b) {
        std::vector<long> at;
        for (size_t f = 0; f < a.size(); ++f) {
            const auto differs = std::mismatch(a[f].begin(), a[f].end(), b[f].begin(), b[f].end());
            at.push_back(differs.first == a[f].end() && differs.second == b[f].end() ? -1 : differs.first - a[f].begin());
        }
        return at;
    };
    const auto save = [&] {
        SaveWhole();
        return files();
    };
    const auto load = [&](bool fromSource, bool asCells) {
        TestProviderScript().fLoadCalls = 0;
        EXPECT_EQ(LoadTable(table, fromSource, asCells), 0) << fLoadError.GetUTF8String();
        EXPECT_EQ(TestProviderScript().fLoadCalls, fromSource ? 1 : 0);
    };
    const auto expectStoredOnce = [&](const char* when) {
        const std::vector<std::pair<size_t, size_t>> counts = StoredTextCounts();
        ASSERT_GE(counts.size(), 6u) << when;
        EXPECT_EQ(counts[0], std::make_pair(size_t{300}, size_t{300})) << when << ": the keys";
        for (size_t c = 1; c < 6; ++c) EXPECT_EQ(counts[c].second, counts[c].first) << when << ": field " << c;
        EXPECT_EQ(counts[2].first, size_t{151}) << when;
    };

    ASSERT_NO_FATAL_FAILURE(load(true, false));
    const std::string ofTheirOwn = Dump();
    ASSERT_NO_FATAL_FAILURE(load(true, true));
    expectStoredOnce("read as cells");
    const std::vector<std::string> written = save();
    EXPECT_EQ(Dump(), ofTheirOwn);
    ASSERT_NO_FATAL_FAILURE(load(false, true));
    expectStoredOnce("reopened");
    EXPECT_EQ(firstDifference(save(), written), std::vector<long>({-1, -1}));
    EXPECT_EQ(Dump(), ofTheirOwn);
    TestProviderScript().fAsCells = false;
}

// A column whose cells are each formatted as their content, or empty, is cached as its flags and
// its empty cells, not as a byte of state and a byte of flags a record; one cell formatted
// otherwise puts its column back into arrays. Reopened, the records are as they were, and they
// are written again to the same bytes.
TEST_F(TBProjectStoredFilesTest, AColumnFormattedAsItsContentsIsCachedInAFewBytes)
{
    UsePlainFilesWithoutTypedField();
    constexpr size_t kRows = 2000;
    std::vector<std::vector<std::string>> table{{"SKU", "Name", "Price", "Added", "Note", "Sizes"}};
    for (size_t i = 0; i < kRows; ++i)
        table.push_back({"A-" + std::to_string(i), "Lamp " + std::to_string(i % 97), std::to_string(i) + ".5",
                         "2024-03-01", i == 5 ? "" : "note " + std::to_string(i), i % 4 ? "S" : "M"});
    const auto load = [&](bool fromSource) { EXPECT_EQ(LoadTable(table, fromSource), 0) << fLoadError.GetUTF8String(); };
    const auto save = [&] {
        SaveWhole();
        return StoredFileBytes(Data() / "SnapshotFormatting.dat");
    };
    struct Case {
        const char* fWhat;
        bool fOneDiffers;
        const char* fForms;  // of SKU, Name, Price, Added, Note, Sizes
    };
    std::vector<size_t> sizes;
    for (const Case one : {Case{"every cell as loaded", false, "\1\1\0\0\1\1"},
                           Case{"one name formatted otherwise", true, "\1\0\0\0\1\1"}}) {
        SCOPED_TRACE(one.fWhat);
        ASSERT_NO_FATAL_FAILURE(load(true));
        if (one.fOneDiffers)
            fProject->FindRecord("A-7")->GetFieldByName(PMString("Name"))->SetFormattedContent(PMString("Lamp on sale"));
        const std::string shown = Dump();
        ASSERT_NE(shown.find("|note 8|note 8|"), std::string::npos) << "the notes are formatted as themselves";
        const std::string cache = save();
        std::string forms;
        StoredCacheColumnFormOf(cache, 0, &forms);
        EXPECT_EQ(forms, std::string(one.fForms, 6));
        sizes.push_back(cache.size());
        ASSERT_NO_FATAL_FAILURE(load(false));
        EXPECT_EQ(Dump(), shown);
        const std::string again = save();
        const auto differs = std::mismatch(again.begin(), again.end(), cache.begin(), cache.end());
        EXPECT_TRUE(differs.first == again.end() && differs.second == cache.end())
            << "written again to other bytes from byte " << differs.first - again.begin();
    }
    EXPECT_GE(sizes[1], sizes[0] + 2 * kRows) << "the names' arrays take two bytes a record";
    TestProviderScript().fAsCells = false;
}

// A snapshot's columns read on several threads, each from a stream of its own, give the records
// the one-thread read gives: the same dump, the same texts stored once, the same bytes written
// again; and a snapshot cut short anywhere fails on threads as it does on one.
TEST_F(TBProjectStoredFilesTest, SnapshotColumnsReadOnThreadsAsOnOne)
{
    UsePlainFilesWithoutTypedField();
    // Keys and notes of texts of their own (one over 64 characters, whose length takes more than
    // a byte, one beyond Latin-1), names and sizes repeating, some cells empty.
    const std::vector<std::vector<std::string>> table = ProductRows(3000, false);
    const auto load = [&](bool fromSource) { return LoadTable(table, fromSource); };
    const auto save = [&] {
        SaveWhole();
        return StoredFileBytes(Data() / "Snapshot.dat");
    };
    ASSERT_EQ(load(true), 0);
    const std::string snapshot = save();
    const std::string cache = StoredFileBytes(Data() / "SnapshotFormatting.dat");
    struct Read {
        int32 fResult;
        std::string fDump;
        std::vector<std::pair<size_t, size_t>> fCounts;
        int32 fSourceLoads;
    };
    const auto reopen = [&](int32 readers, const std::string& bytes) {
        {
            std::ofstream(Data() / "Snapshot.dat", std::ios::binary) << bytes;
            std::ofstream(Data() / "SnapshotFormatting.dat", std::ios::binary) << cache;
        }
        TBProject::SetSnapshotColumnReaders(readers);
        TestProviderScript().fLoadCalls = 0;
        const int32 result = load(false);
        TBProject::SetSnapshotColumnReaders(0);
        return Read{result, Dump(), StoredTextCounts(), TestProviderScript().fLoadCalls};
    };
    const Read one = reopen(1, snapshot);
    ASSERT_EQ(one.fResult, 0);
    EXPECT_EQ(TestProviderScript().fLoadCalls, 0);
    for (const int32 readers : {2, 4, 6}) {
        const Read threaded = reopen(readers, snapshot);
        EXPECT_EQ(threaded.fResult, 0) << readers;
        EXPECT_EQ(TestProviderScript().fLoadCalls, 0) << readers;
        EXPECT_EQ(threaded.fDump, one.fDump) << readers;
        EXPECT_EQ(threaded.fCounts, one.fCounts) << readers;
        EXPECT_EQ(save(), snapshot) << readers;
    }
    // Cut in the headers, in a column's flags, in its texts and just before the last column's length.
    for (const size_t cut : {size_t{100}, snapshot.size() / 3, snapshot.size() / 2, snapshot.size() - 20}) {
        const Read cutOne = reopen(1, snapshot.substr(0, cut));
        const Read cutThreaded = reopen(4, snapshot.substr(0, cut));
        EXPECT_EQ(cutThreaded.fResult, cutOne.fResult) << cut;
        EXPECT_EQ(cutThreaded.fDump, cutOne.fDump) << cut;
    }
    // Whole at its end, where the threads find the columns from there: a column's texts damaged
    // in the middle (the threads' read fails and the file is read again passing over them, to
    // the records of the source), and bytes past the commit field (an append cut short), which
    // are read as if they were not there.
    std::string damaged = snapshot;
    std::fill_n(damaged.begin() + static_cast<std::ptrdiff_t>(snapshot.size() / 2), 200, '\x80');
    const std::pair<std::string, bool> atEnd[] = {{damaged, true}, {snapshot + std::string(13, '\x07'), false}};
    for (const auto& [bytes, fails] : atEnd) {
        const Read atEndOne = reopen(1, bytes);
        const Read atEndThreaded = reopen(4, bytes);
        EXPECT_EQ(atEndOne.fSourceLoads != 0, fails) << bytes.size();
        EXPECT_EQ(atEndThreaded.fSourceLoads, atEndOne.fSourceLoads) << bytes.size();
        EXPECT_EQ(atEndThreaded.fResult, atEndOne.fResult) << bytes.size();
        EXPECT_EQ(atEndThreaded.fDump, atEndOne.fDump) << bytes.size();
    }
    // A system that refuses threads, every one or after a few: the threads it gave, or this one,
    // read the columns of those it refused, to the same records.
#if TZ_THREADS_REFUSED_BY_TEST
    // Both where the columns are found from the file's end and where they are passed over.
    for (const std::string& bytes : {snapshot, atEnd[1].first}) {
        for (const int given : {0, 1, 3}) {
            gThreadsBeforeRefusal = given;
            const Read refused = reopen(6, bytes);
            gThreadsBeforeRefusal = -1;
            EXPECT_EQ(refused.fResult, 0) << given << " " << bytes.size();
            EXPECT_EQ(refused.fSourceLoads, 0) << given << " " << bytes.size();
            EXPECT_EQ(refused.fDump, one.fDump) << given << " " << bytes.size();
            EXPECT_EQ(refused.fCounts, one.fCounts) << given << " " << bytes.size();
        }
    }
#endif
    TestProviderScript().fAsCells = false;
}

// A large snapshot's and formatted-content cache's columns, each written at its place in the
// file on threads of their own, are the bytes they are written as in turn on one core, and read
// back as the records were.
TEST_F(TBProjectStoredFilesTest, SnapshotColumnsWrittenOnThreadsAsOnOne)
{
    UsePlainFilesWithoutTypedField();
    // Enough rows for the threads.
    const std::vector<std::vector<std::string>> table = ProductRows(40000, true);
    // The records' time stamps and the saves' times are the same in both.
    HostClock::SetFixedTime(IDTime::FromUnixTime(86400));
    // A first load from the source saves its snapshot.
    const auto firstLoad = [&] {
        fProjectInterface.reset();
        fs::remove(Data() / "Snapshot.dat");
        fs::remove(Data() / "SnapshotFormatting.dat");
        Open();
        TestProviderScript().fTable = table;
        TestProviderScript().fAsCells = true;
        PMString error;
        EXPECT_EQ(fProject->Load(error), 0);
        return std::pair(StoredFileBytes(Data() / "Snapshot.dat"), StoredFileBytes(Data() / "SnapshotFormatting.dat"));
    };
    const auto [spread, spreadCache] = firstLoad();
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const auto [alone, aloneCache] = firstLoad();
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    HostClock::UseSystemClock();
    const std::string loaded = Dump();
    EXPECT_GT(alone.size(), size_t{40000} * 6 * 2);
    // Past the mark, the version and the counters (the project's revision counts the loads).
    constexpr size_t kCounters = 1 + 4 + 2 + 4 + 4 + 8;
    ASSERT_EQ(spread.size(), alone.size());
    EXPECT_TRUE(spread.compare(kCounters, std::string::npos, alone, kCounters) == 0)
        << "differs from byte "
        << (std::mismatch(spread.begin() + kCounters, spread.end(), alone.begin() + kCounters).first - spread.begin());
    // Past the version and the synchronisation's count.
    constexpr size_t kCacheCounters = 4 + 4;
    EXPECT_GT(aloneCache.size(), size_t{40000} * 6 * 2);
    ASSERT_EQ(spreadCache.size(), aloneCache.size());
    EXPECT_TRUE(spreadCache.compare(kCacheCounters, std::string::npos, aloneCache, kCacheCounters) == 0)
        << "the cache differs from byte "
        << (std::mismatch(spreadCache.begin() + kCacheCounters, spreadCache.end(), aloneCache.begin() + kCacheCounters)
                .first -
            spreadCache.begin());
    {
        std::ofstream(Data() / "Snapshot.dat", std::ios::binary) << spread;
        std::ofstream(Data() / "SnapshotFormatting.dat", std::ios::binary) << spreadCache;
    }
    fProjectInterface.reset();
    Open();
    TestProviderScript().fLoadCalls = 0;
    PMString error;
    ASSERT_EQ(fProject->Load(error), 0);
    EXPECT_EQ(TestProviderScript().fLoadCalls, 0);
    EXPECT_EQ(Dump(), loaded);
    TestProviderScript().fAsCells = false;
}

// A data field's mark on one cell of a store's records asks for the snapshot's version that
// keeps data fields, whatever the other records hold; a store without one asks for none.
// The same in a list long enough that its records are looked at on several threads.
TEST_F(TBProjectStoredFilesTest, ADataFieldCellAsksForTheLargerSnapshot)
{
    UsePlainFilesWithoutTypedField();
    for (const size_t rows : {3000, 20000}) {
        SCOPED_TRACE(rows);
        fProjectInterface.reset();
        fs::remove(Data() / "Snapshot.dat");
        Open();
        TestProviderScript().fTable = ProductRows(rows, false);
        TestProviderScript().fAsCells = true;
        PMString error;
        ASSERT_EQ(fProject->Load(error), 0);
        TestProviderScript().fAsCells = false;
        EXPECT_FALSE(fProject->NeedSnapshot_V3());
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        auto* last = dynamic_cast<TBRecord*>(records->GetAt(records->Length() - 1));
        ASSERT_TRUE(last && last->HoldsOnlyCells());
        last->SetFlagsOf(1, static_cast<ITBField::Flags>(last->FlagsOf(1) | ITBField::kDataField));
        EXPECT_TRUE(fProject->NeedSnapshot_V3());
    }
}

}  // namespace
