// A project: its persistent block, the index of its records, the checks of its records and
// definitions, and its keys.

#include "FilesHostFixture.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBRecordList.h"
#include "TBError.h"
#include "TBID.h"
#include "TBTestProjects.h"
#include "TBProject.h"
#include "TBDataField.h"
#include "TBRecord.h"
#include "TBValueStore.h"
#include "TBRecordNumbers.h"
#include "TBNumericOptions.h"
#include "ITBTextOptions.h"
#include "TBRefCountedPtr.h"
#include "TBRecordTableBuilder.h"
#include "TBTestDataProvider.h"
#include "ITBDataProvider.h"
#include "ITBDebugUtils.h"
#include "ITBCommands.h"
#include "ITBDSVAdvancedFilterOptions.h"
#include "ITBDSVCache.h"
#include "ITBDSVData.h"
#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVFilter.h"
#include "ITBDSVFilterList.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVSortOptions.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLParser.h"
#include "base/FileUtils.h"
#include "objectmodel/ObjectModel.h"
#include "ITBProjectUtils.h"
#include "ITBReports.h"
#include "SubjectRecorder.h"
#include "ITBProjectHighLevel.h"
#include "TBProjectHighLevel.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "commands/CmdUtils.h"
#include "session/ISubject.h"
#include "ITBClassFactory.h"
#include "ITBPreferenceManager.h"
#include "ITBTabularData.h"
#include "ITBPaginationOptions.h"
#include "ITBTextTag.h"
#include "ITBTextTagCollection.h"
#include "objectmodel/Utils.h"
#include "base/HostClock.h"
#include "base/IDFile.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "scripting/ScriptCallbacks.h"
#include "user/HeadlessUser.h"
#include "user/ModifierKeys.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<PMString> Texts(const std::vector<std::string>& texts)
{
    std::vector<PMString> out;
    for (const std::string& text : texts) out.push_back(PMString(text.c_str(), PMString::kDontTranslateDuringCall));
    return out;
}

class TBProjectTest : public FilesHostFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(FilesHostFixture::SetUp());
        SetWorkspace(fSandbox / "Workspace");
        fs::create_directories(fSandbox / "Workspace/Shop/Data");
        OpenShop();
    }
    void TearDown() override
    {
        fProjectInterface.reset();
        FilesHostFixture::TearDown();
    }
    void OpenShop()
    {
        fProjectInterface = InterfacePtr<ITBProject>(OpenTestProject("Shop"), IID_ITBPROJECT);
        fProject = dynamic_cast<TBProject*>(fProjectInterface.get());
        ASSERT_TRUE(fProject);
    }

    // The project's definitions and records become the table's (header first), indexed.
    void Fill(const std::vector<std::vector<std::string>>& table, const std::vector<std::string>& keys = {})
    {
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        records->EmptyList();
        definitions->EmptyList();
        TBRecordTableBuilder builder(Texts(table.front()), Texts(keys));
        for (size_t r = 1; r < table.size(); ++r) builder.AddRow(Texts(table[r]));
        PMString error;
        ASSERT_TRUE(builder.Deliver(records, definitions, error)) << error.GetUTF8String();
        fProject->BuildIndex();
    }
    std::string KeyOf(ITBRecord* record) const
    {
        return record ? record->GetUniqueIdentifier().GetUTF8String() : std::string("(none)");
    }
    std::string KeyFields() const
    {
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        std::string keys;
        for (int32 i = 0; i < definitions->Length(); ++i)
            if (definitions->GetByIndex(static_cast<uint32>(i))->IsKeyField())
                keys += definitions->GetByIndex(static_cast<uint32>(i))->GetName().GetUTF8String() + " ";
        return keys;
    }
    // The code and text of the error `check` throws; code 0 when none.
    template <class F>
    std::pair<int32, std::string> Thrown(F check)
    {
        try {
            check();
        } catch (const TBError& error) {
            return {error.GetErrorCode(), error.GetErrorText().GetUTF8String()};
        }
        return {0, ""};
    }

    InterfacePtr<ITBProject> fProjectInterface;
    TBProject* fProject = nullptr;
};

TEST_F(TBProjectTest, PersistentBlockRoundTripsNameRevisionSynchroniseCountAndTime)
{
    EXPECT_EQ(fProject->GetRevisionNumber(), 1u);
    EXPECT_EQ(fProject->GetSynchroniseCount(), 0u);
    HostClock::SetFixedTime(IDTime(0x0123456789ABCDEFull));
    fProject->SetRevisionNumber(7);
    fProject->SetSynchroniseCount(3);
    fProject->SetSynchroniseTimeAsNow();
    fProject->SetLoadState(3);
    fProjectInterface.reset();

    Restart();
    // The register of the session's projects comes back with the workspace.
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    ASSERT_EQ(manager->CountProjects(), 1);
    InterfacePtr<ITBProject> reopened(manager->GetProjectByIndex(0), IID_ITBPROJECT);
    auto* project = dynamic_cast<TBProject*>(reopened.get());
    ASSERT_TRUE(project);
    EXPECT_EQ(project->GetProjectName().GetUTF8String(), "Shop");
    EXPECT_EQ(project->GetRevisionNumber(), 7u);
    EXPECT_EQ(project->GetSynchroniseCount(), 3u);
    EXPECT_EQ(project->GetLastSynchroniseTime().GetTime(), 0x0123456789ABCDEFull);
    EXPECT_EQ(project->GetLoadState(), 0) << "not loaded after reading";
    EXPECT_FALSE(project->IsLoaded());
}

TEST_F(TBProjectTest, LookupsUseTheIndexOnlyWhileItIsCurrent)
{
    Fill({{"SKU", "Name"}, {"B", "Mug"}, {"A", "Lamp"}, {"C", "Desk"}});
    EXPECT_EQ(KeyOf(fProject->FindRecord("A")), "A");
    EXPECT_EQ(fProject->FindRecord("Z"), nullptr);
    EXPECT_EQ(fProject->QueryRecord("Z"), nullptr);

    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    records->Append(records->GetAt(0)->Clone());
    EXPECT_EQ(fProject->FindRecord("C"), nullptr) << "appended without BuildIndex";
    fProject->BuildIndex();
    EXPECT_EQ(KeyOf(fProject->FindRecord("C")), "C");
}

TEST_F(TBProjectTest, AddedRecordsAreFoundThroughTheIndexInKeyOrder)
{
    Fill({{"SKU", "Name"}, {"B", "Mug"}, {"D", "Lamp"}});
    EXPECT_EQ(KeyOf(fProject->FindRecord("D")), "D") << "the last lookup is cached";
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    for (const char* key : {"D", "A", "C", "E"}) {
        TBRefCountedPtr<ITBRecord> record(records->GetAt(0)->Clone(), kTrue);
        record->SetUniqueIdentifier(PMString(key));
        fProject->AddRecord(record.get());
    }
    for (const char* key : {"A", "B", "C", "E"}) EXPECT_EQ(KeyOf(fProject->FindRecord(key)), key);
    EXPECT_EQ(fProject->FindRecord("D"), records->GetAt(1)) << "the first record of a repeated key";
    EXPECT_EQ(fProject->FindRecord("Z"), nullptr);

    // Added to an index that is not current: the add rebuilds it.
    records->Append(records->GetAt(0)->Clone());
    TBRefCountedPtr<ITBRecord> late(records->GetAt(0)->Clone(), kTrue);
    late->SetUniqueIdentifier(PMString("F"));
    fProject->AddRecord(late.get());
    EXPECT_EQ(KeyOf(fProject->FindRecord("F")), "F");
}

TEST_F(TBProjectTest, AnExtendedIndexTakesOnTheRecordsAppendedOrIsBuiltWholeWhenTheListsHeadChanged)
{
    Fill({{"SKU", "Name"}, {"B", "Mug"}, {"D", "Lamp"}});
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    auto appended = [&](const char* key) {
        TBRefCountedPtr<ITBRecord> record(records->GetAt(0)->Clone(), kTrue);
        record->SetUniqueIdentifier(PMString(key));
        records->Append(record.get());
        return record.get();
    };
    ITBRecord* first = records->GetAt(0);
    ITBRecord* a = appended("A");
    ITBRecord* repeated = appended("D");
    fProject->ExtendIndex();
    EXPECT_EQ(fProject->FindRecord("A"), a);
    EXPECT_EQ(fProject->FindRecord("B"), first);
    EXPECT_EQ(fProject->FindRecord("D"), records->GetAt(1)) << "the first record of a repeated key";
    EXPECT_NE(fProject->FindRecord("D"), repeated);

    // The first record gone: what the index held no longer opens the list.
    records->GetList().Remove(0);
    ITBRecord* c = appended("C");
    fProject->ExtendIndex();
    EXPECT_EQ(fProject->FindRecord("B"), nullptr);
    EXPECT_EQ(fProject->FindRecord("C"), c);
    EXPECT_EQ(fProject->FindRecord("A"), a);
}

// A refresh leaves the index as it stands only while no key changed and the list is the one it
// holds: a key set, a key rebuilt from a changed field and records trading places are found.
TEST_F(TBProjectTest, ARefreshedIndexFindsKeysChangedSinceItWasBuilt)
{
    Fill({{"SKU", "Name"}, {"B", "Mug"}, {"D", "Lamp"}, {"F", "Desk"}}, {"SKU"});
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    ITBRecord* b = records->GetAt(0);
    ITBRecord* d = records->GetAt(1);
    ITBRecord* f = records->GetAt(2);
    fProject->RefreshIndex();
    EXPECT_EQ(fProject->FindRecord("D"), d);

    b->SetUniqueIdentifier(PMString("Q"));
    fProject->RefreshIndex();
    EXPECT_EQ(fProject->FindRecord("Q"), b);
    EXPECT_EQ(fProject->FindRecord("B"), nullptr);

    EXPECT_EQ(fProject->FindRecord("D"), d);  // the last lookup remembered
    d->GetFieldByIndex(0)->SetContent_Raw(PMString("R"));
    d->BuildUniqueIdentifier();
    fProject->RefreshIndex();
    EXPECT_EQ(fProject->FindRecord("R"), d);
    EXPECT_EQ(fProject->FindRecord("D"), nullptr);

    TBRefCountedList<ITBRecord>& list = records->GetList();
    ASSERT_TRUE(list.Permute(0, {2, 0, 1}));
    fProject->RefreshIndex();
    EXPECT_EQ(fProject->FindRecord("F"), f);
    EXPECT_EQ(fProject->FindRecord("Q"), b);
    EXPECT_TRUE(fProject->IndexHoldsList(records));
}

// The index reads the records where the list holds them: a list rearranged or given another
// record behind its back (a search's sort, a script's list) is still looked up as it stands,
// and the project's own sort by index leaves an index that holds the list.
TEST_F(TBProjectTest, LookupsFollowTheListWhereverItsRecordsMove)
{
    Fill({{"SKU", "Name"}, {"B", "Mug"}, {"D", "Lamp"}, {"F", "Desk"}, {"H", "Vase"}}, {"SKU"});
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    const std::vector<ITBRecord*> held(records->begin(), records->end());
    const auto findsEach = [&](const std::string& why) {
        for (ITBRecord* record : *records)
            EXPECT_EQ(fProject->FindRecord(record->GetUniqueIdentifier()), record)
                << why << ": " << KeyOf(record);
    };
    for (const int32 index : {3, 1, 0, 2}) held[static_cast<size_t>(index)]->SetIndex(index == 3 ? 0 : index + 1);
    records->SortByIndex();
    ASSERT_EQ(KeyOf(records->GetAt(0)), "H");
    findsEach("sorted through the list");

    TBRefCountedPtr<ITBRecord> other(held[1]->Clone(), kTrue);
    other->SetUniqueIdentifier(PMString("K"));
    ASSERT_EQ(KeyOf(records->GetAt(2)), "D");
    EXPECT_EQ(KeyOf(fProject->FindRecordIgnoreWhiteSpace(PMString("D "))), "D");
    records->GetList().Replace(2, other.get());
    EXPECT_EQ(fProject->FindRecordIgnoreWhiteSpace(PMString(" D")), nullptr) << "the record replaced";
    EXPECT_EQ(fProject->FindRecordIgnoreWhiteSpace(PMString("K ")), other.get());
    EXPECT_EQ(fProject->FindRecord("K"), other.get());
    EXPECT_EQ(fProject->FindRecord("D"), nullptr) << "the record replaced";
    findsEach("a record replaced");

    fProject->BuildIndex();
    for (int32 r = 0; r < records->Length(); ++r) records->GetAt(r)->SetIndex(records->Length() - r);
    fProject->SortRecordListByIndex();
    EXPECT_EQ(KeyOf(records->GetAt(0)), "F");
    EXPECT_TRUE(fProject->IndexHoldsList(records));
    findsEach("sorted by the project");
    K2Vector<int32> positions;
    ASSERT_TRUE(fProject->FindRecordPositionsByKey(PMString("K"), positions));
    EXPECT_EQ(positions, K2Vector<int32>{1});
}

// The positions of a key's records come from the index only while it holds the list's
// records, their keys as indexed and each key once; otherwise the caller is told to walk.
TEST_F(TBProjectTest, AKeysRecordPositionsComeFromTheIndexOnlyWhileItTellsThemAll)
{
    Fill({{"SKU", "Name"}, {"B", "Mug"}, {"D", "Lamp"}, {"F", "Desk"}}, {"SKU"});
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    auto positions = [&](const char* key) {
        K2Vector<int32> found{99};
        if (!fProject->FindRecordPositionsByKey(PMString(key), found)) return std::string("walk");
        std::string text;
        for (const int32 at : found) text += std::to_string(at) + " ";
        return text;
    };
    EXPECT_EQ(positions("D"), "1 ");
    EXPECT_EQ(positions("F"), "2 ");
    EXPECT_EQ(positions("d"), "") << "keys compare exactly";
    EXPECT_EQ(positions("Z"), "");

    records->GetAt(0)->SetUniqueIdentifier(PMString("Q"));
    EXPECT_EQ(positions("Q"), "0 ") << "a key changed since the index was built: it is built again";
    EXPECT_EQ(positions("B"), "") << "the old key went with it";

    ASSERT_TRUE(records->GetList().Permute(0, {2, 0, 1}));
    EXPECT_EQ(positions("F"), "walk") << "records traded places";
    fProject->BuildIndex();
    EXPECT_EQ(positions("F"), "0 ");

    TBRefCountedPtr<ITBRecord> repeated(records->GetAt(0)->Clone(), kTrue);
    records->Append(repeated.get());
    EXPECT_EQ(positions("F"), "walk") << "appended without the index";
    fProject->BuildIndex();
    EXPECT_EQ(positions("F"), "walk") << "a key held twice";
}

TEST_F(TBProjectTest, ABlankPaddedKeyIsFoundIgnoringWhiteSpaceThenFromTheCache)
{
    Fill({{"SKU", "Name"}, {" B", "Mug"}, {"A", "Lamp"}});
    EXPECT_EQ(fProject->FindRecord("B"), nullptr);
    InterfacePtr<ITBRecord> found(fProject->QueryRecordIgnoreWhiteSpace(PMString("B  ")));
    EXPECT_EQ(KeyOf(found), " B");
    EXPECT_EQ(KeyOf(fProject->FindRecord("B  ")), " B") << "the cache holds the key as asked";
    EXPECT_EQ(fProject->FindRecord(""), nullptr) << "an empty key never hits the cache";

    // What the look-ups know of the keys follows the records added and the keys changed.
    auto* added = new TBRecord(PMString(" C "));
    added->AddRef();
    fProject->AddRecord(added);
    added->Release();
    EXPECT_EQ(KeyOf(fProject->FindRecordIgnoreWhiteSpace(PMString("C"))), " C ");
    fProject->FindRecordIgnoreWhiteSpace(PMString("A"))->SetUniqueIdentifier(PMString("D "));
    EXPECT_EQ(KeyOf(fProject->FindRecordIgnoreWhiteSpace(PMString("D"))), "D ");
    // Of two keys alike but for white space, the least.
    fProject->FindRecordIgnoreWhiteSpace(PMString("D"))->SetUniqueIdentifier(PMString("B"));
    EXPECT_EQ(KeyOf(fProject->FindRecordIgnoreWhiteSpace(PMString(" B "))), " B");
}

TEST_F(TBProjectTest, ChecksReportDuplicatesFieldNamesAndFieldCounts)
{
    std::vector<std::vector<std::string>> table{{"SKU"}};
    for (int i = 0; i < 25; ++i)
        for (int copy = 0; copy < 2 + (i == 0); ++copy) table.push_back({"K" + std::to_string(100 + i)});
    Fill(table);
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    const auto duplicates = Thrown([&] { fProject->_CheckUniqueIdentifiers(records); });
    EXPECT_EQ(duplicates.first, kTBProductsNotUniqueErr);
    std::string expected;
    for (int i = 0; i < 20; ++i) expected += (i ? ", K" : "K") + std::to_string(100 + i);
    EXPECT_NE(duplicates.second.find(": " + expected), std::string::npos) << duplicates.second;
    EXPECT_EQ(duplicates.second.find("K120"), std::string::npos) << "at most 20 are named";

    Fill({{"Name", "Price", "name "}, {"a", "1", "x"}});
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    EXPECT_EQ(Thrown([&] { fProject->_CheckFieldNamesAreUnique(definitions); }).first, 0) << "other lengths differ";
    Fill({{"Name", "Price", "NAME"}, {"a", "1", "x"}});
    EXPECT_EQ(Thrown([&] { fProject->_CheckFieldNamesAreUnique(definitions); }),
              std::make_pair(kTBFieldNamesNotUniqueErr, std::string("The field name \"Name\" is used more than once.")));

    records->GetAt(0)->RemoveFieldByIndex(2);
    EXPECT_EQ(Thrown([&] { fProject->_CheckFieldsAreConsistent(records, definitions); }),
              std::make_pair(kTBUnexpectedErr, std::string("A record has 2 fields where the data source has 3."
                                                           "\rRecord Description:\rField #1 : a\rField #2 : 1\r")));
}

TEST_F(TBProjectTest, ChangingKeysRebuildsIdentifiersOrKeepsTheOldKeys)
{
    Fill({{"SKU", "Colour", "Size"}, {"1", "red", "S"}, {"2", "red", "M"}, {"3", "blue", "S"}});
    EXPECT_EQ(fProject->ChangeKeys(PMString("Colour||Weight")), kTBKeyFieldIsMissingErr);
    EXPECT_EQ(KeyFields(), "SKU ");

    EXPECT_EQ(fProject->ChangeKeys(PMString("Colour")), kTBProductsNotUniqueErr);
    EXPECT_EQ(KeyFields(), "SKU ");
    EXPECT_EQ(KeyOf(fProject->FindRecord("2")), "2") << "the old identifiers and index are back";

    EXPECT_EQ(fProject->ChangeKeys(PMString("Colour||Size")), 0);
    EXPECT_EQ(KeyFields(), "Colour Size ");
    EXPECT_EQ(fProject->FindRecord("2"), nullptr);
    ASSERT_NE(fProject->FindRecord("red||M"), nullptr) << KeyOf(fProject->FindRecord("red||M"));
    EXPECT_TRUE(fs::exists(fSandbox / "Workspace/Shop/Data/Fields.xml")) << "the new keys are saved";
}

TEST_F(TBProjectTest, ANewEmptyRecordTakesTheKeyItemsInKeyFieldOrder)
{
    Fill({{"A", "B", "C"}, {"x", "y", "z"}}, {"A", "C"});
    EXPECT_EQ(fProject->AddNewEmptyRecord(PMString("x||z")), nullptr) << "that key exists";
    ITBRecord* added = fProject->AddNewEmptyRecord(PMString("n"));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->GetSynchroniseStatus(), ITBRecord::kInserted);
    EXPECT_EQ(added->GetFieldByIndex(0)->GetContent().GetUTF8String(), "n");
    EXPECT_EQ(added->GetFieldByIndex(2)->GetContent().GetUTF8String(), "");
    EXPECT_EQ(fProject->FindRecord(added->GetUniqueIdentifier()), added);
    EXPECT_EQ(added->GetIndex(), 1);
}

}  // namespace

// ---- Synchronisation through the scripted "Test" provider: the project is an object of
// the provider's class.

class TBProjectSynchroniseTest : public TBProjectTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(FilesHostFixture::SetUp());
        SetWorkspace(fSandbox / "Workspace");
        fs::create_directories(fSandbox / "Workspace/Shop/Data");
        RegisterTestDataProviders({"Test"});
        fProjectInterface =
            InterfacePtr<ITBProject>(OpenTestProject("Shop", TestProviderClass(0)), IID_ITBPROJECT);
        fProject = dynamic_cast<TBProject*>(fProjectInterface.get());
        ASSERT_TRUE(fProject);
        InterfacePtr<ITBDataProvider> provider(fProject, IID_ITBDATAPROVIDER);
        ASSERT_TRUE(provider) << "the project carries its provider";
        provider->SetSpecifier(PMString("shop.test"));
        TestProviderScript().fTable = {{"SKU", "Name", "Price"}, {"2", "Mug", "4"}, {"1", "Lamp", "9"}};
    }

    std::pair<int32, std::string> Synchronise(ITBProject::eSynchronizeType type = ITBProject::eForceRefresh)
    {
        int16 fieldsChanged = 0;
        uint32 unchanged = 0, added = 0, updated = 0, deleted = 0;
        PMString error("untouched");
        const int32 code = fProject->DoSynchronize(fieldsChanged, unchanged, added, updated, deleted, error, type, 0);
        fAdded = added;
        return {code, error.GetUTF8String()};
    }
    std::vector<std::string> Records() const
    {
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        std::vector<std::string> keys;
        for (ITBRecord* record : *records) keys.push_back(KeyOf(record));
        return keys;
    }

    uint32 fAdded = 0;
};

TEST_F(TBProjectSynchroniseTest, AFullRefreshTakesTheSourceKeepingTheProjectsSettingsByName)
{
    // The project already knows "Name", as its key field.
    Fill({{"Name"}, {"old"}});
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    definitions->GetByIndex(0)->SetKeyField(kTrue);
    const PMString name = definitions->GetByIndex(0)->GetName();

    HeadlessUser::Get().QueueAlertAnswer(1);
    EXPECT_EQ(Synchronise(), std::make_pair(0, std::string("untouched")));
    ASSERT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).size(), 1u) << "deleting \"old\" was agreed to";
    EXPECT_EQ(Records(), (std::vector<std::string>{"2||Mug", "1||Lamp"}));
    EXPECT_EQ(KeyFields(), "SKU Name ") << "the source's key and the project's own";
    EXPECT_EQ(definitions->GetByIndex(1)->GetName(), name) << "the project's definition keeps its place by name";
    EXPECT_EQ(KeyOf(fProject->FindRecord("1||Lamp")), "1||Lamp");
    EXPECT_EQ(fAdded, 0u) << "a full refresh compares nothing";
    EXPECT_EQ(fProject->GetLoadState(), 3);
    EXPECT_EQ(fProject->GetSynchroniseCount(), 1u);
    EXPECT_EQ(fProject->GetRevisionNumber(), 2u);
    EXPECT_TRUE(fs::exists(fSandbox / "Workspace/Shop/Data/Fields.xml"));
    EXPECT_EQ(TestProviderScript().fLoadCalls, 1);
}

TEST_F(TBProjectSynchroniseTest, ScriptedReadFailuresMapToTheirCodesAndChangeNothing)
{
    Fill({{"SKU"}, {"kept"}});
    struct Row {
        int32 fAnswer;
        const char* fText;
        int32 fCode;
        const char* fMessage;
    };
    const Row rows[] = {
        {6, "disk on fire", kTBSyncErr, "The data source could not be read: disk on fire"},
        {6, "", kTBSilentErr, ""},
        {2, "ignored", kTBSilentErr, ""},
        {4, "", kCancel, ""},
        {9, "", kTBSyncErr, "The data source could not be read: shop.test"},
    };
    for (const Row& row : rows) {
        TestProviderScript().fAnswer = row.fAnswer;
        TestProviderScript().fErrorText = row.fText;
        EXPECT_EQ(Synchronise(), std::make_pair(row.fCode, std::string(row.fMessage))) << row.fAnswer;
        EXPECT_EQ(Records(), std::vector<std::string>{"kept"});
        EXPECT_EQ(fProject->GetSynchroniseCount(), 0u);
    }
}

TEST_F(TBProjectSynchroniseTest, FaultySourcesFailVisiblyAndChangeNothing)
{
    Fill({{"SKU"}, {"kept"}}, {"SKU"});
    TestProviderScript().fTable = {{"SKU", "Name"}, {"1", "a"}, {"1", "b"}};
    EXPECT_EQ(Synchronise().first, kTBProductsNotUniqueErr);
    TestProviderScript().fTable = {{"SKU", "sku"}, {"1", "a"}};
    EXPECT_EQ(Synchronise().first, kTBFieldNamesNotUniqueErr);
    EXPECT_EQ(Records(), std::vector<std::string>{"kept"});
    EXPECT_EQ(fProject->GetSynchroniseCount(), 0u);
}


// Blank rows go wherever they stand (first, side by side, last, white space of several kinds),
// the others keep their order, are cleansed with one warning and stamped with the host's time.
TEST_F(TBProjectSynchroniseTest, AFullRefreshDropsBlankRowsAnywhereAndCleansesAndStampsTheRest)
{
    HostClock::SetFixedTime(IDTime(0x0123456789ABCDEFull));
    const auto now = static_cast<uint32>(HostClock::Now().GetUnixTime());
    TestProviderScript().fTable = {{"SKU", "Name", "Price"}, {" ", "", "\t"}, {"1", "Lamp", "9"},
                                   {"", "", ""},             {"\xC2\xA0", " ", ""}, {"2", "Mu\x01g", "4"},
                                   {"3", " Vase", ""},       {"", " ", ""}};
    HeadlessUser::Get().ClearRecord();
    ASSERT_EQ(Synchronise().first, 0);
    EXPECT_EQ(Records(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(fProject->FindRecord(PMString("2"))->GetFieldByName(PMString("Name"))->GetContent(), PMString("Mug"));
    EXPECT_EQ(fProject->FindRecord(PMString("3"))->GetFieldByName(PMString("Name"))->GetContent(), PMString(" Vase"));
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].fText.GetUTF8String(), "Control characters were removed from the data.");
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    for (ITBRecord* record : *records) EXPECT_EQ(record->GetTimeStamp(), now) << KeyOf(record);
    HostClock::UseSystemClock();
}

