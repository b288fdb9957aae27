// The File provider as the host program has it: its library loaded as the third plug-in,
// found by name through the data provider service, reading fixture files.

#include "ITBDataProvider.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProjectManager.h"
#include "ITBRecordList.h"
#include "ITBUIDataProvider.h"
#include "TBError.h"
#include "TBFileProviderID.h"
#include "TBID.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/ISession.h"
#include "testing/HeadlessHost.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class TBFileDataProviderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // CTest runs the cases at once: each gets a folder of its own.
        fSandbox = fs::temp_directory_path() /
                   (std::string("tz-file-provider-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(fSandbox);
        fs::create_directories(fSandbox);
        Start(HeadlessHost::DefaultPlugInLibraries());
    }
    void TearDown() override
    {
        fHost.reset();
        fs::remove_all(fSandbox);
    }
    void Start(const std::vector<fs::path>& libraries)
    {
        fHost.reset();
        fHost = std::make_unique<HeadlessHost>(HeadlessHostOptions{fSandbox, libraries, {}});
        ASSERT_EQ(fHost->Start(), kSuccess) << fHost->Summary();
    }

    PMString Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(fSandbox / name, std::ios::binary) << bytes;
        return FileUtils::SysFileToPMString(IDFile(fSandbox / name));
    }

    // A File provider made by class, as a project of the File kind is.
    ITBDataProvider* QueryFileProvider()
    {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        ClassID cls;
        if (!manager || !manager->GetDataProviderClassID(PMString("File"), cls)) return nullptr;
        return static_cast<ITBDataProvider*>(CreateObject(cls, IID_ITBDATAPROVIDER));
    }

    struct Loaded {
        int32 fResult;
        std::string fError;
        std::vector<std::string> fDump;  // "name*" for a key field, then "key: field|field"
    };
    Loaded Load(ITBDataProvider& provider, ITBRecordList* records = nullptr, ITBFieldDefinitionList* definitions = nullptr)
    {
        InterfacePtr<ITBRecordList> fresh(static_cast<ITBRecordList*>(CreateObject(kTBRecordListBoss, IID_ITBRECORDLIST)));
        InterfacePtr<ITBFieldDefinitionList> freshDefinitions(fresh, IID_ITBFIELDDEFINITIONLIST);
        if (!records) records = fresh.get();
        if (!definitions) definitions = freshDefinitions.get();
        PMString error;
        Loaded loaded{provider.LoadRecords(records, definitions, ITBProject::eForceRefresh, &error),
                      error.GetUTF8String(),
                      {}};
        loaded.fDump = Dump(records, definitions);
        return loaded;
    }
    static std::vector<std::string> Dump(ITBRecordList* records, ITBFieldDefinitionList* definitions)
    {
        std::vector<std::string> dump;
        std::string names;
        for (int32 i = 0; i < definitions->Length(); ++i) {
            ITBFieldDefinition* d = definitions->GetByIndex(static_cast<uint32>(i));
            names += (i ? " " : "") + d->GetName().GetUTF8String() + (d->IsKeyField() ? "*" : "");
        }
        dump.push_back(names);
        for (int32 r = 0; r < records->Length(); ++r) {
            ITBRecord* record = records->GetAt(r);
            std::string line = record->GetUniqueIdentifier().GetUTF8String() + ":";
            for (int32 f = 0; f < record->GetNumberOfFields(); ++f)
                line += (f ? "|" : " ") + record->GetFieldByIndex(static_cast<int16>(f))->GetContent().GetUTF8String();
            dump.push_back(line);
        }
        return dump;
    }

    fs::path fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
};

TEST_F(TBFileDataProviderTest, IsFoundByNameInEitherLoadOrderAndDeclaresItsOptions)
{
    const std::vector<fs::path> libraries = HeadlessHost::DefaultPlugInLibraries();
    for (const auto& order : {libraries, std::vector<fs::path>{libraries[2], libraries[0], libraries[1]}}) {
        Start(order);
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        ASSERT_TRUE(manager);
        K2Vector<PMString> names, displayNames;
        manager->GetProviderNames(names, displayNames);
        // The model plug-in brings the provider of combined data sources.
        std::map<std::string, std::string> listed;
        for (size_t i = 0; i < names.size(); ++i) listed[names[i].GetUTF8String()] = displayNames[i].GetUTF8String();
        EXPECT_EQ(listed, (std::map<std::string, std::string>{{"Combined", "Combined"}, {"File", "Delimited text file"}}));
        ClassID cls;
        ASSERT_TRUE(manager->GetDataProviderClassID(PMString("File"), cls));
        EXPECT_EQ(cls, kTBFileProviderBoss);
        EXPECT_EQ(ObjectModel::Get().GetParentClass(cls), kTBProjectBoss);

        // Made by class outside any database, it is a project of the File kind.
        InterfacePtr<ITBDataProvider> provider(QueryFileProvider());
        ASSERT_TRUE(provider);
        InterfacePtr<ITBProject> project(provider, IID_ITBPROJECT);
        EXPECT_TRUE(project) << "the provider's class inherits the project boss";
        K2Vector<ITBDataProvider::Option> options;
        provider->GetAvailableOptions(options);
        std::string declared;
        for (const auto& option : options) declared += PMString(option.fName).GetUTF8String() + "=" + PMString(option.fStringValue).GetUTF8String() + " ";
        EXPECT_EQ(declared, "Delimiter=auto Encoding=auto KeyFields= ");
    }
}

