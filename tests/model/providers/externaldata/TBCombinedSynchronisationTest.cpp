// A combined data source over two File data sources in a temporary workspace, with the
// plug-ins loaded as the host program loads them: synchronising gathers and joins the
// sources and reports what changed in the rows.

#include "ITBCommands.h"
#include "ITBExternalDataManager.h"
#include "ITBField.h"
#include "ITBPaginationOptions.h"
#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "TBID.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/HeadlessHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every test runs a complete host in a directory of its own. The usual path is to write CSV files,
// turn each into a File data source, join them in a combined source named "Shop", and compare its
// rows and counts after a change.
class TBCombinedSynchronisationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the directory, so two different tests running at the same
        // time do not share files.
        fSandbox = fs::temp_directory_path() /
                   (std::string("tz-combined-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left; a missing directory is not an error here.
        // Old workspaces would otherwise be found by the new host.
        fs::remove_all(fSandbox);
        fs::create_directories(fSandbox / "workspace");
        fHost = std::make_unique<HeadlessHost>(HeadlessHostOptions{fSandbox, HeadlessHost::DefaultPlugInLibraries(), {}});
        ASSERT_EQ(fHost->Start(), kSuccess) << fHost->Summary();
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        ASSERT_TRUE(preferences);
        // The host must be running before the preferences can be asked for, and the project home
        // must be set before the first data source is saved.
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox / "workspace")));
        InterfacePtr<ITBPreferenceManager> settings(
            static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
        // Set before any File source is made. The CSV files in these tests all have a Code column,
        // and its values, such as A1, are what the rows are matched by.
        settings->SetKeyValue(PMString("KeyFields"), PMString("Code"), PMString("File"), kFalse);
    }
    void TearDown() override
    {
        // The host goes first, so that nothing it holds open lies in the directory when it is
        // deleted.
        fHost.reset();
        fs::remove_all(fSandbox);
    }

    // Replaces the file if it exists, which is how the tests change a source. The stream is a
    // temporary, so the file is flushed and closed before the path is returned. Binary mode keeps
    // the line ends as written.
    fs::path Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(fSandbox / name, std::ios::binary | std::ios::trunc) << bytes;
        return fSandbox / name;
    }

    // ASSERT macros need a function that returns void, and they leave just this function. A caller
    // that has to stop as well wraps the call in ASSERT_NO_FATAL_FAILURE.
    void Save(UIDRef project, const char* name)
    {
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> save(commands->QueryTBSaveProjectCmd(project, PMString(name), kTrue));
        PMString error;
        ASSERT_TRUE(save);
        ASSERT_EQ(commands->ProcessCommand(save, kFalse, &error), kSuccess) << error.GetUTF8String();
    }

    // The project is created without a name and gets one by being saved. A combined source refers
    // to it by that name, so this has to run before the combined source is configured.
    void MakeFileSource(const char* name, const fs::path& csv)
    {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        const UIDRef project =
            manager->CreateProject(PMString("File"), PMString(), FileUtils::SysFileToPMString(IDFile(csv)));
        // A reference without a database means that the project could not be created, for which
        // the save below would have nothing to work on.
        ASSERT_TRUE(project.GetDataBase()) << name;
        Save(project, name);
    }

    // The data source `name` as a source, prefixed with its name, synchronised automatically.
    static void AddSource(ITBExternalDataManager* manager, const char* name)
    {
        auto source = manager->NewExternalDataSource();
        source->SetName(PMString(name));
        // The prefix keeps equal column names of two sources apart: Code becomes A_Code for source
        // A and B_Code for source B. Link conditions and field lookups use the prefixed names.
        source->SetFieldPrefix(PMString(name) + PMString("_"));
        source->SetKeyPrefix(PMString(name));
        source->SetSynchronizeAutomatically(kTrue);
        manager->AddExternalDataSource(source);
    }

    // "Shop": rows of A (Code, Name) with B's price merged by code.
    ITBProject* MakeCombined()
    {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        UIDRef project;
        PMString error;
        // Failure is told by a null pointer, which the tests check with ASSERT_TRUE. A non-null
        // result carries a reference that the caller has to hold in an InterfacePtr.
        if (manager->DoCommandNewProject(PMString("Combined"), project, error) != kSuccess) return nullptr;
        return ConfigureCombined(project);
    }
    // B's records join A's rows where `bField` equals A_Code; join type 1 makes a row of
    // every B record that matches.
    ITBProject* ConfigureCombined(UIDRef project, int32 joinType = 0, const char* bField = "B_Code")
    {
        InterfacePtr<ITBExternalDataManager> external(project, IID_ITBEXTERNALDATAMANAGER);
        if (!external) return nullptr;
        // The sources are added before the links below, which refer to them by name.
        for (const char* name : {"A", "B"}) AddSource(external.get(), name);
        // The links form a tree by their ids. This one, with id 1 and parent -1, is the root and
        // supplies the basic rows from A.
        auto root = external->NewExternalDataLink();
        root->SetLinkID(1);
        root->SetParentLinkID(-1);
        root->SetDataSourceName(PMString("A"));
        external->AddExternalDataLink(root);
        // Link 2 hangs below link 1, so records of B are attached to rows that A has already made.
        auto prices = external->NewExternalDataLink();
        prices->SetLinkID(2);
        prices->SetParentLinkID(1);
        prices->SetJoinType(joinType);
        prices->SetDataSourceName(PMString("B"));
        // Compares two fields, not a field with a fixed text. With the defaults, the B record
        // whose B_Code is A1 joins the row whose A_Code is A1.
        prices->GetCondition()->AddChildComparison(ITBExternalDataLinkCondition::kFieldWithField, PMString(bField),
                                                   ITBDSVFilter::kEquals, PMString("A_Code"));
        external->AddExternalDataLink(prices);
        // The save comes last because it also synchronises. Sources and links have to be complete
        // by then, and the caller gets a project that already has its rows.
        Save(project, "Shop");
        // forget() hands the reference to the caller instead of releasing it at the end of the
        // statement.
        return InterfacePtr<ITBProject>(project, IID_ITBPROJECT).forget();
    }

    // The result of one synchronisation. Keeping code, text and counts together lets a test
    // compare them all at once, and a difference in any one of them is printed with the rest.
    struct Counts {
        int32 fResult;
        std::string fError;
        uint32 fUnchanged, fNew, fUpdated, fDeleted;
        // The comparison includes the error text, so an expected value with "" also demands that
        // no text was given.
        bool operator==(const Counts&) const = default;
    };
    // GoogleTest calls this to print a value when a comparison fails. As a friend defined in the
    // class that encloses Counts, it is found by argument-dependent lookup.
    friend void PrintTo(const Counts& c, std::ostream* out)
    {
        *out << c.fResult << " '" << c.fError << "' unchanged " << c.fUnchanged << " new " << c.fNew << " updated "
             << c.fUpdated << " deleted " << c.fDeleted;
    }
    // Always synchronises in the normal mode, so a test of another mode has to call DoSynchronize
    // itself. The number of changed fields is not passed on.
    static Counts Synchronise(ITBProject* project)
    {
        int16 fieldsChanged = 0;
        // Zeroed first, so a synchronisation that stops early and writes no counts compares as
        // zeros and not as random values.
        Counts counts{};
        PMString error;
        counts.fResult = project->DoSynchronize(fieldsChanged, counts.fUnchanged, counts.fNew, counts.fUpdated,
                                                counts.fDeleted, error, ITBProject::eNormal, 0);
        counts.fError = error.GetUTF8String();
        return counts;
    }
    // Makes one text per row with the fields joined by "|". In "A|A1|Apple|A1|10" the last four
    // are A_Code, A_Name, B_Code and B_Price. An empty field still gets its separator, so gaps
    // remain visible.
    static std::vector<std::string> Rows(ITBProject* project)
    {
        InterfacePtr<ITBRecordList> rows(project, IID_ITBRECORDLIST);
        std::vector<std::string> lines;
        for (int32 r = 0; r < rows->Length(); ++r) {
            ITBRecord* row = rows->GetAt(r);
            std::string line;
            for (int32 f = 0; f < row->GetNumberOfFields(); ++f)
                line += (f ? "|" : "") + row->GetFieldByIndex(static_cast<int16>(f))->GetContent().GetUTF8String();
            lines.push_back(line);
        }
        return lines;
    }

    fs::path fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
};

