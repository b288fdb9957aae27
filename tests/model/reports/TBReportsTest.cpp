// The reports of a data source's records and of a panel's view, written into the workspace's
// reports folder in the format the setting chooses and opened in its application; the file
// read back through Python's XML reader.

#include "../dsv/DSVViewFixture.h"
#include "CommandOutput.h"

#include "ITBPreferenceManager.h"
#include "ITBReports.h"
#include "TBSpreadsheetProvider.h"
#include "TBUntranslatable.h"

#include "objectmodel/Boss.h"
#include "objectmodel/IStringData.h"
#include "session/ISessionEnvironment.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The report's collections and entries, one a line, a collection as "[name]" with what it
// holds indented under it; an entry as its state and its pairs, each "key=value" with its
// placed count and document state in brackets where it has them.
constexpr const char* kOutline = R"PY(import sys, xml.etree.ElementTree as ET
def walk(node, depth):
    for child in node:
        if child.tag == 'logentries':
            if child.get('name') is not None:
                print('  ' * depth + '[' + child.get('name') + ']')
                walk(child, depth + 1)
            else:
                walk(child, depth)
        elif child.tag == 'entry':
            pairs = []
            for pair in child.findall('keyvalue'):
                marks = [m for m in (pair.get('placecount'), pair.get('docstate')) if m is not None]
                pairs.append(pair.get('key') + '=' + pair.get('value') + ('(' + ' '.join(marks) + ')' if marks else ''))
            print('  ' * depth + (child.get('state') or '-') + ': ' + ' '.join(pairs))
walk(ET.parse(sys.argv[1]).getroot(), 0)
)PY";

// Every test starts without the reports folder: fReports is just a path until a report is written,
// and the test of wrong references relies on that. The helpers work in two steps, first filling
// the project, then reading back what the report left on disk and in the headless user's record.
class TBReportsTest : public DSVViewFixture {
protected:
    TBReportsTest() : DSVViewFixture("reports") {}

    std::vector<PlugIn*> ExtraPlugIns() const override { return {TBSpreadsheetProviderPlugIn()}; }