// ---- Synchronising against what the project holds: statuses, counts, fields and keys.

class TBProjectCompareTest : public TBProjectSynchroniseTest {
protected:
    struct Counts {
        int16 fFields = 0;
        uint32 fUnchanged = 0, fNew = 0, fUpdated = 0, fDeleted = 0;
        int32 fCode = 0;
        std::string fError;
    };
    Counts Run(ITBProject::eSynchronizeType type = ITBProject::eNormal)
    {
        Counts c;
        PMString error;
        c.fCode = fProject->DoSynchronize(c.fFields, c.fUnchanged, c.fNew, c.fUpdated, c.fDeleted, error, type, 0);
        c.fError = error.GetUTF8String();
        return c;
    }
    // The project's definitions (name, key and custom flags), records (key, status, raw
    // contents) and counters, one line each.
    std::string Dump() const
    {
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        std::string out;
        for (int32 i = 0; i < definitions->Length(); ++i) {
            ITBFieldDefinition* d = definitions->GetByIndex(static_cast<uint32>(i));
            out += "def " + d->GetName().GetUTF8String() + (d->IsKeyField() ? " key" : "") +
                   (d->IsCustomField() ? " custom" : "") + "\n";
        }
        for (ITBRecord* record : *records) {
            out += KeyOf(record) + " [" + std::to_string(record->GetSynchroniseStatus()) + "]";
            for (ITBField* field : *record) out += " " + field->GetContent().GetUTF8String();
            out += "\n";
        }
        out += "sync " + std::to_string(fProject->GetSynchroniseCount()) + " revision " +
               std::to_string(fProject->GetRevisionNumber()) + "\n";
        return out;
    }
    // The project holds the source's fields (SKU the key) but has never been synchronised.
    void DefineShop() { Fill({{"SKU", "Name", "Price"}}, {"SKU"}); }

    using Table = std::vector<std::vector<std::string>>;
    // The records read where they lie: keys, statuses, positions, contents and marks.
    std::string StoredCells() const
    {
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        std::string out;
        for (ITBRecord* record : *records) {
            auto* plain = dynamic_cast<TBRecord*>(record);
            out += KeyOf(record) + " [" + std::to_string(record->GetSynchroniseStatus()) + "] @" +
                   std::to_string(record->GetIndex());
            for (int32 i = 0; plain && i < plain->GetNumberOfFields(); ++i) {
                std::u16string content;
                plain->AppendContentOf(i, content);
                const auto marks = TBRecord::FlagsAt(record, i) &
                                   (ITBField::kUpdatedBySync | ITBField::kUpdatedByUser | ITBField::kDataField);
                out += " " + PMString(content).GetUTF8String() + "/" + std::to_string(marks);
            }
            out += "\n";
        }
        return out;
    }
    // Every record of the list, and no other, is found under its key.
    bool IndexFindsEveryRecord() const
    {
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        for (ITBRecord* record : *records)
            if (fProject->FindRecord(record->GetUniqueIdentifier()) != record) return false;
        return !fProject->FindRecord(PMString("no such key"));
    }
    // The project defined with the fields of `header` (its first the key), synchronised with
    // each source in turn: per step the code, error, counts, alerts and StoredCells(), then
    // Dump(). `before` runs ahead of each step.
    std::vector<std::string> SynchroniseEach(const std::vector<std::string>& header, const std::vector<Table>& sources,
                                             const std::function<void(size_t)>& before = {})
    {
        std::vector<std::string> seen;
        Fill({header}, {header.front()});
        for (size_t s = 0; s < sources.size(); ++s) {
            if (before) before(s);
            Table table{header};
            table.insert(table.end(), sources[s].begin(), sources[s].end());
            TestProviderScript().fTable = table;
            HeadlessUser::Get().ClearRecord();
            const Counts c = Run();
            std::string step = "step " + std::to_string(s) + ": " + std::to_string(c.fCode) + " " + c.fError + " " +
                               std::to_string(c.fFields) + " " + std::to_string(c.fUnchanged) + " " +
                               std::to_string(c.fNew) + " " + std::to_string(c.fUpdated) + " " +
                               std::to_string(c.fDeleted) + "\n";
            for (const UserEvent& alert : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
                step += alert.ToString() + "\n";
            step += IndexFindsEveryRecord() ? "" : "the index misses a record\n";
            seen.push_back(step + StoredCells());
        }
        seen.push_back(Dump());
        return seen;
    }
    // Another project of the Test provider, named `name`, in place of the one of the fixture.
    void OpenTwin(const char* name)
    {
        fs::create_directories(fSandbox / "Workspace" / name / "Data");
        fProjectInterface = InterfacePtr<ITBProject>(OpenTestProject(name, TestProviderClass(0)), IID_ITBPROJECT);
        fProject = dynamic_cast<TBProject*>(fProjectInterface.get());
        ASSERT_TRUE(fProject);
        InterfacePtr<ITBDataProvider>(fProject, IID_ITBDATAPROVIDER)->SetSpecifier(PMString("shop.test"));
        HeadlessUser::Get().ResetDontShowAgain();
    }
    ITBFieldDefinition* Definition(const char* name) const
    {
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        return definitions->GetByName(PMString(name));
    }
};

TEST_F(TBProjectCompareTest, RecordsAreMarkedNewUpdatedAndDeletedAndTheDeletedArePurged)
{
    DefineShop();
    TestProviderScript().fTable = {{"SKU", "Name", "Price"}, {"1", "Lamp", "9"}, {"2", "Mug", "4"}, {"3", "Vase", "3"}};
    const Counts first = Run();
    EXPECT_EQ(first.fCode, 0) << first.fError;
    EXPECT_EQ(first.fNew, 3u);
    EXPECT_EQ(Dump(), "def SKU key\ndef Name\ndef Price\n1 [0] 1 Lamp 9\n2 [0] 2 Mug 4\n3 [0] 3 Vase 3\n"
                      "sync 1 revision 2\n")
        << "the first synchronisation counts every record as new but marks none";

    TestProviderScript().fTable = {{"SKU", "Name", "Price"}, {"1", "Lamp", "12"}, {"3", "Vase", "3"}, {"4", "Bowl", "7"}};
    const Counts second = Run();
    EXPECT_EQ(second.fCode, 0) << second.fError;
    EXPECT_EQ(std::vector<uint32>({second.fUnchanged, second.fNew, second.fUpdated, second.fDeleted}),
              std::vector<uint32>({1, 1, 1, 1}));
    EXPECT_EQ(second.fFields, 0);
    EXPECT_EQ(Dump(), "def SKU key\ndef Name\ndef Price\n1 [1] 1 Lamp 12\n3 [0] 3 Vase 3\n4 [2] 4 Bowl 7\n"
                      "sync 2 revision 3\n")
        << "the missing record was purged once the synchronisation was done";
    EXPECT_EQ(fProject->FindRecord("2"), nullptr);
    ASSERT_TRUE(fProject->FindRecord("4"));
}

// A purge of a few records of many takes them out of the index where it stands: every record
// left and every new one is found under its key, none purged is, and the next synchronisation
// matches every row with its record.
TEST_F(TBProjectCompareTest, AfterAPurgeOfAFewRecordsEveryKeyLeftIsFoundAndNoneGone)
{
    DefineShop();
    const auto table = [](bool second) {
        Table made{{"SKU", "Name", "Price"}};
        for (int32 i = 0; i < 40 + (second ? 2 : 0); ++i) {
            if (second && (i == 0 || i == 17 || i == 30)) continue;
            made.push_back({"K" + std::to_string(i), (second && i == 8 ? "Lamp " : "Mug ") + std::to_string(i),
                            std::to_string(i)});
        }
        return made;
    };
    TestProviderScript().fTable = table(false);
    ASSERT_EQ(Run().fCode, 0);
    TestProviderScript().fTable = table(true);
    const Counts second = Run();
    ASSERT_EQ(second.fCode, 0) << second.fError;
    EXPECT_EQ(std::vector<uint32>({second.fNew, second.fUpdated, second.fDeleted}), std::vector<uint32>({2, 1, 3}));
    for (int32 i = 0; i < 42; ++i) {
        const std::string key = "K" + std::to_string(i);
        ITBRecord* found = fProject->FindRecord(PMString(key.c_str()));
        if (i == 0 || i == 17 || i == 30) {
            EXPECT_EQ(found, nullptr) << key;
            continue;
        }
        ASSERT_TRUE(found) << key;
        EXPECT_EQ(found->GetUniqueIdentifier().GetUTF8String(), key);
        EXPECT_EQ(found->GetFieldByName(PMString("Name"))->GetContent().GetUTF8String(),
                  (i == 8 ? "Lamp " : "Mug ") + std::to_string(i));
    }
    const Counts third = Run();
    ASSERT_EQ(third.fCode, 0) << third.fError;
    EXPECT_EQ(std::vector<uint32>({third.fUnchanged, third.fNew, third.fUpdated, third.fDeleted}),
              std::vector<uint32>({39, 0, 0, 0}));
}

// Synchronisation after synchronisation, each purging a few records (one of them two fifths)
// and adding some, the source's rows now in their order and now reversed: the list stands in
// the source's order, every record left is found under its key, none purged is, and a last
// synchronisation of the same rows finds each unchanged.
TEST_F(TBProjectCompareTest, PurgeAfterPurgeTheListKeepsTheSourcesOrderAndFindsEveryKeyLeft)
{
    DefineShop();
    std::vector<int32> keys;
    int32 next = 0;
    for (; next < 60; ++next) keys.push_back(next);
    const auto table = [&keys](bool reversed) {
        Table made{{"SKU", "Name", "Price"}};
        for (const int32 k : keys) made.push_back({"K" + std::to_string(k), "Mug " + std::to_string(k), std::to_string(k)});
        if (reversed) std::reverse(made.begin() + 1, made.end());
        return made;
    };
    TestProviderScript().fTable = table(false);
    ASSERT_EQ(Run().fCode, 0);
    std::vector<int32> purged;
    for (int32 round = 0; round < 9; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<size_t> going = {0, static_cast<size_t>(round * 7 + 5) % keys.size(), keys.size() - 1};
        if (round == 4)
            for (size_t i = 1; i + 1 < keys.size(); i += 5) going.insert(going.end(), {i, i + 1});
        std::sort(going.begin(), going.end());
        going.erase(std::unique(going.begin(), going.end()), going.end());
        for (auto g = going.rbegin(); g != going.rend(); ++g) {
            purged.push_back(keys[*g]);
            keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(*g));
        }
        for (int32 a = 0; a < 4; ++a) keys.push_back(next++);
        const bool reversed = round % 2 == 1;
        TestProviderScript().fTable = table(reversed);
        const Counts c = Run();
        ASSERT_EQ(c.fCode, 0) << c.fError;
        EXPECT_EQ(std::vector<uint32>({c.fNew, c.fDeleted}), std::vector<uint32>({4, static_cast<uint32>(going.size())}));
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        std::vector<std::string> order;
        for (ITBRecord* record : *records) order.push_back(KeyOf(record));
        std::vector<std::string> expected;
        for (size_t r = 1; r < TestProviderScript().fTable.size(); ++r) expected.push_back(TestProviderScript().fTable[r][0]);
        EXPECT_EQ(order, expected);
        // Handed out, the list is compared with what the index holds: it still holds it.
        records->GetList();
        EXPECT_TRUE(fProject->IndexHoldsList(records));
        for (const int32 k : keys) {
            ITBRecord* found = fProject->FindRecord(PMString(("K" + std::to_string(k)).c_str()));
            ASSERT_TRUE(found) << k;
            EXPECT_EQ(found->GetFieldByName(PMString("Name"))->GetContent().GetUTF8String(), "Mug " + std::to_string(k));
        }
        for (const int32 k : purged) EXPECT_EQ(fProject->FindRecord(PMString(("K" + std::to_string(k)).c_str())), nullptr) << k;
    }
    const Counts last = Run();
    ASSERT_EQ(last.fCode, 0) << last.fError;
    EXPECT_EQ(std::vector<uint32>({last.fUnchanged, last.fNew, last.fUpdated, last.fDeleted}),
              std::vector<uint32>({static_cast<uint32>(keys.size()), 0, 0, 0}));
}

TEST_F(TBProjectCompareTest, ExcludedFieldsKeepTheirContentOrDoNotFlagTheirRecord)
{
    DefineShop();
    TestProviderScript().fTable = {{"SKU", "Name", "Price"}, {"1", "Lamp", "9"}, {"2", "Mug", "4"}};
    ASSERT_EQ(Run().fCode, 0);
    Definition("Name")->SetExcludeFromSynchronize(kTrue);
    Definition("Price")->SetExcludeFromStatusFlagging(kTrue);

    TestProviderScript().fTable = {{"SKU", "Name", "Price"}, {"1", "Lantern", "9"}, {"2", "Mug", "5"}};
    const Counts c = Run();
    EXPECT_EQ(c.fCode, 0) << c.fError;
    EXPECT_EQ(c.fUpdated, 0u);
    EXPECT_EQ(c.fUnchanged, 2u);
    EXPECT_EQ(Dump(), "def SKU key\ndef Name\ndef Price\n1 [0] 1 Lamp 9\n2 [0] 2 Mug 5\nsync 2 revision 3\n");
}

TEST_F(TBProjectCompareTest, KeyFieldsMustStayInTheSourceAndInTheirOrder)
{
    Fill({{"A", "B", "C"}}, {"A", "C"});
    struct Row {
        std::vector<std::string> fHeader;
        int32 fCode;
        const char* fNamed;
    };
    const Row rows[] = {
        {{"A", "B"}, kTBKeyFieldIsMissingErr, "C"},
        {{"C", "B", "A"}, kTBOrderOfKeyFieldsChangedErr, ""},
    };
    const std::string before = Dump();
    for (const Row& row : rows) {
        TestProviderScript().fTable = {row.fHeader, std::vector<std::string>(row.fHeader.size(), "x")};
        const Counts c = Run(ITBProject::eForceRefresh);
        EXPECT_EQ(c.fCode, row.fCode) << row.fHeader.size();
        EXPECT_NE(c.fError.find(row.fNamed), std::string::npos) << c.fError;
        EXPECT_EQ(Dump(), before);
    }
    TestProviderScript().fTable = {{"A", "C", "B"}, {"1", "2", "3"}};
    EXPECT_EQ(Run(ITBProject::eForceRefresh).fCode, 0) << "other fields may move around the keys";
}

TEST_F(TBProjectCompareTest, ASourceWithoutKeysGetsANumberedKeyFieldAndIsRefreshed)
{
    Fill({{"Name", "Price"}});
    Definition("Name")->SetKeyField(kFalse);
    TestProviderScript().fTable = {{"Name", "Price"}, {"Lamp", "9"}, {"Mug", "4"}, {"Vase", "3"}};
    const Counts c = Run();
    EXPECT_EQ(c.fCode, 0) << c.fError;
    EXPECT_EQ(c.fFields, 1) << "runs as a full refresh";
    EXPECT_EQ(Dump(), "def Name\ndef Price\ndef Key key custom\n1 [0] Lamp 9 1\n2 [0] Mug 4 2\n3 [0] Vase 3 3\n"
                      "sync 1 revision 2\n");
}

TEST_F(TBProjectCompareTest, AnsweringNoToChangedFieldsChangesNothingAndFiresNoPostEvent)
{
    DefineShop();
    TestProviderScript().fTable = {{"SKU", "Name", "Price"}, {"1", "Lamp", "9"}};
    ASSERT_EQ(Run().fCode, 0);
    int posts = 0;
    const fs::path post = fSandbox / "Workspace/Scripts/PostSynchronizeWithDataSource.jsx";
    fs::create_directories(post.parent_path());
    std::ofstream(post) << "// counted\n";
    ScriptCallbacks::Map(IDFile(post), [&posts](const IDFile&, RunScriptParams&) {
        ++posts;
        return kSuccess;
    });
    // A new column, and names the project would clean: nothing of it may stick.
    TestProviderScript().fTable = {{"SKU", "Name", "Price", "Colour"}, {"1", "Lamp", "10", "red"}};
    const std::string before = Dump();
    HeadlessUser::Get().QueueAlertAnswer(2);
    const Counts no = Run();
    EXPECT_EQ(std::make_pair(no.fCode, no.fError), std::make_pair(int32{kCancel}, std::string()));
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(posts, 0);

    HeadlessUser::Get().QueueAlertAnswer(1);
    const Counts yes = Run();
    EXPECT_EQ(yes.fCode, 0) << yes.fError;
    EXPECT_EQ(yes.fFields, 1);
    EXPECT_EQ(yes.fUpdated, 1u);
    EXPECT_EQ(Dump(), "def SKU key\ndef Name\ndef Price\ndef Colour\n1 [1] 1 Lamp 10 red\nsync 2 revision 3\n");
    EXPECT_EQ(posts, 1);
}

TEST_F(TBProjectCompareTest, WithANewColumnOnlyTheChangedFieldsAreMarkedUpdated)
{
    DefineShop();
    TestProviderScript().fTable = {{"SKU", "Name", "Price"}, {"1", "Lamp", "9"}, {"2", "Mug", "4"}, {"3", "Vase", "3"}};
    ASSERT_EQ(Run().fCode, 0);
    TestProviderScript().fTable = {{"SKU", "Colour", "Name", "Price"},
                                   {"2", "blue", "Mug", "5"},
                                   {"1", "red", "Lamp", "9"},
                                   {"4", "", "Bowl", "7"}};
    HeadlessUser::Get().QueueAlertAnswer(1);
    const Counts c = Run();
    EXPECT_EQ(c.fCode, 0) << c.fError;
    EXPECT_EQ(std::vector<uint32>({c.fUnchanged, c.fNew, c.fUpdated, c.fDeleted}), std::vector<uint32>({1, 1, 1, 1}));
    EXPECT_EQ(Dump(),
              "def SKU key\ndef Colour\ndef Name\ndef Price\n2 [1] 2 blue Mug 5\n1 [0] 1 red Lamp 9\n"
              "4 [2] 4  Bowl 7\nsync 2 revision 3\n");
    std::string marked;
    for (const char* key : {"1", "2"}) {
        ITBRecord* record = fProject->FindRecord(PMString(key));
        ASSERT_TRUE(record) << key;
        for (ITBField* field : *record)
            if (field->UpdatedBySync()) marked += std::string(key) + "." + field->GetName().GetUTF8String() + " ";
    }
    EXPECT_EQ(marked, "1.Colour 2.Colour 2.Price ") << "a new column is marked in every record";
}

TEST_F(TBProjectCompareTest, ARecordTakenFromASourceOfMostlyKnownRecordsKeepsNoneOfTheOthersValues)
{
    DefineShop();
    std::vector<std::vector<std::string>> table{{"SKU", "Name", "Price"}};
    for (int i = 0; i < 40; ++i) table.push_back({std::to_string(i), "Lamp " + std::to_string(i), "9"});
    TestProviderScript().fTable = table;
    ASSERT_EQ(Run().fCode, 0);
    table.push_back({"new", "Stool", "15"});
    TestProviderScript().fTable = table;
    const Counts c = Run();
    ASSERT_EQ(c.fCode, 0) << c.fError;
    EXPECT_EQ(c.fNew, 1u);
    auto* taken = dynamic_cast<TBRecord*>(fProject->FindRecord(PMString("new")));
    ASSERT_TRUE(taken);
    // It holds its own values only: either as objects of its own or as the one row of a store
    // that kept none of the 40 rows the project already had.
    if (const TBValueStore* store = taken->GetStore()) {
        EXPECT_EQ(store->CountRows(), 1u);
    }
    EXPECT_EQ(taken->GetFieldByName(PMString("Name"))->GetContent(), PMString("Stool"));
    EXPECT_EQ(KeyOf(fProject->FindRecord(PMString("7"))), "7");
}

// The rows a synchronisation compares as it reads them end where the comparison of the whole
// set read ends: the same sources, in turn, go to a project with a createcontent script (which
// sees the whole set) and to its twin without one.
TEST_F(TBProjectCompareTest, ComparingTheRowsAsTheyAreReadEndsAsComparingTheWholeSet)
{
    const std::vector<Table> sources{
        {{"1", "Lamp", "9"}, {"2", "Mug", "4"}, {"3", "Vase", "3"}, {"4", "Bowl", "7"}, {"5", "Cup", "2"},
         {"6", "Jug", "5"}},
        // Unchanged, changed, blank, a duplicate of an unchanged row, a control character in an
        // unchanged one, new, one gone.
        {{"1", "Lamp", "9"}, {"2", "Mug", "5"}, {" ", "", "\t"}, {"3", "Vase", "3"}, {"3", "Vase", "3"},
         {"4", "Bo\x01wl", "7"}, {"7", "Pot", "8"}, {"5", "Cup", "2"}},
        // The user changed record 5 before this one (below); duplicates of a changed row and of a
        // new one.
        {{"1", "Lamp", "9"}, {"2", "Mug", "6"}, {"2", "Mug", "6"}, {"3", "Vase", "3"}, {"4", "Bowl", "7"},
         {"5", "Cup", "2"}, {"7", "Pot", "8"}, {"8", "Tray", "1"}, {"8", "Tray", "1"}},
        // A key repeated with another content after an unchanged row, and after a duplicate of
        // one: refused, nothing changes.
        {{"1", "Lamp", "9"}, {"3", "Vase", "3"}, {"3", "Vase", "3"}, {"3", "Vase", "4"}, {"2", "Mug", "6"},
         {"1", "Lamp", "10"}, {"4", "Bowl", "7"}, {"5", "Cup", "2"}, {"7", "Pot", "8"}, {"8", "Tray", "1"}},
        // Every row as the project holds it, in another order, one gone.
        {{"8", "Tray", "1"}, {"7", "Pot", "8"}, {"5", "Cup", "2"}, {"4", "Bowl", "7"}, {"3", "Vase", "3"},
         {"2", "Mug", "6"}},
    };
    auto synchroniseAll = [&] {
        return SynchroniseEach({"SKU", "Name", "Price"}, sources, [this](size_t s) {
            if (s != 2) return;
            ITBRecord* record = fProject->FindRecord(PMString("5"));
            record->GetFieldByName(PMString("Price"))->SetContent(PMString("3"), ITBField::kContentSourceDefault, record);
        });
    };

    const fs::path script = fSandbox / "Workspace/Scripts/createcontent.lua";
    fs::create_directories(script.parent_path());
    std::ofstream(script) << "local unused = records:size()\n";
    const std::vector<std::string> wholeSet = synchroniseAll();
    fs::remove(script);

    ASSERT_NO_FATAL_FAILURE(OpenTwin("Twin"));
    const std::vector<std::string> asRead = synchroniseAll();

    ASSERT_EQ(asRead.size(), wholeSet.size());
    for (size_t s = 0; s < asRead.size(); ++s) EXPECT_EQ(asRead[s], wholeSet[s]);
    EXPECT_NE(wholeSet[3].find("belong to more than one record: 1, 3 "), std::string::npos) << wholeSet[3];
}

// A source that gives its rows as cells has most of them compared before a record is made of
// them: what the project holds after each step is what it holds when every row is made a
// record first, and when the whole set is compared.
TEST_F(TBProjectCompareTest, RowsComparedAsTheirCellsEndAsRowsComparedAsRecords)
{
    const std::vector<std::string> header{"SKU", "Name", "Price", "Note"};
    const std::vector<Table> sources{
        {{"1", "Lamp", "9", "a"}, {"2", "Mug", "4", "b"}, {"3", "Vase", "3", "c"}, {"4", "Bowl", "7", "d"},
         {"5", "Cr\xC3\xA8me", "2", "br\xC3\xBBl\xC3\xA9" "e"}, {"6", "Jug", "5", "e"}, {"7", "Tray", "1", "f"}},
        // Only the last column of 2 changed, 3 under another key, 1 repeated as it is, 4 given a
        // last cell beyond ASCII, 5 as it was beyond ASCII, 6 short of its last cell, 7 given a
        // trailing space.
        {{"1", "Lamp", "9", "a"}, {"2", "Mug", "4", "b2"}, {"1", "Lamp", "9", "a"}, {"3b", "Vase", "3", "c"},
         {"4", "Bowl", "7", "d\xC3\xA9"}, {"5", "Cr\xC3\xA8me", "2", "br\xC3\xBBl\xC3\xA9" "e"}, {"6", "Jug", "5"},
         {"7", "Tray", "1", "f "}},
        // Every row as the project holds it.
        {{"1", "Lamp", "9", "a"}, {"2", "Mug", "4", "b2"}, {"3b", "Vase", "3", "c"}, {"4", "Bowl", "7", "d\xC3\xA9"},
         {"5", "Cr\xC3\xA8me", "2", "br\xC3\xBBl\xC3\xA9" "e"}, {"6", "Jug", "5", ""}, {"7", "Tray", "1", "f "}},
        // A key repeated with another last cell after the row as it is held: refused.
        {{"1", "Lamp", "9", "a"}, {"2", "Mug", "4", "b2"}, {"1", "Lamp", "9", "z"}, {"3b", "Vase", "3", "c"}},
    };

    const fs::path script = fSandbox / "Workspace/Scripts/createcontent.lua";
    fs::create_directories(script.parent_path());
    std::ofstream(script) << "local unused = records:size()\n";
    TestProviderScript().fAsCells = true;
    const std::vector<std::string> wholeSet = SynchroniseEach(header, sources);
    fs::remove(script);

    ASSERT_NO_FATAL_FAILURE(OpenTwin("Records"));
    TestProviderScript().fAsCells = false;
    const std::vector<std::string> asRecords = SynchroniseEach(header, sources);

    ASSERT_NO_FATAL_FAILURE(OpenTwin("Cells"));
    TestProviderScript().fAsCells = true;
    const std::vector<std::string> asCells = SynchroniseEach(header, sources);
    TestProviderScript().fAsCells = false;

    ASSERT_EQ(asCells.size(), wholeSet.size());
    for (size_t s = 0; s < asCells.size(); ++s) {
        EXPECT_EQ(asCells[s], wholeSet[s]) << s;
        EXPECT_EQ(asRecords[s], wholeSet[s]) << s;
    }
    // Unchanged 1 and 5; new 3b; updated 2, 4, 6 and 7; deleted 3. Then all unchanged.
    EXPECT_EQ(wholeSet[1].substr(0, wholeSet[1].find('\n')), "step 1: 0  0 2 1 4 1");
    EXPECT_EQ(wholeSet[2].substr(0, wholeSet[2].find('\n')), "step 2: 0  0 7 0 0 0");
    EXPECT_NE(wholeSet[3].find("belong to more than one record: 1 "), std::string::npos) << wholeSet[3];
}

