#include "TestRecord.h"

#include "database/DBUtils.h"
#include "database/DataBaseIDs.h"
#include "database/IInvalHandler.h"
#include "objectmodel/Boss.h"

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class DataBaseTest : public DataBaseTestBase {};

TEST_F(DataBaseTest, SavedFileRoundTripsObjectsWithTheirUIDs)
{
    DataBaseFactory::SetLoadedPlugInsProvider([] { return std::vector<PluginID>{PluginID{0x53500}, PluginID{0x8CC00}}; });
    auto db = DataBaseFactory::CreateDataBase("Catalogue");
    const UID first = NewRecord(db.get(), 1, "first");
    const UID doomed = NewRecord(db.get(), 2, "doomed");
    const UID second = NewRecord(db.get(), -3, "zweite \xC3\xBC", first);
    InterfacePtr<ITestLabel>(db.get(), second, IID_ITESTLABEL)->SetLabel("labelled");
    db->DeleteUID(doomed);
    db->SetRootUID(second);
    EXPECT_FALSE(db->HasFile());
    EXPECT_TRUE(db->IsModified());

    const fs::path file = fFolder / "catalogue.tzdb";
    ASSERT_EQ(db->SaveAs(file), kSuccess);
    EXPECT_FALSE(db->IsModified());
    EXPECT_EQ(db->GetFile(), file);

    int32 error = -1;
    auto opened = DataBaseFactory::OpenDataBase(file, &error);
    ASSERT_TRUE(opened);
    EXPECT_EQ(error, kSuccess);
    EXPECT_EQ(opened->GetName(), "Catalogue");
    EXPECT_EQ(opened->GetUIDs(), (std::vector<UID>{first, second}));
    EXPECT_EQ(opened->GetRootUID(), second);
    EXPECT_EQ(opened->GetClass(second), kTestRecordClass);
    EXPECT_EQ(Describe(opened.get(), first), "1 first 0");
    EXPECT_EQ(Describe(opened.get(), second), "-3 zweite \xC3\xBC " + std::to_string(first.Get()));
    EXPECT_EQ(InterfacePtr<ITestLabel>(opened.get(), second, IID_ITESTLABEL)->GetLabel(), PMString("labelled"));
    EXPECT_EQ(opened->GetSavedByPlugIns(), (std::vector<PluginID>{PluginID{0x53500}, PluginID{0x8CC00}}));
    EXPECT_FALSE(opened->IsModified());

    // UIDs are never handed out twice, not even the deleted one.
    EXPECT_GT(opened->NewUID(kTestRecordClass), second);

    // The same database saves to the same bytes.
    const fs::path again = fFolder / "again.tzdb";
    ASSERT_EQ(db->SaveAs(again), kSuccess);
    EXPECT_EQ(FileBytes(again), FileBytes(file));
}