// Takes the same project through four synchronisations, each starting from the rows the one before
// it left. The order of the steps therefore matters: the expected counts are differences from the
// previous state.
TEST_F(TBCombinedSynchronisationTest, ReportsWhatChangedInTheRowsWhenASourceChanges)
{
    const fs::path a = Write("a.csv", "Code,Name\nA1,Apple\nA2,Pear\n");
    const fs::path b = Write("b.csv", "Code,Price\nA1,10\nA2,20\n");
    ASSERT_NO_FATAL_FAILURE(MakeFileSource("A", a));
    ASSERT_NO_FATAL_FAILURE(MakeFileSource("B", b));
    InterfacePtr<ITBProject> shop(MakeCombined());
    ASSERT_TRUE(shop);

    // Saving the new data source under its name synchronised it once already.
    EXPECT_EQ(Rows(shop), (std::vector<std::string>{"A|A1|Apple|A1|10", "A|A2|Pear|A2|20"}));
    EXPECT_EQ(Synchronise(shop), (Counts{kSuccess, "", 2, 0, 0, 0}));

    Write("b.csv", "Code,Price\nA1,11\nA2,20\n");
    // Only the price of A1 changed, from 10 to 11, so one row is updated and A2 is unchanged.
    EXPECT_EQ(Synchronise(shop), (Counts{kSuccess, "", 1, 0, 1, 0}));
    EXPECT_EQ(Rows(shop), (std::vector<std::string>{"A|A1|Apple|A1|11", "A|A2|Pear|A2|20"}));
    // The list is kept and read again after the next synchronisation. Its records are fetched anew
    // with GetAt each time, as a synchronisation can replace or remove them.
    InterfacePtr<ITBRecordList> rows(shop, IID_ITBRECORDLIST);
    EXPECT_EQ(rows->GetAt(0)->GetSynchroniseStatus(), ITBRecord::kUpdated);
    EXPECT_TRUE(rows->GetAt(0)->GetFieldByName(PMString("B_Price"))->UpdatedBySync());

    // A2 disappears and A3 appears, while A1 stays as it was. That gives one row each for
    // unchanged, new and deleted.
    Write("a.csv", "Code,Name\nA1,Apple\nA3,Plum\n");
    EXPECT_EQ(Synchronise(shop), (Counts{kSuccess, "", 1, 1, 0, 1}));
    // A row of A that finds no partner in B is kept. A3 has no price record, so its two fields
    // from B are empty.
    EXPECT_EQ(Rows(shop), (std::vector<std::string>{"A|A1|Apple|A1|11", "A|A3|Plum||"}));
    // The new row lacks B's fields: flagging them must not reach the first row.
    EXPECT_FALSE(rows->GetAt(0)->AnyFieldsUpdatedBySync());

    // Replacing reports nothing; the rows are still made.
    int16 fieldsChanged = 0;
    // Called directly because the helper knows the normal mode only.
    Counts replaced{};
    PMString error;
    replaced.fResult = shop->DoSynchronize(fieldsChanged, replaced.fUnchanged, replaced.fNew, replaced.fUpdated,
                                           replaced.fDeleted, error, ITBProject::eReplace, 0);
    EXPECT_EQ(replaced, (Counts{kSuccess, "", 0, 0, 0, 0}));
    EXPECT_EQ(Rows(shop).size(), 2u);
}