// Cells are compared with the project's where they lie, eight bytes at a time: a change in a
// long cell's last byte or in the middle of a short one, a control character inside a long
// cell, and a narrow text whose bytes are another text's UTF-8 end as rows compared as
// records; so do the purges of the records that go and come back.
TEST_F(TBProjectCompareTest, CellsComparedByTheirBytesEndAsRowsComparedAsRecords)
{
    const std::vector<std::string> header{"SKU", "Name", "Note"};
    const Table first{{"1", "Lampshade of linen", "a"},
                      {"2", "Chair", "b"},
                      {"3", "Stool", "oak legs and seat"},
                      {"4", "Vase", "\xC3\x83\xC2\xA9"},
                      {"5", "Armchair in oak", "seat of woven cane"}};
    const std::vector<Table> sources{
        first,
        {{"1", "Lampshade of linem", "a"}, {"2", "Chaor", "b"}, {"3", "Stool", "oak legs\x01 and seat"},
         {"4", "Vase", "\xC3\xA9"}, {"5", "Armchair in oak", "seat of woven cane"}},
        {{"1", "Lampshade of linem", "a"}, {"3", "Stool", "oak legs and seat"},
         {"5", "Armchair in oak", "seat of woven cane"}},
        first,
    };
    const auto each = [&](const char* twin, bool cells) {
        OpenTwin(twin);
        TestProviderScript().fAsCells = cells;
        std::vector<std::string> seen = SynchroniseEach(header, sources);
        TestProviderScript().fAsCells = false;
        return seen;
    };
    const std::vector<std::string> asRecords = each("Records", false);
    const std::vector<std::string> asCells = each("Cells", true);
    ASSERT_EQ(asCells.size(), asRecords.size());
    for (size_t s = 0; s < asCells.size(); ++s) EXPECT_EQ(asCells[s], asRecords[s]) << s;
    // Updated 1, 2 and 4; 3 the same once cleansed; then 2 and 4 gone, and back.
    EXPECT_EQ(asCells[1].substr(0, asCells[1].find('\n')), "step 1: 0  0 2 0 3 0");
    EXPECT_EQ(asCells[2].substr(0, asCells[2].find('\n')), "step 2: 0  0 3 0 0 2");
    EXPECT_EQ(asCells[3].substr(0, asCells[3].find('\n')), "step 3: 0  0 2 2 1 0");
}

// A field's mark of a synchronisation's change goes with the next one that finds it as it is,
// whether another field of its record changed then or none did; read from the cells, so that
// no field object is made between the synchronisations.
TEST_F(TBProjectCompareTest, AFieldsMarkOfAChangeGoesWithTheNextSynchronisationThatFindsItAsItIs)
{
    const std::vector<std::string> header{"SKU", "Name", "Price", "Note"};
    const std::vector<Table> sources{
        {{"1", "Lamp", "9", "a"}, {"2", "Mug", "4", "b"}},
        {{"1", "Lamp", "10", "a"}, {"2", "Mug", "4", "b"}},
        {{"1", "Lantern", "10", "a2"}, {"2", "Mug", "4", "b"}},
        {{"1", "Lantern", "10", "a2"}, {"2", "Mug", "4", "b"}},
    };
    const auto marked = [&] {
        std::string marks;
        for (const char* key : {"1", "2"}) {
            const auto* record = dynamic_cast<const TBRecord*>(fProject->FindRecord(PMString(key)));
            if (!record) return std::string("no record ") + key;
            for (int32 i = 0; i < record->GetNumberOfFields(); ++i)
                if (record->FlagsOf(i) & ITBField::kUpdatedBySync)
                    marks += std::string(key) + "." + header[static_cast<size_t>(i)] + " ";
        }
        return marks;
    };
    const auto each = [&](const char* twin, bool cells) {
        OpenTwin(twin);
        TestProviderScript().fAsCells = cells;
        std::vector<std::string> marks;
        SynchroniseEach(header, sources, [&](size_t s) {
            if (s > 1) marks.push_back(marked());
        });
        marks.push_back(marked());
        TestProviderScript().fAsCells = false;
        return marks;
    };
    const std::vector<std::string> expected{"1.Price ", "1.Name 1.Note ", ""};
    EXPECT_EQ(each("Records", false), expected);
    EXPECT_EQ(each("Cells", true), expected);
}

// A synchronisation of rows mostly as the project holds them formats again only the cells no
// longer current; what every record shows after it is what formatting every record again shows,
// whatever changed between two synchronisations: nothing, the definitions' formats, a cell's
// formatted text or a row of the source.
TEST_F(TBProjectCompareTest, ASynchronisationShowsWhatFormattingEveryRecordAgainShows)
{
    DefineShop();
    Definition("Price")->SetType(ITBFieldDefinition::kNumeric);
    TestProviderScript().fTable = {
        {"SKU", "Name", "Price"}, {"1", "Lamp", "9"}, {"2", "Mug", "4.5"}, {"3", "Vase", " 3"}};
    ASSERT_EQ(Run().fCode, 0);
    // Each record's shown texts, numbers and valid marks, read from the cells without making
    // field objects.
    auto shown = [this] {
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        std::string out;
        for (ITBRecord* record : *records) {
            out += KeyOf(record);
            for (int32 i = 0; i < record->GetNumberOfFields(); ++i) {
                std::u16string units;
                TBRecordNumbers::AppendFormattedContent(record, TBRecordNumbers::CellOf(record, i), i, units);
                const auto valid = TBRecord::FlagsAt(record, i) & (ITBField::kFormattedValid | ITBField::kRealValid);
                out += " " + PMString(units).GetUTF8String() + "/" +
                       std::to_string(TBRecord::ContentAsRealAt(record, i)) + "/" + std::to_string(valid);
            }
            out += "\n";
        }
        return out;
    };
    auto cellOf = [this](const char* key) {
        auto* plain = dynamic_cast<TBRecord*>(fProject->FindRecord(PMString(key)));
        return plain && plain->GetStore() ? std::pair<TBValueStore*, uint32>{plain->GetStore(), plain->GetRow()}
                                          : std::pair<TBValueStore*, uint32>{nullptr, 0};
    };
    struct Step {
        const char* fWhat;
        std::function<void()> fApply;
    };
    const std::vector<Step> steps = {
        {"nothing", [] {}},
        {"the number format",
         [this] {
             Definition("Price")->SetNumericOptions(
                 TBNumericOptions(PMString("t"), PMString("#.#%"), TBNumericOptions::kFormatCategoryPercentage));
         }},
        {"a prefix", [this] { Definition("Name")->GetTextOptionsPtr()->SetPrefix(PMString("Item: ")); }},
        {"a formatted text",
         [&] {
             const auto cell = cellOf("3");
             ASSERT_TRUE(cell.first);
             cell.first->SetFormattedText(cell.second, 1, u"Earlier");
         }},
        {"a row of the source", [] { TestProviderScript().fTable[2] = {"2", "Cup", "5"}; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.fWhat);
        step.fApply();
        const Counts c = Run();
        ASSERT_EQ(c.fCode, 0) << c.fError;
        const std::string synchronised = shown();
        fProject->RecreateFormattedContent(1);
        EXPECT_EQ(synchronised, shown());
    }
    // The unchanged records kept their rows and their cells were left as current.
    const auto cell = cellOf("1");
    ASSERT_TRUE(cell.first);
    EXPECT_TRUE(cell.first->IsFormatCurrent(cell.second, 2, Definition("Price")->GetRevisionNumber()));
}

TEST_F(TBProjectCompareTest, ARecordTakesItsTimeStampFromTheFieldFlaggedAsItWhileTheFieldsAreUpdated)
{
    DefineShop();
    Definition("Price")->SetType(ITBFieldDefinition::kNumeric);
    Definition("Price")->SetIsRecordTimestamp(kTrue);
    TestProviderScript().fTable = {{"SKU", "Name", "Price"}, {"1", "Lamp", "1234.9"}, {"2", "Mug", "7"}, {"3", "Vase", ""}};
    Utils<ITBDebugUtils> log;
    ASSERT_TRUE(log);
    log->SetLogging(kTrue);
    HeadlessUser::Get().ClearRecord();
    const Counts c = Run();
    log->SetLogging(kFalse);
    ASSERT_EQ(c.fCode, 0) << c.fError;
    std::string stamps;
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    for (ITBRecord* record : *records) stamps += KeyOf(record) + "=" + std::to_string(record->GetTimeStamp()) + " ";
    EXPECT_EQ(stamps, "1=1234 2=7 3=0 ");

    std::string bars;
    for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kProgress))
        bars += event.ToString() + "\n";
    EXPECT_NE(bars.find("task 0..1"), std::string::npos) << bars;
    EXPECT_NE(bars.find("\"Updating fields\""), std::string::npos) << bars;
    std::ostringstream text;
    text << std::ifstream(fSandbox / "Workspace/Tabrova Zodi Log.txt").rdbuf();
    const size_t starts = text.str().find("::CreateFormattedContentForCustomFields starts");
    const size_t ends = text.str().find("::CreateFormattedContentForCustomFields ends");
    EXPECT_NE(starts, std::string::npos) << text.str();
    EXPECT_NE(ends, std::string::npos) << text.str();
    EXPECT_LT(starts, ends) << text.str();
}

TEST_F(TBProjectCompareTest, TheCreateContentScriptReworksTheRecordsReadOrFailsClearly)
{
    DefineShop();
    TestProviderScript().fTable = {{"SKU", "Name", "Price"}, {"1", "Lamp", "9"}, {"2", "Mug", "4"}, {"3", "Vase", "3"}};
    const fs::path script = fSandbox / "Workspace/Scripts/createcontent.lua";
    fs::create_directories(script.parent_path());
    std::ofstream(script) << "records:removerecord(2)\n"
                             "for i = 1, records:size() do\n"
                             "  local name = records:getrecord(i):field('Name')\n"
                             "  name:setcontent(name:content() .. '!')\n"
                             "end\n";
    const Counts c = Run();
    EXPECT_EQ(c.fCode, 0) << c.fError;
    EXPECT_EQ(c.fNew, 2u);
    EXPECT_EQ(Dump(), "def SKU key\ndef Name\ndef Price\n1 [0] 1 Lamp! 9\n3 [0] 3 Vase! 3\nsync 1 revision 2\n");

    const std::string before = Dump();
    std::ofstream(script) << "records:removerecord(\n";
    const Counts broken = Run();
    EXPECT_EQ(broken.fCode, kTBMessageErr);
    EXPECT_EQ(broken.fError.rfind("Error in createcontent.lua:\n\n2:", 0), 0u) << broken.fError;
    EXPECT_EQ(Dump(), before);
}

TEST_F(TBProjectCompareTest, LuaEventScriptsRunAroundSynchronisingAndAFailingOneStopsIt)
{
    DefineShop();
    TestProviderScript().fTable = {{"SKU", "Name", "Price"}, {"1", "Lamp", "9"}};
    const fs::path scripts = fSandbox / "Workspace/Scripts";
    const fs::path log = fSandbox / "events.txt";
    fs::create_directories(scripts);
    const auto appender = [&log](const char* line) {
        return "local f = assert(io.open('" + log.string() + "', 'a'))\nf:write('" + line + "\\n')\nf:close()\n";
    };
    std::ofstream(scripts / "PreSynchronizeWithDataSource.lua") << appender("pre");
    std::ofstream(scripts / "PostSynchronizeWithDataSource.lua") << appender("post");
    // A host script of the same event hides the Lua one.
    int hostPosts = 0;
    std::ofstream(scripts / "PostSynchronizeWithDataSource.jsx") << "// counted\n";
    ScriptCallbacks::Map(IDFile(scripts / "PostSynchronizeWithDataSource.jsx"),
                         [&hostPosts](const IDFile&, RunScriptParams&) {
                             ++hostPosts;
                             return kSuccess;
                         });
    ASSERT_EQ(Run().fCode, 0);
    std::ifstream read(log);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(read), {}), "pre\n");
    EXPECT_EQ(hostPosts, 1);

    std::ofstream(scripts / "PreSynchronizeWithDataSource.lua") << "error('catalogue is locked')\n";
    TestProviderScript().fTable = {{"SKU", "Name", "Price"}, {"1", "Lamp", "12"}};
    const std::string before = Dump();
    const Counts stopped = Run();
    EXPECT_EQ(stopped.fCode, 1);
    EXPECT_NE(stopped.fError.find("catalogue is locked"), std::string::npos) << stopped.fError;
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(hostPosts, 1);
}

TEST_F(TBProjectCompareTest, RecordCleanUpsBeforeComparing)
{
    // Fill down, blank records (the first one too) and duplicates.
    Fill({{"SKU", "Group"}}, {"SKU"});
    Definition("Group")->SetFillDownOnSynchronize(kTrue);
    TestProviderScript().fTable = {{"SKU", "Group"}, {" ", ""}, {"1", "A"}, {"2", ""}, {"3", "B"}, {"4", ""},
                                   {"1", "A"}};
    HeadlessUser::Get().QueueAlertAnswer(1);
    const Counts c = Run();
    EXPECT_EQ(c.fCode, 0) << c.fError;
    EXPECT_EQ(Dump(), "def SKU key\ndef Group\n1 [0] 1 A\n2 [0] 2 A\n3 [0] 3 B\n4 [0] 4 B\nsync 1 revision 2\n");
    EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).size(), 1u) << "the duplicate was announced";
}

TEST_F(TBProjectCompareTest, ARowWhoseKeyFieldIsFilledDownToAnEqualRowsIsItsDuplicate)
{
    // The second row's key was made before its empty key field was filled down: the keys
    // differ, the records do not.
    Fill({{"SKU", "Group"}}, {"SKU"});
    Definition("SKU")->SetFillDownOnSynchronize(kTrue);
    TestProviderScript().fTable = {{"SKU", "Group"}, {"1", "A"}, {"", "A"}, {"2", "B"}};
    HeadlessUser::Get().QueueAlertAnswer(1);
    const Counts c = Run();
    EXPECT_EQ(c.fCode, 0) << c.fError;
    EXPECT_EQ(Dump(), "def SKU key\ndef Group\n1 [0] 1 A\n2 [0] 2 B\nsync 1 revision 2\n");
    EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).size(), 1u) << "the duplicate was announced";
}

TEST_F(TBProjectCompareTest, OnlyTheFirstOfEachGroupOfEqualRecordsStaysInItsPlace)
{
    // Equal records anywhere in the source, three of one; records equal but in one field stay.
    Fill({{"SKU", "Group", "Note"}}, {"SKU", "Note"});
    TestProviderScript().fTable = {{"SKU", "Group", "Note"}, {"1", "A", "x"}, {"2", "B", "x"}, {"1", "A", "x"},
                                   {"1", "A", "y"},          {"2", "B", "x"}, {"3", "A", "x"}, {"1", "A", "x"},
                                   {"1", "B", "x "}};
    HeadlessUser::Get().QueueAlertAnswer(1);
    const Counts c = Run();
    EXPECT_EQ(c.fCode, 0) << c.fError;
    EXPECT_EQ(Dump(), "def SKU key\ndef Group\ndef Note key\n1||x [0] 1 A x\n2||x [0] 2 B x\n1||y [0] 1 A y\n"
                      "3||x [0] 3 A x\n1||x  [0] 1 B x \nsync 1 revision 2\n");
}

// ---- Snapshot

class TBProjectSnapshotTest : public TBProjectTest {
protected:
    fs::path SnapshotFile() const { return fSandbox / "Workspace/Shop/Data/Snapshot.dat"; }
    std::vector<std::string> Contents() const
    {
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        std::vector<std::string> rows;
        for (ITBRecord* record : *records) {
            std::string row = KeyOf(record) + ":";
            for (int32 f = 0; f < record->GetNumberOfFields(); ++f)
                row += " " + record->GetFieldByIndex(static_cast<int16>(f))->GetContent().GetUTF8String().substr(0, 8);
            rows.push_back(row);
        }
        return rows;
    }
    int32 ReadBack()
    {
        int32 version = 0;
        fProject->_ReadSnapshot(3, version);
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        fProject->_ReplaceTBRecordFieldDefinitionsAndBuildKeys(records, definitions);
        return version;
    }
};

TEST_F(TBProjectSnapshotTest, RecordsAndCountersComeBackWithoutTheSource)
{
    Fill({{"SKU", "Name", "Price"}, {"2", "Mug", "4"}, {"1", "Lamp", "9"}});
    fProject->SetSynchroniseCount(4);
    fProject->_WriteSnapshot();
    const std::vector<std::string> written = Contents();
    Fill({{"SKU", "Name", "Price"}, {"9", "other", "0"}});
    fProject->SetSynchroniseCount(0);

    EXPECT_EQ(ReadBack(), 9) << "nothing needs the larger version: the column form, with room for changes";
    EXPECT_EQ(Contents(), written);
    EXPECT_EQ(fProject->GetSynchroniseCount(), 4u);
}

// A column's repeated texts come back stored once, whether the records written held them as
// cells or as field objects of their own (as after a synchronisation's changes).
TEST_F(TBProjectSnapshotTest, RepeatedTextsComeBackStoredOnceWhateverHeldThem)
{
    std::vector<std::vector<std::string>> table{{"SKU", "Name", "Price"}};
    for (int i = 0; i < 60; ++i)
        table.push_back({std::to_string(i), i % 3 == 0 ? "Oak lamp" : i % 3 == 1 ? "Caf\xC3\xA9" : "", i % 2 ? "4" : "9"});
    for (const bool objects : {false, true}) {
        SCOPED_TRACE(objects ? "field objects" : "cells");
        Fill(table);
        const std::vector<std::string> written = Contents();  // which makes every field's object
        if (!objects) Fill(table);
        fProject->_WriteSnapshot();
        Fill({{"SKU", "Name", "Price"}, {"kept", "a", "b"}});
        ASSERT_EQ(ReadBack(), 9);
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        std::set<std::pair<const TBValueStore*, TBTextArena::Ref>> names, prices;
        for (ITBRecord* record : *records) {
            const auto* plain = dynamic_cast<const TBRecord*>(record);
            ASSERT_TRUE(plain && plain->GetStore() && plain->HoldsOnlyCells());
            names.insert({plain->GetStore(), plain->GetStore()->GetContentRef(plain->GetRow(), 1)});
            prices.insert({plain->GetStore(), plain->GetStore()->GetContentRef(plain->GetRow(), 2)});
        }
        EXPECT_EQ(names.size(), 3u) << "two names and the empty text";
        EXPECT_EQ(prices.size(), 2u);
        EXPECT_EQ(Contents(), written);
    }
}

TEST_F(TBProjectSnapshotTest, ADamagedSnapshotFailsAndLeavesTheProjectAsItWas)
{
    Fill({{"SKU", "Name", "Price"}, {"2", "Mug", "4"}, {"1", "Lamp", "9"}});
    fProject->_WriteSnapshot();
    const std::string whole = ReadBytes(SnapshotFile());
    Fill({{"SKU", "Name", "Price"}, {"kept", "a", "b"}});
    fProject->SetRevisionNumber(5);
    const std::vector<std::string> before = Contents();

    WriteBytes(SnapshotFile(), whole.substr(0, whole.size() - 3));
    EXPECT_EQ(Thrown([&] { ReadBack(); }).first, kTBErrorReadingStorageErr);
    EXPECT_EQ(Contents(), before);
    EXPECT_EQ(fProject->GetRevisionNumber(), 5u) << "the counters read before the fault are put back";

    WriteBytes(SnapshotFile(), whole);
    int32 version = 0;
    EXPECT_EQ(Thrown([&] { fProject->_ReadSnapshot(2, version); }).first, kTBUnexpectedErr) << "field count differs";
    EXPECT_EQ(Contents(), before);

    fs::remove(SnapshotFile());
    EXPECT_EQ(Thrown([&] { ReadBack(); }).first, kTBFileNotFoundErr);
}

// The column forms (version 9 as a whole save writes it, and the earlier 7 and 8) cut at any
// byte are refused before any record changes, and so is version 7 with bytes past its last
// column; whole, they bring back texts of every width, and texts a column repeats. Past the
// commit field lies what a save cut short left: it is passed over.
TEST_F(TBProjectSnapshotTest, ASnapshotInColumnsCutAnywhereLeavesTheRecordsAsTheyWere)
{
    Fill({{"SKU", "Name", "Price"}, {"2", "Mug \xE4\xB8\xAD", "4"}, {"1", "", "9"}, {"3", std::string(300, 'x'), ""},
          {"4", "Mug \xE4\xB8\xAD", "4"}, {"5", "Mug \xE4\xB8\xAD", "4"}});
    fProject->_WriteSnapshot();
    const std::vector<std::string> written = Contents();
    const std::string changes = ReadBytes(SnapshotFile());
    ASSERT_EQ(changes.substr(1, 4), std::string("\0\0\0\x09", 4));
    Fill({{"SKU", "Name", "Price"}, {"kept", "a", "b"}});
    const std::vector<std::string> before = Contents();
    const std::string columns = SnapshotEarlierColumnFormOf(changes, 7);
    ASSERT_FALSE(columns.empty());
    for (const std::string& whole : {columns, SnapshotEarlierColumnFormOf(changes, 8), changes}) {
        SCOPED_TRACE(static_cast<int>(whole[4]));
        for (size_t length = 0; length < whole.size(); ++length) {
            WriteBytes(SnapshotFile(), whole.substr(0, length));
            EXPECT_NE(Thrown([&] { ReadBack(); }).first, 0) << length;
            EXPECT_EQ(Contents(), before) << length;
        }
        WriteBytes(SnapshotFile(), whole);
        EXPECT_EQ(Thrown([&] { ReadBack(); }).first, 0);
        EXPECT_EQ(Contents(), written);
        Fill({{"SKU", "Name", "Price"}, {"kept", "a", "b"}});
    }
    WriteBytes(SnapshotFile(), columns + std::string(1, '\0'));
    EXPECT_NE(Thrown([&] { ReadBack(); }).first, 0) << "a byte past the end";
    EXPECT_EQ(Contents(), before);
    WriteBytes(SnapshotFile(), changes + std::string(5, '\1'));
    EXPECT_EQ(Thrown([&] { ReadBack(); }).first, 0) << "bytes past the commit field";
    EXPECT_EQ(Contents(), written);
}

// A record saved without an index (-1) is numbered with the others as the snapshot is read,
// whether the file was written whole or its last block was appended, its columns read on one
// thread or on several (each block's headers then read a run of records at a time); records
// that all have one keep theirs.
TEST_F(TBProjectSnapshotTest, RecordsSavedWithoutAnIndexAreNumberedAsTheyAreRead)
{
    std::vector<std::vector<std::string>> table{{"SKU", "Name", "Price"}};
    for (int32 i = 0; i < 40; ++i) table.push_back({std::to_string(i), "item " + std::to_string(i), "3"});
    Fill(table);
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    const auto indexes = [&records] {
        std::string all;
        for (ITBRecord* record : *records) all += std::to_string(record->GetIndex()) + " ";
        return all;
    };
    // Read back on three threads and on one: the same indexes.
    const auto readBack = [&](const std::string& expected, const char* what) {
        for (const int32 readers : {3, 1}) {
            TBProject::SetSnapshotColumnReaders(readers);
            const int32 version = ReadBack();
            TBProject::SetSnapshotColumnReaders(0);
            ASSERT_EQ(version, 9) << readers;
            EXPECT_EQ(indexes(), expected) << what << ", on " << readers;
        }
    };
    for (int32 i = 0; i < records->Length(); ++i) records->GetAt(i)->SetIndex(100 + i);
    records->GetAt(5)->SetIndex(-1);
    fProject->_WriteSnapshot();
    std::string numbered;
    for (int32 i = 0; i < 40; ++i) numbered += std::to_string(i) + " ";
    readBack(numbered, "written whole");

    // Every record with an index, appended: kept as saved.
    for (int32 i = 0; i < records->Length(); ++i) records->GetAt(i)->SetIndex(200 + i);
    records->GetAt(3)->GetFieldByIndex(2)->SetContent(PMString("typed"), ITBField::kContentSourceDefault,
                                                       records->GetAt(3));
    const size_t whole = fs::file_size(SnapshotFile());
    fProject->_WriteSnapshot();
    ASSERT_GT(fs::file_size(SnapshotFile()), whole) << "appended";
    std::string saved;
    for (int32 i = 0; i < 40; ++i) saved += std::to_string(200 + i) + " ";
    readBack(saved, "appended");

    // One without, appended: the block's headers tell.
    records->GetAt(7)->SetIndex(-1);
    fProject->_WriteSnapshot();
    readBack(numbered, "one without, appended");
}

// An append writes every record's header again, each kind kept as runs of values a step apart
// while the records' values run so and one by one once they do not: headers alike, counting up
// past the end of their type, counting down and scattered read back as they were saved.
TEST_F(TBProjectSnapshotTest, AnAppendsHeadersOfEveryShapeReadBackAsSaved)
{
    constexpr int32 kRows = 5000;
    std::vector<std::vector<std::string>> table{{"SKU", "Name", "Price"}};
    for (int32 i = 0; i < kRows; ++i) table.push_back({std::to_string(i), "item " + std::to_string(i), "3"});
    Fill(table);
    fProject->_WriteSnapshot();
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    const auto headers = [&records] {
        std::string all;
        for (ITBRecord* record : *records)
            all += std::to_string(record->GetSynchroniseStatus()) + "," +
                   std::to_string(record->GetProductStateFlags()) + "," + std::to_string(record->GetTimeStamp()) +
                   "," + std::to_string(record->GetIndex()) + " ";
        return all;
    };
    uint32 scattered = 12345;
    for (int32 i = 0; i < kRows; ++i) {
        ITBRecord* record = records->GetAt(i);
        scattered = scattered * 1103515245u + 12345u;
        record->SetSynchroniseStatus(i % 700 == 3 ? ITBRecord::kUpdated : ITBRecord::kUnchanged);
        record->SetProductStateFlags(static_cast<int16>(32000 + i));
        record->SetTimeStamp(scattered);
        record->SetIndex(3 * kRows - i);
    }
    records->GetAt(3)->GetFieldByIndex(2)->SetContent(PMString("typed"), ITBField::kContentSourceDefault,
                                                       records->GetAt(3));
    const std::string whole = ReadBytes(SnapshotFile());
    fProject->_WriteSnapshot();
    const std::string appended = ReadBytes(SnapshotFile());
    ASSERT_GT(appended.size(), whole.size());
    ASSERT_EQ(appended.substr(0, whole.size() - 8), whole.substr(0, whole.size() - 8)) << "appended";
    const std::string saved = headers();
    Fill({{"SKU", "Name", "Price"}, {"1", "a", "1"}});
    ASSERT_EQ(ReadBack(), 9);
    EXPECT_EQ(headers(), saved);
}

