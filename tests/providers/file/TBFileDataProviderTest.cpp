// The File provider as the host program has it: its library loaded as the third plug-in,
// found by name through the data provider service, reading fixture files.

#include "ITBClassFactory.h"
#include "ITBCommands.h"
#include "ITBDataProvider.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBProjectManager.h"
#include "ITBRecordList.h"
#include "ITBTextOptions.h"
#include "ITBUIDataProvider.h"
#include "TBDelimitedText.h"
#include "TBError.h"
#include "TBFileProviderID.h"
#include "TBID.h"
#include "TBNumericOptions.h"
#include "base/FileUtils.h"
#include "base/HostClock.h"
#include "base/IDFile.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/HeadlessHost.h"
#include "user/HeadlessUser.h"

#include "ProductFile.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A host path as the provider's messages name it: as the file system does.
std::string Shown(const PMString& hostPath)
{
    return FileUtils::PMStringToSysFile(hostPath).GetPath().string();
}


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
    // A synchronisation of `project` with `file`, as a script runs it: its result, and the
    // counts of unchanged, new, updated and deleted records in `counts`.
    static int32 Synchronise(ITBProject* project, const PMString& file, uint32 (&counts)[4])
    {
        InterfacePtr<ITBDataProvider>(project, IID_ITBDATAPROVIDER)->SetSpecifier(file);
        int16 fields = 0;
        PMString error;
        return project->DoSynchronize(fields, counts[0], counts[1], counts[2], counts[3], error, ITBProject::eSilent,
                                      0);
    }
    // A new File data source, as a project and its records.
    struct Source {
        InterfacePtr<ITBDataProvider> fProvider;
        InterfacePtr<ITBProject> fProject;
        InterfacePtr<ITBRecordList> fRecords;
    };
    Source NewSource()
    {
        Source source{InterfacePtr<ITBDataProvider>(QueryFileProvider()), {}, {}};
        source.fProject = InterfacePtr<ITBProject>(source.fProvider, IID_ITBPROJECT);
        source.fRecords = InterfacePtr<ITBRecordList>(source.fProvider, IID_ITBRECORDLIST);
        return source;
    }
    // The records not deleted, each as its fields' contents between commas, sorted. Read from
    // copies: a field asked of a record itself would leave it an object, no longer a cell.
    static std::vector<std::string> HeldRows(ITBRecordList* records)
    {
        std::vector<std::string> held;
        for (int32 r = 0; r < records->Length(); ++r) {
            ITBRecord* record = records->GetAt(r);
            if (record->GetSynchroniseStatus() == ITBRecord::kDeleted) continue;
            ITBRecord* copy = record->Clone();
            copy->AddRef();
            std::string line;
            for (int32 f = 0; f < copy->GetNumberOfFields(); ++f)
                line += (f ? "," : "") + copy->GetFieldByIndex(static_cast<int16>(f))->GetContent().GetUTF8String();
            copy->Release();
            held.push_back(line);
        }
        std::sort(held.begin(), held.end());
        return held;
    }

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
    Loaded Load(ITBDataProvider& provider, ITBRecordList* records = nullptr,
                ITBFieldDefinitionList* definitions = nullptr)
    {
        InterfacePtr<ITBRecordList> fresh(
            static_cast<ITBRecordList*>(CreateObject(kTBRecordListBoss, IID_ITBRECORDLIST)));
        InterfacePtr<ITBFieldDefinitionList> freshDefinitions(fresh, IID_ITBFIELDDEFINITIONLIST);
        if (!records) records = fresh.get();
        if (!definitions) definitions = freshDefinitions.get();
        PMString error;
        Loaded loaded{
            provider.LoadRecords(records, definitions, ITBProject::eForceRefresh, &error), error.GetUTF8String(), {}};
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
        EXPECT_EQ(listed,
                  (std::map<std::string, std::string>{{"Combined", "Combined"}, {"File", "Delimited text file"}}));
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
        for (const auto& option : options)
            declared +=
                PMString(option.fName).GetUTF8String() + "=" + PMString(option.fStringValue).GetUTF8String() + " ";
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

// A file of several megabytes is read a part at a time: every row comes whole, a byte order
// mark goes, and a fault far into the file keeps its line.
TEST_F(TBFileDataProviderTest, AFileLargerThanAPartReadsWholeRowsAndPlacesItsFaults)
{
    InterfacePtr<ITBDataProvider> provider(QueryFileProvider());
    ASSERT_TRUE(provider);
    const std::string products = GenerateProductFile(20000);
    ASSERT_GT(products.size(), 3 * TBDelimitedText::kPartBytes);
    provider->SetSpecifier(Write("products.csv", "\xEF\xBB\xBF" + products));
    const Loaded loaded = Load(*provider);
    ASSERT_EQ(loaded.fResult, 0) << loaded.fError;
    ASSERT_EQ(loaded.fDump.size(), 20001u);
    EXPECT_EQ(loaded.fDump[0], "SKU* Name Colour Material Price Weight Created Changed Note Description");
    TBDelimitedText::Table table;
    TBDelimitedText::Error error;
    ASSERT_TRUE(TBDelimitedText::Read(products, ',', table, error));
    for (const size_t row : {size_t{0}, size_t{6170}, size_t{12345}, size_t{19999}}) {
        std::string expected = std::string(table.Cell(row, 0)) + ":";
        for (size_t column = 0; column < table.Columns(); ++column)
            expected += (column ? "|" : " ") + std::string(table.Cell(row, column));
        EXPECT_EQ(loaded.fDump[row + 1], expected);
    }

    const PMString faulty =
        Write("faulty.csv", products + "TB-X,1,2,3,4,5,6,7,8,9,10\r\n" + products.substr(products.find('\n') + 1));
    provider->SetSpecifier(faulty);
    EXPECT_EQ(Load(*provider).fError, Shown(faulty) + ", line 20002, column 24: more fields than the header's 10");
}

TEST_F(TBFileDataProviderTest, AFailedLoadSaysWhereAndChangesNothing)
{
    InterfacePtr<ITBDataProvider> provider(QueryFileProvider());
    ASSERT_TRUE(provider);
    InterfacePtr<ITBRecordList> records(
        static_cast<ITBRecordList*>(CreateObject(kTBRecordListBoss, IID_ITBRECORDLIST)));
    InterfacePtr<ITBFieldDefinitionList> definitions(records, IID_ITBFIELDDEFINITIONLIST);
    provider->SetSpecifier(Write("good.csv", "a,b\n1,2\n"));
    ASSERT_EQ(Load(*provider, records, definitions).fResult, 0);
    const std::vector<std::string> before = Dump(records, definitions);

    const PMString bad = Write("bad.csv", "a,b\n1,2\n3,\"open\n");
    provider->SetSpecifier(bad);
    Loaded loaded = Load(*provider, records, definitions);
    EXPECT_EQ(loaded.fResult, 6);
    EXPECT_EQ(loaded.fError, Shown(bad) + ", line 3, column 3: a quoted field is not closed");
    EXPECT_EQ(PMString(provider->GetLastErrorText()).GetUTF8String(), loaded.fError);
    EXPECT_EQ(loaded.fDump, before);

    for (const auto& [path, why] :
         {std::make_pair(fSandbox / "missing.csv", "it does not exist"), std::make_pair(fSandbox, "it is a folder")}) {
        const PMString unreadable = FileUtils::SysFileToPMString(IDFile(path));
        provider->SetSpecifier(unreadable);
        loaded = Load(*provider, records, definitions);
        EXPECT_EQ(loaded.fResult, 6);
        EXPECT_EQ(loaded.fError, Shown(unreadable) + ": the file cannot be read: " + why);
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
                                                                              Shown(c.fFile) + c.fError));
        EXPECT_EQ(Dump(records, definitions), before);
    }
}