// Objects are found by UID in a table as long as UIDs are about as many as the objects; a
// file holding one far beyond them opens without stretching the table to it.
TEST_F(DataBaseTest, AFileObjectWithAFarUIDOpensAndKeepsItsPlace)
{
    auto db = DataBaseFactory::CreateDataBase("Doc");
    const UID near = NewRecord(db.get(), 1, "near");
    const UID other = NewRecord(db.get(), 3, "other");
    // Its UID differs from the records' slot count, which the file also writes before a class.
    const UID moved = NewRecord(db.get(), 2, "far");
    const fs::path file = fFolder / "doc.tzdb";
    ASSERT_EQ(db->SaveAs(file), kSuccess);

    // The last object's UID, next to its class in the file, is moved far out.
    std::vector<uint8> bytes = FileBytes(file);
    const uint32 farValue = 3'000'000'000u;
    const auto word = [](uint32 value, bool big) {
        std::vector<uint8> out(4);
        for (int i = 0; i < 4; ++i) out[big ? 3 - i : i] = static_cast<uint8>(value >> (8 * i));
        return out;
    };
    // A copy of the file with the last object's UID at `value`.
    const auto farCopy = [&](uint32 value, const fs::path& to) {
        std::vector<uint8> copy = bytes;
        for (const bool big : {false, true}) {
            std::vector<uint8> pattern = word(moved.Get(), big);
            const std::vector<uint8> cls = word(kTestRecordClass.Get(), big);
            pattern.insert(pattern.end(), cls.begin(), cls.end());
            const auto at = std::search(copy.begin(), copy.end(), pattern.begin(), pattern.end());
            if (at == copy.end()) continue;
            const std::vector<uint8> far = word(value, big);
            std::copy(far.begin(), far.end(), at);
            std::ofstream(to, std::ios::binary).write(reinterpret_cast<const char*>(copy.data()), static_cast<std::streamsize>(copy.size()));
            return true;
        }
        return false;
    };
    const fs::path farFile = fFolder / "far.tzdb";
    ASSERT_TRUE(farCopy(farValue, farFile));

    int32 error = kSuccess;
    auto opened = DataBaseFactory::OpenDataBase(farFile, &error);
    ASSERT_TRUE(opened) << error;
    const UID far(farValue);
    EXPECT_EQ(opened->GetUIDs(), (std::vector<UID>{near, other, far}));
    EXPECT_FALSE(opened->IsValidUID(moved));
    EXPECT_EQ(Describe(opened.get(), far), "2 far 0");
    const UID next = opened->NewUID(kTestRecordClass);
    EXPECT_GT(next, far);
    EXPECT_EQ(opened->GetUIDs(), (std::vector<UID>{near, other, far, next}));
    opened->DeleteUID(far);
    EXPECT_FALSE(opened->IsValidUID(far));
    EXPECT_EQ(opened->GetUIDs(), (std::vector<UID>{near, other, next}));

    // A file whose greatest UID lies just below the greatest next UID a file may name opens, and
    // so does the copy saved from it; one more is damage.
    const fs::path topFile = fFolder / "top.tzdb";
    ASSERT_TRUE(farCopy(0xEFFFFFFFu, topFile));
    auto top = DataBaseFactory::OpenDataBase(topFile, &error);
    ASSERT_TRUE(top) << error;
    const fs::path topSaved = fFolder / "top-saved.tzdb";
    ASSERT_EQ(top->SaveAs(topSaved), kSuccess);
    EXPECT_TRUE(DataBaseFactory::OpenDataBase(topSaved, &error)) << error;
    ASSERT_TRUE(farCopy(0xF0000000u, topFile));
    error = kSuccess;
    EXPECT_FALSE(DataBaseFactory::OpenDataBase(topFile, &error));
    EXPECT_EQ(error, kNotADataBaseFileError);
}

// A damaged file can name a UID its session had not handed out: the next session hands that UID
// out afresh, and the name must not come to mean the new object, in the session or in the copy
// it saves.
TEST_F(DataBaseTest, AStoredNameOfAUIDTheFileHadNotHandedOutNamesNoObject)
{
    const fs::path file = fFolder / "beyond.tzdb";
    UID named, beyond;
    {
        auto db = DataBaseFactory::CreateDataBase("Beyond");
        const UID held = NewRecord(db.get(), 1, "held");
        named = NewRecord(db.get(), 2, "named", held);
        beyond = UID(named.Get() + 1);
        Record(db.get(), named)->Set(2, "named", beyond);
        ASSERT_EQ(db->SaveAs(file), kSuccess);
    }
    auto db = DataBaseFactory::OpenDataBase(file);
    ASSERT_TRUE(db);
    ASSERT_EQ(NewRecord(db.get(), 3, "new"), beyond);
    EXPECT_EQ(Describe(db.get(), named), "2 named 0");
    const fs::path saved = fFolder / "beyond-saved.tzdb";
    ASSERT_EQ(db->SaveAs(saved), kSuccess);
    auto reopened = DataBaseFactory::OpenDataBase(saved);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(Describe(reopened.get(), named), "2 named 0");
    EXPECT_EQ(Describe(reopened.get(), beyond), "3 new 0");
}