// A save after a few records changed appends them to the snapshot instead of writing it
// whole: the rows still as the file holds them are named, not written (records whose fields
// were all made objects meanwhile count as changed, so nothing here looks at them before). The file then reads
// as the records were saved; cut anywhere it is refused; an append cut short before its commit
// reads as the file before it; a file that is no longer the one written is written whole.
TEST_F(TBProjectSnapshotTest, ASaveOfAFewChangedRecordsAppendsThemAndReadsAsTheyWereSaved)
{
    const auto table = [](int32 changed, int32 removed, int32 rows) {
        std::vector<std::vector<std::string>> made{{"SKU", "Name", "Price"}};
        for (int32 i = 0; i < rows; ++i)
            if (i != removed)
                made.push_back({std::to_string(i),
                                (i == changed ? "new " : "item ") + std::to_string(i) + std::string(60, '.'),
                                std::to_string(i * 3)});
        return made;
    };
    Fill(table(-1, -1, 40));
    fProject->_WriteSnapshot();
    const std::string whole = ReadBytes(SnapshotFile());
    const size_t commitAt = whole.size() - 8;

    // Two fields edited, a record gone and another's status changed.
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    records->Remove(7);
    for (const int32 at : {3, 10})
        records->GetAt(at)->GetFieldByIndex(2)->SetContent(PMString("typed"), ITBField::kContentSourceDefault,
                                                           records->GetAt(at));
    records->GetAt(20)->SetSynchroniseStatus(ITBRecord::kUpdated);
    fProject->SetRevisionNumber(9);
    fProject->_WriteSnapshot();
    const std::string appended = ReadBytes(SnapshotFile());
    const std::vector<std::string> saved = Contents();
    EXPECT_EQ(appended.substr(0, commitAt), whole.substr(0, commitAt)) << "the file was appended to";
    EXPECT_GT(appended.size(), whole.size());
    EXPECT_LT(appended.size() - whole.size(), whole.size() / 2) << "only the changed rows were written";

    Fill(table(-1, -1, 2));
    fProject->SetRevisionNumber(1);
    EXPECT_EQ(ReadBack(), 9);
    EXPECT_EQ(Contents(), saved);
    EXPECT_EQ(fProject->GetRevisionNumber(), 9u);
    EXPECT_EQ(records->GetAt(20)->GetSynchroniseStatus(), ITBRecord::kUpdated) << "the headers of the block";
    EXPECT_EQ(records->Length(), 39);

    Fill(table(-1, -1, 2));
    const std::vector<std::string> other = Contents();
    for (size_t length = commitAt; length < appended.size(); ++length) {
        WriteBytes(SnapshotFile(), appended.substr(0, length));
        EXPECT_NE(Thrown([&] { ReadBack(); }).first, 0) << length;
        EXPECT_EQ(Contents(), other) << length;
    }
    WriteBytes(SnapshotFile(), whole);
    ASSERT_EQ(Thrown([&] { ReadBack(); }).first, 0);
    const std::vector<std::string> first = Contents();
    EXPECT_EQ(first.size(), 40u);
    Fill(table(-1, -1, 2));
    WriteBytes(SnapshotFile(), whole + appended.substr(whole.size()));
    EXPECT_EQ(Thrown([&] { ReadBack(); }).first, 0) << "an append not committed";
    EXPECT_EQ(Contents(), first);

    // The file was put back as it was before the append: the next save writes it whole.
    fProject->_WriteSnapshot();
    const std::string again = ReadBytes(SnapshotFile());
    ASSERT_GE(again.size(), 8u);
    uint64 committed = 0;
    for (size_t i = again.size() - 8; i < again.size(); ++i) committed = (committed << 8) | static_cast<uint8>(again[i]);
    EXPECT_EQ(committed, again.size()) << "written whole: the commit field ends the file";

    // A row written anew that needs the larger version makes the save whole, in that version.
    ITBRecord* longer = records->GetAt(5);
    longer->GetFieldByIndex(1)->SetContent(PMString(std::string(70000, 'x').c_str()), ITBField::kContentSourceDefault,
                                           longer);
    fProject->_WriteSnapshot();
    EXPECT_EQ(ReadBytes(SnapshotFile()).substr(1, 4), std::string("\0\0\0\x06", 4));
    EXPECT_EQ(ReadBack(), 6);
    EXPECT_EQ(records->GetAt(5)->GetFieldByIndex(1)->GetContent().GetUTF8String().size(), 70000u);
}

TEST_F(TBProjectSnapshotTest, ARecordCountThatDoesNotFitTheFileIsRefused)
{
    Fill({{"SKU", "Name", "Price"}});
    fProject->_WriteSnapshot();
    const size_t countAt = ReadBytes(SnapshotFile()).size() - 4;  // an empty snapshot ends with its count
    Fill({{"SKU", "Name", "Price"},
          {"1", "a", "1"},
          {"2", "b", "2"},
          {"3", "c", "3"},
          {"4", "d", "4"},
          {"5", "e", "5"}});
    for (const bool larger : {false, true}) {
        SCOPED_TRACE(larger ? "larger version" : "smaller version");
        if (larger) fProject->GetTabularLocalUpdates().push_back({PMString("1"), {}});
        fProject->_WriteSnapshot();
        const std::string whole = ReadBytes(SnapshotFile());
        ASSERT_EQ(whole.substr(countAt, 4), std::string("\0\0\0\5", 4));
        const std::vector<std::string> before = Contents();
        for (const char count : {'\1', '\4', '\6'}) {
            std::string damaged = whole;
            damaged[countAt + 3] = count;
            WriteBytes(SnapshotFile(), damaged);
            EXPECT_NE(Thrown([&] { ReadBack(); }).first, 0) << int(count);
            EXPECT_EQ(Contents(), before) << int(count);
        }
        WriteBytes(SnapshotFile(), whole);
        EXPECT_EQ(Thrown([&] { ReadBack(); }).first, 0);
        EXPECT_EQ(Contents(), before);
    }
}

TEST_F(TBProjectSnapshotTest, DataFieldsKeepTheirContentAndOneWithoutItsTableStillSavesReadably)
{
    Fill({{"SKU", "Name", "Sizes"}, {"1", "Lamp", "x"}});
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    ITBRecord* record = records->GetAt(0);
    TBRefCountedPtr<TBDataField> data(new TBDataField, kTrue);
    data->SetContent_Raw(PMString("sizes"));
    data->SetTabularDataStream("<table/>");
    record->Replace(record->GetFieldByIndex(2), data.get());
    fProject->_WriteSnapshot();
    const std::vector<std::string> written = Contents();

    ReadBack();
    EXPECT_EQ(Contents(), written);
    auto* table = dynamic_cast<TBDataField*>(records->GetAt(0)->GetFieldByIndex(2));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetTabularDataStream(), "<table/>");

    // Without the tables, which come last (one entry: two positions and the table's form),
    // the field reads as its entry; saved again, the snapshot must still read.
    const std::string whole = ReadBytes(SnapshotFile());
    const size_t tables = 4 + 4 + 4 + 12 + std::string("<table/>").size();
    WriteBytes(SnapshotFile(), whole.substr(0, whole.size() - tables) + std::string(4, '\0'));
    ReadBack();
    fProject->_WriteSnapshot();
    EXPECT_EQ(Thrown([&] { ReadBack(); }).first, 0) << "the saved snapshot reads";
    EXPECT_EQ(Contents(), written);
}

// Each seed of the snapshot fuzz target (its first byte the number of fields) either is
// refused or, once read and written, writes itself again byte for byte: a save after a
// reopen keeps the data.
TEST_F(TBProjectSnapshotTest, EverySnapshotSeedIsRefusedOrWrittenBackUnchanged)
{
    const auto read = [this](const std::vector<uint8>& bytes, int32 fields) {
        MemoryStream stream(bytes);
        fProject->FreeTabularLocalUpdate();
        int32 version = 0;
        return Thrown([&] { fProject->_ReadSnapshot_Internal(&stream, fields, PMString("Snapshot.dat"), version); });
    };
    const auto write = [this] {
        MemoryStream out;
        EXPECT_EQ(fProject->_WriteSnapshot_Internal(&out), 1);
        return out.GetBytes();
    };
    int32 seeds = 0;
    for (const auto& entry : fs::directory_iterator(TZ_SNAPSHOT_SEEDS)) {
        const std::string name = entry.path().filename().string();
        const std::string whole = ReadBytes(entry.path());
        ASSERT_FALSE(whole.empty()) << name;
        const int32 fields = static_cast<uint8>(whole[0]) % 16;
        if (read(std::vector<uint8>(whole.begin() + 1, whole.end()), fields).first != 0) continue;
        ++seeds;
        const std::vector<uint8> first = write();
        EXPECT_EQ(read(first, fields).first, 0) << name;
        EXPECT_EQ(write(), first) << name;
    }
    EXPECT_GT(seeds, 0) << "no seed was read";
}

// ---- Loading a stored project: its configuration files, then its snapshot or its source.

class TBProjectLoadTest : public TBProjectSynchroniseTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TBProjectSynchroniseTest::SetUp());
        ASSERT_EQ(Synchronise().first, 0);
        ASSERT_EQ(TestProviderScript().fLoadCalls, 1);
    }
    fs::path DataFile(const char* name) const { return fSandbox / "Workspace/Shop/Data" / name; }
    // Each record's key and formatted Name, a line each, in the list's order.
    std::string FormattedNames() const
    {
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        std::string all;
        for (ITBRecord* record : *records)
            all += KeyOf(record) + "=" + record->GetFieldByName(PMString("Name"))->GetFormattedContent().GetUTF8String() + "\n";
        return all;
    }

    // The stored project as a fresh object of its provider's class, as a new session has it.
    // `configurationOnly`: the configuration without the records, as a configuration-only
    // open loads it.
    std::pair<int32, std::string> Reopen(bool configurationOnly = false)
    {
        UIDRef old = ::GetUIDRef(fProject);
        fProjectInterface.reset();
        old.GetDataBase()->DeleteUID(old.GetUID());
        fProjectInterface =
            InterfacePtr<ITBProject>(OpenTestProject("Shop", TestProviderClass(0)), IID_ITBPROJECT);
        fProject = dynamic_cast<TBProject*>(fProjectInterface.get());
        PMString error;
        const int32 code = configurationOnly ? fProject->LoadConfiguration(error) : fProject->Load(error);
        return {code, error.GetUTF8String()};
    }
    std::string Specifier() const
    {
        InterfacePtr<ITBDataProvider> provider(fProject, IID_ITBDATAPROVIDER);
        return provider->GetSpecifier().GetUTF8String();
    }
    // A custom field without a program: its values are typed by hand and kept only in the
    // snapshot. Added and saved.
    void AddTypedField(const char* name)
    {
        TBRefCountedPtr<ITBFieldDefinition> typed(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
        typed->SetName(PMString(name));
        typed->SetIsCustomField(kTrue);
        ASSERT_EQ(fProject->AddCustomField(typed.get()), 0);
    }
    // The same, added in memory only, with a field in every record.
    void AddTypedFieldInMemory(const char* name)
    {
        TBRefCountedPtr<ITBFieldDefinition> typed(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
        typed->SetName(PMString(name));
        typed->SetIsCustomField(kTrue);
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        ASSERT_EQ(fProject->AddCustomField(typed.get(), definitions, records), 0);
    }
    // Names in the data folder that only a save under way may leave there.
    std::string Leftovers() const
    {
        std::string names;
        for (const auto& entry : fs::directory_iterator(DataFile(""))) {
            const std::string name = entry.path().filename().string();
            if (name.find(".new") != std::string::npos || name.find(".tztmp") != std::string::npos ||
                name.find("journal") != std::string::npos)
                names += name + " ";
        }
        return names;
    }
    std::string Note(const char* key) const
    {
        ITBRecord* record = fProject->FindRecord(PMString(key));
        ITBField* note = record ? record->GetFieldByName(PMString("Note")) : nullptr;
        return note ? note->GetContent().GetUTF8String() : std::string("(none)");
    }
    // The keys of the records of a snapshot file of the project's data folder, read into a
    // project of its own; the read's error code when it cannot be read.
    std::string ReadBack(const char* name) const
    {
        InterfacePtr<ITBProject> other(OpenTestProject("Other"), IID_ITBPROJECT);
        auto* reader = dynamic_cast<TBProject*>(other.get());
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        const std::string bytes = ReadBytes(DataFile(name));
        MemoryStream stream(std::vector<uint8>(bytes.begin(), bytes.end()));
        int32 version = 0;
        try {
            reader->_ReadSnapshot_Internal(&stream, definitions->Length(), PMString(name), version);
        } catch (const TBError& error) {
            return "error " + std::to_string(error.GetErrorCode());
        }
        InterfacePtr<ITBRecordList> records(other, IID_ITBRECORDLIST);
        std::string keys;
        for (ITBRecord* record : *records)
            keys += (keys.empty() ? "" : " ") + record->GetFieldByIndex(0)->GetContent().GetUTF8String();
        return keys;
    }
};

TEST_F(TBProjectLoadTest, AStoredProjectOpensFromItsSnapshotWithoutReadingTheSource)
{
    const std::string datasource = ReadBytes(DataFile("Datasource.xml"));
    EXPECT_NE(datasource.find("<tabrova major = \"17\""), std::string::npos) << datasource;
    EXPECT_NE(datasource.find("<datasource provider = \"Test\""), std::string::npos) << datasource;
    EXPECT_EQ(std::system(("xmllint --noout '" + DataFile("Datasource.xml").string() + "'").c_str()), 0);

    EXPECT_EQ(Reopen(), std::make_pair(0, std::string()));
    EXPECT_EQ(fProject->GetLoadState(), 3);
    EXPECT_EQ(Records(), (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(KeyFields(), "SKU ");
    EXPECT_EQ(Specifier(), "shop.test");
    EXPECT_EQ(KeyOf(fProject->FindRecord("1")), "1");
    EXPECT_EQ(TestProviderScript().fLoadCalls, 1) << "the source was not read";
}

// "Info.pif" as the older generation wrote it: signature, byte-order marker, the project
// block, the provider's configuration, the field definitions and the records, here taken
// from the stored project itself.
// Files of a revision above 0 carry the pagination options after the records: those of
// `options`, when given.
std::string OldProjectFile(ITBProject* project, bool swapped, uint32 revision, ITBPaginationOptions* options = nullptr)
{
    InterfacePtr<MemoryStream> out(StreamUtil::CreateMemoryStreamWrite());
    out->SetSwapping(swapped ? kTrue : kFalse);
    char signature[] = "PIF3";
    out->XferBytes(signature, 4);
    int32 marker = 1;
    out->XferInt32(marker);
    int16 version = 2;
    uint32 synchronised = 0;
    uint64 time = 0;
    PMString("Test").ReadWrite(out);
    out->XferInt16(version);
    out->XferUInt32(revision);
    out->XferUInt32(synchronised);
    for (const char* text : {"", "", "Renamed", ""}) PMString(text).ReadWrite(out);
    out->XferBytes(&time, static_cast<int32>(sizeof time));
    PMString().ReadWrite(out);
    InterfacePtr<ITBFieldDefinitionList>(project, IID_ITBFIELDDEFINITIONLIST)->ReadWrite(out);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    int32 count = records->Length();
    out->XferInt32(count);
    for (int32 i = 0; i < count; ++i) records->GetAt(i)->ReadWrite(out);
    if (options) options->ReadWrite(out, kTBPaginationOptionsImpl);
    return std::string(out->GetBytes().begin(), out->GetBytes().end());
}

TEST_F(TBProjectLoadTest, AProjectOfTheOlderGenerationIsConvertedOnItsFirstLoad)
{
    const std::string big = OldProjectFile(fProject, false, 0);
    const std::string little = OldProjectFile(fProject, true, 0);
    const fs::path data = DataFile("");
    const auto oldGeneration = [&](const std::string& bytes) {
        fs::remove_all(data);
        fs::create_directories(data);
        WriteBytes(DataFile("Info.pif"), bytes);
    };
    for (const std::string* file : {&big, &little}) {
        SCOPED_TRACE(file == &big ? "big-endian" : "byte-swapped");
        oldGeneration(*file);
        EXPECT_EQ(Reopen(), std::make_pair(0, std::string()));
        EXPECT_EQ(Records(), (std::vector<std::string>{"2", "1"}));
        EXPECT_EQ(KeyFields(), "SKU ");
        EXPECT_EQ(fProject->GetSynchroniseCount(), 1u) << "a file never synchronised counts one";
        EXPECT_EQ(fProject->GetProjectName(), PMString("Shop")) << "the folder names the project";
        EXPECT_FALSE(fs::exists(DataFile("Info.pif"))) << "converted, then deleted";
        for (const char* converted : {"Datasource.xml", "Fields.xml", "Snapshot.dat"})
            EXPECT_TRUE(fs::is_regular_file(DataFile(converted))) << converted;
        EXPECT_EQ(TestProviderScript().fLoadCalls, 1) << "the records came from the old file";
    }
    // A configuration-only load converts the older file first, then reads the configuration.
    oldGeneration(big);
    EXPECT_EQ(Reopen(true), std::make_pair(0, std::string()));
    EXPECT_EQ(fProject->GetLoadState(), 2);
    EXPECT_EQ(KeyFields(), "SKU ");
    EXPECT_TRUE(fs::is_regular_file(DataFile("Datasource.xml")));
    EXPECT_FALSE(fs::exists(DataFile("Info.pif")));

    // A later revision converts with the pagination options it carries.
    {
        InterfacePtr<ITBPaginationOptions> options(
            static_cast<ITBPaginationOptions*>(CreateObject(kTBPaginationOptionsBoss, IID_ITBPAGINATIONOPTIONS)));
        options->SetPaginationType(ITBPaginationOptions::ePaginationType(2));
        options->SetSnippetFolderLocation(PMString("Cards"));
        oldGeneration(OldProjectFile(fProject, false, 1, options.get()));
        EXPECT_EQ(Reopen(), std::make_pair(0, std::string()));
        EXPECT_FALSE(fs::exists(DataFile("Info.pif")));
        InterfacePtr<ITBPaginationOptions> converted(fProject, IID_ITBPAGINATIONOPTIONS);
        EXPECT_EQ(converted->GetPaginationType(), 2);
        EXPECT_EQ(converted->GetSnippetFolderLocation(), PMString("Cards"));
        EXPECT_NE(ReadBytes(DataFile("Pagination.xml")).find("snippetfolderlocation = \"Cards\""), std::string::npos);
        converted->SetSnippetFolderLocation(PMString());
        converted->SetPaginationType(ITBPaginationOptions::ePaginationType(0));
    }

    // A file that cannot be read whole is neither converted nor deleted.
    const std::string laterRevision = OldProjectFile(fProject, false, 1);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"another signature", "PIF2" + big.substr(4)},
        {"cut inside the last record", big.substr(0, big.size() - 3)},
        {"a later revision without its pagination options", laterRevision},
    };
    for (const Case& c : cases) {
        oldGeneration(c.bytes);
        EXPECT_EQ(Reopen().first, kTBErrorLoadingProjectErr) << c.what;
        EXPECT_EQ(ReadBytes(DataFile("Info.pif")), c.bytes) << c.what;
        EXPECT_FALSE(fs::exists(DataFile("Datasource.xml"))) << c.what;
    }
}

TEST_F(TBProjectLoadTest, ReadingAnOldGenerationProjectShowsItsProgressAndCanBeCancelled)
{
    const std::string old = OldProjectFile(fProject, false, 0);
    fs::remove_all(DataFile(""));
    fs::create_directories(DataFile(""));
    WriteBytes(DataFile("Info.pif"), old);
    HeadlessUser::Get().QueueProgressCancel(PMString("0x53500kTBReadingProductsTextKey"), 1);
    const auto [code, message] = Reopen();
    EXPECT_EQ(code, kCancel);
    EXPECT_EQ(fProject->GetLoadState(), 4);
    EXPECT_EQ(ReadBytes(DataFile("Info.pif")), old) << "a cancelled read converts nothing";
    EXPECT_FALSE(fs::exists(DataFile("Datasource.xml")));
    EXPECT_EQ(fProject->GetProjectName(), PMString("Shop"));

    // Not cancelled, the same file converts, its bar having gone over every record.
    EXPECT_EQ(Reopen(), std::make_pair(0, std::string()));
    EXPECT_EQ(Records(), (std::vector<std::string>{"2", "1"}));
    EXPECT_FALSE(fs::exists(DataFile("Info.pif")));
}

TEST_F(TBProjectLoadTest, AnOldGenerationProjectIsTastedAndOpenedByName)
{
    // A file without the byte-order marker, as tasting alone describes it: the name, big-endian,
    // straight after the signature.
    const auto unmarked = [](const char* name, const std::string& rest) {
        InterfacePtr<MemoryStream> out(StreamUtil::CreateMemoryStreamWrite());
        char signature[] = "PIF3";
        out->XferBytes(signature, 4);
        PMString(name).ReadWrite(out);
        return std::string(out->GetBytes().begin(), out->GetBytes().end()) + rest;
    };
    const std::string big = OldProjectFile(fProject, false, 0);
    const std::string little = OldProjectFile(fProject, true, 0);
    const struct {
        const char* what;
        std::string bytes;
        ErrorCode code;
        const char* provider;
    } rows[] = {
        {"marker, big-endian", big, kSuccess, "Test"},
        {"marker, little-endian", little, kSuccess, "Test"},
        {"no marker", unmarked("File", std::string(64, '\x7f')), kSuccess, "File"},
        {"no marker, a one-letter name", unmarked("Q", std::string(8, '\x7f')), kSuccess, "Q"},
        {"another signature", "PIF2" + big.substr(4), kTBErrorLoadingProjectErr, ""},
        {"a name longer than the file", "PIF3" + std::string("\0\0\x10\0", 4), kTBErrorLoadingProjectErr, ""},
    };
    fs::remove_all(DataFile(""));
    fs::create_directories(DataFile(""));
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    for (const auto& row : rows) {
        WriteBytes(DataFile("Info.pif"), row.bytes);
        PMString provider;
        bool16 isTemplate = kTrue;
        EXPECT_EQ(manager->TasteProject(PMString("Shop"), kTrue, provider, isTemplate), row.code) << row.what;
        EXPECT_EQ(provider.GetUTF8String(), row.provider) << row.what;
    }

    // Opened by name: tasted, then converted by its first load.
    WriteBytes(DataFile("Info.pif"), little);
    const UIDRef old = ::GetUIDRef(fProject);
    fProject = nullptr;
    fProjectInterface.reset();
    manager->CloseProject(old);
    ASSERT_EQ(manager->CountProjects(), 0);
    fProjectInterface.reset(manager->QueryProjectByName(PMString("Shop"), 1));
    fProject = dynamic_cast<TBProject*>(fProjectInterface.get());
    ASSERT_TRUE(fProject);
    EXPECT_EQ(Records(), (std::vector<std::string>{"2", "1"}));
    EXPECT_FALSE(fs::exists(DataFile("Info.pif")));
    EXPECT_TRUE(fs::is_regular_file(DataFile("Datasource.xml")));
    EXPECT_EQ(TestProviderScript().fLoadCalls, 1) << "the records came from the old file";
}

TEST_F(TBProjectLoadTest, TheProjectsLoadScriptHidesTheWorkspacesAndHostScriptsWinOverLua)
{
    const fs::path project = fSandbox / "Workspace/Shop/Scripts";
    const fs::path workspace = fSandbox / "Workspace/Scripts";
    const fs::path log = fSandbox / "ran.txt";
    struct Row {
        const char* what;
        std::vector<fs::path> scripts;
        std::string ran;
    };
    const Row rows[] = {
        {"the project's host script", {project / "PostLoadDataSource.jsx", workspace / "PostLoadDataSource.jsx"},
         "Shop/Scripts/PostLoadDataSource.jsx\n"},
        {"a host script over Lua", {project / "PostLoadDataSource.lua", workspace / "PostLoadDataSource.jsx"},
         "Scripts/PostLoadDataSource.jsx\n"},
        {"the project's Lua", {project / "PostLoadDataSource.lua", workspace / "PostLoadDataSource.lua"},
         "Shop/Scripts/PostLoadDataSource.lua\n"},
    };
    for (const Row& row : rows) {
        fs::remove_all(project);
        fs::remove_all(workspace);
        fs::remove(log);
        for (const fs::path& script : row.scripts) {
            const std::string name = fs::relative(script, fSandbox / "Workspace").generic_string();
            if (script.extension() == ".lua") {
                WriteBytes(script, "local f = assert(io.open('" + log.string() + "', 'a'))\nf:write('" + name +
                                       "\\n')\nf:close()\n");
                continue;
            }
            WriteBytes(script, "// host script\n");
            ScriptCallbacks::Map(IDFile(script), [log, name](const IDFile&, RunScriptParams&) {
                std::ofstream(log, std::ios::app) << name << "\n";
                return kSuccess;
            });
        }
        EXPECT_EQ(Reopen(), std::make_pair(0, std::string())) << row.what;
        EXPECT_EQ(ReadBytes(log), row.ran) << row.what;
    }
}

// A content longer than the smaller version holds, delivered by the data source, stays a cell
// of the records' store and is saved in the larger version too.
TEST_F(TBProjectLoadTest, ALongContentHeldAsACellIsSavedInTheLargerVersion)
{
    TestProviderScript().fTable = {{"SKU", "Name", "Price"}, {"2", "Mug", "4"}, {"1", std::string(70000, 'x'), "9"}};
    ASSERT_EQ(Synchronise().first, 0);
    const TBRecord* held = TBRecord::PlainOf(fProject->FindRecord("1"));
    ASSERT_TRUE(held && held->HoldsOnlyCells());
    EXPECT_EQ(ReadBytes(DataFile("Snapshot.dat")).substr(1, 4), std::string("\0\0\0\6", 4)) << "the larger version";
    ASSERT_EQ(Reopen(), std::make_pair(0, std::string()));
    EXPECT_EQ(fProject->FindRecord("1")->GetFieldByName(PMString("Name"))->GetContent().CharCount(), 70000);
}

// Tabular local updates (kept until write-back reaches the data source) and contents longer
// than the smaller version holds are saved in the larger version and come back on reopening.
TEST_F(TBProjectLoadTest, LocalUpdatesAndLongContentsAreSavedInTheLargerVersionAndReopen)
{
    fProject->FindRecord("1")->GetFieldByName(PMString("Name"))->SetContent_Raw(PMString(std::string(70000, 'x')));
    // Nothing makes local updates yet but picking content up from documents, which is still to come.
    fProject->GetTabularLocalUpdates().push_back({PMString("1"),
                                                  {{PMString("Sizes"), PMString("r1"), PMString("XL"), kFalse},
                                                   {PMString("Sizes"), PMString("r2"), PMString(), kTrue}}});
    PMString message;
    ASSERT_EQ(fProject->Save(TBProject::eRecords, message, kFalse), kSuccess) << message.GetUTF8String();
    EXPECT_EQ(ReadBytes(DataFile("Snapshot.dat")).substr(1, 4), std::string("\0\0\0\6", 4)) << "the larger version";

    ASSERT_EQ(Reopen(), std::make_pair(0, std::string()));
    EXPECT_EQ(TestProviderScript().fLoadCalls, 1) << "read from the snapshot";
    EXPECT_EQ(fProject->FindRecord("1")->GetFieldByName(PMString("Name"))->GetContent().CharCount(), 70000);
    std::string updates;
    for (const TBProject::TBRecordFieldUpdates& record : fProject->GetTabularLocalUpdates())
        for (const TBProject::TBFieldUpdate& update : record.fUpdates)
            updates += record.fRecordKey.GetUTF8String() + " " + update.fFieldName.GetUTF8String() + " " +
                       update.fCellKey.GetUTF8String() + "=" + update.fContent.GetUTF8String() +
                       (update.fRemoved ? " removed" : "") + "\n";
    EXPECT_EQ(updates, "1 Sizes r1=XL\n1 Sizes r2= removed\n");
}

// A snapshot that is there but cannot be used is never written over: it is kept beside its
// place, the records come from the source, and the user is told what they lost.
TEST_F(TBProjectLoadTest, AnUnusableSnapshotIsKeptAsideAndTheUserToldWhatTheRecordsLost)
{
    const std::string beforeNote = ReadBytes(DataFile("Snapshot.dat"));
    AddTypedField("Note");
    fProject->FindRecord("1")->GetFieldByName(PMString("Note"))->SetContent_Raw(PMString("fragile"));
    PMString message;
    ASSERT_EQ(fProject->Save(TBProject::eAllParts, message, kFalse), kSuccess) << message.GetUTF8String();
    ASSERT_EQ(Reopen(), std::make_pair(0, std::string()));
    ASSERT_EQ(Note("1"), "fragile") << "the typed value lives in the snapshot";
    const std::string whole = ReadBytes(DataFile("Snapshot.dat"));

    TestProviderScript().fTable = {{"SKU", "Name", "Price"}, {"7", "Vase", "3"}};
    const struct {
        const char* fWhat;
        std::string fBytes;
        const char* fReason;
        const char* fKeptAs;
    } rows[] = {
        {"cut", whole.substr(0, whole.size() / 2), "the file is damaged or incomplete.", "Snapshot.dat.damaged"},
        {"emptied", "", "the file is damaged or incomplete.", "Snapshot.dat.damaged 2"},
        {"of the fields before the typed one", beforeNote, "A record has 3 fields where the data source has 4.",
         "Snapshot.dat.damaged 3"},
    };
    for (const auto& row : rows) {
        WriteBytes(DataFile("Snapshot.dat"), row.fBytes);
        HeadlessUser::Get().ClearRecord();
        EXPECT_EQ(Reopen(), std::make_pair(0, std::string())) << row.fWhat;
        EXPECT_EQ(Records(), std::vector<std::string>{"7"}) << row.fWhat;
        EXPECT_EQ(ReadBytes(DataFile(row.fKeptAs)), row.fBytes) << row.fWhat << ": kept, earlier ones untouched";
        const std::vector<UserEvent> alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
        ASSERT_EQ(alerts.size(), 1u) << row.fWhat;
        const std::string text = alerts[0].fText.GetUTF8String();
        for (const std::string& part :
             {std::string("\"Shop\""), DataFile("Snapshot.dat").string() + "\": " + row.fReason,
              DataFile(row.fKeptAs).string() + "\".", std::string("not in the records now: Note.")})
            EXPECT_NE(text.find(part), std::string::npos) << row.fWhat << ": " << part << " in\n" << text;
        EXPECT_EQ(text.find("Volume:"), std::string::npos) << row.fWhat << ": the file system's paths in\n" << text;
        EXPECT_EQ(ReadBack("Snapshot.dat"), "7") << row.fWhat << ": written anew from the source";
    }

    // A source that cannot be read leaves the file where it was, and nothing is kept aside.
    WriteBytes(DataFile("Snapshot.dat"), rows[0].fBytes);
    HeadlessUser::Get().ClearRecord();
    TestProviderScript().fAnswer = 6;
    TestProviderScript().fErrorText = "offline";
    EXPECT_EQ(Reopen().first, kTBSyncErr);
    EXPECT_EQ(ReadBytes(DataFile("Snapshot.dat")), rows[0].fBytes);
    EXPECT_FALSE(fs::exists(DataFile("Snapshot.dat.damaged 4")));
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty());

    // Without a snapshot there is nothing to keep or to tell.
    TestProviderScript().fAnswer = 0;
    fs::remove(DataFile("Snapshot.dat"));
    EXPECT_EQ(Reopen(), std::make_pair(0, std::string()));
    EXPECT_EQ(Records(), std::vector<std::string>{"7"});
    EXPECT_FALSE(fs::exists(DataFile("Snapshot.dat.damaged 4")));
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty());
}