TEST_F(TBFileDataProviderTest, ASynchronisationOfInterleavedChangesMarksEachRowAndKeepsTheFilesTexts)
{
    InterfacePtr<ITBDataProvider> provider(QueryFileProvider());
    InterfacePtr<ITBProject> project(provider, IID_ITBPROJECT);
    InterfacePtr<ITBRecordList> records(provider, IID_ITBRECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(provider, IID_ITBFIELDDEFINITIONLIST);
    ASSERT_TRUE(project && records && definitions);
    uint32 counts[4] = {};
    const auto synchronise = [&](const PMString& file) { return Synchronise(project, file, counts); };
    // More rows than the comparison looks ahead, their texts repeating across the kinds of row.
    constexpr int32 kRows = 120;
    const auto row = [](int32 n, bool changed) {
        return "TB-" + std::to_string(n) + "," + (n % 3 ? "Oak" : "Pine") + (changed ? " (new)" : "") + "," +
               std::to_string(n % 5) + "\n";
    };
    std::string original = "SKU,Wood,Size\n";
    std::string edited = original;
    std::vector<std::string> expected;
    for (int32 n = 0; n < kRows; ++n) {
        original += row(n, false);
        if (n % 7 == 3) continue;  // deleted
        const bool changed = n % 5 == 1;
        edited += row(n, changed);
        std::string line = row(n, changed);
        line.pop_back();
        expected.push_back(line);
        if (n % 11 == 4) {  // a new row follows
            edited += row(kRows + n, false);
            line = row(kRows + n, false);
            line.pop_back();
            expected.push_back(line);
        }
    }
    ASSERT_EQ(synchronise(Write("first.csv", original)), kSuccess);
    ASSERT_EQ(synchronise(Write("edited.csv", edited)), kSuccess);

    uint32 deleted = 0, added = 0, changed = 0;
    for (int32 n = 0; n < kRows; ++n) {
        if (n % 7 == 3) {
            ++deleted;
            continue;
        }
        if (n % 5 == 1) ++changed;
        if (n % 11 == 4) ++added;
    }
    EXPECT_EQ(counts[1], added);
    EXPECT_EQ(counts[2], changed);
    EXPECT_EQ(counts[3], deleted);
    EXPECT_EQ(counts[0], static_cast<uint32>(kRows) - deleted - changed);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(HeldRows(records), expected);
}

// The changed rows' records are made a run at a time, after the rows read between them: more
// of them in a stretch than one run holds, and rows that are made at once among them (a cell to
// cleanse, a blank row) must each update, add or drop what they would one by one.
TEST_F(TBFileDataProviderTest, ManyChangedRowsAmongRowsToCleanseOrBlankEachUpdateTheirOwnRecord)
{
    const Source source = NewSource();
    ITBProject* project = source.fProject.get();
    ITBRecordList* records = source.fRecords.get();
    ASSERT_TRUE(project && records);
    constexpr int32 kRows = 6000;
    enum Kind { kSame, kChanged, kCleansed, kGone };
    const auto kind = [](int32 n) {
        if (n < 3000) return n % 4 ? kChanged : kSame;
        if (n % 600 == 13) return kGone;
        if (n % 250 == 7) return kCleansed;
        return n % 3 ? kSame : kChanged;
    };
    const auto line = [](int32 n, const char* wood) { return "TB-" + std::to_string(n) + "," + wood + "," + std::to_string(n % 7); };
    std::string original = "SKU,Wood,Size\n";
    std::string edited = original;
    std::vector<std::string> expected;
    uint32 counts[4] = {};
    uint32 want[4] = {};
    for (int32 n = 0; n < kRows; ++n) {
        original += line(n, n % 2 ? "Oak" : "Pine") + "\n";
        switch (kind(n)) {
        case kSame:
            edited += line(n, n % 2 ? "Oak" : "Pine") + "\n";
            expected.push_back(line(n, n % 2 ? "Oak" : "Pine"));
            ++want[0];
            break;
        case kChanged:
            edited += line(n, n % 2 ? "Elm" : "Ash") + "\n";
            expected.push_back(line(n, n % 2 ? "Elm" : "Ash"));
            ++want[2];
            break;
        case kCleansed:
            edited += line(n, "Bir\x01" "ch") + "\n";
            expected.push_back(line(n, "Birch"));
            ++want[2];
            break;
        case kGone:
            ++want[3];
            break;
        }
        if (n >= 3000 && n % 400 == 9) edited += ",,\n";
        if (n % 500 == 11) {
            edited += line(kRows + n, "Fir") + "\n";
            expected.push_back(line(kRows + n, "Fir"));
            ++want[1];
        }
    }
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(Synchronise(project, Write("first.csv", original), counts), kSuccess);
    ASSERT_EQ(Synchronise(project, Write("edited.csv", edited), counts), kSuccess);
    EXPECT_EQ((std::vector<uint32>(counts, counts + 4)), (std::vector<uint32>(want, want + 4)));
    EXPECT_EQ(HeldRows(records), expected);
    // What the synchronisation noted of the rows it read tells them all unchanged the next time.
    ASSERT_EQ(Synchronise(project, Write("again.csv", edited), counts), kSuccess);
    EXPECT_EQ((std::vector<uint32>(counts, counts + 4)), (std::vector<uint32>{static_cast<uint32>(expected.size()), 0, 0, 0}));
    EXPECT_EQ(HeldRows(records), expected);
}

// A row read into a record is looked up by its key once where its cells were: a key that its
// cleansing turns into a known one must find that record, not stand for a new one.
TEST_F(TBFileDataProviderTest, ARowWhoseKeyIsCleansedIntoAKnownOneUpdatesThatRecord)
{
    InterfacePtr<ITBDataProvider> provider(QueryFileProvider());
    InterfacePtr<ITBProject> project(provider, IID_ITBPROJECT);
    InterfacePtr<ITBRecordList> records(provider, IID_ITBRECORDLIST);
    ASSERT_TRUE(project && records);
    uint32 counts[4] = {};
    ASSERT_EQ(Synchronise(project, Write("first.csv", "SKU,Wood\nTB-1,Oak\nTB-2,Pine\nTB-3,Ash\nTB-4,Yew\n"), counts),
              kSuccess);
    ASSERT_EQ(Synchronise(project, Write("edited.csv", "SKU,Wood\nTB-1,Oak\nTB-\x01" "2,Elm\nTB-3,Birch\nTB-9,Fir\nTB-4,Yew\n"),
                          counts),
              kSuccess);
    EXPECT_EQ((std::vector<uint32>{counts[0], counts[1], counts[2], counts[3]}), (std::vector<uint32>{2, 1, 2, 0}));
    EXPECT_EQ(HeldRows(records), (std::vector<std::string>{"TB-1,Oak", "TB-2,Elm", "TB-3,Birch", "TB-4,Yew", "TB-9,Fir"}));
}

// The rows a synchronisation finds unchanged are told by a hash of their bytes or cells once a
// load or a synchronisation has noted it: an edit a weak hash would not see, an edit of the project's
// own records since and a file cut short must still be found, every time.
TEST_F(TBFileDataProviderTest, ARowChangedInALettersCaseOrBySwappedTextsIsUpdatedWhateverTheSynchronisationsBefore)
{
    const Source source = NewSource();
    ITBProject* project = source.fProject.get();
    ITBRecordList* records = source.fRecords.get();
    ASSERT_TRUE(project && records);
    constexpr int32 kRows = 60;
    const auto row = [](int32 n) {
        return "TB-" + std::to_string(n) + "," + (n % 2 ? "Oak" : "Pine") + "," + (n % 2 ? "Pine" : "Oak") + "," +
               std::to_string(n % 4) + "\n";
    };
    std::string original = "SKU,Wood,Trim,Size\n";
    for (int32 n = 0; n < kRows; ++n) original += row(n);
    const PMString first = Write("first.csv", original);
    const auto edit = [&](int32 n, const std::string& to) {
        std::string edited = original;
        const std::string from = row(n);
        edited.replace(edited.find(from), from.size(), to);
        return edited;
    };
    const struct {
        const char* fWhat;
        std::string fFile;
        uint32 fUpdated;
        std::string fRow;  // a row the project then holds
    } cases[] = {
        {"the same rows", original, 0, "TB-7,Oak,Pine,3"},
        {"a letter's case", edit(7, "TB-7,oak,Pine,3\n"), 1, "TB-7,oak,Pine,3"},
        {"two texts swapped", edit(9, "TB-9,Pine,Oak,1\n"), 1, "TB-9,Pine,Oak,1"},
        {"a space more", edit(11, "TB-11,Oak ,Pine,3\n"), 1, "TB-11,Oak ,Pine,3"},
        {"a text split across two cells", edit(13, "TB-13,Oa,kPine,1\n"), 1, "TB-13,Oa,kPine,1"},
        // Other bytes, the same cells: still the same row.
        {"the same texts quoted", edit(15, "TB-15,\"Oak\",Pine,3\r\n"), 0, "TB-15,Oak,Pine,3"},
        {"a delimiter in a quoted text", edit(17, "TB-17,Oak,\"Pine, Trim\",1\n"), 1, "TB-17,Oak,Pine, Trim,1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fWhat);
        uint32 counts[4] = {};
        // Each case is compared with the first file as loaded, as synchronised with itself, and
        // as synchronised back after the case before.
        ASSERT_EQ(Synchronise(project, first, counts), kSuccess);
        ASSERT_EQ(Synchronise(project, Write("edited.csv", c.fFile), counts), kSuccess);
        EXPECT_EQ(counts[2], c.fUpdated);
        EXPECT_EQ(counts[0], kRows - c.fUpdated);
        EXPECT_EQ(counts[1] + counts[3], 0u);
        const std::vector<std::string> held = HeldRows(records);
        EXPECT_TRUE(std::find(held.begin(), held.end(), c.fRow) != held.end());
    }
}

TEST_F(TBFileDataProviderTest, ASynchronisationSetsBackACellEditedInTheProjectAndTellsACutFile)
{
    const Source source = NewSource();
    ITBProject* project = source.fProject.get();
    ITBRecordList* records = source.fRecords.get();
    ASSERT_TRUE(project && records);
    constexpr int32 kRows = 60;
    std::string original = "SKU,Wood,Size\n";
    for (int32 n = 0; n < kRows; ++n) original += "TB-" + std::to_string(n) + ",Oak,Size " + std::to_string(n) + "\n";
    const PMString file = Write("products.csv", original);
    uint32 counts[4] = {};
    ASSERT_EQ(Synchronise(project, file, counts), kSuccess);
    ASSERT_EQ(Synchronise(project, file, counts), kSuccess);
    ASSERT_EQ(counts[0], static_cast<uint32>(kRows));
    const std::vector<std::string> loaded = HeldRows(records);

    // The file still holds what the project's records held when the hashes were noted.
    for (int32 r = 0; r < records->Length(); ++r) {
        ITBRecord* record = records->GetAt(r);
        if (record->GetUniqueIdentifier().GetUTF8String() != "TB-20") continue;
        record->GetFieldByIndex(1)->SetContent(PMString("Walnut"), ITBField::kContentSourceDefault, record);
    }
    ASSERT_EQ(Synchronise(project, file, counts), kSuccess);
    EXPECT_EQ(counts[2], 1u);
    EXPECT_EQ(HeldRows(records), loaded);

    // Cut in the middle of the row of TB-50: its last cell is shorter, the rows after it gone.
    const std::string cut = original.substr(0, original.find("TB-50") + std::string("TB-50,Oak,Si").size());
    ASSERT_EQ(Synchronise(project, Write("cut.csv", cut), counts), kSuccess);
    EXPECT_EQ(counts[0], 50u);
    EXPECT_EQ(counts[2], 1u);
    EXPECT_EQ(counts[3], static_cast<uint32>(kRows - 51));
    const std::vector<std::string> held = HeldRows(records);
    EXPECT_TRUE(std::find(held.begin(), held.end(), "TB-50,Oak,Si") != held.end());
    EXPECT_EQ(held.size(), 51u);
}

// A synchronisation formats again only what is not current: the cells of changed rows, and
// every cell of a field whose options changed since, the rows found unchanged too.
TEST_F(TBFileDataProviderTest, ASynchronisationFormatsTheChangedRowsAndEveryCellOfAFieldWhoseOptionsChanged)
{
    const Source source = NewSource();
    ITBProject* project = source.fProject.get();
    ITBRecordList* records = source.fRecords.get();
    InterfacePtr<ITBFieldDefinitionList> definitions(source.fProvider, IID_ITBFIELDDEFINITIONLIST);
    Utils<ITBClassFactory> factory;
    ASSERT_TRUE(project && records && definitions && factory);
    std::string original = "SKU,Price\n";
    for (int32 n = 0; n < 40; ++n) original += "TB-" + std::to_string(n) + "," + std::to_string(n) + ".5\n";
    uint32 counts[4] = {};
    const PMString file = Write("products.csv", original);
    ASSERT_EQ(Synchronise(project, file, counts), kSuccess);
    ASSERT_EQ(Synchronise(project, file, counts), kSuccess);
    // The shown texts of the prices, read from copies (see HeldRows).
    const auto shown = [&] {
        std::map<std::string, std::string> prices;
        for (ITBRecord* record : *records) {
            ITBRecord* copy = record->Clone();
            copy->AddRef();
            prices[copy->GetUniqueIdentifier().GetUTF8String()] =
                copy->GetFieldByIndex(1)->GetFormattedContent().GetUTF8String();
            copy->Release();
        }
        return prices;
    };
    EXPECT_EQ(shown()["TB-3"], "3.5");

    ITBFieldDefinition* price = definitions->GetByIndex(1);
    price->SetType(ITBFieldDefinition::kNumeric);
    std::unique_ptr<TBNumericOptions> mask(factory->NewNumericOptions());
    mask->SetCategory(TBNumericOptions::kFormatCategoryCurrency);
    mask->SetMask(PMString("$###,###.00;-$###,###.00"));
    price->SetNumericOptions(*mask);
    std::string changed = original;
    changed.replace(changed.find("TB-7,7.5"), 8, "TB-7,8.5");
    ASSERT_EQ(Synchronise(project, Write("changed.csv", changed), counts), kSuccess);
    EXPECT_EQ(counts[2], 1u);
    // Every price as the mask shows it: the one changed and those the rows left as they were.
    for (const auto& [key, text] : shown()) EXPECT_EQ(text.substr(0, 1), "$") << key << ": " << text;
}

// The records a load or a synchronise with other fields takes from the file are found by their
// keys, each as it was read and none of those it replaced.
TEST_F(TBFileDataProviderTest, RecordsTakenFromTheFileAreFoundByTheirKeys)
{
    InterfacePtr<ITBDataProvider> provider(QueryFileProvider());
    InterfacePtr<ITBProject> project(provider, IID_ITBPROJECT);
    InterfacePtr<ITBRecordList> records(provider, IID_ITBRECORDLIST);
    ASSERT_TRUE(project && records);
    const auto synchronise = [&](const PMString& file) {
        InterfacePtr<ITBDataProvider>(project, IID_ITBDATAPROVIDER)->SetSpecifier(file);
        int16 fields = 0;
        uint32 counts[4] = {};
        PMString error;
        return project->DoSynchronize(fields, counts[0], counts[1], counts[2], counts[3], error, ITBProject::eSilent,
                                      0);
    };
    const auto found = [&](int32 n) {
        InterfacePtr<ITBRecord> record(project->QueryRecord(PMString(("TB-" + std::to_string(n)).c_str())));
        if (!record) return std::string("none");
        std::string line;
        for (int32 f = 0; f < record->GetNumberOfFields(); ++f)
            line += (f ? "," : "") + record->GetFieldByIndex(static_cast<int16>(f))->GetContent().GetUTF8String();
        return line;
    };
    constexpr int32 kRows = 300;
    std::string first = "SKU,Wood\n";
    std::string wider = "SKU,Wood,Size\n";
    for (int32 n = 0; n < kRows; ++n) {
        first += "TB-" + std::to_string(n) + "," + (n % 3 ? "Oak" : "Pine") + "\n";
        if (n % 4 != 1) wider += "TB-" + std::to_string(n) + ",Ash," + std::to_string(n % 5) + "\n";
    }
    ASSERT_EQ(synchronise(Write("first.csv", first)), kSuccess);
    for (int32 n : {0, 1, 2, kRows - 1}) EXPECT_EQ(found(n), "TB-" + std::to_string(n) + (n % 3 ? ",Oak" : ",Pine"));
    EXPECT_EQ(found(kRows), "none");
    ASSERT_EQ(synchronise(Write("wider.csv", wider)), kSuccess);
    for (int32 n : {0, 2, 3, kRows - 1})
        EXPECT_EQ(found(n), "TB-" + std::to_string(n) + ",Ash," + std::to_string(n % 5)) << n;
    for (int32 r = 0; r < records->Length(); ++r) {
        ITBRecord* record = records->GetAt(r);
        EXPECT_EQ(project->FindRecord(record->GetUniqueIdentifier()), record) << r;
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
        const std::string expected = Shown(c.fFile) + c.fError;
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
    EXPECT_NE(PMString(provider->GetLastErrorText()).GetUTF8String().find(": the file cannot be read"),
              std::string::npos);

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

// Made without a file, the data source asks the user for one: a cancelled choice makes
// nothing and says nothing; a chosen file names the data source, saved under that name.
TEST_F(TBFileDataProviderTest, ANewDataSourceWithoutAFileAsksForOneAndIsNamedAfterIt)
{
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    InterfacePtr<ITBPreferenceManager> settings(
        static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    ASSERT_TRUE(preferences && settings && manager);
    fs::create_directories(fSandbox / "Workspace");
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox / "Workspace")));
    settings->SetKeyValue(PMString("KeyFields"), PMString("SKU"), PMString("File"), kFalse);

    HeadlessUser::Get().ClearRecord();
    HeadlessUser::Get().QueueChooserCancel();
    EXPECT_EQ(manager->CreateProject(PMString("File"), PMString(), PMString()).GetDataBase(), nullptr);
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty()) << HeadlessUser::Get().Dump();
    EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kChooser).size(), 1u);

    HeadlessUser::Get().QueueChooserAnswer(Write("Parts.csv", "SKU,Name\n1,Lamp\n"));
    const UIDRef made = manager->CreateProject(PMString("File"), PMString(), PMString());
    InterfacePtr<ITBProject> project(made, IID_ITBPROJECT);
    ASSERT_TRUE(project) << HeadlessUser::Get().Dump();
    EXPECT_EQ(project->GetProjectName(), PMString("Parts"));
    EXPECT_TRUE(manager->ProjectExists(PMString("Parts")));
    EXPECT_TRUE(fs::is_directory(fSandbox / "Workspace" / "Parts"));

    // A file without the key field: the provider's alert, nothing saved.
    HeadlessUser::Get().ClearRecord();
    HeadlessUser::Get().QueueChooserAnswer(Write("Loose.csv", "Code,Name\n1,Lamp\n"));
    EXPECT_EQ(manager->CreateProject(PMString("File"), PMString(), PMString()).GetDataBase(), nullptr);
    EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).size(), 1u);
    EXPECT_FALSE(fs::exists(fSandbox / "Workspace" / "Loose"));
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