TEST_F(DataBaseTest, ObjectsOfAnOpenedFileAreReadOnFirstUse)
{
    const fs::path file = fFolder / "lazy.tzdb";
    UID a, b;
    {
        auto db = DataBaseFactory::CreateDataBase("Lazy");
        a = NewRecord(db.get(), 10, "a");
        b = NewRecord(db.get(), 20, "b", a);
        ASSERT_EQ(db->SaveAs(file), kSuccess);
    }
    TestRecordsBuilt() = 0;
    auto db = DataBaseFactory::OpenDataBase(file);
    ASSERT_TRUE(db);
    EXPECT_EQ(TestRecordsBuilt(), 0);
    EXPECT_TRUE(UIDRef(db.get(), a).ExistsInDB());

    InterfacePtr<ITestRecord> record = Record(db.get(), b);
    EXPECT_EQ(TestRecordsBuilt(), 1);
    EXPECT_EQ(Describe(db.get(), b), "20 b " + std::to_string(a.Get()));
    EXPECT_EQ(GetUIDRef(record), UIDRef(db.get(), b));
    // The database keeps the object alive between uses; the next query finds the same one.
    record.reset();
    EXPECT_EQ(Record(db.get(), b).get(), Record(db.get(), b).get());
    EXPECT_EQ(TestRecordsBuilt(), 1);

    // Saving without instantiating writes the stored bytes as they were.
    const fs::path resaved = fFolder / "resaved.tzdb";
    ASSERT_EQ(db->SaveAs(resaved), kSuccess);
    EXPECT_EQ(FileBytes(resaved), FileBytes(file));
    EXPECT_EQ(TestRecordsBuilt(), 1);
}

TEST_F(DataBaseTest, ImplementationsOfAnAbsentPlugInSurviveUntouched)
{
    const fs::path file = fFolder / "full.tzdb";
    UID uid;
    {
        auto db = DataBaseFactory::CreateDataBase("Full");
        uid = NewRecord(db.get(), 5, "five");
        InterfacePtr<ITestLabel>(db.get(), uid, IID_ITESTLABEL)->SetLabel("kept");
        NewRecord(db.get(), 6, "six");
        ASSERT_EQ(db->SaveAs(file), kSuccess);
    }
    struct Case {
        const char* name;
        std::vector<ImplementationID> absent;
        bool classDeclared;
    } cases[] = {
        {"label implementation absent", {kTestLabelImpl}, true},
        {"whole class absent", {kTestLabelImpl, kTestRecordImpl}, false},
    };
    for (const Case& c : cases) {
        RegisterModel(c.absent, c.classDeclared);
        auto db = DataBaseFactory::OpenDataBase(file);
        ASSERT_TRUE(db) << c.name;
        const fs::path untouched = fFolder / "untouched.tzdb";
        ASSERT_EQ(db->SaveAs(untouched), kSuccess);
        EXPECT_EQ(FileBytes(untouched), FileBytes(file)) << c.name;

        // Changing what is there keeps what is not.
        if (c.classDeclared) {
            EXPECT_FALSE(InterfacePtr<ITestLabel>(db.get(), uid, IID_ITESTLABEL)) << c.name;
            Record(db.get(), uid)->Set(55, "changed", kInvalidUID);
        } else {
            EXPECT_FALSE(Record(db.get(), uid)) << c.name;
            EXPECT_EQ(db->GetClass(uid), kTestRecordClass);
        }
        const fs::path changed = fFolder / "changed.tzdb";
        ASSERT_EQ(db->SaveAs(changed), kSuccess);
        RegisterModel();
        auto reopened = DataBaseFactory::OpenDataBase(changed);
        ASSERT_TRUE(reopened);
        EXPECT_EQ(InterfacePtr<ITestLabel>(reopened.get(), uid, IID_ITESTLABEL)->GetLabel(), PMString("kept")) << c.name;
        EXPECT_EQ(Describe(reopened.get(), uid), c.classDeclared ? "55 changed 0" : "5 five 0") << c.name;
    }
}