TEST_F(TBFileDataProviderTest, LoadsRecordsWithTheOptionsKeyFields)
{
    InterfacePtr<ITBDataProvider> provider(QueryFileProvider());
    ASSERT_TRUE(provider);
    provider->SetSpecifier(Write("products.csv", "Name;SKU;Price\nLamp;TB-1;\"4,50\"\n\nMug;TB-2\n"));
    EXPECT_TRUE(provider->SetOption(WideString("Delimiter"), WideString("semicolon")));
    EXPECT_FALSE(provider->SetOption(WideString("Delimiter"), WideString("pipe"))) << "unknown values are refused";
    EXPECT_TRUE(provider->SetOption(WideString("KeyFields"), WideString(" SKU ")));
    WideString value;
    ASSERT_TRUE(provider->GetOption(WideString("Delimiter"), value));
    EXPECT_EQ(PMString(value).GetUTF8String(), "semicolon");

    const Loaded loaded = Load(*provider);
    EXPECT_EQ(loaded.fResult, 0) << loaded.fError;
    EXPECT_EQ(loaded.fDump, (std::vector<std::string>{"Name SKU* Price", "TB-1: Lamp|TB-1|4,50", "TB-2: Mug|TB-2|"}));

    EXPECT_TRUE(provider->SetOption(WideString("KeyFields"), WideString("")));
    EXPECT_EQ(Load(*provider).fDump[1], "Lamp: Lamp|TB-1|4,50") << "the first column is the default key";
}

TEST_F(TBFileDataProviderTest, AFailedLoadSaysWhereAndChangesNothing)
{
    InterfacePtr<ITBDataProvider> provider(QueryFileProvider());
    ASSERT_TRUE(provider);
    InterfacePtr<ITBRecordList> records(static_cast<ITBRecordList*>(CreateObject(kTBRecordListBoss, IID_ITBRECORDLIST)));
    InterfacePtr<ITBFieldDefinitionList> definitions(records, IID_ITBFIELDDEFINITIONLIST);
    provider->SetSpecifier(Write("good.csv", "a,b\n1,2\n"));
    ASSERT_EQ(Load(*provider, records, definitions).fResult, 0);
    const std::vector<std::string> before = Dump(records, definitions);

    const PMString bad = Write("bad.csv", "a,b\n1,2\n3,\"open\n");
    provider->SetSpecifier(bad);
    Loaded loaded = Load(*provider, records, definitions);
    EXPECT_EQ(loaded.fResult, 6);
    EXPECT_EQ(loaded.fError, bad.GetUTF8String() + ", line 3, column 3: a quoted field is not closed");
    EXPECT_EQ(PMString(provider->GetLastErrorText()).GetUTF8String(), loaded.fError);
    EXPECT_EQ(loaded.fDump, before);

    for (const auto& [path, why] :
         {std::make_pair(fSandbox / "missing.csv", "it does not exist"), std::make_pair(fSandbox, "it is a folder")}) {
        const PMString unreadable = FileUtils::SysFileToPMString(IDFile(path));
        provider->SetSpecifier(unreadable);
        loaded = Load(*provider, records, definitions);
        EXPECT_EQ(loaded.fResult, 6);
        EXPECT_EQ(loaded.fError, unreadable.GetUTF8String() + ": the file cannot be read: " + why);
        EXPECT_EQ(loaded.fDump, before);
    }

    provider->SetSpecifier(Write("keys.csv", "a,b\n1,2\n"));
    provider->SetOption(WideString("KeyFields"), WideString("SKU"));
    loaded = Load(*provider, records, definitions);
    EXPECT_EQ(loaded.fResult, 6);
    EXPECT_EQ(loaded.fError, "The key field 'SKU' is not a column of the data.");
    EXPECT_EQ(loaded.fDump, before);
}