// A record whose stream form cannot be written: a snapshot with it fails part-way.
class UnwritableRecord : public TBRecord {
public:
    void ReadWrite(IPMStream* stream) override { stream->SetStreamState(IPMStream::kStreamStateFailure); }
    void Write_V3(IPMStream* stream, int32, DataFieldPositions&) override
    {
        stream->SetStreamState(IPMStream::kStreamStateFailure);
    }
};

// A save that adds a field writes Fields.xml and the snapshot both or neither: the records of
// a snapshot fit only the definitions they were saved with.
TEST_F(TBProjectLoadTest, ASaveOfNewFieldsThatFailsPartWayLeavesBothFilesAsTheyWere)
{
    AddTypedField("Note");
    fProject->FindRecord("1")->GetFieldByName(PMString("Note"))->SetContent_Raw(PMString("fragile"));
    PMString message;
    ASSERT_EQ(fProject->Save(TBProject::eAllParts, message, kFalse), kSuccess) << message.GetUTF8String();
    const std::string fields = ReadBytes(DataFile("Fields.xml"));
    const std::string snapshot = ReadBytes(DataFile("Snapshot.dat"));

    AddTypedFieldInMemory("Label");
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    TBRefCountedPtr<ITBRecord> unwritable(new UnwritableRecord, kTrue);
    records->Append(unwritable.get());
    EXPECT_EQ(fProject->Save(TBProject::eAllParts, message, kFalse), kTBErrorWritingStorageErr);
    EXPECT_EQ(ReadBytes(DataFile("Fields.xml")), fields);
    EXPECT_EQ(ReadBytes(DataFile("Snapshot.dat")), snapshot);
    EXPECT_EQ(Leftovers(), "");

    HeadlessUser::Get().ClearRecord();
    ASSERT_EQ(Reopen(), std::make_pair(0, std::string()));
    EXPECT_EQ(Note("1"), "fragile");
    EXPECT_EQ(TestProviderScript().fLoadCalls, 1) << "read from the snapshot";
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty());
}

// Cut short between its two files (here: the snapshot cannot take its place), such a save is
// finished by the next open, which reads the new pair.
TEST_F(TBProjectLoadTest, ASaveOfNewFieldsCutShortBetweenItsFilesIsFinishedByTheNextOpen)
{
    AddTypedField("Note");
    fProject->FindRecord("1")->GetFieldByName(PMString("Note"))->SetContent_Raw(PMString("fragile"));
    AddTypedFieldInMemory("Label");
    fProject->FindRecord("1")->GetFieldByName(PMString("Label"))->SetContent_Raw(PMString("blue"));
    fs::remove(DataFile("Snapshot.dat"));
    fs::create_directories(DataFile("Snapshot.dat") / "in the way");
    PMString message;
    EXPECT_EQ(fProject->Save(TBProject::eAllParts, message, kFalse), kTBErrorWritingStorageErr);
    EXPECT_NE(ReadBytes(DataFile("Fields.xml")).find("Label"), std::string::npos) << "the first file moved";

    fs::remove_all(DataFile("Snapshot.dat"));
    ASSERT_EQ(Reopen(), std::make_pair(0, std::string()));
    EXPECT_EQ(Note("1"), "fragile");
    EXPECT_EQ(fProject->FindRecord("1")->GetFieldByName(PMString("Label"))->GetContent().GetUTF8String(), "blue");
    EXPECT_EQ(TestProviderScript().fLoadCalls, 1) << "read from the snapshot";
    EXPECT_EQ(Leftovers(), "");
}

// What cut-short writes leave of the project's files goes at the next save; nothing else in
// the folder does. In the shared folder of a multi-user workspace only what no other machine
// can still be writing goes.
TEST_F(TBProjectLoadTest, StaleTemporariesOfTheProjectsFilesGoAtTheNextSave)
{
    const char* const stale[] = {"Snapshot.dat.tztmpa1b2c3", "Fields.xml.new", "Fields.xml.new.tztmpzz9zz9",
                                 "SnapshotFormatting.dat.tztmp000000", "Datasource.xml.new"};
    const char* const kept[] = {"Snapshot.dat.damaged",  "Notes.txt",          "Fields.xml.bak",
                                "Other.dat.tztmpa1b2c3", "Snapshot.dat.tztmp", "Fields.xml.newer"};
    for (const char* name : stale) WriteBytes(DataFile(name), "left");
    for (const char* name : kept) WriteBytes(DataFile(name), "mine");
    PMString message;
    ASSERT_EQ(fProject->Save(TBProject::eRecords, message, kFalse), kSuccess) << message.GetUTF8String();
    for (const char* name : stale) EXPECT_FALSE(fs::exists(DataFile(name))) << name;
    for (const char* name : kept) EXPECT_EQ(ReadBytes(DataFile(name)), "mine") << name;

    SetWorkspace(fSandbox / "Workspace", /*multiUser=*/true);
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    IDFile local;
    manager->GetPathToFile(PMString("Shop"), ITBProjectManager::eSnapshotFile, nullptr, &local);
    const fs::path localTemporary = local.GetPath().string() + ".tztmpa1b2c3";
    WriteBytes(localTemporary, "left");
    WriteBytes(DataFile("Fields.xml.new"), "another machine's, being written");
    WriteBytes(DataFile("Tags.xml.new"), "another machine's, cut short");
    fs::last_write_time(DataFile("Tags.xml.new"), fs::file_time_type::clock::now() - std::chrono::hours(2));
    ASSERT_EQ(fProject->Save(TBProject::eRecords, message, kFalse), kSuccess) << message.GetUTF8String();
    EXPECT_FALSE(fs::exists(localTemporary));
    EXPECT_TRUE(fs::exists(DataFile("Fields.xml.new")));
    EXPECT_FALSE(fs::exists(DataFile("Tags.xml.new")));
}

TEST_F(TBProjectLoadTest, TheFormattedContentCacheIsUsedOnlyWhileItFitsTheSnapshot)
{
    // A formatted content only the cache can bring back shows the cache was read.
    auto name = [this](const char* key) {
        return fProject->FindRecord(key)->GetFieldByName(PMString("Name"))->GetFormattedContent().GetUTF8String();
    };
    fProject->FindRecord("1")->GetFieldByName(PMString("Name"))->SetFormattedContent(PMString("from the cache"));
    PMString error;
    ASSERT_EQ(fProject->Save(TBProject::eFormattedContent, error, kFalse), kSuccess) << error.GetUTF8String();
    const std::string cache = ReadBytes(DataFile("SnapshotFormatting.dat"));
    ASSERT_FALSE(cache.empty());
    EXPECT_EQ(Reopen(), std::make_pair(0, std::string()));
    EXPECT_EQ(name("1"), "from the cache");

    // Anything that does not fit the snapshot's records is refused: the content is built
    // anew from the records and the cache written again for them.
    std::string otherVersion = cache, otherCount = cache, commitPastTheEnd = cache;
    otherVersion[0] = 12;
    otherCount[4] ^= 1;
    commitPastTheEnd.back() = static_cast<char>(commitPastTheEnd.back() + 1);
    const struct {
        const char* fWhat;
        std::string fBytes;
    } refused[] = {
        {"cut short", cache.substr(0, cache.size() - 3)},
        {"another version", otherVersion},
        {"another synchronisation", otherCount},
        {"a commit field past its end", commitPastTheEnd},
    };
    for (const auto& damaged : refused) {
        WriteBytes(DataFile("SnapshotFormatting.dat"), damaged.fBytes);
        EXPECT_EQ(Reopen(), std::make_pair(0, std::string())) << damaged.fWhat;
        EXPECT_EQ(name("1"), "Lamp") << damaged.fWhat;
        EXPECT_EQ(name("2"), "Mug") << damaged.fWhat;
        EXPECT_NE(ReadBytes(DataFile("SnapshotFormatting.dat")), damaged.fBytes) << damaged.fWhat;
    }
    // What a save cut short left past the commit field is passed over.
    WriteBytes(DataFile("SnapshotFormatting.dat"), cache + std::string(3, '\1'));
    EXPECT_EQ(Reopen(), std::make_pair(0, std::string()));
    EXPECT_EQ(name("1"), "from the cache");
    EXPECT_EQ(TestProviderScript().fLoadCalls, 1) << "the records always came from the snapshot";
}

// The cache's column form (version 15, with room for changes) cut at any byte is refused
// whole: every formatted text is built anew from the records.
TEST_F(TBProjectLoadTest, ACacheInColumnsCutAnywhereIsRefusedWhole)
{
    fProject->FindRecord("1")->GetFieldByName(PMString("Name"))->SetFormattedContent(PMString("from the cache"));
    PMString error;
    ASSERT_EQ(fProject->Save(TBProject::eFormattedContent, error, kFalse), kSuccess) << error.GetUTF8String();
    const std::string cache = ReadBytes(DataFile("SnapshotFormatting.dat"));
    ASSERT_EQ(cache.substr(0, 4), std::string("\0\0\0\x0F", 4));
    for (size_t length = 12; length < cache.size(); ++length) {
        WriteBytes(DataFile("SnapshotFormatting.dat"), cache.substr(0, length));
        EXPECT_EQ(Reopen(), std::make_pair(0, std::string())) << length;
        EXPECT_EQ(fProject->FindRecord("1")->GetFieldByName(PMString("Name"))->GetFormattedContent().GetUTF8String(),
                  "Lamp")
            << length;
    }
    WriteBytes(DataFile("SnapshotFormatting.dat"), cache);
    EXPECT_EQ(Reopen(), std::make_pair(0, std::string()));
    EXPECT_EQ(fProject->FindRecord("1")->GetFieldByName(PMString("Name"))->GetFormattedContent().GetUTF8String(),
              "from the cache");
}

// A synchronisation that changed a few records appends them to the snapshot and the cache;
// reopened, the project shows what it showed before, as it does from the files written whole.
// A cache block cut anywhere is refused whole, one not committed is passed over.
TEST_F(TBProjectLoadTest, ASynchronisationAppendsItsChangesAndReopensAsAWholeSaveDoes)
{
    const auto table = [](int32 changed, int32 removed, int32 rows) {
        std::vector<std::vector<std::string>> made{{"SKU", "Name", "Price"}};
        for (int32 i = 0; i < rows; ++i)
            if (i != removed)
                made.push_back({std::to_string(i), (i == changed ? "Lamp " : "Mug ") + std::to_string(i) +
                                std::string(40, '.'), std::to_string(i * 3)});
        return made;
    };
    const auto shown = [this] {
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        std::string all;
        for (ITBRecord* record : *records) {
            all += KeyOf(record) + " s" + std::to_string(record->GetSynchroniseStatus()) + ":";
            for (int32 f = 0; f < record->GetNumberOfFields(); ++f) {
                ITBField* field = record->GetFieldByIndex(static_cast<int16>(f));
                all += " " + field->GetContent().GetUTF8String() + "|" + field->GetFormattedContent().GetUTF8String();
            }
            all += "\n";
        }
        return all;
    };
    TestProviderScript().fTable = table(-1, -1, 40);
    ASSERT_EQ(Synchronise().first, 0);
    const std::string snapshot = ReadBytes(DataFile("Snapshot.dat"));
    const std::string cache = ReadBytes(DataFile("SnapshotFormatting.dat"));
    TestProviderScript().fTable = table(3, 7, 41);
    ASSERT_EQ(Synchronise(ITBProject::eNormal).first, 0);
    const std::string before = shown();
    for (const auto& [name, whole] : {std::pair{"Snapshot.dat", snapshot}, std::pair{"SnapshotFormatting.dat", cache}}) {
        const std::string now = ReadBytes(DataFile(name));
        EXPECT_GT(now.size(), whole.size()) << name;
        EXPECT_EQ(now.substr(0, whole.size() - 8), whole.substr(0, whole.size() - 8)) << name << " was appended to";
    }
    ASSERT_EQ(Reopen(), std::make_pair(0, std::string()));
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(TestProviderScript().fLoadCalls, 3) << "the records came from the snapshot";

    // The same records written whole reopen the same.
    fs::remove(DataFile("Snapshot.dat"));
    fs::remove(DataFile("SnapshotFormatting.dat"));
    PMString error;
    ASSERT_EQ(fProject->Save(TBProject::eRecords | TBProject::eFormattedContent, error, kFalse), kSuccess);
    ASSERT_EQ(Reopen(), std::make_pair(0, std::string()));
    EXPECT_EQ(shown(), before);

    // A formatted text only the cache holds, appended: read back from the block, and not from
    // a block cut short or not committed.
    const std::string whole = ReadBytes(DataFile("SnapshotFormatting.dat"));
    fProject->FindRecord("5")->GetFieldByName(PMString("Name"))->SetFormattedContent(PMString("from the cache"));
    ASSERT_EQ(fProject->Save(TBProject::eFormattedContent, error, kFalse), kSuccess);
    const std::string appended = ReadBytes(DataFile("SnapshotFormatting.dat"));
    ASSERT_GT(appended.size(), whole.size());
    const auto name5 = [this] {
        return fProject->FindRecord("5")->GetFieldByName(PMString("Name"))->GetFormattedContent().GetUTF8String();
    };
    ASSERT_EQ(Reopen(), std::make_pair(0, std::string()));
    EXPECT_EQ(name5(), "from the cache");
    for (size_t length = whole.size() - 8; length < appended.size(); ++length) {
        WriteBytes(DataFile("SnapshotFormatting.dat"), appended.substr(0, length));
        ASSERT_EQ(Reopen(), std::make_pair(0, std::string())) << length;
        EXPECT_NE(name5(), "from the cache") << length;
    }
    WriteBytes(DataFile("SnapshotFormatting.dat"), whole + appended.substr(whole.size()));
    ASSERT_EQ(Reopen(), std::make_pair(0, std::string()));
    EXPECT_NE(name5(), "from the cache") << "a block not committed";
    EXPECT_EQ(shown(), before);
}

// Saves of the cache in turn: each that changed a few formatted texts appends them, planned
// against the rows the appends before left; one that changed too many for an append stops
// planning part way through and writes the file whole, and the next append plans against that.
// Reopened, the project shows every text as it was last saved.
TEST_F(TBProjectLoadTest, CacheSavesInTurnAppendOrWriteWholeAndReopenAsLastSaved)
{
    // More rows than the digests' blocks, so that a plan stops in a block with more after it.
    constexpr int32 kRows = 5000;
    std::vector<std::vector<std::string>> rows{{"SKU", "Name", "Price"}};
    for (int32 i = 0; i < kRows; ++i) rows.push_back({std::to_string(i), "Mug " + std::to_string(i), std::to_string(i)});
    TestProviderScript().fTable = rows;
    ASSERT_EQ(Synchronise().first, 0);
    const auto shown = [this] { return FormattedNames(); };
    const auto format = [this](int32 from, int32 to, const std::string& text) {
        for (int32 i = from; i < to; ++i)
            fProject->FindRecord(PMString(std::to_string(i).c_str()))
                ->GetFieldByName(PMString("Name"))
                ->SetFormattedContent(PMString((text + std::to_string(i)).c_str()));
    };
    // Written whole, its commit field its last bytes: an append changes only that.
    fs::remove(DataFile("SnapshotFormatting.dat"));
    PMString error;
    ASSERT_EQ(fProject->Save(TBProject::eFormattedContent, error, kFalse), kSuccess);
    std::string before = ReadBytes(DataFile("SnapshotFormatting.dat"));
    size_t commitAt = before.size() - 8;
    struct Step {
        int32 fFrom;
        int32 fTo;
        bool fAppended;
    };
    // Rows 2500 on change more than a quarter of the rows, past the first block of digests.
    const Step steps[] = {{5, 6, true}, {3000, 3002, true}, {4990, 5000, true}, {2500, 4500, false}, {4100, 4101, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.fFrom);
        format(step.fFrom, step.fTo, "set " + std::to_string(step.fFrom) + " ");
        ASSERT_EQ(fProject->Save(TBProject::eFormattedContent, error, kFalse), kSuccess);
        const std::string now = ReadBytes(DataFile("SnapshotFormatting.dat"));
        const bool appended = now.size() > before.size() && now.compare(0, commitAt, before, 0, commitAt) == 0 &&
                              now.compare(commitAt + 8, before.size() - commitAt - 8, before, commitAt + 8) == 0;
        EXPECT_EQ(appended, step.fAppended);
        if (appended) {
            EXPECT_LT(now.size() - before.size(), 100u * static_cast<size_t>(step.fTo - step.fFrom + 1))
                << "only the changed rows";
        } else {
            commitAt = now.size() - 8;
        }
        before = now;
    }
    const std::string saved = shown();
    ASSERT_NE(saved.find("4100=set 4100 4100\n"), std::string::npos);
    ASSERT_NE(saved.find("5=set 5 5\n"), std::string::npos);
    ASSERT_EQ(Reopen(), std::make_pair(0, std::string()));
    EXPECT_EQ(shown(), saved);
}

std::string StoredRecordsDump(ITBRecordList* records, bool states);

// A first load large enough that its snapshot takes its rows' digests on threads, a run at a
// time out of memory, knows its rows: a synchronisation that changes one of them appends little,
// and the project reopens as it stood.
TEST_F(TBProjectLoadTest, ALargeFirstLoadsSavesKnowEachRowSoOneChangedRowAppendsLittle)
{
    constexpr int32 kRows = 40'000;
    const auto table = [](int32 changed) {
        std::vector<std::vector<std::string>> made{{"SKU", "Name", "Price"}};
        for (int32 i = 0; i < kRows; ++i)
            made.push_back({std::to_string(i), (i == changed ? "Lamp " : "Mug ") + std::to_string(i), std::to_string(i * 3)});
        return made;
    };
    // Rows of one store, as a file provider gives them.
    TestProviderScript().fAsCells = true;
    TestProviderScript().fTable = table(-1);
    ASSERT_EQ(Synchronise().first, 0);
    const std::string snapshot = ReadBytes(DataFile("Snapshot.dat"));
    const std::string cache = ReadBytes(DataFile("SnapshotFormatting.dat"));
    TestProviderScript().fTable = table(kRows - 3);
    ASSERT_EQ(Synchronise(ITBProject::eNormal).first, 0);
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    const std::string before = StoredRecordsDump(records.get(), false);
    for (const auto& [name, whole] : {std::pair{"Snapshot.dat", snapshot}, std::pair{"SnapshotFormatting.dat", cache}}) {
        const std::string now = ReadBytes(DataFile(name));
        EXPECT_GT(now.size(), whole.size()) << name;
        EXPECT_EQ(now.substr(0, whole.size() - 8), whole.substr(0, whole.size() - 8)) << name << " was appended to";
    }
    // Every record's header is written again; of the columns, one row's cells.
    EXPECT_LT(ReadBytes(DataFile("Snapshot.dat")).size(), snapshot.size() + snapshot.size() / 2);
    ASSERT_EQ(Reopen(), std::make_pair(0, std::string()));
    InterfacePtr<ITBRecordList> reopened(fProject, IID_ITBRECORDLIST);
    EXPECT_EQ(StoredRecordsDump(reopened.get(), false), before);
    TestProviderScript().fAsCells = false;
}

// The records as they stand, read without making a field object (which would change how the
// next save sees them): key and status, then each field's content, formatted text and flag byte.
std::string StoredRecordsDump(ITBRecordList* records, bool states)
{
    std::string all;
    std::u16string units;
    for (ITBRecord* record : *records) {
        const TBRecord* plain = TBRecord::PlainOf(record);
        all += record->GetUniqueIdentifier().GetUTF8String();
        if (states) all += " s" + std::to_string(record->GetSynchroniseStatus());
        all += ":";
        for (int32 f = 0; f < record->GetNumberOfFields(); ++f) {
            units.clear();
            plain->AppendContentOf(f, units);
            std::u16string formatted;
            if (const ITBField* field = plain->GetFieldObject(f))
                formatted = field->GetFormattedContent().Units();
            else
                formatted = plain->GetStore()->GetFormattedText(plain->GetRow(), f).Units();
            all += " " + PMString(units).GetUTF8String() + "|" + PMString(formatted).GetUTF8String();
            if (states) all += "|" + std::to_string(plain->FlagsOf(f));
        }
        all += "\n";
    }
    return all;
}