TEST_F(DataBaseTest, FailedSaveReportsAnErrorAndKeepsTheOldFile)
{
    auto db = DataBaseFactory::CreateDataBase("Doc");
    const UID uid = NewRecord(db.get(), 1, "small");
    const fs::path file = fFolder / "doc.tzdb";
    ASSERT_EQ(db->SaveAs(file), kSuccess);
    const std::vector<uint8> before = FileBytes(file);

    EXPECT_EQ(DataBaseFactory::CreateDataBase("New")->Save(), kDataBaseNoFileError);
    EXPECT_EQ(db->SaveAs(fFolder / "no-such-folder" / "doc.tzdb"), kDataBaseWriteError);
    EXPECT_EQ(db->GetFile(), file);

    // The new contents fail part-way, as on a full disk (as root, a read-only folder
    // would not stop the write).
    Record(db.get(), uid)->Set(2, PMString(std::string(4000, 'x')), kInvalidUID);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 2048;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const int32 error = db->Save();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(error, kDataBaseWriteError);
    EXPECT_EQ(FileBytes(file), before);
    EXPECT_TRUE(db->IsModified());
    EXPECT_EQ(std::distance(fs::directory_iterator(fFolder), fs::directory_iterator()), 1) << "temporary file left";
}

TEST_F(DataBaseTest, DamagedOrForeignFilesDoNotOpen)
{
    auto db = DataBaseFactory::CreateDataBase("Doc");
    NewRecord(db.get(), 1, "one", NewRecord(db.get(), 2, "two"));
    const fs::path file = fFolder / "doc.tzdb";
    ASSERT_EQ(db->SaveAs(file), kSuccess);
    const std::vector<uint8> bytes = FileBytes(file);

    int32 error = kSuccess;
    EXPECT_FALSE(DataBaseFactory::OpenDataBase(fFolder / "missing.tzdb", &error));
    EXPECT_EQ(error, kDataBaseFileNotFoundError);

    // Every cut of a good file is refused, as is a file of another kind.
    const fs::path damaged = fFolder / "damaged.tzdb";
    auto writeFile = [&](const std::vector<uint8>& content) {
        std::ofstream(damaged, std::ios::binary).write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    };
    for (size_t length = 0; length < bytes.size(); ++length) {
        writeFile(std::vector<uint8>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
        error = kSuccess;
        EXPECT_FALSE(DataBaseFactory::OpenDataBase(damaged, &error)) << "cut at " << length;
        EXPECT_EQ(error, kNotADataBaseFileError) << "cut at " << length;
    }
    std::vector<uint8> foreign = bytes;
    foreign[0] = 'X';
    writeFile(foreign);
    EXPECT_FALSE(DataBaseFactory::OpenDataBase(damaged, &error));
    EXPECT_EQ(error, kNotADataBaseFileError);

    // A next UID or an object's UID at the top of the range would leave none to hand out: the
    // count would wrap into UID 0 and then into the UIDs the file holds.
    // The next UID follows the magic, the format version, the name "Doc" and the root.
    const size_t nextAt = 4 + 4 + 4 + 3 * 2 + 4;
    const uint32 next = db->NewUID(kTestRecordClass).Get();
    const bool big = bytes[nextAt + 3] == static_cast<uint8>(next);
    ASSERT_EQ(bytes[big ? nextAt + 3 : nextAt], static_cast<uint8>(next));
    for (const uint32 top : {0xFFFFFFFFu, 0xF0000001u}) {
        std::vector<uint8> patched = bytes;
        for (int i = 0; i < 4; ++i) patched[nextAt + (big ? 3 - i : i)] = static_cast<uint8>(top >> (8 * i));
        writeFile(patched);
        error = kSuccess;
        EXPECT_FALSE(DataBaseFactory::OpenDataBase(damaged, &error)) << top;
        EXPECT_EQ(error, kNotADataBaseFileError) << top;
    }
}

TEST_F(DataBaseTest, CopiedObjectsGetFreshUIDsAndRemappedReferences)
{
    auto source = DataBaseFactory::CreateDataBase("Source");
    const UID outside = NewRecord(source.get(), 0, "outside");
    const UID a = NewRecord(source.get(), 1, "a");
    const UID b = NewRecord(source.get(), 2, "b", a);
    Record(source.get(), a)->Set(1, "a", b);
    const UID c = NewRecord(source.get(), 3, "c", outside);

    auto target = DataBaseFactory::CreateDataBase("Target");
    NewRecord(target.get(), 99, "already there");
    UIDList list(source.get());
    for (UID uid : {a, b, c}) list.Append(uid);
    const UIDList copies = DataBaseFactory::CopyObjects(list, target.get());

    ASSERT_EQ(copies.Length(), 3);
    EXPECT_EQ(copies.GetDataBase(), target.get());
    EXPECT_EQ(Describe(target.get(), copies[0]), "1 a " + std::to_string(copies[1].Get()));
    EXPECT_EQ(Describe(target.get(), copies[1]), "2 b " + std::to_string(copies[0].Get()));
    EXPECT_EQ(Describe(target.get(), copies[2]), "3 c 0");
    // The originals are untouched.
    EXPECT_EQ(Describe(source.get(), b), "2 b " + std::to_string(a.Get()));

    // Within one database the copies are new objects too.
    UIDList one(source.get());
    one.Append(b);
    const UIDList duplicate = DataBaseFactory::CopyObjects(one, source.get());
    ASSERT_EQ(duplicate.Length(), 1);
    EXPECT_NE(duplicate[0], b);
    EXPECT_EQ(Describe(source.get(), duplicate[0]), "2 b 0");
}

TEST_F(DataBaseTest, DataBaseValidityAndHandlers)
{
    struct Handler : IInvalHandler {
        explicit Handler(int32* destroyed) : fDestroyed(destroyed) {}
        ~Handler() override { ++*fDestroyed; }
        IInvalCookie* EndCollectingInvals() override { return nullptr; }
        uint32 GetID() const override { return 7; }
        void BeforeRevert_InvalAll() override {}
        void AfterRevert_InvalAll() override {}
        int32* fDestroyed;
    };
    int32 destroyed = 0;
    IDataBase* raw = nullptr;
    {
        auto db = DataBaseFactory::CreateDataBase("Doc");
        raw = db.get();
        EXPECT_TRUE(DBUtils::IsValidDataBase(raw));
        auto* handler = new Handler(&destroyed);
        DBUtils::AttachInvalHandler(raw, handler, 7);
        EXPECT_EQ(DBUtils::GetInvalHandler(raw, 7), handler);
        DBUtils::AttachInvalHandler(raw, new Handler(&destroyed), 7);  // replaces the first
        EXPECT_EQ(destroyed, 1);
        DBUtils::DetachInvalHandler(raw, 7);
        EXPECT_EQ(destroyed, 2);
        EXPECT_EQ(DBUtils::GetInvalHandler(raw, 7), nullptr);
        DBUtils::AttachInvalHandler(raw, new Handler(&destroyed), 8);
    }
    EXPECT_EQ(destroyed, 3);
    EXPECT_FALSE(DBUtils::IsValidDataBase(raw));
    EXPECT_FALSE(DBUtils::IsValidDataBase(nullptr));
}

TEST_F(DataBaseTest, HeldObjectOutlivesItsDataBase)
{
    auto db = DataBaseFactory::CreateDataBase("Doc");
    const UID uid = NewRecord(db.get(), 4, "held");
    InterfacePtr<ITestRecord> held = Record(db.get(), uid);
    db.reset();
    EXPECT_EQ(held->GetNumber(), 4);
    EXPECT_EQ(GetDataBase(held), nullptr);
    held->Set(5, "still usable", kInvalidUID);  // PreDirty of a homeless object does nothing
    EXPECT_EQ(held->GetNumber(), 5);
}

}  // namespace