TEST_F(TBFileDataProviderTest, ASynchronisationFromAFaultyFileStopsWithItsReasonAndKeepsTheRecords)
{
    InterfacePtr<ITBDataProvider> provider(QueryFileProvider());
    InterfacePtr<ITBProject> project(provider, IID_ITBPROJECT);
    InterfacePtr<ITBRecordList> records(provider, IID_ITBRECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(provider, IID_ITBFIELDDEFINITIONLIST);
    ASSERT_TRUE(project && records && definitions);
    const auto synchronise = [&project](const PMString& file) {
        InterfacePtr<ITBDataProvider>(project, IID_ITBDATAPROVIDER)->SetSpecifier(file);
        int16 fields = 0;
        uint32 unchanged = 0, added = 0, updated = 0, deleted = 0;
        PMString error;
        const int32 code =
            project->DoSynchronize(fields, unchanged, added, updated, deleted, error, ITBProject::eSilent, 0);
        return std::make_pair(code, error.GetUTF8String());
    };
    // Lines ending in a lone carriage return, as some spreadsheets still write them.
    ASSERT_EQ(synchronise(Write("shop.csv", "SKU,Name\rTB-1,Lamp\rTB-2,Mug\r")).first, kSuccess);
    const std::vector<std::string> before = Dump(records, definitions);
    ASSERT_EQ(before, (std::vector<std::string>{"SKU* Name", "TB-1: TB-1|Lamp", "TB-2: TB-2|Mug"}));

    struct Case {
        const char* fName;
        PMString fFile;
        std::string fError;  // after the file's path
    };
    const PMString folder = FileUtils::SysFileToPMString(IDFile(fSandbox));
    const Case cases[] = {
        {"a folder", folder, ": the file cannot be read: it is a folder"},
        {"cut inside its last row", Write("cut.csv", "SKU,Name\nTB-1,Lamp\nTB-2"),
         ", line 3, column 1: the last row has 1 of the header's 2 fields and no line break: the file seems cut short"},
        {"a NUL byte", Write("nul.csv", std::string("SKU,Name\nTB-1,Oak\0Lamp\nTB-2,Mug\n", 32)),
         ", line 2, column 9: a NUL character: the file is not text, or UTF-16 without its byte order mark"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        EXPECT_EQ(synchronise(c.fFile), std::make_pair(int32{kTBSyncErr}, "The data source could not be read: " +
                                                                              c.fFile.GetUTF8String() + c.fError));
        EXPECT_EQ(Dump(records, definitions), before);
    }
}

TEST_F(TBFileDataProviderTest, ADataSourceThatCannotBeMadeTellsTheUserAndTheCallerWhy)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    ASSERT_TRUE(manager);
    std::string utf16;
    for (char c : std::string("SKU,Name\n1,Lamp\n")) utf16 += std::string{c, '\0'};
    const struct {
        PMString fFile;
        std::string fError;  // after the file's path
    } cases[] = {
        {Write("empty.csv", ""), ", line 1, column 1: the file has no header line"},
        {Write("utf16.csv", utf16),
         ", line 1, column 2: a NUL character: the file is not text, or UTF-16 without its byte order mark"},
        {FileUtils::SysFileToPMString(IDFile(fSandbox)), ": the file cannot be read: it is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fError);
        HeadlessUser::Get().ClearRecord();
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        const UIDRef made = manager->CreateProject(PMString("File"), PMString(), c.fFile);
        EXPECT_EQ(made.GetDataBase(), nullptr);
        const std::string expected = c.fFile.GetUTF8String() + c.fError;
        EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kTBSyncErr);
        EXPECT_EQ(ErrorUtils::PMGetGlobalErrorString().GetUTF8String(), expected);
        const std::vector<UserEvent> alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].fAction, "error");
        EXPECT_EQ(alerts[0].fText.GetUTF8String(), expected);
    }
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

TEST_F(TBFileDataProviderTest, TheHeadlessUserInterfaceSidePreparesAndConfiguresFromTheFile)
{
    InterfacePtr<ITBDataProvider> provider(QueryFileProvider());
    InterfacePtr<ITBUIDataProvider> ui(provider, IID_ITBUIDATAPROVIDER);
    InterfacePtr<ITBFieldDefinitionList> definitions(provider, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> records(provider, IID_ITBRECORDLIST);
    ASSERT_TRUE(ui && definitions && records);

    provider->SetSpecifier(FileUtils::SysFileToPMString(IDFile(fSandbox / "none.csv")));
    EXPECT_EQ(ui->PrepareNewDataSource(), 6);
    EXPECT_NE(PMString(provider->GetLastErrorText()).GetUTF8String().find(": the file cannot be read"), std::string::npos);

    provider->SetSpecifier(Write("p.csv", "SKU\tName\n1\tLamp\n"));
    provider->SetOption(WideString("KeyFields"), WideString("Name"));
    EXPECT_EQ(ui->PrepareNewDataSource(), 0);
    EXPECT_EQ(ui->ConfigureNewDataSource(), 0);
    EXPECT_EQ(Dump(records, definitions), (std::vector<std::string>{"SKU Name*"})) << "definitions only";

    InterfacePtr<ITBRecordList> fresh(static_cast<ITBRecordList*>(CreateObject(kTBRecordListBoss, IID_ITBRECORDLIST)));
    InterfacePtr<ITBFieldDefinitionList> freshDefinitions(fresh, IID_ITBFIELDDEFINITIONLIST);
    EXPECT_EQ(ui->LoadRecordsWithUI(fresh, freshDefinitions, ITBProject::eNormal, 0), 0);
    EXPECT_EQ(Dump(fresh, freshDefinitions), (std::vector<std::string>{"SKU Name*", "Lamp: 1|Lamp"}));
}

}  // namespace