// Nothing when `found` and `expected` hold the same lines, else the first line that differs.
std::string FirstDifferingLine(const std::string& found, const std::string& expected)
{
    std::istringstream a(found), b(expected);
    std::string x, y;
    for (int32 line = 1;; ++line) {
        const bool more = static_cast<bool>(std::getline(a, x));
        if (more != static_cast<bool>(std::getline(b, y))) return "line " + std::to_string(line) + ": one ends";
        if (!more) return {};
        if (x != y) return "line " + std::to_string(line) + ": " + x + " / " + y;
    }
}

// Synchronisations one after the other save only what changed, each save taking again the
// digests of the rows unchanged since the one before: the rows (more than a block of the digests'
// passes, 2,048) change in some blocks and are left whole in others, and rows changed by one
// synchronisation are changed back, or lose the marks of their update, in the next. After each,
// the snapshot holds what the records hold; reopened after the last, the project holds it too,
// and its records are those a first load of the same data makes.
TEST_F(TBProjectLoadTest, SynchronisationsOneAfterAnotherSaveWhatChangedAndReopenAsAFirstLoad)
{
    TestProviderScript().fAsCells = true;
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    definitions->GetByName(PMString("Name"))->GetTextOptionsPtr()->SetPrefix(PMString("Item: "));
    // Step 0 is the first load; 1 changes and removes rows below 2,000 and adds some; 2 changes
    // some of them back, removes some it added, and changes rows past 3,000.
    const auto table = [](int32 step) {
        std::vector<std::vector<std::string>> made{{"SKU", "Name", "Price"}};
        for (int32 i = 0; i < 5000 + (step > 0 ? 12 : 0); ++i) {
            const bool changedFirst = step >= 1 && i < 2000 && i % 97 == 0;
            const bool back = step == 2 && changedFirst && i % 2 == 0;
            const bool changedLater = step == 2 && i >= 3000 && i % 89 == 0;
            if (step >= 1 && i < 2000 && i % 211 == 5) continue;
            if (step == 2 && i >= 5000 && i % 3 == 0) continue;
            const std::string name = (changedFirst && !back) ? "Lamp " : "Mug ";
            made.push_back({std::to_string(i), name + std::to_string(i),
                            std::to_string(changedLater ? i * 7 : i * 3)});
        }
        return made;
    };
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    // What the snapshot keeps of the records: statuses, contents and the marks of an update.
    const auto kept = [](ITBRecordList* list) {
        std::string all;
        std::u16string units;
        for (ITBRecord* record : *list) {
            all += std::to_string(record->GetSynchroniseStatus()) + ":";
            for (int32 f = 0; f < record->GetNumberOfFields(); ++f) {
                units.clear();
                TBRecord::PlainOf(record)->AppendContentOf(f, units);
                all += " " + PMString(units).GetUTF8String() + "|" +
                       std::to_string(TBRecord::PlainOf(record)->FlagsOf(f) & ITBField::kUpdatedBySync);
            }
            all += "\n";
        }
        return all;
    };
    const auto snapshot = [this, &kept] {
        InterfacePtr<ITBProject> other(OpenTestProject("Other"), IID_ITBPROJECT);
        auto* reader = dynamic_cast<TBProject*>(other.get());
        InterfacePtr<ITBFieldDefinitionList> fields(fProject, IID_ITBFIELDDEFINITIONLIST);
        const std::string bytes = ReadBytes(DataFile("Snapshot.dat"));
        MemoryStream stream(std::vector<uint8>(bytes.begin(), bytes.end()));
        int32 version = 0;
        reader->_ReadSnapshot_Internal(&stream, fields->Length(), PMString("Snapshot.dat"), version);
        InterfacePtr<ITBRecordList> read(other, IID_ITBRECORDLIST);
        return kept(read);
    };
    TestProviderScript().fTable = table(0);
    ASSERT_EQ(Synchronise().first, 0);
    const size_t whole = fs::file_size(DataFile("Snapshot.dat"));
    for (const int32 step : {1, 2}) {
        SCOPED_TRACE(step);
        TestProviderScript().fTable = table(step);
        ASSERT_EQ(Synchronise(ITBProject::eNormal).first, 0);
        EXPECT_LT(fs::file_size(DataFile("Snapshot.dat")) - whole, whole / 2 * step) << "appended";
        EXPECT_EQ(FirstDifferingLine(snapshot(), kept(records)), "");
    }
    const std::string synchronised = StoredRecordsDump(records, true);
    ASSERT_NE(synchronised.find("Item: Lamp 97|"), std::string::npos);
    ASSERT_EQ(Reopen(), std::make_pair(0, std::string()));
    InterfacePtr<ITBRecordList> reopened(fProject, IID_ITBRECORDLIST);
    EXPECT_EQ(FirstDifferingLine(StoredRecordsDump(reopened, true), synchronised), "");

    // Reopened, the records are cells again: saved whole, then synchronised with the same data,
    // the cells lose the marks of their update where they lie, and the append takes those rows.
    PMString error;
    ASSERT_EQ(fProject->Save(TBProject::eRecords | TBProject::eFormattedContent, error, kFalse), kSuccess);
    const std::string marked = kept(reopened);
    TestProviderScript().fTable = table(2);
    ASSERT_EQ(Synchronise(ITBProject::eNormal).first, 0);
    InterfacePtr<ITBRecordList> unmarked(fProject, IID_ITBRECORDLIST);
    ASSERT_NE(kept(unmarked), marked);
    EXPECT_EQ(FirstDifferingLine(snapshot(), kept(unmarked)), "");
    // Formatted again under another prefix, every row of the cache is taken anew.
    InterfacePtr<ITBFieldDefinitionList> now(fProject, IID_ITBFIELDDEFINITIONLIST);
    now->GetByName(PMString("Name"))->GetTextOptionsPtr()->SetPrefix(PMString("Article: "));
    fProject->RecreateFormattedContent(kFalse);
    ASSERT_EQ(fProject->Save(TBProject::eRecords | TBProject::eFieldDefinitions | TBProject::eFormattedContent, error,
                             kFalse),
              kSuccess);
    const std::string reformatted = StoredRecordsDump(unmarked, true);
    ASSERT_NE(reformatted.find("Article: Lamp 97|"), std::string::npos);
    ASSERT_EQ(Reopen(), std::make_pair(0, std::string()));
    InterfacePtr<ITBRecordList> again(fProject, IID_ITBRECORDLIST);
    EXPECT_EQ(FirstDifferingLine(StoredRecordsDump(again, true), reformatted), "");

    const std::string contents = StoredRecordsDump(again, false);
    ASSERT_EQ(Synchronise().first, 0) << "a first load of the same data";
    InterfacePtr<ITBRecordList> loaded(fProject, IID_ITBRECORDLIST);
    EXPECT_EQ(FirstDifferingLine(StoredRecordsDump(loaded, false), contents), "");
}

// Formatting the whole catalogue again under the same options leaves the cache's rows as the
// file holds them: the save after it appends a block that names them instead of writing the
// cache whole, and the project reopens showing what it showed.
TEST_F(TBProjectLoadTest, FormattingAgainUnchangedLeavesTheCacheToAnAppend)
{
    std::vector<std::vector<std::string>> rows{{"SKU", "Name", "Price"}};
    // Names repeated, so that most cells take the outcome of the first with their content.
    for (int32 i = 0; i < 60; ++i) rows.push_back({std::to_string(i), i % 3 == 0 ? "Mug" : "Lamp", std::to_string(i)});
    TestProviderScript().fTable = rows;
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    definitions->GetByName(PMString("Name"))->GetTextOptionsPtr()->SetPrefix(PMString("Item: "));
    ASSERT_EQ(Synchronise().first, 0);
    const auto shown = [this] { return FormattedNames(); };
    const std::string before = shown();
    ASSERT_NE(before.find("=Item: Mug"), std::string::npos);
    PMString error;
    ASSERT_EQ(fProject->Save(TBProject::eFormattedContent, error, kFalse), kSuccess);
    const std::string whole = ReadBytes(DataFile("SnapshotFormatting.dat"));

    for (int32 pass = 0; pass < 2; ++pass) fProject->RecreateFormattedContent(kFalse);
    EXPECT_EQ(shown(), before);
    ASSERT_EQ(fProject->Save(TBProject::eFormattedContent, error, kFalse), kSuccess);
    const std::string now = ReadBytes(DataFile("SnapshotFormatting.dat"));
    ASSERT_GT(now.size(), whole.size());
    EXPECT_EQ(now.substr(0, whole.size() - 8), whole.substr(0, whole.size() - 8)) << "appended to";
    EXPECT_LT(now.size() - whole.size(), whole.size() / 4) << "the rows were named, not written again";
    ASSERT_EQ(Reopen(), std::make_pair(0, std::string()));
    EXPECT_EQ(shown(), before);
}

// A cache whose entries are alike for tens of thousands of records and then differ in one (its
// text shown of its own past the first blocks of the reading, or only its flags), and a snapshot
// whose flags do, read back: the odd entry and every alike one are as they were saved.
TEST_F(TBProjectLoadTest, ACacheOfAlikeEntriesReadsBackTheOneThatDiffersLate)
{
    std::vector<std::vector<std::string>> table{{"SKU", "Name", "Price"}};
    constexpr int32 kRows = 40000;
    for (int32 i = 0; i < kRows; ++i) table.push_back({std::to_string(i), "Mug " + std::to_string(i), "3"});
    TestProviderScript().fTable = table;
    ASSERT_EQ(Synchronise().first, 0);
    // The project's records as they stand (a reopen makes them anew).
    const auto field = [this](int32 record, int16 index) {
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        return records->GetAt(record)->GetFieldByIndex(index);
    };
    const auto dump = [this] {
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        return StoredRecordsDump(records, true);
    };
    const auto saveAndReopen = [&] {
        fs::remove(DataFile("Snapshot.dat"));
        fs::remove(DataFile("SnapshotFormatting.dat"));
        PMString error;
        EXPECT_EQ(fProject->Save(TBProject::eRecords | TBProject::eFormattedContent, error, kFalse), kSuccess);
        EXPECT_EQ(Reopen(), std::make_pair(0, std::string()));
        return dump();
    };
    const std::string alike = dump();
    EXPECT_EQ(FirstDifferingLine(saveAndReopen(), alike), "");
    // Past the first 16,384 entries of each column, in the states and then in the flags alone.
    field(30001, 1)->SetFormattedContent(PMString("shown otherwise"));
    const std::string oddState = dump();
    ASSERT_NE(oddState, alike);
    EXPECT_EQ(FirstDifferingLine(saveAndReopen(), oddState), "");
    {
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        const ITBField::Flags flags = TBRecord::FlagsAt(records->GetAt(20002), 2);
        field(20002, 2)->SetFormattedFlags(static_cast<ITBField::Flags>(flags | ITBField::kUpdatedByUser));
    }
    const std::string oddFlags = dump();
    ASSERT_NE(oddFlags, oddState);
    EXPECT_EQ(FirstDifferingLine(saveAndReopen(), oddFlags), "");

    // The snapshot's own flags, read where no cache gives the cells theirs: alike (marked by a
    // synchronisation) for tens of thousands of cells, then one that differs. The text shown of
    // its own, which only the cache holds, goes first.
    fProject->RecreateFormattedContent(kFalse);
    {
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        for (int32 r = 0; r < records->Length(); ++r) {
            TBRecord* plain = TBRecord::PlainOf(records->GetAt(r));
            ASSERT_NE(plain, nullptr);
            const ITBField::Flags flags = plain->FlagsOf(2);
            plain->SetFlagsOf(2, static_cast<ITBField::Flags>(r == 20003 ? flags & ~ITBField::kUpdatedBySync
                                                                         : flags | ITBField::kUpdatedBySync));
        }
    }
    const std::string marked = dump();
    fs::remove(DataFile("Snapshot.dat"));
    fs::remove(DataFile("SnapshotFormatting.dat"));
    PMString error;
    ASSERT_EQ(fProject->Save(TBProject::eRecords, error, kFalse), kSuccess);
    fs::remove(DataFile("SnapshotFormatting.dat"));
    ASSERT_EQ(Reopen(), std::make_pair(0, std::string()));
    EXPECT_EQ(FirstDifferingLine(dump(), marked), "");
}

TEST_F(TBProjectLoadTest, TheSnapshotAndTheCacheReadBackAreWrittenByteForByte)
{
    // Formatted texts equal to the content, different from it and empty, as the cache holds them.
    ITBRecord* lamp = fProject->FindRecord("1");
    lamp->GetFieldByName(PMString("Name"))->SetFormattedContent(PMString("Desk lamp"));
    lamp->GetFieldByName(PMString("SKU"))->SetFormattedContent(PMString());
    PMString error;
    ASSERT_EQ(fProject->Save(TBProject::eRecords | TBProject::eFormattedContent, error, kFalse), kSuccess);
    const std::string snapshot = ReadBytes(DataFile("Snapshot.dat"));
    const std::string cache = ReadBytes(DataFile("SnapshotFormatting.dat"));

    ASSERT_EQ(Reopen(), std::make_pair(0, std::string()));
    EXPECT_EQ(fProject->FindRecord("1")->GetFieldByName(PMString("Name"))->GetFormattedContent().GetUTF8String(),
              "Desk lamp");
    fs::remove(DataFile("Snapshot.dat"));
    fs::remove(DataFile("SnapshotFormatting.dat"));
    ASSERT_EQ(fProject->Save(TBProject::eRecords | TBProject::eFormattedContent, error, kFalse), kSuccess);
    EXPECT_EQ(ReadBytes(DataFile("Snapshot.dat")), snapshot);
    EXPECT_EQ(ReadBytes(DataFile("SnapshotFormatting.dat")), cache);
}

// Records enough for many of the writers' blocks, a few of them with field objects, texts shown
// of their own and empty fields, and numbers: read back, they are the same, and written again
// whole the files are the same byte for byte. A save the disk refuses part way leaves both.
TEST_F(TBProjectLoadTest, ASaveOfManyBlocksReadsBackAndAFailedOneLeavesTheFiles)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    definitions->GetByName(PMString("Price"))->SetType(ITBFieldDefinition::kNumeric);
    std::vector<std::vector<std::string>> table{{"SKU", "Name", "Price"}};
    for (int32 i = 0; i < 6000; ++i)
        table.push_back({std::to_string(i), i % 7 == 0 ? "" : "Mug " + std::to_string(i) + std::string(i % 90, '.'),
                         i % 11 == 0 ? "" : std::to_string(i * 3) + ".5"});
    TestProviderScript().fTable = table;
    ASSERT_EQ(Synchronise().first, 0);
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    for (int32 i = 0; i < records->Length(); i += 50) {
        records->GetAt(i)->GetFieldByIndex(1)->SetFormattedContent(PMString(("shown " + std::to_string(i)).c_str()));
        records->GetAt(i + 25)->GetFieldByIndex(2);
    }
    const auto shown = [this] {
        InterfacePtr<ITBRecordList> all(fProject, IID_ITBRECORDLIST);
        std::string text;
        for (ITBRecord* record : *all) {
            text += KeyOf(record) + ":";
            for (int32 f = 0; f < record->GetNumberOfFields(); ++f) {
                ITBField* field = record->GetFieldByIndex(static_cast<int16>(f));
                text += " " + field->GetContent().GetUTF8String() + "|" + field->GetFormattedContent().GetUTF8String() +
                        "|" + std::to_string(::ToDouble(field->GetContentAsReal()));
            }
            text += "\n";
        }
        return text;
    };
    const auto saveWhole = [&](int32 parts) {
        fs::remove(DataFile("Snapshot.dat"));
        fs::remove(DataFile("SnapshotFormatting.dat"));
        PMString error;
        return fProject->Save(parts, error, kFalse);
    };
    ASSERT_EQ(saveWhole(TBProject::eRecords | TBProject::eFormattedContent), kSuccess);
    const std::string before = shown();
    const std::string snapshot = ReadBytes(DataFile("Snapshot.dat"));
    const std::string cache = ReadBytes(DataFile("SnapshotFormatting.dat"));
    ASSERT_GT(snapshot.size(), 4u << 16);
    ASSERT_GT(cache.size(), (1u << 16) + 20000);

    ASSERT_EQ(Reopen(), std::make_pair(0, std::string()));
    EXPECT_EQ(shown(), before);
    ASSERT_EQ(saveWhole(TBProject::eRecords | TBProject::eFormattedContent), kSuccess);
    EXPECT_EQ(ReadBytes(DataFile("Snapshot.dat")), snapshot);
    EXPECT_EQ(ReadBytes(DataFile("SnapshotFormatting.dat")), cache);

    // The disk takes less than either file, as a full one would: each fails after its first block.
    fProject->FindRecord("7")->GetFieldByIndex(1)->SetContent(PMString("changed"), ITBField::kContentSourceDefault,
                                                              fProject->FindRecord("7"));
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = (1u << 16) + 10000;
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    fProject->FindRecord("8")->GetFieldByIndex(1)->SetFormattedContent(PMString("not saved"));
    PMString error;
    const int32 recordsSaved = fProject->Save(TBProject::eRecords, error, kFalse);
    const int32 formattedSaved = fProject->Save(TBProject::eFormattedContent, error, kFalse);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(recordsSaved, kTBErrorWritingStorageErr);
    EXPECT_EQ(formattedSaved, kSuccess) << "a cache that cannot be written is built again at the next load";
    EXPECT_EQ(ReadBytes(DataFile("Snapshot.dat")), snapshot);
    EXPECT_EQ(ReadBytes(DataFile("SnapshotFormatting.dat")), cache);
    EXPECT_EQ(Leftovers(), "");
    ASSERT_EQ(Reopen(), std::make_pair(0, std::string()));
    EXPECT_EQ(shown(), before);
}

TEST_F(TBProjectLoadTest, AMissingFieldsFileFailsAfterTheDataSourceWasRead)
{
    fs::remove(DataFile("Fields.xml"));
    const auto [code, message] = Reopen();
    EXPECT_EQ(code, kTBFileNotFoundErr);
    EXPECT_EQ(message.rfind("File '", 0), 0u) << message;
    EXPECT_NE(message.find("/Shop/Data/Fields.xml' Not Found"), std::string::npos) << message;
    EXPECT_EQ(fProject->GetLoadState(), 4);
    EXPECT_EQ(Specifier(), "shop.test") << "Datasource.xml was read first";
}

TEST_F(TBProjectLoadTest, SavingUnchangedConfigurationKeepsItsFilesAndABadOneFailsClearly)
{
    const auto before = fs::last_write_time(DataFile("Fields.xml"));
    PMString message;
    EXPECT_EQ(fProject->Save(TBProject::eAllParts, message, kFalse), 0);
    EXPECT_EQ(fs::last_write_time(DataFile("Fields.xml")), before);
    EXPECT_FALSE(fs::exists(DataFile("Fields.xml.new")));

    WriteBytes(DataFile("Fields.xml"), "<other/>");
    const auto [code, text] = Reopen();
    EXPECT_EQ(code, kTBErrorReadingXMLErr);
    EXPECT_NE(text.find("Fields.xml"), std::string::npos) << text;
    EXPECT_NE(text.find("Mandatory node <tabrova> is missing."), std::string::npos) << text;
}

// ---- Custom fields of a stored project.

TEST_F(TBProjectLoadTest, ACustomFieldJoinsEveryRecordAndSurvivesReopening)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    ITBFieldDefinition* price = definitions->GetByName(PMString("Price"));
    ASSERT_TRUE(price);
    price->SetImportDecimalSeparator(PMString(","));
    TBRefCountedPtr<ITBFieldDefinition> label(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
    label->Clone(price);
    label->SetName(PMString("Label"));
    label->SetIsCustomField(kTrue);
    label->SetCustomFieldContent(PMString("UPPER(Name)"));

    EXPECT_EQ(fProject->AddCustomField(label.get()), 0);
    EXPECT_EQ(fProject->AddCustomField(label.get()), 1) << "a name that exists is refused";
    ITBFieldDefinition* added = definitions->GetByName(PMString("Label"));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->GetLogicalPosition(), 3);
    EXPECT_EQ(added->GetImportDecimalSeparator().GetUTF8String(), ".");
    ASSERT_EQ(Reopen(), std::make_pair(0, std::string()));
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    std::vector<std::string> labels;
    for (ITBRecord* record : *records) labels.push_back(record->GetFieldByIndex(3)->GetFormattedContent().GetUTF8String());
    EXPECT_EQ(labels, (std::vector<std::string>{"MUG", "LAMP"}));

    // A changed expression is rebuilt, though the field still reads what it read before.
    InterfacePtr<ITBFieldDefinitionList> current(fProject, IID_ITBFIELDDEFINITIONLIST);
    current->GetByName(PMString("Label"))->SetCustomFieldContent(PMString("LOWER(Name)"));
    InterfacePtr<ITBProjectHighLevel>(fProject, IID_ITBPROJECTHIGHLEVEL)
        ->PostUpdateFieldDefinition(current->GetByName(PMString("Label")), kFalse);
    labels.clear();
    for (ITBRecord* record : *records) labels.push_back(record->GetFieldByIndex(3)->GetFormattedContent().GetUTF8String());
    EXPECT_EQ(labels, (std::vector<std::string>{"mug", "lamp"}));

    // A field whose save fails is gone again after the reload, and the caller hears why.
    fs::create_directories(DataFile("Fields.xml.new") / "blocked");
    label->SetName(PMString("Second"));
    EXPECT_NE(fProject->AddCustomField(label.get()), 0);
    InterfacePtr<ITBFieldDefinitionList> reloaded(fProject, IID_ITBFIELDDEFINITIONLIST);
    EXPECT_EQ(reloaded->GetByName(PMString("Second")), nullptr);
}

TEST_F(TBProjectLoadTest, MutuallyDependentCustomFieldsHoldTheCycleInEveryRecord)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    ITBFieldDefinition* name = definitions->GetByName(PMString("Name"));
    ASSERT_TRUE(name);
    for (const auto& [field, program] : {std::pair{"A", "UPPER(B)"}, std::pair{"B", "LOWER(A)"}}) {
        TBRefCountedPtr<ITBFieldDefinition> custom(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
        custom->Clone(name);
        custom->SetName(PMString(field));
        custom->SetIsCustomField(kTrue);
        custom->SetCustomFieldContent(PMString(program));
        ASSERT_EQ(fProject->AddCustomField(custom.get()), 0) << field;
    }
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    ASSERT_EQ(records->Length(), 2);
    for (ITBRecord* record : *records) {
        for (const char* field : {"A", "B"}) {
            ITBField* custom = record->GetFieldByName(PMString(field));
            ASSERT_TRUE(custom) << field;
            EXPECT_TRUE(custom->IsErroneous()) << KeyOf(record) << " " << field;
            EXPECT_EQ(custom->GetContent().GetUTF8String().rfind("Circular dependency: ", 0), 0u)
                << KeyOf(record) << " " << field << ": " << custom->GetContent().GetUTF8String();
        }
        EXPECT_FALSE(record->GetFieldByName(PMString("Name"))->IsErroneous());
    }
    K2Vector<PMString> cycle;
    fProject->GetFieldsBasedOnDependencies(cycle);
    std::vector<std::string> names;
    for (const PMString& name : cycle) names.push_back(name.GetUTF8String());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B"})) << "both fields of the cycle are named";
}

TEST_F(TBProjectLoadTest, CustomFieldProgramsRunAsTheirUpdateTypeAsks)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    ITBFieldDefinition* name = definitions->GetByName(PMString("Name"));
    ASSERT_TRUE(name);
    for (int16 update : {0, 1, 2}) {
        TBRefCountedPtr<ITBFieldDefinition> custom(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
        custom->Clone(name);
        custom->SetName(PMString(("Update" + std::to_string(update)).c_str()));
        custom->SetIsCustomField(kTrue);
        custom->SetCustomFieldContent(PMString("UPPER(Name)"));
        custom->SetCustomFieldUpdateType(update);
        ASSERT_EQ(fProject->AddCustomField(custom.get()), 0) << update;
    }
    ITBRecord* mug = fProject->FindRecord("2");
    ASSERT_TRUE(mug);
    const auto shown = [mug] {
        std::string text;
        for (const char* field : {"Update0", "Update1", "Update2"})
            text += mug->GetFieldByName(PMString(field))->GetFormattedContent().GetUTF8String() + " ";
        return text;
    };
    EXPECT_EQ(shown(), " MUG  ") << "adding a field runs only the programs of update type 1";
    fProject->TheseFieldsHaveBeenUpdated(K2Vector<PMString>{PMString("Name")}, kTrue);
    EXPECT_EQ(shown(), "MUG MUG MUG ") << "asking for every custom field runs every program";

    mug->GetFieldByName(PMString("Name"))->SetContent(PMString("Cup"), ITBField::kContentSourceDefault, mug);
    fProject->RecreateFormattedContent(kFalse);
    EXPECT_EQ(shown(), "MUG CUP MUG ");
    fProject->RecreateFormattedContent(kTrue);
    EXPECT_EQ(shown(), "MUG CUP CUP ");

    // The follow-ups of a changed field, of changed options and of an added or removed field
    // leave the programs of types 0 and 2 alone.
    mug->GetFieldByName(PMString("Name"))->SetContent(PMString("Bowl"), ITBField::kContentSourceDefault, mug);
    fProject->TheseFieldsHaveBeenUpdated(K2Vector<PMString>{PMString("Name")});
    EXPECT_EQ(shown(), "MUG BOWL CUP ");
    mug->GetFieldByName(PMString("Name"))->SetContent(PMString("Jug"), ITBField::kContentSourceDefault, mug);
    fProject->TheseFieldOptionsHaveBeenUpdated(K2Vector<PMString>{PMString("Name")});
    EXPECT_EQ(shown(), "MUG JUG CUP ");
    mug->GetFieldByName(PMString("Name"))->SetContent(PMString("Pot"), ITBField::kContentSourceDefault, mug);
    EXPECT_EQ(fProject->CustomFieldsAddedOrRemoved(), 0);
    EXPECT_EQ(shown(), "MUG POT CUP ");
}