// Configuring reads the header line alone, wherever in the file it ends: a fault in a row
// is the first load's to report, with its place.
TEST_F(TBFileDataProviderTest, ConfiguringReadsTheHeaderLineAloneAndTheLoadFindsTheRowsFaults)
{
    InterfacePtr<ITBDataProvider> provider(QueryFileProvider());
    InterfacePtr<ITBUIDataProvider> ui(provider, IID_ITBUIDATAPROVIDER);
    InterfacePtr<ITBFieldDefinitionList> definitions(provider, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> records(provider, IID_ITBRECORDLIST);
    ASSERT_TRUE(ui && definitions && records);
    const std::string blanks(100000, '\n');
    const std::string longName = "L" + std::string(300000, 'o') + "ng";
    const PMString file = Write("far.csv", blanks + "SKU,\"" + longName + "\"\n1,Lamp\n2,\xC3\x28\n");
    provider->SetSpecifier(file);
    ASSERT_EQ(ui->ConfigureNewDataSource(), 0) << PMString(provider->GetLastErrorText()).GetUTF8String();
    EXPECT_EQ(Dump(records, definitions), (std::vector<std::string>{"SKU* " + longName}));

    InterfacePtr<ITBRecordList> fresh(static_cast<ITBRecordList*>(CreateObject(kTBRecordListBoss, IID_ITBRECORDLIST)));
    InterfacePtr<ITBFieldDefinitionList> freshDefinitions(fresh, IID_ITBFIELDDEFINITIONLIST);
    HeadlessUser::Get().ClearRecord();
    EXPECT_EQ(ui->LoadRecordsWithUI(fresh, freshDefinitions, ITBProject::eNormal, 0), 2);
    EXPECT_EQ(PMString(provider->GetLastErrorText()).GetUTF8String(),
              Shown(file) + ", line 100003, column 3: invalid UTF-8");
    EXPECT_EQ(fresh->Length(), 0);

    provider->SetSpecifier(Write("open.csv", blanks + "SKU,\"Name\n1,Lamp\n"));
    EXPECT_EQ(ui->ConfigureNewDataSource(), 6);
    EXPECT_EQ(PMString(provider->GetLastErrorText()).GetUTF8String(),
              Shown(PMString(provider->GetSpecifier())) + ", line 100001, column 5: a quoted field is not closed");
}

// A data source made from `csv` under `name` in the sandbox's workspace, with masked numbers
// and cleansed texts (dates are left plain: the time locales a date loads stay with the
// plug-in's library for the process's life, which the leak checker counts once the library
// is unloaded); its records are edited through their field objects, one edit
// taken back, synchronised from `changed` and saved. With `objects` every record holds its
// fields as objects from the first load on, as all records did before they kept their values
// in a store. Answers Snapshot.dat and SnapshotFormatting.dat as written.
std::pair<std::string, std::string> FileProviderEditedAndSynchronised(const fs::path& sandbox, const std::string& name,
                                                                      const std::string& csv,
                                                                      const std::string& changed, bool objects)
{
    const fs::path file = sandbox / (name + ".csv");
    std::ofstream(file, std::ios::binary) << csv;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    Utils<ITBCommands> commands;
    Utils<ITBClassFactory> factory;
    UIDRef made = manager->CreateProject(PMString("File"), PMString(), FileUtils::SysFileToPMString(IDFile(file)));
    InterfacePtr<ICommand> save(commands->QueryTBSaveProjectCmd(made, PMString(name.c_str()), kFalse));
    PMString error;
    EXPECT_EQ(commands->ProcessCommand(save, kFalse, &error), kSuccess) << error.GetUTF8String();
    InterfacePtr<ITBProject> project(made, IID_ITBPROJECT);
    InterfacePtr<ITBFieldDefinitionList> definitions(made, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> records(made, IID_ITBRECORDLIST);
    if (!project || !definitions || !records) return {};
    for (int32 i = 0; i < definitions->Length(); ++i) {
        ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        const std::string field = definition->GetName().GetUTF8String();
        if (field == "Price" || field == "Weight") {
            definition->SetType(ITBFieldDefinition::kNumeric);
            std::unique_ptr<TBNumericOptions> mask(factory->NewNumericOptions());
            mask->SetCategory(TBNumericOptions::kFormatCategoryCurrency);
            mask->SetMask(PMString("$###,###.##;-$###,###.##"));
            definition->SetNumericOptions(*mask);
        } else if (field == "Colour" || field == "Description") {
            definition->GetTextOptionsPtr()->SetCleansingOptions(PMString("grey=gray;cm= centimetres;"));
        }
    }
    definitions->SetDirty(kTrue, kTrue);
    project->RecreateFormattedContent(kFalse);
    if (objects)
        for (ITBRecord* record : *records) record->GetFieldList();

    // Every 7th record: one field changed for good, another changed and set back.
    for (int32 r = 0; r < records->Length(); r += 7) {
        ITBRecord* record = records->GetAt(r);
        ITBField* kept = record->GetFieldByName(PMString("Name"));
        ITBField* undone = record->GetFieldByIndex(static_cast<int16>(definitions->Length() - 1));
        if (!kept || !undone) return {};
        kept->SetContent(PMString("Edited"), ITBField::kContentSourceDefault, record);
        kept->CreateFormattedContent(record);
        const PMString before = undone->GetContent();
        undone->SetContent(PMString("Changed for a moment"), ITBField::kContentSourceDefault, record);
        undone->SetContent(before, ITBField::kContentSourceDefault, record);
        undone->CreateFormattedContent(record);
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << changed;
    int16 fields = 0;
    uint32 unchanged = 0, added = 0, updated = 0, deleted = 0;
    EXPECT_EQ(project->DoSynchronize(fields, unchanged, added, updated, deleted, error, ITBProject::eSilent, 0),
              kSuccess)
        << error.GetUTF8String();
    EXPECT_EQ(added, 1u);
    EXPECT_GT(updated, 0u);
    // The clock is not what is compared.
    for (ITBRecord* record : *records) record->SetTimeStamp(1);
    // Written whole: what a save appends depends on what the files held before.
    for (const auto selector : {ITBProjectManager::eSnapshotFile, ITBProjectManager::eSnapshotFormattingFile}) {
        IDFile stored;
        manager->GetPathToFile(PMString(name.c_str()), selector, nullptr, &stored);
        fs::remove(stored.GetPath());
    }
    EXPECT_EQ(project->Save(0x01 | 0x100, error, kFalse), kSuccess) << error.GetUTF8String();

    const auto bytes = [&manager, &name](ITBProjectManager::eFileSelector selector) {
        IDFile stored;
        manager->GetPathToFile(PMString(name.c_str()), selector, nullptr, &stored);
        std::ifstream in(stored.GetPath(), std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    };
    std::string snapshot = bytes(ITBProjectManager::eSnapshotFile);
    // Nor is the time of the synchronisation, 8 bytes of the header.
    if (snapshot.size() > 23) snapshot.replace(15, 8, 8, '\0');
    return {snapshot, bytes(ITBProjectManager::eSnapshotFormattingFile)};
}

// The second form of a product file: every 50th record changed, every 500th gone, one new.
std::string ProductFileChanged(const std::string& csv)
{
    std::string out;
    size_t line = 0;
    for (size_t at = 0; at < csv.size(); ++line) {
        const size_t end = csv.find('\n', at);
        std::string row = csv.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
        at = end == std::string::npos ? csv.size() : end + 1;
        if (line > 0 && line % 500 == 3) continue;
        if (line > 0 && line % 50 == 1) row.insert(row.find(',') + 1, "New ");
        out += row;
    }
    return out + "TB-NEW,Added,grey,oak,1.50,2.000,2024-01-02,2024-01-03,note,new piece 3 cm\r\n";
}

// The first load of `csv` as a new data source `name` of the sandbox's workspace, which formats
// its texts and saves them, and the same records formatted again with masked numbers and
// cleansed texts and saved whole: Snapshot.dat and SnapshotFormatting.dat of each save, in turn.
std::vector<std::string> FileProviderFirstLoad(const fs::path& sandbox, const std::string& name, const std::string& csv)
{
    const fs::path file = sandbox / (name + ".csv");
    std::ofstream(file, std::ios::binary) << csv;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    Utils<ITBCommands> commands;
    Utils<ITBClassFactory> factory;
    const auto bytes = [&manager](const std::string& source, ITBProjectManager::eFileSelector selector) {
        IDFile stored;
        manager->GetPathToFile(PMString(source.c_str()), selector, nullptr, &stored);
        std::ifstream in(stored.GetPath(), std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    };
    std::vector<std::string> saved;
    const auto keep = [&](const std::string& source) {
        saved.push_back(bytes(source, ITBProjectManager::eSnapshotFile));
        saved.push_back(bytes(source, ITBProjectManager::eSnapshotFormattingFile));
    };
    const auto setOptions = [&factory](ITBFieldDefinitionList* definitions) {
        for (int32 i = 0; i < definitions->Length(); ++i) {
            ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
            const std::string field = definition->GetName().GetUTF8String();
            if (field == "Price") {
                definition->SetType(ITBFieldDefinition::kNumeric);
                std::unique_ptr<TBNumericOptions> mask(factory->NewNumericOptions());
                mask->SetCategory(TBNumericOptions::kFormatCategoryCurrency);
                mask->SetMask(PMString("$###,###.##;-$###,###.##"));
                definition->SetNumericOptions(*mask);
            } else if (field == "Weight") {
                definition->SetType(ITBFieldDefinition::kNumeric);
            } else if (field == "Colour" || field == "Description") {
                definition->GetTextOptionsPtr()->SetCleansingOptions(PMString("grey=gray;cm= centimetres;"));
            }
        }
        definitions->SetDirty(kTrue, kTrue);
    };
    const auto load = [&](const std::string& source, const std::function<void(ITBFieldDefinitionList*)>& before) {
        UIDRef made = manager->CreateProject(PMString("File"), PMString(), FileUtils::SysFileToPMString(IDFile(file)));
        InterfacePtr<ITBFieldDefinitionList> definitions(made, IID_ITBFIELDDEFINITIONLIST);
        if (definitions && before) before(definitions);
        InterfacePtr<ICommand> save(commands->QueryTBSaveProjectCmd(made, PMString(source.c_str()), kFalse));
        PMString error;
        EXPECT_EQ(commands->ProcessCommand(save, kFalse, &error), kSuccess) << error.GetUTF8String();
        keep(source);
        return made;
    };
    UIDRef made = load(name, nullptr);
    InterfacePtr<ITBProject> project(made, IID_ITBPROJECT);
    InterfacePtr<ITBFieldDefinitionList> definitions(made, IID_ITBFIELDDEFINITIONLIST);
    if (!project || !definitions) return {};
    setOptions(definitions);
    project->RecreateFormattedContent(kFalse);
    for (const auto selector : {ITBProjectManager::eSnapshotFile, ITBProjectManager::eSnapshotFormattingFile}) {
        IDFile stored;
        manager->GetPathToFile(PMString(name.c_str()), selector, nullptr, &stored);
        fs::remove(stored.GetPath());
    }
    PMString error;
    EXPECT_EQ(project->Save(0x01 | 0x100, error, kFalse), kSuccess) << error.GetUTF8String();
    keep(name);
    // The same settings given before the first load, which formats every cell once with them.
    load(name + " declared", setOptions);
    return saved;
}

// A large file's cells go into their columns on several threads, each column on one: what a
// first load saves is the same, byte for byte, as on one core. The file is several of the
// reader's batches long, its rows mostly distinct with some that repeat, and among them rows of
// texts beyond Latin-1 and outside the BMP, control characters, empty and missing cells, and
// quoted line breaks and quotes. Its numbers' columns, masked before a first load, are formatted
// each on a thread of its own: that load saves what masks given after a load save.
TEST_F(TBFileDataProviderTest, AFirstLoadOnEveryCoreSavesTheBytesItSavesOnOne)
{
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    InterfacePtr<ITBPreferenceManager> settings(
        static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
    ASSERT_TRUE(preferences && settings);
    fs::create_directories(fSandbox / "Workspace");
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox / "Workspace")));
    settings->SetKeyValue(PMString("KeyFields"), PMString("SKU"), PMString("File"), kFalse);

    // Large enough for its rows to be split on several threads when every core is there.
    std::string csv = kProductFileHeader;
    for (int64_t r = 0; r < 180000; ++r) {
        if (r % 97 != 5) {
            AppendProductRow(csv, ProductShape::kDistinct, r);
            continue;
        }
        const std::string n = std::to_string(r % 7);
        switch (r % 4) {
            case 0:
                csv += "W" + std::to_string(r) + ",\xCE\xA9mega \xC3\xB1 " + n + ",\xE6\x97\xA5\xE6\x9C\xAC,,1.5,2,,,\"a\r\nb \"\"" +
                       n + "\"\"\",\xF0\x9F\x98\x80 " + n + "\r\n";
                break;
            case 1:
                csv += "W" + std::to_string(r) + ",tab\there,\x01" + n + ",oak\r\n";
                break;
            case 2:
                csv += "W" + std::to_string(r) + ",,,,,,,,,\r\n";
                break;
            default:
                csv += "W" + std::to_string(r) + ",Same,grey,grey,9.99,1,2024-01-02,2024-01-02,\"x, y\",grey cm\r\n";
                break;
        }
    }
    ASSERT_GT(csv.size(), 16u << 20);

    // The records' time stamps and the saves' times are the same in both.
    HostClock::SetFixedTime(IDTime::FromUnixTime(86400));
    // Confined to one core, the loading thread starts no others.
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const std::vector<std::string> alone = FileProviderFirstLoad(fSandbox, "Alone", csv);
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    const std::vector<std::string> spread = FileProviderFirstLoad(fSandbox, "Spread", csv);
    HostClock::UseSystemClock();
    ASSERT_EQ(alone.size(), 6u);
    ASSERT_EQ(spread.size(), 6u);
    const char* const names[] = {"the first load's Snapshot.dat", "the first load's SnapshotFormatting.dat",
                                 "Snapshot.dat with masks", "SnapshotFormatting.dat with masks",
                                 "Snapshot.dat of a first load with masks", "SnapshotFormatting.dat of a first load with masks"};
    // Masks given before the first load come to what they come to when given after it.
    EXPECT_TRUE(alone[4] == alone[2]);
    EXPECT_TRUE(alone[5] == alone[3]);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_GT(alone[i].size(), 1000u) << names[i];
        const auto differ = std::mismatch(alone[i].begin(), alone[i].end(), spread[i].begin(), spread[i].end());
        EXPECT_TRUE(alone[i] == spread[i]) << names[i] << " differs from byte "
                                           << (differ.first - alone[i].begin());
    }
}

TEST_F(TBFileDataProviderTest, RecordsInTheStoreAndAsFieldObjectsSaveTheSameBytesAfterEditsAndASynchronisation)
{
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    InterfacePtr<ITBPreferenceManager> settings(
        static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
    ASSERT_TRUE(preferences && settings);
    fs::create_directories(fSandbox / "Workspace");
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox / "Workspace")));
    settings->SetKeyValue(PMString("KeyFields"), PMString("SKU"), PMString("File"), kFalse);

    std::ifstream example(fs::path(TZ_EXAMPLES) / "catalogue/products.csv", std::ios::binary);
    const std::string catalogue((std::istreambuf_iterator<char>(example)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(catalogue.empty());
    std::string catalogueChanged = catalogue;
    catalogueChanged.replace(catalogueChanged.find("Oak Desk Lamp"), 3, "Ash");
    catalogueChanged += "TB-900,Beech Stool,35.00,\"Beech, 45 cm\",Living,4006381333948\n";
    const struct {
        const char* fName;
        std::string fFile;
        std::string fChanged;
    } sources[] = {
        {"Example", catalogue, catalogueChanged},
        {"Generated", GenerateProductFile(10000), ProductFileChanged(GenerateProductFile(10000))},
        {"Distinct", GenerateProductFile(10000, ProductShape::kDistinct),
         ProductFileChanged(GenerateProductFile(10000, ProductShape::kDistinct))},
    };
    for (const auto& source : sources) {
        SCOPED_TRACE(source.fName);
        const std::string name(source.fName);
        const auto cells =
            FileProviderEditedAndSynchronised(fSandbox, name + "Cells", source.fFile, source.fChanged, false);
        const auto objects =
            FileProviderEditedAndSynchronised(fSandbox, name + "Objects", source.fFile, source.fChanged, true);
        ASSERT_FALSE(cells.first.empty());
        ASSERT_FALSE(cells.second.empty());
        EXPECT_TRUE(cells.first == objects.first) << "Snapshot.dat differs";
        EXPECT_TRUE(cells.second == objects.second) << "SnapshotFormatting.dat differs";
    }
}

}  // namespace