// A first successful synchronisation sets the rows; then the link tree is broken and the rows must
// survive the failed attempt.
TEST_F(TBCombinedSynchronisationTest, AJoinWithoutRowsLeavesTheProjectAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(MakeFileSource("A", Write("a.csv", "Code,Name\nA1,Apple\n")));
    ASSERT_NO_FATAL_FAILURE(MakeFileSource("B", Write("b.csv", "Code,Price\nA1,10\n")));
    InterfacePtr<ITBProject> shop(MakeCombined());
    ASSERT_TRUE(shop);
    ASSERT_EQ(Synchronise(shop).fResult, kSuccess);
    InterfacePtr<ITBExternalDataManager> external(shop, IID_ITBEXTERNALDATAMANAGER);
    // Link 0 is the root, added first. The ids in use are 1 and 2, so parent 5 matches no link,
    // and no link with parent -1 is left to start from.
    external->GetNthExternalDataLink(0)->SetParentLinkID(5);
    const Counts failed = Synchronise(shop);
    EXPECT_EQ(failed.fResult, 1);
    EXPECT_NE(failed.fError.find("root does not exist"), std::string::npos) << failed.fError;
    EXPECT_EQ(Rows(shop), (std::vector<std::string>{"A|A1|Apple|A1|10"}));
}