TEST_F(TBProjectLoadTest, AnUpdateOverARangeOfRecordsLeavesTheOthersAsTheyWere)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    TBRefCountedPtr<ITBFieldDefinition> custom(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
    custom->Clone(definitions->GetByName(PMString("Name")));
    custom->SetName(PMString("Loud"));
    custom->SetIsCustomField(kTrue);
    custom->SetCustomFieldContent(PMString("UPPER(Name)"));
    custom->SetCustomFieldUpdateType(ITBFieldDefinition::kCustomFieldAutoUpdate);
    ASSERT_EQ(fProject->AddCustomField(custom.get()), 0);

    ITBRecord* lamp = fProject->FindRecord("1");
    ITBRecord* mug = fProject->FindRecord("2");
    ASSERT_TRUE(lamp && mug);
    for (ITBRecord* record : {lamp, mug})
        record->GetFieldByName(PMString("Name"))->SetContent(PMString("Renamed"), ITBField::kContentSourceDefault,
                                                             record);
    ITBRecord* only[] = {mug};
    fProject->TheseFieldsHaveBeenUpdated(K2Vector<PMString>{PMString("Name")}, kFalse, kFalse, 0, only, only + 1);
    EXPECT_EQ(mug->GetFieldByName(PMString("Loud"))->GetFormattedContent().GetUTF8String(), "RENAMED");
    EXPECT_EQ(lamp->GetFieldByName(PMString("Loud"))->GetFormattedContent().GetUTF8String(), "LAMP");
}

TEST_F(TBProjectLoadTest, AFailingLuaFieldIsInErrorInItsRecordOnly)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    TBRefCountedPtr<ITBFieldDefinition> lua(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
    lua->Clone(definitions->GetByName(PMString("Name")));
    lua->SetName(PMString("Shout"));
    lua->SetIsCustomField(kTrue);
    lua->SetCustomFieldType(ITBFieldDefinition::kCustomFieldAdvanced);
    lua->SetCustomFieldContent(PMString("local name = RECORDSET.relatedrecords('SKU'):getrecord(1):field('Name'):content()\n"
                                        "if name == 'Lamp' then error('no lamps here') end\n"
                                        "return name .. '!'"));
    ASSERT_EQ(fProject->AddCustomField(lua.get()), 0);

    ITBField* mug = fProject->FindRecord("2")->GetFieldByName(PMString("Shout"));
    ITBField* lamp = fProject->FindRecord("1")->GetFieldByName(PMString("Shout"));
    ASSERT_TRUE(mug && lamp);
    EXPECT_FALSE(mug->IsErroneous());
    EXPECT_EQ(mug->GetFormattedContent().GetUTF8String(), "Mug!");
    EXPECT_TRUE(lamp->IsErroneous());
    EXPECT_EQ(lamp->GetFormattedContent().GetUTF8String(), "");
    EXPECT_NE(lamp->GetContent().GetUTF8String().find("no lamps here"), std::string::npos)
        << lamp->GetContent().GetUTF8String();
}

// A Lua field's chunk is kept with the data source's field settings: each record's run is
// held to the bounds of a confined run, so one that never ends, or grows without end, leaves
// its error in its record and the other record is still built. It reaches no library of the
// system.
TEST_F(TBProjectLoadTest, ALuaFieldIsStoppedAtTheBoundsOfAConfinedRunInItsRecordOnly)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    const struct {
        const char* fName;
        const char* fRunaway;
        const char* fError;
    } rows[] = {
        {"Endless", "while true do end", "the code was stopped after 20000000 instructions"},
        {"Greedy", "local s = name while true do s = s .. s end", "not enough memory (the code may use 32 MB)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fName);
        TBRefCountedPtr<ITBFieldDefinition> lua(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
        lua->Clone(definitions->GetByName(PMString("Name")));
        lua->SetName(PMString(row.fName));
        lua->SetIsCustomField(kTrue);
        lua->SetCustomFieldType(ITBFieldDefinition::kCustomFieldAdvanced);
        lua->SetCustomFieldContent(
            PMString((std::string("local name = RECORDSET.relatedrecords('SKU'):getrecord(1):field('Name'):content()\n"
                                  "if name == 'Lamp' then ") +
                      row.fRunaway + " end\nreturn type(io) .. ' ' .. name")
                         .c_str()));
        ASSERT_EQ(fProject->AddCustomField(lua.get()), 0);

        ITBField* lamp = fProject->FindRecord("1")->GetFieldByName(PMString(row.fName));
        ITBField* mug = fProject->FindRecord("2")->GetFieldByName(PMString(row.fName));
        ASSERT_TRUE(lamp && mug);
        EXPECT_TRUE(lamp->IsErroneous());
        EXPECT_NE(lamp->GetContent().GetUTF8String().find(row.fError), std::string::npos)
            << lamp->GetContent().GetUTF8String();
        EXPECT_FALSE(mug->IsErroneous());
        EXPECT_EQ(mug->GetFormattedContent().GetUTF8String(), "nil Mug");
    }
}

// ---- The synchronise and purge commands, and the report the user reads.

TEST_F(TBProjectTest, TheSynchroniseReportReadsCountsAsLinesUnderTheHeading)
{
    struct Row {
        int16 fFields;
        uint32 fNew, fUpdated, fDeleted;
        bool16 fFiltered;
        const char* fReport;
    };
    const Row rows[] = {
        {1, 0, 0, 0, kTrue, "Synchronization complete.\r\r"},
        {0, 0, 0, 0, kTrue, "Synchronization complete.\r\rNo updates were found."},
        {0, 2, 0, 1, kFalse, "Synchronization complete.\r\r2 new records\r1 deleted record"},
        {0, 0, 1, 0, kTrue,
         "Synchronization complete.\r\r1 updated record\r\rSome panels are filtered: not every record is shown."},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TBProjectHighLevel::BuildSynchroniseReport(row.fFields, row.fNew, row.fUpdated, row.fDeleted,
                                                             row.fFiltered)
                      .GetUTF8String(),
                  row.fReport);
}

// The report's last line: some listed view of this project hides records through its
// filters, or shows only its cached records; views of other projects do not count.
TEST_F(TBProjectTest, PanelsCountAsFilteredByTheirFiltersOrTheirLockedCache)
{
    auto* highLevel = dynamic_cast<TBProjectHighLevel*>(
        InterfacePtr<ITBProjectHighLevel>(fProject, IID_ITBPROJECTHIGHLEVEL).get());
    ASSERT_TRUE(highLevel);
    EXPECT_FALSE(highLevel->AnyPanelsAreFiltered()) << "no views";
    const UIDRef plain = NewTestView(PMString("Shop"));
    EXPECT_FALSE(highLevel->AnyPanelsAreFiltered());

    const UIDRef other = NewTestView(PMString("Elsewhere"));
    InterfacePtr<ITBDSVFilter> otherFilter(other, IID_ITBDSVFILTER);
    otherFilter->SetParameterCount(1);
    otherFilter->SetParameter(0, PMString("Name"), ITBDSVFilter::kEquals, PMString("Lamp"));
    EXPECT_FALSE(highLevel->AnyPanelsAreFiltered()) << "another project's view";

    InterfacePtr<ITBDSVCache> cache(plain, IID_ITBDSVCACHE);
    cache->SetState(1);
    EXPECT_TRUE(highLevel->AnyPanelsAreFiltered()) << "a locked view shows only its cache";
    cache->SetState(0);

    const UIDRef filtered = NewTestView(PMString("shop"));
    InterfacePtr<ITBDSVFilter> filter(filtered, IID_ITBDSVFILTER);
    filter->SetParameterCount(1);
    filter->SetParameter(0, PMString("Name"), ITBDSVFilter::kEquals, PMString("Lamp"));
    EXPECT_TRUE(highLevel->AnyPanelsAreFiltered());
    DeleteTestView(filtered);
    EXPECT_FALSE(highLevel->AnyPanelsAreFiltered()) << "a closed view no longer counts";
}

TEST_F(TBProjectCompareTest, TheSynchroniseCommandReportsAndTheProjectManagerHearsOfIt)
{
    DefineShop();
    TestProviderScript().fTable = {{"SKU", "Name", "Price"}, {"1", "Lamp", "9"}, {"2", "Mug", "4"}};
    ASSERT_EQ(Run().fCode, 0);
    TestProviderScript().fTable = {{"SKU", "Name", "Price"}, {"1", "Lamp", "12"}, {"3", "Bowl", "7"}};

    InterfacePtr<ISubject> subject(QuerySessionPreferences<ISubject>());
    SubjectRecorder recorder(subject, IID_ITBPROJECTMANAGER);
    HeadlessUser::Get().ClearRecord();
    InterfacePtr<ITBProjectUtils> utils(fProject, IID_ITBPROJECTUTILS);
    ASSERT_TRUE(utils);
    EXPECT_TRUE(utils->ProcessSynchroniseCommand(1, ITBProject::eNormal, 0));
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].fText.GetUTF8String(),
              "Synchronization complete.\r\r1 new record\r1 updated record\r1 deleted record");
    bool heard = false;
    for (const auto& h : recorder.Immediate()) heard = heard || h.fMessage == MessageID{0x5352C};
    EXPECT_TRUE(heard);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    // Undo could not bring back the records and files it rewrote: it leaves no step to undo.
    EXPECT_FALSE(CmdUtils::CanUndo(GetExecutionContextSession()->GetWorkspaceDataBase()));

    // A command without a project fails with the general failure and touches nothing.
    Utils<ITBCommands> commands;
    UIDRef nothing = UIDRef::gNull;
    InterfacePtr<ICommand> empty(commands->QueryTBSynchroniseProjectCmd(nothing, ITBProject::eNormal, 1));
    ASSERT_TRUE(empty);
    empty->SetItemList(UIDList());
    EXPECT_EQ(commands->ProcessCommand(empty.get()), kFailure);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kFailure);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    EXPECT_EQ(TestProviderScript().fLoadCalls, 2);
}

TEST_F(TBProjectCompareTest, AFailedWriteBackToTheDataSourceIsReportedWithItsCode)
{
    DefineShop();
    InterfacePtr<ITBProjectHighLevel> highLevel(fProject, IID_ITBPROJECTHIGHLEVEL);
    ASSERT_TRUE(highLevel);
    PMString error;
    EXPECT_EQ(highLevel->DoCommandUpdateDataSource(kFalse, error), kSuccess);
    TestProviderScript().fSaveAnswer = 6;
    EXPECT_EQ(highLevel->DoCommandUpdateDataSource(kFalse, error), 6);
    EXPECT_EQ(error.GetUTF8String(), "The data source could not be written: shop.test");

    // Saving as a delimited file needs the File provider: without it the caller hears of the failure.
    TestProviderScript().fSaveAnswer = 0;
    HeadlessUser::Get().SetModifierKeys(ModifierKeys::kShift | ModifierKeys::kOptionAlt);
    EXPECT_EQ(highLevel->DoCommandUpdateDataSource(kFalse, error), kFailure);
    HeadlessUser::Get().SetModifierKeys(ModifierKeys::kNone);
}

TEST_F(TBProjectCompareTest, PurgingAProjectWithoutDeletionsAnnouncesThePurge)
{
    DefineShop();
    TestProviderScript().fTable = {{"SKU", "Name", "Price"}, {"1", "Lamp", "9"}};
    ASSERT_EQ(Run().fCode, 0);
    InterfacePtr<ISubject> subject(QuerySessionPreferences<ISubject>());
    SubjectRecorder recorder(subject, IID_ITBPROJECTMANAGER);
    InterfacePtr<ITBProjectUtils> utils(fProject, IID_ITBPROJECTUTILS);
    EXPECT_TRUE(utils->ProcessPurgeDeletedCommand());
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    EXPECT_FALSE(CmdUtils::CanUndo(GetExecutionContextSession()->GetWorkspaceDataBase()));
    const auto heard = recorder.Immediate();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].fMessage, MessageID{0x5350A});
    EXPECT_EQ(Dump(), "def SKU key\ndef Name\ndef Price\n1 [0] 1 Lamp 9\nsync 1 revision 2\n");
}

// A purge saves the records it keeps and leaves the rest of the project as it is in memory:
// changes not saved yet are not replaced by what the files hold.
TEST_F(TBProjectCompareTest, APurgeKeepsUnsavedChangesOfTheConfiguration)
{
    DefineShop();
    TestProviderScript().fTable = {{"SKU", "Name", "Price"}, {"1", "Lamp", "9"}, {"2", "Mug", "4"}};
    ASSERT_EQ(Run().fCode, 0);
    fProject->FindRecord("2")->SetSynchroniseStatus(ITBRecord::kDeleted);
    Definition("Price")->SetType(ITBFieldDefinition::kNumeric);
    PMString error;
    ASSERT_EQ(fProject->PurgeDeleted(error), kSuccess) << error.GetUTF8String();
    EXPECT_EQ(Records(), std::vector<std::string>{"1"});
    EXPECT_EQ(Definition("Price")->GetType(), ITBFieldDefinition::kNumeric);
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    EXPECT_TRUE(definitions->GetDirty()) << "still to be saved";
}

// The purge that ends a synchronisation is part of it: its failure is the synchronisation's.
TEST_F(TBProjectCompareTest, APurgeThatFailsFailsTheSynchronisation)
{
    DefineShop();
    const fs::path script = fSandbox / "Workspace/Scripts/PostPurgeDeleted.lua";
    WriteBytes(script, "error('the archive is offline')\n");
    TestProviderScript().fTable = {{"SKU", "Name", "Price"}, {"1", "Lamp", "9"}};
    const Counts c = Run();
    EXPECT_NE(c.fCode, 0);
    EXPECT_NE(c.fError.find("the archive is offline"), std::string::npos) << c.fError;
}

// With records to purge, a synchronisation saves once, after its event and the purge: what it
// leaves stored, the order of the events and what a failed save reports stay as when it saved
// before the event and the purge again.
TEST_F(TBProjectCompareTest, ASynchronisationThatPurgesSavesOnceWithTheSameEventsAndFailures)
{
    DefineShop();
    TestProviderScript().fTable = {{"SKU", "Name", "Price"}, {"1", "Lamp", "9"}, {"2", "Mug", "4"},
                                   {"3", "Vase", "3"},       {"4", "Bowl", "7"}, {"5", "Jug", "2"}};
    ASSERT_EQ(Run().fCode, 0);
    const fs::path scripts = fSandbox / "Workspace/Scripts";
    const fs::path log = fSandbox / "events.txt";
    fs::create_directories(scripts);
    const auto appender = [&log](const char* line) {
        return "local f = assert(io.open('" + log.string() + "', 'a'))\nf:write('" + line + "\\n')\nf:close()\n";
    };
    const auto events = [&log] {
        std::ifstream read(log);
        const std::string text(std::istreambuf_iterator<char>(read), {});
        std::error_code ignored;
        fs::remove(log, ignored);
        return text;
    };
    std::ofstream(scripts / "PostSynchronizeWithDataSource.lua") << appender("post");
    std::ofstream(scripts / "PostPurgeDeleted.lua") << appender("purged");
    // The project as a new session reads it from its files.
    const auto stored = [this] {
        UIDRef old = ::GetUIDRef(fProject);
        fProjectInterface.reset();
        old.GetDataBase()->DeleteUID(old.GetUID());
        fProjectInterface = InterfacePtr<ITBProject>(OpenTestProject("Shop", TestProviderClass(0)), IID_ITBPROJECT);
        fProject = dynamic_cast<TBProject*>(fProjectInterface.get());
        PMString error;
        EXPECT_EQ(fProject->Load(error), 0) << error.GetUTF8String();
        return Dump();
    };

    TestProviderScript().fTable = {
        {"SKU", "Name", "Price"}, {"1", "Lamp", "12"}, {"3", "Vase", "3"}, {"4", "Bowl", "7"}, {"5", "Jug", "2"}};
    const Counts purged = Run();
    EXPECT_EQ(purged.fCode, 0) << purged.fError;
    EXPECT_EQ(purged.fDeleted, 1u);
    EXPECT_EQ(events(), "post\npurged\n");
    const std::string afterPurge = Dump();
    EXPECT_EQ(afterPurge.find("\n2 ["), std::string::npos) << afterPurge;
    EXPECT_EQ(stored(), afterPurge) << "saved once the purge was done, counters too";

    // An event that fails after the synchronisation leaves its records saved, the deleted one
    // still marked, and no purge.
    std::ofstream(scripts / "PostSynchronizeWithDataSource.lua") << "error('the archive is offline')\n";
    TestProviderScript().fTable = {
        {"SKU", "Name", "Price"}, {"1", "Lamp", "12"}, {"4", "Bowl", "8"}, {"5", "Jug", "2"}};
    const Counts stopped = Run();
    EXPECT_NE(stopped.fCode, 0);
    EXPECT_NE(stopped.fError.find("the archive is offline"), std::string::npos) << stopped.fError;
    const std::string afterStop = Dump();
    EXPECT_NE(afterStop.find("\n3 [3] 3 Vase 3\n"), std::string::npos) << afterStop;
    EXPECT_NE(afterStop.find("\n4 [1] 4 Bowl 8\n"), std::string::npos) << afterStop;
    EXPECT_EQ(events(), "");
    EXPECT_EQ(stored(), afterStop);

    // A save that fails is the synchronisation's failure, with the code and text of the save's,
    // and the records marked deleted stay; the files stay as they were.
    std::ofstream(scripts / "PostSynchronizeWithDataSource.lua") << appender("post");
    const fs::path snapshot = fSandbox / "Workspace/Shop/Data/Snapshot.dat";
    const std::string bytes = ReadBytes(snapshot);
    fs::remove(snapshot);
    fs::create_directories(snapshot / "in the way");
    PMString saveError;
    const int32 saveCode = fProject->Save(TBProject::eAllParts, saveError, kFalse);
    ASSERT_NE(saveCode, kSuccess);
    TestProviderScript().fTable = {{"SKU", "Name", "Price"}, {"1", "Lamp", "13"}, {"5", "Jug", "2"}};
    const Counts failed = Run();
    EXPECT_EQ(std::make_pair(failed.fCode, failed.fError), std::make_pair(saveCode, saveError.GetUTF8String()));
    EXPECT_EQ(events(), "post\n") << "the purge's event follows only a saved purge";
    const std::string afterFailure = Dump();
    EXPECT_NE(afterFailure.find("\n4 [3] 4 Bowl 8\n"), std::string::npos) << afterFailure;
    EXPECT_NE(afterFailure.find("\n3 [3] 3 Vase 3\n"), std::string::npos) << afterFailure;
    // The records the purge put back are found by their keys again, the others alike.
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    for (ITBRecord* record : *records)
        EXPECT_EQ(fProject->FindRecord(record->GetUniqueIdentifier()), record) << KeyOf(record);
    fs::remove_all(snapshot);
    WriteBytes(snapshot, bytes);
    EXPECT_EQ(stored(), afterStop) << "the stored records are those of before";
}

