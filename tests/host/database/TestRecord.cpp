/*
 * Supplies the objects and helpers the database tests work with: small implementations that store
 * their fields through a stream, and a fixture that rebuilds the object model and a scratch folder
 * before each test. The fixture registers factories and class declarations separately, so a test
 * can declare a class whose implementation has no factory. Records are then created, changed and
 * read back through the database by UID.
 */
#include "TestRecord.h"

#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelIDs.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

int32& TestRecordsBuilt()
{
    static int32 count = 0;
    return count;
}

namespace {

class TestRecord : public CPMUnknown<ITestRecord> {
public:
    // Counting here shows when the database really builds an object, which is how a test sees that
    // opening a file instantiates none.
    explicit TestRecord(IPMUnknown* boss) : CPMUnknown<ITestRecord>(boss) { ++TestRecordsBuilt(); }
    void Set(int32 number, const PMString& text, UID link) override
    {
        PreDirty();
        fNumber = number;
        fText = text;
        fLink = link;
    }
    int32 GetNumber() const override { return fNumber; }
    PMString GetText() const override { return fText; }
    UID GetLink() const override { return fLink; }

    // One routine serves both reading and writing, so the order of these calls is the stored
    // layout. The link goes through XferReference, not as a plain integer, so that copying objects
    // can remap it to the copy's UID.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int16 version = 1;
        stream->XferInt16(version);
        stream->XferInt32(fNumber);
        fText.ReadWrite(stream);
        stream->XferReference(fLink);
    }

private:
    int32 fNumber = 0;
    PMString fText;
    UID fLink;
};

class TestLabel : public CPMUnknown<ITestLabel> {
public:
    using CPMUnknown<ITestLabel>::CPMUnknown;
    void SetLabel(const PMString& label) override
    {
        PreDirty();
        fLabel = label;
    }
    PMString GetLabel() const override { return fLabel; }
    void ReadWrite(IPMStream* stream, ImplementationID) { fLabel.ReadWrite(stream); }

private:
    PMString fLabel;
};

class TestCounter : public CPMUnknown<ITestCounter> {
public:
    using CPMUnknown<ITestCounter>::CPMUnknown;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(TestRecord, kTestRecordImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(TestLabel, kTestLabelImpl)
REGISTER_HOST_IMPLEMENTATION(TestCounter, kTestCounterImpl)

void DataBaseTestBase::SetUp()
{
    RegisterModel();
    DataBaseFactory::SetLoadedPlugInsProvider(nullptr);
    TestRecordsBuilt() = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id and test name keep concurrent runs apart; the removal below clears what an
    // earlier process with the same id left behind.
    fFolder = std::filesystem::temp_directory_path() /
              ("tz-database-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(fFolder);
    std::filesystem::create_directories(fFolder);
}

void DataBaseTestBase::TearDown()
{
    // Removal comes first because a failing ASSERT returns from the function at once.
    std::filesystem::remove_all(fFolder);
    ASSERT_EQ(ChangeJournal::Get().GetDepth(), 0) << "a test left a frame open";
}

void DataBaseTestBase::RegisterModel(std::vector<ImplementationID> absent, bool declareRecordClass)
{
    ObjectModel& model = ObjectModel::Get();
    // Tests call this again midway to change what is present, so earlier registrations must go
    // first.
    model.Reset();
    for (InterfaceFactory* record = HostFactoryList(); record; record = record->fNext)
        if (std::find(absent.begin(), absent.end(), record->fImpl) == absent.end()) model.RegisterFactory(kHostPluginID, record);
    PlugInResources resources{kHostPluginID, "database tests", {}, {}, {}, {}};
    if (declareRecordClass)
        resources.fClasses.push_back(
            {kTestRecordClass, kInvalidClass,
             {{IID_ITESTRECORD, kTestRecordImpl}, {IID_ITESTLABEL, kTestLabelImpl}, {IID_ITESTCOUNTER, kTestCounterImpl}}});
    resources.fClasses.push_back({kTestPlainClass, kInvalidClass, {{IID_ITESTRECORD, kTestRecordImpl}}});
    model.RegisterResources(resources);
}

UID DataBaseTestBase::NewRecord(IDataBase* db, int32 number, const char* text, UID link)
{
    const UID uid = db->NewUID(kTestRecordClass);
    Record(db, uid)->Set(number, text, link);
    return uid;
}

// Gives number, text and link UID, as in "1 first 0", where 0 means no link.
std::string DataBaseTestBase::Describe(IDataBase* db, UID uid)
{
    InterfacePtr<ITestRecord> record = Record(db, uid);
    if (!record) return "none";
    return std::to_string(record->GetNumber()) + " " + record->GetText().GetUTF8String() + " " +
           std::to_string(record->GetLink().Get());
}

// A file that can't be opened yields an empty vector.
std::vector<uint8> DataBaseTestBase::FileBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