    void HostStarted() override
    {
        DSVViewFixture::HostStarted();
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        // The reports folder is made under the project home, so the home has to point into the
        // sandbox before the first report; otherwise the checks against fReports would look in the
        // wrong place.
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox)));
        // The name holds spaces, which is why Outline() quotes its paths and PageURL() encodes
        // them.
        fReports = fSandbox / "Tabrova Zodi Reports";
        // The headless host runs as the server edition, which opens nothing.
        InterfacePtr<ISessionEnvironment>(GetExecutionContextSession(), IID_ISESSIONENVIRONMENT)
            ->SetLocaleFeatureSet(ISessionEnvironment::kDesktopFeatureSet);
        // Drops whatever the start-up recorded, so that Opened() tells only of what comes later.
        HeadlessUser::Get().ClearRecord();
    }

    // The word is stored as given, with no check here, so a test can also set one that names no
    // format. A test that never calls this gets the XML file and the HTML page made from it.
    static void SetReportFormat(const char* format)
    {
        InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
        settings->SetKeyValue(Untranslatable("ReportFormat"), Untranslatable(format), Untranslatable("Tabrova"),
                              kFalse);
    }

    // Four products: one of each synchronisation state; the first's name placed three times
    // and out of date, the second's size placed once and up to date.
    void MakeProducts()
    {
        // The rows' order gives the indexes used below: GetAt(0) is k1, GetAt(3) is k4. The name
        // in the second row holds an ampersand and angle brackets, so the report's escaping is
        // tested along with the rest.
        MakeView({{"Key"}, {"Name"}, {"Size"}},
                 {{"k1", "Lamp", "12"}, {"k2", "Desk & <Chair>", "40"}, {"k3", "Mug", "3"}, {"k4", "Pot", "9"}});
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        records->GetAt(0)->SetSynchroniseStatus(ITBRecord::kUpdated);
        records->GetAt(1)->SetSynchroniseStatus(ITBRecord::kInserted);
        records->GetAt(2)->SetSynchroniseStatus(ITBRecord::kDeleted);
        records->GetAt(3)->SetSynchroniseStatus(ITBRecord::kUnchanged);
        ITBField* name = records->GetAt(0)->GetFieldByName(PMString("Name"));
        // Count and state together come out in brackets: 3 with kDocStateContentDiffers reads
        // "Lamp(3 outofdate)", and below 1 with kDocStatePlaced reads "40(1 uptodate)". Fields
        // left alone here get no brackets at all.
        name->SetPlacedCount(3);
        name->SetDocState(ITBField::kDocStateContentDiffers);
        ITBField* size = records->GetAt(1)->GetFieldByName(PMString("Size"));
        size->SetPlacedCount(1);
        size->SetDocState(ITBField::kDocStatePlaced);
    }

    UIDRef Project() const { return ::GetUIDRef(fProject.get()); }

    // Errors of Python are sent into the returned text as well, so a missing or malformed report
    // fails the comparison and shows its reason there.
    std::string Outline(const fs::path& file) const
    {
        const fs::path script = fSandbox / "outline.py";
        // The stream is a temporary that closes at the end of this statement; the script is
        // therefore complete on disk before Python opens it.
        std::ofstream(script) << kOutline;
        return CommandOutput("/usr/bin/python3 '" + script.string() + "' '" + file.string() + "' 2>&1");
    }

    // What the user was shown but the bars of the work before (loading the data source).
    static std::string Opened()
    {
        std::istringstream lines(HeadlessUser::Get().Dump());
        std::string shown;
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test: a line that merely contains the word further on is kept.
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("progress ", 0) != 0) shown += line + "\n";
        return shown;
    }

    std::string PageURL(const char* name) const
    {
        std::string url = "file://";
        // Spaces alone are encoded, as "Tabrova%20Zodi%20Reports/Products.html"; every other
        // character goes through unchanged. The line end added below matches the one Opened() puts
        // after each line.
        for (char c : (fReports / name).string()) url += c == ' ' ? std::string("%20") : std::string(1, c);
        return "open-url \"" + url + "\"\n";
    }

    static Utils<ITBReports> Reports() { return Utils<ITBReports>(); }

    fs::path fReports;
};

TEST_F(TBReportsTest, TheRecordsReportMarksEachRecordsStateAndItsPlacedFields)
{
    // A fatal assertion inside a helper leaves only the helper, so this wrapper is what stops the
    // test before it works on products that were not made.
    ASSERT_NO_FATAL_FAILURE(MakeProducts());
    // The last argument decides on opening: 1 writes the report and opens it, 0 only writes it.
    Reports()->ReportDatasourceRecords(Project(), 1);
    // The parser has already turned the entities back, so the second name is expected in plain
    // characters.
    EXPECT_EQ(Outline(fReports / "Products.xml"),
              "updated: Key=k1 Name=Lamp(3 outofdate) Size=12\n"
              "inserted: Key=k2 Name=Desk & <Chair> Size=40(1 uptodate)\n"
              "deleted: Key=k3 Name=Mug Size=3\n"
              "unchanged: Key=k4 Name=Pot Size=9\n");
    // Shown as the page the stylesheet makes of it.
    EXPECT_TRUE(fs::exists(fReports / "Products.html"));
    EXPECT_TRUE(fs::exists(fReports / "xslt.xml"));
    // The whole record is compared, so this also shows that nothing besides the page was opened.
    EXPECT_EQ(Opened(), PageURL("Products.html"));

    // Written, not shown, when not asked to open.
    fs::remove(fReports / "Products.xml");
    // Without this the address opened by the first report would still be in the record and the
    // last check would fail.
    HeadlessUser::Get().ClearRecord();
    Reports()->ReportDatasourceRecords(Project(), 0);
    EXPECT_TRUE(fs::exists(fReports / "Products.xml"));
    EXPECT_EQ(Opened(), "");
}