TEST_F(TBProjectCompareTest, ASourceThatWouldDeleteTooManyRecordsIsAskedAboutBeforeAnythingIsPurged)
{
    const std::vector<std::string> header{"SKU", "Name", "Price"};
    const std::vector<std::vector<std::string>> all{header, {"1", "Lamp", "9"}, {"2", "Mug", "4"}, {"3", "Vase", "3"},
                                                    {"4", "Bowl", "7"}};
    InterfacePtr<ITBPreferenceManager> settings(
        static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
    ASSERT_TRUE(settings);
    const PMString limitKey("MaxPercentDeletedBySynchronize"), scope("Tabrova");
    const std::string noRecord =
        "The data source delivered no record: this synchronisation would delete all 4 records of \"Shop\".";
    const std::string threeOfFour = "This synchronisation would delete 3 of the 4 records of \"Shop\", more than 50%.";
    struct Case {
        const char* fName;
        std::vector<std::vector<std::string>> fSource;
        ITBProject::eSynchronizeType fType;
        int16 fAnswer;       // 0: nothing scripted, the default button
        const char* fLimit;  // the setting, or nil for its default
        int32 fCode;
        std::string fAsked;  // the question, or empty when none is asked
        std::string fError;
        std::vector<std::string> fKept;
    } cases[] = {
        {"only the header, asked", {header}, ITBProject::eNormal, 0, nullptr, kCancel, noRecord + " Delete them?",
         noRecord + " Nothing was changed.", {"1", "2", "3", "4"}},
        {"only the header, nobody to ask", {header}, ITBProject::eSilent, 0, nullptr, kTBMessageErr, "",
         noRecord + " Nothing was changed.", {"1", "2", "3", "4"}},
        {"three of four, asked", {header, all[1]}, ITBProject::eNormal, 0, nullptr, kCancel,
         threeOfFour + " Delete them?", threeOfFour + " Nothing was changed.", {"1", "2", "3", "4"}},
        {"three of four in a full refresh", {header, all[1]}, ITBProject::eForceRefresh, 2, nullptr, kCancel,
         threeOfFour + " Delete them?", threeOfFour + " Nothing was changed.", {"1", "2", "3", "4"}},
        {"three of four in a replacing one", {header, all[1]}, ITBProject::eReplace, 2, nullptr, kCancel,
         threeOfFour + " Delete them?", threeOfFour + " Nothing was changed.", {"1", "2", "3", "4"}},
        {"three of four, answered yes", {header, all[1]}, ITBProject::eNormal, 1, nullptr, kSuccess,
         threeOfFour + " Delete them?", "", {"1"}},
        {"half of them is within the share", {header, all[1], all[2]}, ITBProject::eNormal, 0, nullptr, kSuccess, "",
         "", {"1", "2"}},
        {"a larger share set", {header, all[1]}, ITBProject::eSilent, 0, "80", kSuccess, "", "", {"1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        DefineShop();
        TestProviderScript().fTable = all;
        ASSERT_EQ(Run().fCode, 0);
        const std::string before = Dump();
        if (c.fLimit) settings->SetKeyValue(limitKey, PMString(c.fLimit), scope, kFalse);
        HeadlessUser::Get().ClearRecord();
        if (c.fAnswer) HeadlessUser::Get().QueueAlertAnswer(c.fAnswer);
        TestProviderScript().fTable = c.fSource;

        const Counts run = Run(c.fType);
        settings->SetKeyValue(limitKey, PMString("50"), scope, kFalse);
        EXPECT_EQ(std::make_pair(run.fCode, run.fError), std::make_pair(c.fCode, c.fError));
        const std::vector<UserEvent> alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
        ASSERT_EQ(alerts.size(), c.fAsked.empty() ? 0u : 1u);
        if (!alerts.empty()) {
            EXPECT_EQ(alerts[0].fText.GetUTF8String(), c.fAsked);
            EXPECT_EQ(alerts[0].fDefault, 2) << "No is the default";
        }
        EXPECT_EQ(Records(), c.fKept);
        if (c.fCode != kSuccess) { EXPECT_EQ(Dump(), before) << "nothing changed, nothing purged"; }
    }
}

// Records a user or a script marked deleted before a synchronisation are no longer held: they
// count toward neither the share that goes nor the records asked about, and one delivered
// again is new.
TEST_F(TBProjectCompareTest, RecordsDeletedBeforeASynchronisationAreNeitherHeldNorDeletedAgain)
{
    const std::vector<std::string> header{"SKU", "Name", "Price"};
    const Table all{header,           {"1", "Lamp", "9"}, {"2", "Mug", "4"}, {"3", "Vase", "3"}, {"4", "Bowl", "7"},
                    {"5", "Cup", "2"}};
    struct Case {
        const char* fName;
        Table fSource;
        int16 fAnswer;  // 0: nothing scripted
        int32 fCode;
        std::vector<uint32> fCounts;  // unchanged, new, updated, deleted
        std::string fAsked;
        std::vector<std::string> fKept;
    } cases[] = {
        {"the deleted one delivered again is new", all, 0, kSuccess, {4, 1, 0, 0}, "", {"1", "2", "3", "4", "5"}},
        {"two of the four held go: half of them", {header, all[1], all[2]}, 0, kSuccess, {2, 0, 0, 2}, "", {"1", "2"}},
        {"three of the four held would go",
         {header, all[1], all[5]},
         2,
         kCancel,
         {0, 0, 0, 0},
         "This synchronisation would delete 3 of the 4 records of \"Shop\", more than 50%. Delete them?",
         {"1", "2", "3", "4", "5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        DefineShop();
        TestProviderScript().fTable = all;
        ASSERT_EQ(Run().fCode, 0);
        fProject->FindRecord("5")->SetSynchroniseStatus(ITBRecord::kDeleted);
        HeadlessUser::Get().ClearRecord();
        if (c.fAnswer) HeadlessUser::Get().QueueAlertAnswer(c.fAnswer);
        TestProviderScript().fTable = c.fSource;

        const Counts run = Run();
        EXPECT_EQ(run.fCode, c.fCode) << run.fError;
        EXPECT_EQ(std::vector<uint32>({run.fUnchanged, run.fNew, run.fUpdated, run.fDeleted}), c.fCounts);
        const std::vector<UserEvent> alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
        ASSERT_EQ(alerts.size(), c.fAsked.empty() ? 0u : 1u);
        if (!alerts.empty()) {
            EXPECT_EQ(alerts[0].fText.GetUTF8String(), c.fAsked);
        }
        EXPECT_EQ(Records(), c.fKept);
        ITBRecord* five = fProject->FindRecord("5");
        ASSERT_EQ(five != nullptr, c.fKept.size() == 5u);
        if (five) {
            EXPECT_EQ(five->GetSynchroniseStatus(), c.fCode == kSuccess ? ITBRecord::kInserted : ITBRecord::kDeleted);
        }
    }
}

// A store most of whose records were purged since the last synchronisation is let go by the
// next one: the records left hold their values as fields of their own, the same values.
TEST_F(TBProjectCompareTest, RecordsOfAStoreLeftSparseByAPurgeLeaveItAtTheNextSynchronisation)
{
    Table source{{"SKU", "Name", "Price"}};
    for (int i = 1; i <= 16; ++i) source.push_back({std::to_string(i), "Item " + std::to_string(i), "9"});
    DefineShop();
    TestProviderScript().fTable = source;
    ASSERT_EQ(Run().fCode, 0);
    for (int i = 2; i <= 16; ++i)
        fProject->FindRecord(PMString(std::to_string(i).c_str()))->SetSynchroniseStatus(ITBRecord::kDeleted);
    PMString error;
    ASSERT_EQ(fProject->PurgeDeleted(error), kSuccess) << error.GetUTF8String();
    ASSERT_EQ(Records(), std::vector<std::string>{"1"});
    const TBRecord* one = TBRecord::PlainOf(fProject->FindRecord("1"));
    ASSERT_TRUE(one && one->GetStore()) << "still a row of the store the first load made";

    TestProviderScript().fTable = {source[0], source[1], {"17", "Item 17", "5"}};
    const Counts run = Run();
    ASSERT_EQ(run.fCode, 0) << run.fError;
    EXPECT_EQ(std::vector<uint32>({run.fUnchanged, run.fNew, run.fUpdated, run.fDeleted}),
              std::vector<uint32>({1, 1, 0, 0}));
    one = TBRecord::PlainOf(fProject->FindRecord("1"));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->GetStore(), nullptr) << "the record left the store of which it was the last row";
    EXPECT_EQ(Dump(), "def SKU key\ndef Name\ndef Price\n1 [0] 1 Item 1 9\n17 [2] 17 Item 17 5\nsync 2 revision 3\n");
}

TEST_F(TBProjectCompareTest, AReplacingSynchronisationKeepsTheSourcesOrderAndNumbersTheRecords)
{
    DefineShop();
    std::vector<std::vector<std::string>> table{{"SKU", "Name", "Price"}};
    std::vector<std::string> order;
    for (int i = 0; i < 40; ++i) {
        // Neither key order nor its reverse.
        const std::string key = std::to_string((i * 17) % 40);
        table.push_back({key, "Item " + key, "1"});
        order.push_back(key);
    }
    TestProviderScript().fTable = table;
    ASSERT_EQ(Run().fCode, 0);
    std::rotate(table.begin() + 1, table.begin() + 14, table.end());
    std::rotate(order.begin(), order.begin() + 13, order.end());
    TestProviderScript().fTable = table;

    const Counts replaced = Run(ITBProject::eReplace);
    EXPECT_EQ(replaced.fCode, 0) << replaced.fError;
    EXPECT_EQ(Records(), order);
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    std::vector<int32> indexes, expected;
    for (int32 i = 0; i < records->Length(); ++i) {
        indexes.push_back(records->GetAt(i)->GetIndex());
        expected.push_back(i);
    }
    EXPECT_EQ(indexes, expected);
}

// The tables of tabular fields follow the records they are made from: a synchronisation
// drops those of every project (another project's table may read this one's records), and
// a change of the field's text makes its table again.
TEST_F(TBProjectCompareTest, TablesOfTabularFieldsAreMadeAgainAfterASynchronisationOrAnEdit)
{
    Fill({{"SKU", "Name", "Price", "Sizes"}}, {"SKU"});
    ITBFieldDefinition* sizes = Definition("Sizes");
    sizes->SetType(ITBFieldDefinition::kTabular);
    sizes->SetTabularSourceType(ITBFieldDefinition::kTabularSourceContent);
    sizes->SetTabularSourceFormat(ITBFieldDefinition::kTabularFormatDelimited);
    sizes->SetTabularRow(PMString(";"));
    sizes->SetTabularColumn(PMString(":"));
    TestProviderScript().fTable = {{"SKU", "Name", "Price", "Sizes"}, {"1", "Lamp", "9", "S:10;M:12"}};
    ASSERT_EQ(Run().fCode, 0);

    // "Cat" shows the name and price of Shop's product of its code.
    Utils<ITBClassFactory> factory;
    InterfacePtr<ITBProject> cat(OpenTestProject(PMString("Cat")), IID_ITBPROJECT);
    InterfacePtr<ITBFieldDefinitionList> catDefinitions(cat, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> catRecords(cat, IID_ITBRECORDLIST);
    ASSERT_TRUE(cat && catDefinitions && catRecords);
    TBRefCountedPtr<ITBRecord> product(factory->NewRecord(), kTrue);
    for (const char* name : {"Code", "Stock"}) {
        TBRefCountedPtr<ITBFieldDefinition> definition(factory->NewFieldDefinition(), kTrue);
        definition->SetName(PMString(name));
        if (std::string(name) == "Stock") {
            definition->SetType(ITBFieldDefinition::kTabular);
            definition->SetTabularSourceType(ITBFieldDefinition::kTabularSourceDataSource);
            definition->SetTabularDataSource(PMString("Shop"));
            definition->SetTabularMatchField(PMString("SKU"));
            definition->SetTabularWithField(PMString("Code"));
            definition->SetTabularFields({PMString("Name"), PMString("Price")});
        }
        catDefinitions->Append(definition.get());
        ITBField* field = factory->NewField();
        field->SetFieldDefinition(definition.get());
        field->SetContent(PMString(std::string(name) == "Code" ? "1" : ""), ITBField::kContentSourceDefault, nullptr);
        product->AddField(field);
    }
    product->BuildUniqueIdentifier();
    catRecords->Append(product.get());

    const auto table = [](ITBProject* project, ITBRecord* record, const char* name) {
        int32 status = 1;
        PMString error;
        TBRefCountedPtr<ITBTabularData> data(
            record->GetFieldByName(PMString(name))->QueryTabularData(project, record, status, error, 0), kFalse);
        std::string text = error.GetUTF8String();
        for (int32 r = 0; data && r < data->RowCount(); ++r) {
            text += r ? "/" : "";
            for (int32 c = 0; c < data->ColCount(); ++c)
                text += (c ? "|" : "") + data->GetCell(r, c)->GetContent().GetUTF8String();
        }
        return text;
    };
    ASSERT_EQ(table(fProject, fProject->FindRecord("1"), "Sizes"), "S|10/M|12");
    ASSERT_EQ(table(cat, product.get(), "Stock"), "Name|Price/Lamp|9");

    TestProviderScript().fTable = {{"SKU", "Name", "Price", "Sizes"}, {"1", "Lamp", "12", "S:11;M:13;L:15"}};
    ASSERT_EQ(Run().fCode, 0);
    EXPECT_EQ(table(fProject, fProject->FindRecord("1"), "Sizes"), "S|11/M|13/L|15");
    EXPECT_EQ(table(cat, product.get(), "Stock"), "Name|Price/Lamp|12");

    ITBRecord* lamp = fProject->FindRecord("1");
    lamp->GetFieldByName(PMString("Sizes"))->SetContent(PMString("XL:20"), ITBField::kContentSourceDefault, lamp);
    EXPECT_EQ(table(fProject, lamp, "Sizes"), "XL|20");
}

// ---- A view against its saved presets.

class TBProjectViewPresetTest : public TBProjectTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TBProjectTest::SetUp());
        Fill({{"SKU", "Name", "Price"}, {"1", "Lamp", "9"}}, {"SKU"});
        IDataBase* db = GetExecutionContextSession()->GetWorkspaceDataBase();
        fView = UIDRef(db, db->NewUID(kTBDSVBoss));
        InterfacePtr<ITBDSVData>(fView, IID_ITBDSVDATA)->SetProjectName(PMString("Shop"));
        InterfacePtr<ITBDSVFieldViewList> columns(fView, IID_ITBDSVFIELDVIEWLIST);
        for (const char* name : {"SKU", "Name", "Price"}) {
            ITBDSVFieldView* column = Utils<ITBClassFactory>()->NewFieldView();
            column->SetName(PMString(name));
            columns->Append(column);
        }
        SortBy("Name", kTrue);
    }
    void SortBy(const char* name, bool16 ascending)
    {
        InterfacePtr<ITBDSVSortOptions> sort(fView, IID_ITBDSVSORTOPTIONS);
        ITBDSVSortOptions::SortCriteria criterion;
        criterion.fName = PMString(name);
        criterion.fIndex = -1;
        criterion.fAscending = ascending;
        sort->SetCriteriaList(K2Vector<ITBDSVSortOptions::SortCriteria>{criterion});
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        sort->ConvertNameToIndex(definitions);
    }
    // The view's sections as they stand, saved as the preset `name`; with `withProjectParts`
    // also the project's text tags and pagination options.
    void SavePreset(const char* name, bool withProjectParts = false)
    {
        InterfacePtr<ITBXMLParser> parser(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
        Utils<ITBClassFactory> factory;
        const auto section = [&](const char* node, auto* part) {
            TBRefCountedPtr<ITBXMLClassMapper> mapper(
                factory->NewXMLClassMapper(parser, PMString(node), ITBXMLClassMapper::eWrite), kTrue);
            part->ReadWriteXML(mapper.get());
        };
        InterfacePtr<ITBDSVSortOptions> sort(fView, IID_ITBDSVSORTOPTIONS);
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        sort->ConvertIndexToName(definitions);
        section("group", InterfacePtr<ITBDSVGroupOptions>(fView, IID_ITBDSVGROUPOPTIONS).get());
        section("fields", InterfacePtr<ITBDSVFieldViewList>(fView, IID_ITBDSVFIELDVIEWLIST).get());
        section("currentfilter", InterfacePtr<ITBDSVFilter>(fView, IID_ITBDSVFILTER).get());
        section("advancedfilter",
                InterfacePtr<ITBDSVAdvancedFilterOptions>(fView, IID_ITBDSVADVANCEDFILTEROPTIONS).get());
        section("sort", sort.get());
        section("filters", InterfacePtr<ITBDSVFilterList>(fView, IID_ITBDSVFILTERLIST).get());
        if (withProjectParts) {
            section("texttags", InterfacePtr<ITBTextTagCollection>(fProject, IID_ITBTEXTTAGCOLLECTION).get());
            section("pagination", InterfacePtr<ITBPaginationOptions>(fProject, IID_ITBPAGINATIONOPTIONS).get());
        }
        fs::create_directories(fSandbox / "Workspace/Shop/Configurations");
        ASSERT_TRUE(parser->WriteToFile(FileUtils::PMStringToSysFile(fProject->GetFullPathToPreset(PMString(name)))));
    }

    // A named filter `name` of the view: `field` equals `value`.
    void AddNamedFilter(const char* name, const char* field, const char* value)
    {
        InterfacePtr<ITBDSVFilterList> filters(fView, IID_ITBDSVFILTERLIST);
        const UID uid = fView.GetDataBase()->NewUID(kTBDSVFilterBoss);
        InterfacePtr<ITBDSVFilter> filter(fView.GetDataBase(), uid, IID_ITBDSVFILTER);
        filter->SetName(PMString(name));
        filter->SetParameterCount(1);
        filter->SetParameter(0, PMString(field), ITBDSVFilter::kEquals, PMString(value));
        filters->Insert(uid);
    }

    UIDRef fView;
};

// The named filters match by name and content, in any order; one changed, added or gone
// filter makes the panel differ.
TEST_F(TBProjectViewPresetTest, APresetsNamedFiltersAreComparedByNameAndContent)
{
    AddNamedFilter("Lamps", "Name", "Lamp");
    AddNamedFilter("Cheap", "Price", "9");
    SavePreset("Named");
    EXPECT_TRUE(fProject->CompareView(fView, PMString("Named")));

    InterfacePtr<ITBDSVFilterList> filters(fView, IID_ITBDSVFILTERLIST);
    InterfacePtr<ITBDSVFilter> cheap(filters->QueryByName(PMString("cheap")));
    cheap->SetParameter(0, PMString("Price"), ITBDSVFilter::kEquals, PMString("4"));
    EXPECT_FALSE(fProject->CompareView(fView, PMString("Named")));
    cheap->SetParameter(0, PMString("Price"), ITBDSVFilter::kEquals, PMString("9"));
    EXPECT_TRUE(fProject->CompareView(fView, PMString("Named")));

    AddNamedFilter("Mugs", "Name", "Mug");
    EXPECT_FALSE(fProject->CompareView(fView, PMString("Named"))) << "one filter more";
    filters->Remove(filters->GetNthUID(filters->Length() - 1));
    filters->Remove(filters->GetNthUID(0));
    AddNamedFilter("Mugs", "Name", "Mug");
    EXPECT_FALSE(fProject->CompareView(fView, PMString("Named"))) << "as many filters, another name";
}

// The list read back from a preset holds new filter objects in the file's order.
TEST_F(TBProjectViewPresetTest, NamedFiltersReadBackFromTheirXMLForm)
{
    AddNamedFilter("Lamps", "Name", "Lamp");
    AddNamedFilter("Cheap", "Price", "9");
    InterfacePtr<ITBDSVFilterList> filters(fView, IID_ITBDSVFILTERLIST);
    InterfacePtr<ITBXMLParser> parser(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
    Utils<ITBClassFactory> factory;
    TBRefCountedPtr<ITBXMLClassMapper> writer(
        factory->NewXMLClassMapper(parser, PMString("filters"), ITBXMLClassMapper::eWrite), kTrue);
    filters->ReadWriteXML(writer.get());

    IDataBase* db = fView.GetDataBase();
    const UIDRef copy(db, db->NewUID(kTBDSVBoss));
    InterfacePtr<ITBDSVFilterList> read(copy, IID_ITBDSVFILTERLIST);
    TBRefCountedPtr<ITBXMLClassMapper> reader(
        factory->NewXMLClassMapper(parser, PMString("filters"), ITBXMLClassMapper::eRead), kTrue);
    read->ReadWriteXML(reader.get());
    ASSERT_EQ(read->Length(), 2);
    for (int32 i = 0; i < 2; ++i) {
        InterfacePtr<ITBDSVFilter> original(filters->QueryNth(i));
        InterfacePtr<ITBDSVFilter> back(read->QueryNth(i));
        ASSERT_TRUE(back);
        EXPECT_NE(read->GetNthUID(i), filters->GetNthUID(i)) << "a new object";
        EXPECT_TRUE(back->Compare(original)) << original->GetName().GetUTF8String();
    }
}

TEST_F(TBProjectViewPresetTest, AViewMatchesItsOwnPresetAndNotOneItHasMovedAwayFrom)
{
    SavePreset("Same");
    EXPECT_TRUE(fProject->CompareView(fView, PMString("Same")));
    EXPECT_TRUE(fProject->CompareView(fView, PMString("Missing"))) << "a preset without a file is taken to match";

    SavePreset("Sorted");
    SortBy("Price", kFalse);
    EXPECT_FALSE(fProject->CompareView(fView, PMString("Sorted")));
    SortBy("Name", kTrue);

    SavePreset("Filtered");
    InterfacePtr<ITBDSVFilter> filter(fView, IID_ITBDSVFILTER);
    filter->SetParameterCount(1);
    filter->SetParameter(0, PMString("Name"), ITBDSVFilter::eOperand(5), PMString("Lamp"));
    EXPECT_FALSE(fProject->CompareView(fView, PMString("Filtered")));
    filter->Reset();

    SavePreset("Columns");
    InterfacePtr<ITBDSVFieldViewList>(fView, IID_ITBDSVFIELDVIEWLIST)->GetByName(PMString("Price"))->SetVisible(kFalse);
    EXPECT_FALSE(fProject->CompareView(fView, PMString("Columns")));
    EXPECT_FALSE(fProject->CompareView(fView, PMString("Same"))) << "the cached preset is compared anew";
}

TEST_F(TBProjectViewPresetTest, APresetsTextTagsAndPaginationAreComparedWithTheProjects)
{
    SavePreset("Tagged", true);
    EXPECT_TRUE(fProject->CompareView(fView, PMString("Tagged")));
    InterfacePtr<ITBTextTagCollection> tags(fProject, IID_ITBTEXTTAGCOLLECTION);
    TBRefCountedPtr<ITBTextTag> tag(Utils<ITBClassFactory>()->NewTextTag(), kTrue);
    tag->SetTagName(PMString("b"));
    tags->AppendTag(tag.get());
    EXPECT_FALSE(fProject->CompareView(fView, PMString("Tagged"))) << "the project's text tags moved on";
    SavePreset("Tagged again", true);
    EXPECT_TRUE(fProject->CompareView(fView, PMString("Tagged again")));
}

TEST_F(TBProjectLoadTest, ACachedLoadRunsTheProgramsOfFieldsInErrorAgainAndSavesTheirContent)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    TBRefCountedPtr<ITBFieldDefinition> custom(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
    custom->Clone(definitions->GetByName(PMString("Name")));
    custom->SetName(PMString("Shout"));
    custom->SetIsCustomField(kTrue);
    custom->SetCustomFieldContent(PMString("UPPER(Name)"));
    // Run only when every custom field is asked for: a cached load's repair asks for them all.
    custom->SetCustomFieldUpdateType(0);
    ASSERT_EQ(fProject->AddCustomField(custom.get()), 0);
    // The cache is saved while one record's field is in error, as a program that could not run leaves it.
    ITBField* shout = fProject->FindRecord("1")->GetFieldByName(PMString("Shout"));
    ASSERT_TRUE(shout);
    shout->SetFormattedContent(PMString("not run"));
    shout->SetErroneous(kTrue);
    PMString error;
    ASSERT_EQ(fProject->Save(TBProject::eRecords | TBProject::eFormattedContent, error, kFalse), kSuccess);
    const std::string cache = ReadBytes(DataFile("SnapshotFormatting.dat"));

    ASSERT_EQ(Reopen(), std::make_pair(0, std::string()));
    shout = fProject->FindRecord("1")->GetFieldByName(PMString("Shout"));
    ASSERT_TRUE(shout);
    EXPECT_FALSE(shout->IsErroneous());
    const std::string name =
        fProject->FindRecord("1")->GetFieldByName(PMString("Name"))->GetFormattedContent().GetUTF8String();
    PMString upper(name.c_str(), PMString::kDontTranslateDuringCall);
    upper.ToUpper();
    EXPECT_EQ(shout->GetFormattedContent(), upper);
    EXPECT_NE(ReadBytes(DataFile("SnapshotFormatting.dat")), cache) << "the repaired content is saved";
}

// ---- What a project answers about itself, and what it forwards.

TEST_F(TBProjectLoadTest, AProjectTellsItsFoldersContentProviderAndCaches)
{
    const auto endsWith = [](const PMString& text, const char* end) {
        const std::string value = text.GetUTF8String();
        return value.size() >= std::strlen(end) && value.compare(value.size() - std::strlen(end), std::string::npos, end) == 0;
    };
    EXPECT_TRUE(endsWith(fProject->GetAssetFolderLocation(), ":Shop:Assets")) << fProject->GetAssetFolderLocation().GetUTF8String();
    EXPECT_TRUE(endsWith(fProject->GetDataFolderLocation(), ":Shop:Data"));
    EXPECT_EQ(fProject->GetLocalDataFolderLocation(), fProject->GetDataFolderLocation()) << "one machine, one folder";
    EXPECT_EQ(fProject->GetProjectNamePart(), PMString("Shop"));
    EXPECT_TRUE(endsWith(fProject->GetPIFPath(), ":Shop:Data:Info.pif"));

    // "2" "Mug" "4", "1" "Lamp" "9".
    EXPECT_EQ(fProject->GetFirstRecordNumberOfFields(), 3);
    EXPECT_EQ(fProject->GetUnformattedContentCount(), 11);
    EXPECT_EQ(fProject->GetFormattedContentCount(), 11);
    // Reopened, the records are rows of a store, and counting them makes no field of a cell.
    ASSERT_EQ(Reopen().first, 0);
    EXPECT_EQ(fProject->GetUnformattedContentCount(), 11);
    EXPECT_EQ(fProject->GetFormattedContentCount(), 11);
    InterfacePtr<ITBRecordList> reopened(fProject, IID_ITBRECORDLIST);
    ASSERT_EQ(reopened->Length(), 2);
    for (const ITBRecord* record : *reopened) EXPECT_TRUE(TBRecord::PlainOf(record)->HoldsOnlyCells());

    InterfacePtr<ITBDataProvider> provider(fProject, IID_ITBDATAPROVIDER);
    PMString shown, named("stale");
    provider->GetDisplayName(shown);
    fProject->GetProviderName(named);
    EXPECT_EQ(named, shown);
    // The base provider keeps no event log, and the project says so as it does.
    EXPECT_FALSE(fProject->IsLogging());
    EXPECT_EQ(fProject->SetLoggingStatement(PMString("everything")), 0x53595);
    EXPECT_TRUE(fProject->GetLoggingStatement().IsEmpty());
    EXPECT_EQ(fProject->LogEvent(ITBProject::eInformation, PMString("x"), nullptr), 0x53595);

    K2Vector<PMString> views;
    fProject->GetDSVNames(views);
    EXPECT_TRUE(views.empty());
    const UIDRef panel = fProject->CreateEmptyPanel(PMString("Prices"), kFalse, kFalse);
    ASSERT_NE(panel, UIDRef::gNull);
    fProject->GetDSVNames(views);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0], PMString("Prices"));

    TBRefCountedPtr<ITBTabularData> table(Utils<ITBClassFactory>()->NewTabularData(), kTrue);
    fProject->CacheTabularData(PMString("1"), PMString("Sizes"), table.get());
    fProject->CachePersistentTabularData(PMString("Colours"), {PMString("2"), PMString("1")}, table.get());
    std::vector<std::pair<PMString, PMString>> transient, persisted;
    EXPECT_EQ(fProject->GetTabularDataTransientCache(transient), 1);
    EXPECT_EQ(fProject->GetTabularDataPersistedCache(persisted), 2);
    ASSERT_EQ(persisted.size(), 2u);
    EXPECT_EQ(persisted[0], std::make_pair(PMString("1"), PMString("Colours"))) << "records in ascending order";
    EXPECT_EQ(persisted[1], std::make_pair(PMString("2"), PMString("Colours")));
    EXPECT_EQ(transient.at(0), std::make_pair(PMString("1"), PMString("Sizes")));
}

TEST_F(TBProjectTest, AProjectWithoutAProviderForwardsNothing)
{
    PMString name;
    EXPECT_THROW(fProject->GetProviderName(name), TBError);
    EXPECT_FALSE(fProject->IsLogging());
    EXPECT_EQ(fProject->SetLoggingStatement(PMString("everything")), kFailure);
    EXPECT_EQ(fProject->LogEvent(ITBProject::ePictureNotFound, PMString("x"), nullptr), kFailure);
    EXPECT_EQ(fProject->GetFirstRecordNumberOfFields(), 0);
    PMString suffix;
    TBProject::GetTimeStampSuffix(suffix);
    const std::string text = suffix.GetUTF8String();
    int year = 0, month = 0, day = 0, seconds = -1;
    ASSERT_EQ(std::sscanf(text.c_str(), "-%d-%d-%d-%d", &year, &month, &day, &seconds), 4) << text;
    EXPECT_GE(year, 2024);
    EXPECT_TRUE(month >= 1 && month <= 12 && day >= 1 && day <= 31 && seconds >= 0 && seconds < 86400) << text;
}

TEST_F(TBProjectLoadTest, AViewDefaultsFileThatDoesNotParseIsReportedOnce)
{
    WriteBytes(DataFile("View.xml"), "<tabrova><fields><field name=\"SKU\"</tabrova>");
    PMString error;
    InterfacePtr<ITBDSVFieldViewList> columns(fProject->QueryRecordViewerFieldViewList(error));
    EXPECT_FALSE(columns);
    EXPECT_NE(error.GetUTF8String().find("View.xml"), std::string::npos) << error.GetUTF8String();
    PMString again;
    InterfacePtr<ITBDSVFieldViewList> later(fProject->QueryRecordViewerFieldViewList(again));
    EXPECT_FALSE(later);
    EXPECT_TRUE(again.IsEmpty()) << "the failure was told; later questions answer none at once";
}

TEST_F(TBProjectLoadTest, TheDataSourceIsReportedAsXMLThroughAViewOfItsOwn)
{
    InterfacePtr<ITBProjectUtils> utils(fProject, IID_ITBPROJECTUTILS);
    ASSERT_TRUE(utils);
    const fs::path file = fSandbox / "Shop.xml";
    PMString error;
    ASSERT_EQ(Utils<ITBReports>()->ReportDatasourceAsXML(::GetUIDRef(fProject), IDFile(file), error), kSuccess)
        << error.GetUTF8String();
    const std::string xml = ReadBytes(file);
    EXPECT_NE(xml.find("<root"), std::string::npos) << xml;
    EXPECT_NE(xml.find("Mug"), std::string::npos) << xml;
    EXPECT_NE(xml.find("Lamp"), std::string::npos) << xml;
    EXPECT_EQ(utils->CountDSVs(), 0) << "the report's view is gone";
    EXPECT_EQ(fProject->GetLoadState(), 3) << "and the data source stays open";
}

TEST_F(TBProjectLoadTest, TabularCustomFieldsAreClearedAndTheContentBuilderScriptRuns)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    TBRefCountedPtr<ITBFieldDefinition> grid(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
    grid->Clone(definitions->GetByName(PMString("Name")));
    grid->SetName(PMString("Grid"));
    grid->SetIsCustomField(kTrue);
    grid->SetCustomFieldType(ITBFieldDefinition::kCustomFieldType2);
    grid->SetCustomFieldContent(PMString("UPPER(Name)"));
    ASSERT_EQ(fProject->AddCustomField(grid.get()), 0);
    TBRefCountedPtr<ITBTabularData> table(Utils<ITBClassFactory>()->NewTabularData(), kTrue);
    fProject->CachePersistentTabularData(PMString("Grid"), {PMString("1")}, table.get());
    fProject->CachePersistentTabularData(PMString("Other"), {PMString("1")}, table.get());
    fProject->FindRecord("1")->GetFieldByName(PMString("Grid"))->SetFormattedContent(PMString("old"));
    WriteBytes(fSandbox / "Workspace/Shop/Scripts/createformattedcontent.lua", "error('builder failed')");

    fProject->RecreateFormattedContent(kTrue);
    for (const char* key : {"1", "2"}) {
        ITBField* field = fProject->FindRecord(key)->GetFieldByName(PMString("Grid"));
        ASSERT_TRUE(field);
        EXPECT_TRUE(field->GetFormattedContent().IsEmpty()) << key;
        EXPECT_TRUE(field->IsFormattedValid()) << key;
    }
    std::vector<std::pair<PMString, PMString>> persisted;
    fProject->GetTabularDataPersistedCache(persisted);
    ASSERT_EQ(persisted.size(), 1u);
    EXPECT_EQ(persisted[0].second, PMString("Other")) << "only the tabular field's own table goes";
    bool told = false;
    for (const UserEvent& alert : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
        told = told || alert.fText.GetUTF8String().find("builder failed") != std::string::npos;
    EXPECT_TRUE(told) << "the content builder's failure is shown";
}