// A source file that still opens but has lost its content must be told apart from one whose
// records were removed on purpose, as taking it at its word would delete every row.
TEST_F(TBCombinedSynchronisationTest, ASourceThatLostItsRowsStopsTheSynchronisationBeforeRowsAreDeleted)
{
    const fs::path a = Write("a.csv", "Code,Name\nA1,Apple\nA2,Pear\n");
    ASSERT_NO_FATAL_FAILURE(MakeFileSource("A", a));
    ASSERT_NO_FATAL_FAILURE(MakeFileSource("B", Write("b.csv", "Code,Price\nA1,10\nA2,20\n")));
    InterfacePtr<ITBProject> shop(MakeCombined());
    ASSERT_TRUE(shop);
    // A copy of the texts, independent of the project, to compare with once the synchronisation
    // has been refused.
    const std::vector<std::string> rows = Rows(shop);
    ASSERT_EQ(rows.size(), 2u);

    // The header stays and the records go, so the file can be read and has the right columns but
    // yields nothing.
    Write("a.csv", "Code,Name\n");
    const Counts stopped = Synchronise(shop);
    EXPECT_NE(stopped.fResult, kSuccess);
    EXPECT_NE(stopped.fError.find("delivered no record"), std::string::npos) << stopped.fError;
    EXPECT_EQ(Rows(shop), rows);
}

