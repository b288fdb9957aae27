// A project: its persistent block, the index of its records, the checks of its records and
// definitions, and its keys.

#include "FilesHostFixture.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBRecordList.h"
#include "TBError.h"
#include "TBID.h"
#include "TBOpenProjects.h"
#include "TBProject.h"
#include "TBRecordTableBuilder.h"
#include "base/HostClock.h"
#include "objectmodel/InterfacePtr.h"

#include <gtest/gtest.h>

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
        fProjectInterface = InterfacePtr<ITBProject>(TBOpenProjects::OpenProject("Shop"), IID_ITBPROJECT);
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
    InterfacePtr<ITBProject> reopened(TBOpenProjects::QueryProjectByName(PMString("shop")));
    auto* project = dynamic_cast<TBProject*>(reopened.get());
    ASSERT_TRUE(project) << "another case of the name finds the project";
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

TEST_F(TBProjectTest, ABlankPaddedKeyIsFoundIgnoringWhiteSpaceThenFromTheCache)
{
    Fill({{"SKU", "Name"}, {" B", "Mug"}, {"A", "Lamp"}});
    EXPECT_EQ(fProject->FindRecord("B"), nullptr);
    InterfacePtr<ITBRecord> found(fProject->QueryRecordIgnoreWhiteSpace(PMString("B  ")));
    EXPECT_EQ(KeyOf(found), " B");
    EXPECT_EQ(KeyOf(fProject->FindRecord("B  ")), " B") << "the cache holds the key as asked";
    EXPECT_EQ(fProject->FindRecord(""), nullptr) << "an empty key never hits the cache";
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