TEST_F(TBReportsTest, TheFormatSettingChoosesTheFileAndTheApplicationByExactWord)
{
    ASSERT_NO_FATAL_FAILURE(MakeProducts());
    // Case counts in the match: "excel" gives Products.xlsx in the spreadsheet, while "Excel"
    // falls through to the page. In the page cases fFile is the XML file, but what opens is the
    // HTML made from it.
    const struct {
        const char* fFormat;
        const char* fFile;
        std::string fOpened;
    } cases[] = {
        {"csv", "Products.csv", "open-file \"" + (fReports / "Products.csv").string() + "\" with \"Spreadsheet\"\n"},
        {"excel", "Products.xlsx",
         "open-file \"" + (fReports / "Products.xlsx").string() + "\" with \"Spreadsheet\"\n"},
        {"xml", "Products.xml", "open-file \"" + (fReports / "Products.xml").string() + "\" with \"Text Editor\"\n"},
        // Not one of the words: the page in the browser.
        {"Excel", "Products.xml", PageURL("Products.html")},
        {"", "Products.xml", PageURL("Products.html")},
    };
    for (const auto& c : cases) {
        // Several cases write Products.xml, so the folder is emptied each round; a file left by
        // the round before could otherwise satisfy the check.
        fs::remove_all(fReports);
        SetReportFormat(c.fFormat);
        HeadlessUser::Get().ClearRecord();
        Reports()->ReportDatasourceRecords(Project(), 1);
        EXPECT_TRUE(fs::exists(fReports / c.fFile)) << c.fFormat;
        EXPECT_EQ(Opened(), c.fOpened) << c.fFormat;
    }
    // The loop ended on another word and removed the earlier CSV file, so the format is set and
    // the report written once more.
    SetReportFormat("csv");
    Reports()->ReportDatasourceRecords(Project(), 0);
    const std::string csv = FileBytes(fReports / "Products.csv");
    // Takes the header, up to the first CR LF. Were there no such line end, find() would give npos
    // and the whole file would be compared, which fails and prints it.
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")), "\"Key\",\"Name\",\"Size\"") << csv;
}

TEST_F(TBReportsTest, AProjectInAFolderIsReportedUnderTheLastPartOfItsName)
{
    // Replaces the fixture's project, so Project() below refers to the new one. The colons part
    // the folders from the name: "Shops:Garden:Lamps" is written as Lamps.xml directly in the
    // reports folder.
    fProject = InterfacePtr<ITBProject>(OpenTestProject(Untranslatable("Shops:Garden:Lamps")), IID_ITBPROJECT);
    ASSERT_TRUE(fProject);
    FillProject({{"Key"}, {"Name"}}, {{"k1", "Lamp"}});
    Reports()->ReportDatasourceRecords(Project(), 1);
    // No state was set on the record, and it is reported as unchanged.
    EXPECT_EQ(Outline(fReports / "Lamps.xml"), "unchanged: Key=k1 Name=Lamp\n");
    EXPECT_EQ(Opened(), PageURL("Lamps.html"));
    EXPECT_FALSE(fs::exists(fReports / "Shops"));
}

TEST_F(TBReportsTest, ADataSourceWithoutRecordsIsWrittenAndOpenedWithItsTitleOnly)
{
    ASSERT_NO_FATAL_FAILURE(MakeView({{"Key"}}, {}));
    Reports()->ReportDatasourceRecords(Project(), 1);
    EXPECT_EQ(Outline(fReports / "Products.xml"), "");
    // The outline prints collections and entries but no title, so the title is looked for in the
    // file's raw text.
    EXPECT_NE(FileBytes(fReports / "Products.xml").find("title = \"Products\""), std::string::npos)
        << FileBytes(fReports / "Products.xml");
    EXPECT_EQ(Opened(), PageURL("Products.html"));
}