// A combined source that takes records from itself, directly or through another combined
// source that synchronises automatically, is refused with the chain it names, and its rows
// stay as they were.
TEST_F(TBCombinedSynchronisationTest, ASourceCycleIsRefusedAndChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(MakeFileSource("A", Write("a.csv", "Code,Name\nA1,Apple\n")));
    ASSERT_NO_FATAL_FAILURE(MakeFileSource("B", Write("b.csv", "Code,Price\nA1,10\n")));
    InterfacePtr<ITBProject> shop(MakeCombined());
    ASSERT_TRUE(shop);
    const std::vector<std::string> rows = Rows(shop);
    InterfacePtr<ITBExternalDataManager> external(shop, IID_ITBEXTERNALDATAMANAGER);

    // The name is that of the combined project itself, which makes the shortest possible cycle.
    AddSource(external.get(), "Shop");
    Counts refused = Synchronise(shop);
    EXPECT_NE(refused.fResult, kSuccess);
    EXPECT_NE(refused.fError.find("takes its records from itself: Shop -> Shop"), std::string::npos) << refused.fError;
    EXPECT_EQ(Rows(shop), rows);
    // Removed again so that the next refusal can come only from the longer chain through Mall.
    external->RemoveExternalDataSource(PMString("Shop"));

    // "Mall" (saved over A) is made to take Shop's rows; then Shop takes Mall's.
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    UIDRef mall;
    PMString error;
    ASSERT_EQ(manager->DoCommandNewProject(PMString("Combined"), mall, error), kSuccess);
    InterfacePtr<ITBExternalDataManager> mallSources(mall, IID_ITBEXTERNALDATAMANAGER);
    // Mall first takes A, because saving synchronises and so needs a source that delivers rows.
    // The cycle is closed after it has its name.
    AddSource(mallSources.get(), "A");
    auto root = mallSources->NewExternalDataLink();
    root->SetLinkID(1);
    root->SetParentLinkID(-1);
    root->SetDataSourceName(PMString("A"));
    mallSources->AddExternalDataLink(root);
    ASSERT_NO_FATAL_FAILURE(Save(mall, "Mall"));
    // A is exchanged for Shop after the save, and Mall is not saved again. The cycle thus exists
    // in the open projects and has to be found there.
    mallSources->RemoveExternalDataSource(PMString("A"));
    AddSource(mallSources.get(), "Shop");
    // The second half of the cycle. The text expected below starts with Shop because the
    // synchronisation is started there.
    AddSource(external.get(), "Mall");
    // The refusal has to come before any row is touched, so the rows are still those from before
    // both attempts.
    refused = Synchronise(shop);
    EXPECT_NE(refused.fResult, kSuccess);
    EXPECT_NE(refused.fError.find("Shop -> Mall -> Shop"), std::string::npos) << refused.fError;
    EXPECT_EQ(Rows(shop), rows);
}

// Made by provider name through the project manager's command (the user's way through the
// set-up dialog is the dialog's own), saved, and after a restart opened again from its
// snapshot with the same rows and external data.
TEST_F(TBCombinedSynchronisationTest, ACombinedSourceMadeByNameReloadsFromItsSnapshot)
{
    ASSERT_NO_FATAL_FAILURE(MakeFileSource("A", Write("a.csv", "Code,Name\nA1,Apple\nA2,Pear\n")));
    ASSERT_NO_FATAL_FAILURE(MakeFileSource("B", Write("b.csv", "Code,Price\nA1,10\nA2,20\n")));
    {
        // The inner scope releases the project and the manager before the host they belong to is
        // shut down below.
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        UIDRef made;
        PMString error;
        ASSERT_EQ(manager->DoCommandNewProject(PMString("Combined"), made, error), kSuccess) << error.GetUTF8String();
        InterfacePtr<ITBProject> shop(ConfigureCombined(made));
        ASSERT_TRUE(shop);
    }
    // These are the prices at the time of the save. Rows with 99 instead of 10 would mean that
    // opening the project had read the CSV file again.
    const std::vector<std::string> rows{"A|A1|Apple|A1|10", "A|A2|Pear|A2|20"};
    // The sources change on disk: a reload that read them again would show it.
    Write("b.csv", "Code,Price\nA1,99\nA2,20\n");

    // The old host is destroyed in a statement of its own. With the assignment alone, the new host
    // would be constructed while the old one still existed, since the right-hand side is evaluated
    // first.
    fHost.reset();
    fHost = std::make_unique<HeadlessHost>(HeadlessHostOptions{fSandbox, HeadlessHost::DefaultPlugInLibraries(), {}});
    ASSERT_EQ(fHost->Start(), kSuccess) << fHost->Summary();
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    UIDRef opened;
    PMString error;
    // Opened by name in the restarted host, which has nothing but the workspace on disk to find it
    // by.
    ASSERT_EQ(manager->GetProject(PMString("Shop"), opened, error), kSuccess) << error.GetUTF8String();
    InterfacePtr<ITBProject> shop(opened, IID_ITBPROJECT);
    EXPECT_EQ(Rows(shop), rows);
    InterfacePtr<ITBExternalDataManager> external(opened, IID_ITBEXTERNALDATAMANAGER);
    ASSERT_TRUE(external);
    // Two sources, A and B, and two links, the root and the one that joins B below it.
    EXPECT_EQ(external->GetExternalDataSourceCount(), 2);
    EXPECT_EQ(external->GetExternalDataLinkCount(), 2);
    // A1 goes from 10 to 99 and is updated; A2 is unchanged. The counts also show that the
    // reopened rows serve as the state to compare with.
    EXPECT_EQ(Synchronise(shop), (Counts{kSuccess, "", 1, 0, 1, 0})) << "the changed price is found afterwards";
}