TEST_F(TBReportsTest, AReferenceThatIsNoProjectOrViewWritesNothing)
{
    // There are records that could be reported, so an absent file is due to the references and not
    // to an empty project.
    ASSERT_NO_FATAL_FAILURE(MakeProducts());
    Reports()->ReportDatasourceRecords(UIDRef(), 1);
    // Both references are valid here but of the wrong kind: a view given as the project, then a
    // project given as the view.
    Reports()->ReportDatasourceRecords(fView, 1);
    Reports()->ReportViewRecords(Project(), Project(), 1);
    Reports()->ReportViewRecords(UIDRef(), UIDRef(), 1);
    // Not even the folder may appear, so the references have to be judged before anything is made
    // on disk.
    EXPECT_FALSE(fs::exists(fReports));
    EXPECT_EQ(Opened(), "");
}

TEST_F(TBReportsTest, TheViewReportNestsGroupsOpenOrNotAndKeepsTheVisibleColumnsInOrder)
{
    // Records 1 and 4 share both country and city but are not neighbours, so grouping has to bring
    // them together.
    MakeView({{"Key"}, {"Country"}, {"City"}, {"Note"}, {"Hidden"}}, {{"1", "DE", "Berlin", "n1", "h1"},
                                                                      {"2", "FR", "Paris", "n2", "h2"},
                                                                      {"3", "DE", "Bonn", "n3", "h3"},
                                                                      {"4", "DE", "Berlin", "n4", "h4"}});
    InterfacePtr<ITBDSVFieldViewList> columns(fView, IID_ITBDSVFIELDVIEWLIST);
    // The two ways of hiding a column are both used, one on each, and neither column may show up
    // in the report.
    columns->GetByName(PMString("Note"))->SetVisible(kFalse);
    columns->GetByName(PMString("Hidden"))->SetForceInvisible(kTrue);
    // Key moved behind City.
    columns->Move(columns->GetByName(PMString("Key")), columns->GetByName(PMString("Note")));
    // The view's name becomes the file's name, Places.xml, where a data source's report takes the
    // project's.
    InterfacePtr<IStringData>(fView, IID_ISTRINGDATA)->Set(PMString("Places"));
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    records->GetAt(1)->SetSynchroniseStatus(ITBRecord::kUpdated);
    GroupBy({"Country", "City"});
    InterfacePtr<ITBDSVUtils>(fView, IID_ITBDSVUTILS)->ApplyFilter();
    InterfacePtr<ITBTableController> table(fView, IID_ITBTABLECONTROLLER);
    // One group open, the other closed: the report holds both whole.
    table->Expand(0, 0);
    // The dots mark rows one level down. DE shows its cities, which are closed themselves, and FR
    // hides Paris, so the report below cannot simply be copied from the visible rows.
    ASSERT_EQ(Rows(), "[DE] .[Berlin] .[Bonn] [FR]");

    Reports()->ReportViewRecords(fView, Project(), 1);
    // The grouped columns stay among each entry's pairs although the headings already name their
    // values.
    EXPECT_EQ(Outline(fReports / "Places.xml"),
              "[DE]\n"
              "  [Berlin]\n"
              "    unchanged: Country=DE City=Berlin Key=1\n"
              "    unchanged: Country=DE City=Berlin Key=4\n"
              "  [Bonn]\n"
              "    unchanged: Country=DE City=Bonn Key=3\n"
              "[FR]\n"
              "  [Paris]\n"
              "    updated: Country=FR City=Paris Key=2\n");
    EXPECT_EQ(Opened(), PageURL("Places.html"));

    // Ungrouped: the records in the panel's order, at the top.
    GroupBy({});
    InterfacePtr<ITBDSVUtils>(fView, IID_ITBDSVUTILS)->ApplyFilter();
    SetReportFormat("xml");
    Reports()->ReportViewRecords(fView, Project(), 0);
    // The file is written over without being removed first; the nested outline from before would
    // not match this flat one.
    EXPECT_EQ(Outline(fReports / "Places.xml"),
              "unchanged: Country=DE City=Berlin Key=1\n"
              "updated: Country=FR City=Paris Key=2\n"
              "unchanged: Country=DE City=Bonn Key=3\n"
              "unchanged: Country=DE City=Berlin Key=4\n");
}

}  // namespace