// Rows of A1 with each of its two B records (join 1) share A1's fields. Saved and reopened
// after the sources moved away, the rows come back pointing into the same source records; a
// snapshot cut short is not used, and the rows come from the sources again.
TEST_F(TBCombinedSynchronisationTest, ACombinedSourceReopensItsRowsOverItsSourceRecordsWithoutTheSources)
{
    const fs::path a = Write("a.csv", "Code,Name\nA1,Apple\nA2,Pear\n");
    // Here the Code of B is its own key and Product holds the code in A. A1 has two records, B1
    // and B2, and A2 has one, B3.
    const fs::path b = Write("b.csv", "Code,Product,Price\nB1,A1,10\nB2,A1,12\nB3,A2,20\n");
    ASSERT_NO_FATAL_FAILURE(MakeFileSource("A", a));
    ASSERT_NO_FATAL_FAILURE(MakeFileSource("B", b));
    {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        UIDRef made;
        PMString error;
        ASSERT_EQ(manager->DoCommandNewProject(PMString("Combined"), made, error), kSuccess);
        // Join type 1 with B_Product as the field to compare with A_Code.
        InterfacePtr<ITBProject> configured(ConfigureCombined(made, 1, "B_Product"));
        ASSERT_TRUE(configured);
    }
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    // Collects the identifiers of the source records, which the project keeps in a second list
    // beside its rows. Texts are returned, not pointers, so the result can be compared across a
    // restart.
    const auto sourceRecords = [](ITBProject* project) {
        InterfacePtr<ITBRecordList> sources(project, IID_ITBPRIMARYSOURCERECORDLIST);
        std::vector<std::string> keys;
        for (ITBRecord* source : *sources) keys.push_back(source->GetUniqueIdentifier().GetUTF8String());
        return keys;
    };
    // Declared outside the scope below, because they have to outlive the project and the first
    // host.
    std::vector<std::string> rows;
    std::vector<std::string> sources;
    {
        InterfacePtr<ITBProject> shop(manager->QueryProjectByName(PMString("Shop"), 0));
        ASSERT_TRUE(shop);
        rows = Rows(shop);
        sources = sourceRecords(shop);
        // A row of A1 alone, then one of each of its B records (join 1); the same for A2.
        ASSERT_EQ(rows.size(), 5u) << ::testing::PrintToString(rows);
        // Two records of A and three of B. They are counted once each, although the records of A
        // appear in several rows.
        ASSERT_EQ(sources.size(), 5u);
    }
    // With both files out of reach, the rows after the restart cannot come from the sources.
    fs::rename(a, fSandbox / "a-away.csv");
    fs::rename(b, fSandbox / "b-away.csv");

    // An ASSERT leaves just the lambda, so its calls are wrapped in ASSERT_NO_FATAL_FAILURE. The
    // old host is destroyed before the next one is built.
    const auto restart = [this] {
        fHost.reset();
        fHost =
            std::make_unique<HeadlessHost>(HeadlessHostOptions{fSandbox, HeadlessHost::DefaultPlugInLibraries(), {}});
        ASSERT_EQ(fHost->Start(), kSuccess) << fHost->Summary();
    };
    // The manager belongs to the running host, so it is released before the restart and queried
    // again from the new session.
    manager.reset();
    ASSERT_NO_FATAL_FAILURE(restart());
    manager = InterfacePtr<ITBProjectManager>(QuerySessionPreferences<ITBProjectManager>());
    {
        InterfacePtr<ITBProject> shop(manager->QueryProjectByName(PMString("Shop"), 0));
        ASSERT_TRUE(shop);
        EXPECT_EQ(Rows(shop), rows);
        EXPECT_EQ(sourceRecords(shop), sources);
        InterfacePtr<ITBRecordList> list(shop, IID_ITBRECORDLIST);
        // Row 0 is A1 alone and row 1 is A1 with its first record of B.
        ITBRecord* first = list->GetAt(0);
        ITBRecord* second = list->GetAt(1);
        // Resolve answers the record that holds the field, which for a joined row is a record of
        // the source.
        ITBRecord* apple = first->Resolve(PMString("A_Name"));
        ASSERT_TRUE(apple);
        EXPECT_NE(apple, first) << "a field of the source record, not of the row";
        EXPECT_EQ(second->Resolve(PMString("A_Name")), apple) << "both rows share A1";
        // Compares the addresses of the fields, not their contents. Equal texts in two copies
        // would not be enough.
        EXPECT_EQ(first->GetFieldByName(PMString("A_Name")), second->GetFieldByName(PMString("A_Name")));
        // From A1's own record the way leads to a record of B that was joined to it. A1 has two,
        // and the first, B1, is expected.
        ITBRecord* price = shop->FindRecordForSiblingField(apple, PMString("B_Price"));
        ASSERT_TRUE(price);
        EXPECT_EQ(price->GetFieldByName(PMString("B_Code"))->GetContent().GetUTF8String(), "B1");
        // A field that the record has itself leads back to that record.
        EXPECT_EQ(shop->FindRecordForSiblingField(apple, PMString("A_Name")), apple);

        InterfacePtr<ITBProject> plain(manager->QueryProjectByName(PMString("A"), 0));
        ASSERT_TRUE(plain);
        InterfacePtr<ITBRecordList> plainRecords(plain, IID_ITBRECORDLIST);
        // In a plain source the record itself is the answer, even for Price, which A's file does
        // not have.
        EXPECT_EQ(plain->FindRecordForSiblingField(plainRecords->GetAt(0), PMString("Price")), plainRecords->GetAt(0));
    }

    // Cut short, the snapshot is not used: the rows come from the sources, back with a change.
    const fs::path snapshot = fSandbox / "workspace/Shop/Data/Snapshot.dat";
    // Six bytes are cut off the end, so the beginning of the snapshot is still intact and the
    // damage shows only when the end is reached or checked.
    fs::resize_file(snapshot, fs::file_size(snapshot) - 6);
    fs::rename(fSandbox / "a-away.csv", a);
    // B is written afresh under its first name, with the price of B1 changed from 10 to 11. The
    // new price is what tells a reload from the sources apart from the old snapshot.
    Write("b.csv", "Code,Product,Price\nB1,A1,11\nB2,A1,12\nB3,A2,20\n");
    manager.reset();
    ASSERT_NO_FATAL_FAILURE(restart());
    manager = InterfacePtr<ITBProjectManager>(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> shop(manager->QueryProjectByName(PMString("Shop"), 0));
    ASSERT_TRUE(shop);
    const std::vector<std::string> reloaded = Rows(shop);
    EXPECT_EQ(reloaded.size(), rows.size());
    // No other content in the two files starts with 11, so finding "|11" means that the changed
    // price has arrived.
    EXPECT_NE(::testing::PrintToString(reloaded).find("|11"), std::string::npos) << ::testing::PrintToString(reloaded);
}

// Packaged with its two linked sources and its pagination library and imported into an
// empty workspace, a combined data source arrives whole: the same configuration files, the
// linked sources installed beside it, the library copied into its assets.
TEST_F(TBCombinedSynchronisationTest, APackagedCombinedSourceArrivesWholeInAnEmptyWorkspace)
{
    ASSERT_NO_FATAL_FAILURE(MakeFileSource("A", Write("a.csv", "Code,Name\nA1,Apple\nA2,Pear\n")));
    ASSERT_NO_FATAL_FAILURE(MakeFileSource("B", Write("b.csv", "Code,Price\nA1,10\nA2,20\n")));
    InterfacePtr<ITBProject> shop(MakeCombined());
    ASSERT_TRUE(shop);
    // Plain text is enough, since the test looks only at whether the file is copied byte for byte.
    const fs::path library = Write("Catalogue.indl", "library bytes");
    InterfacePtr<ITBPaginationOptions>(shop, IID_ITBPAGINATIONOPTIONS)
        ->SetLibraryLocation(FileUtils::SysFileToPMString(IDFile(library)));
    PMString error;
    // The library's location is set after MakeCombined has saved the project, so a second save is
    // needed to bring it to disk before packaging.
    ASSERT_EQ(shop->Save(0x02, error, kTrue), kSuccess) << error.GetUTF8String();
    // The test lets go of the project before the manager closes all open ones.
    shop.reset();

    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    const fs::path package = fSandbox / "package";
    fs::create_directories(package);
    ASSERT_EQ(manager->Package(PMString("Shop"), FileUtils::SysFileToPMString(IDFile(package)), kFalse), 0);
    // Closed before the project home changes, so that the lookup of Shop at the end does not find
    // the project still open from the first workspace.
    manager->CloseAllOpenProjects();

    const fs::path first = fSandbox / "workspace", second = fSandbox / "second";
    fs::create_directories(second);
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    // The import goes to the current project home, so the switch to the empty directory has to
    // come before it.
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(second)));
    ASSERT_EQ(manager->ImportFromPackage(IDFile(package), error), kSuccess) << error.GetUTF8String();

    // Reads a whole file as bytes. A file that cannot be opened gives an empty text, so the loop
    // below checks that the twin exists before comparing.
    const auto read = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    for (const char* source : {"Shop", "A", "B"}) {
        // Walks the files of the first workspace, so one that is missing from the second is
        // noticed, while an additional one there is not. Files other than .xml, such as the
        // snapshot, are not compared.
        for (const fs::directory_entry& file : fs::directory_iterator(first / source / "Data")) {
            // The pagination options point at the library's new place (checked below).
            if (file.path().extension() != ".xml" || file.path().filename() == "Pagination.xml") continue;
            const fs::path twin = second / source / "Data" / file.path().filename();
            ASSERT_TRUE(fs::exists(twin)) << twin;
            EXPECT_EQ(read(twin), read(file.path())) << twin;
        }
    }
    InterfacePtr<ITBProject> imported(manager->QueryProjectByName(PMString("Shop"), 0));
    ASSERT_TRUE(imported);
    // The rows have to be there as well as the configuration, and they are read from the project
    // as opened in the second workspace.
    EXPECT_EQ(Rows(imported), (std::vector<std::string>{"A|A1|Apple|A1|10", "A|A2|Pear|A2|20"}));
    EXPECT_EQ(read(second / "Shop/Assets/Catalogue.indl"), "library bytes");
    // The location has to name the copy in the second workspace, not the file in the sandbox that
    // was set before packaging.
    EXPECT_EQ(InterfacePtr<ITBPaginationOptions>(imported, IID_ITBPAGINATIONOPTIONS)->GetLibraryLocation(),
              FileUtils::SysFileToPMString(IDFile(second / "Shop/Assets/Catalogue.indl")));
}

}  // namespace
