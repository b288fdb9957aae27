// A view's records and a data source written to files the caller names, read back by Python's
// strict csv reader and xmllint; a failed export leaves the file that was there.

#include "../dsv/DSVViewFixture.h"
#include "../providers/TBTestDataProvider.h"
#include "CommandOutput.h"

#include "ITBProjectUtils.h"
#include "ITBReports.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBUntranslatable.h"

#include "objectmodel/IStringData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The rows Python's strict csv reader reads from the file, as JSON.
std::string StrictCSV(const fs::path& file)
{
    // Strict mode raises an error on malformed quoting where the reader would otherwise carry on,
    // and newline='' keeps line breaks inside quotes as they are in the file. With 2>&1 such an
    // error lands in the result and breaks the comparison.
    return CommandOutput(
        "/usr/bin/python3 -c \"import csv,json,sys; "
        "print(json.dumps(list(csv.reader(open(sys.argv[1], newline='', encoding='utf-8'), "
        "strict=True)), ensure_ascii=False))\" '" +
        file.string() + "' 2>&1");
}

bool XMLLintClean(const fs::path& file)
{
    // True for exit status 0 alone, which xmllint gives for well-formed XML; its messages are
    // dropped, so the tests print the file's bytes on failure.
    return std::system(("xmllint --noout '" + file.string() + "' 2>/dev/null").c_str()) == 0;
}

void WriteOld(const fs::path& file)
{
    // Gives a file with known content, to show that a failed export left it alone or that a
    // successful one replaced it.
    std::ofstream(file, std::ios::binary) << "old";
}

// Key, Name, Note, Size and Hidden: Note hidden, Hidden forced invisible; the name column
// moved behind Size. "Gr\xc3\xb6\xc3\x9f" is formatted as "GROSS".
class TBReportsExportsTest : public DSVViewFixture {
protected:
    TBReportsExportsTest() : DSVViewFixture("reportexports") {}

    void MakeProducts()
    {
        // The values are awkward ones for an export: letters outside ASCII, a line break, a lone
        // quote, a comma with quotes, and an empty text.
        MakeView({{"Key"}, {"Name"}, {"Note"}, {"Size"}, {"Hidden"}},
                 {{"k1", "Gr\xc3\xb6\xc3\x9f", "two\nlines", "\"", "h1"}, {"k2", "Lamp, \"desk\"", "", "3", "h2"}});
        InterfacePtr<ITBDSVFieldViewList> columns(fView, IID_ITBDSVFIELDVIEWLIST);
        columns->GetByName(PMString("Note"))->SetVisible(kFalse);
        columns->GetByName(PMString("Hidden"))->SetForceInvisible(kTrue);
        // Moving Name in front of Hidden turns Key, Name, Note, Size, Hidden into Key, Note, Size,
        // Name, Hidden; without the two unseen columns that leaves Key, Size, Name.
        columns->Move(columns->GetByName(PMString("Name")), columns->GetByName(PMString("Hidden")));
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        ITBField* name = records->GetAt(0)->GetFieldByName(PMString("Name"));
        // Only the formatted text changes, so an export shows by "GROSS" or the raw word which of
        // the two it read.
        name->SetFormattedContentAsOK(PMString("GROSS"));
        // Two of the fields get a placed state, one out of date and one up to date; the rest get
        // no count, so that the XML test sees marked and unmarked fields side by side.
        name->SetPlacedCount(3);
        name->SetDocState(ITBField::kDocStateContentDiffers);
        ITBField* size = records->GetAt(1)->GetFieldByName(PMString("Size"));
        size->SetPlacedCount(1);
        size->SetDocState(ITBField::kDocStatePlaced);
        // The view's name, which the XML export writes as its title.
        InterfacePtr<IStringData>(fView, IID_ISTRINGDATA)->Set(PMString("Products \xce\xb1"));
    }

    std::string VisibleOrder() const
    {
        InterfacePtr<ITBDSVFieldViewList> columns(fView, IID_ITBDSVFIELDVIEWLIST);
        std::string names;
        // Each name is followed by a space, the last one too, hence the space at the end of the
        // expected text.
        for (int32 i = 0; i < columns->CountVisible(); ++i)
            names += columns->GetNthVisible(i)->GetName().GetUTF8String() + " ";
        return names;
    }

    // The service of the running host (the fixture is made before the host starts).
    static Utils<ITBReports> Reports() { return Utils<ITBReports>(); }
};

TEST_F(TBReportsExportsTest, TheCommaSeparatedViewHoldsTheVisibleColumnsFormattedOrRawWithBreaksKept)
{
    ASSERT_NO_FATAL_FAILURE(MakeProducts());
    ASSERT_EQ(VisibleOrder(), "Key Size Name ");
    const fs::path file = fSandbox / "view.csv";
    struct Case {
        int16 formatted;
        const char* bytes;
        const char* read;
    };
    // A quote is doubled and the value quoted, so a lone quote becomes four in a row and Lamp,
    // "desk" becomes "Lamp, ""desk""". The two cases differ in k1's name alone: "GROSS" with 1,
    // the raw word with 0.
    for (const Case& c : {Case{1,
                               "\"Key\",\"Size\",\"Name\"\n\"k1\",\"\"\"\",\"GROSS\"\n"
                               "\"k2\",\"3\",\"Lamp, \"\"desk\"\"\"\n",
                               "[[\"Key\", \"Size\", \"Name\"], [\"k1\", \"\\\"\", \"GROSS\"], "
                               "[\"k2\", \"3\", \"Lamp, \\\"desk\\\"\"]]\n"},
                          Case{0,
                               "\"Key\",\"Size\",\"Name\"\n\"k1\",\"\"\"\",\"Gr\xc3\xb6\xc3\x9f\"\n"
                               "\"k2\",\"3\",\"Lamp, \"\"desk\"\"\"\n",
                               "[[\"Key\", \"Size\", \"Name\"], [\"k1\", \"\\\"\", \"Gr\xc3\xb6\xc3\x9f\"], "
                               "[\"k2\", \"3\", \"Lamp, \\\"desk\\\"\"]]\n"}}) {
        ASSERT_EQ(Reports()->ReportViewToCSVFile(fView, IDFile(file), c.formatted), kSuccess);
        EXPECT_EQ(FileBytes(file), c.bytes) << "formatted " << c.formatted;
        EXPECT_EQ(StrictCSV(file), c.read) << "formatted " << c.formatted;
    }

    // A shown line break stays inside its quotes.
    InterfacePtr<ITBDSVFieldViewList> columns(fView, IID_ITBDSVFIELDVIEWLIST);
    // Note becomes the second visible column, so its text has a comma on both sides in k1's line.
    columns->GetByName(PMString("Note"))->SetVisible(kTrue);
    ASSERT_EQ(Reports()->ReportViewToCSVFile(fView, IDFile(file), 0), kSuccess);
    EXPECT_NE(FileBytes(file).find(",\"two\nlines\","), std::string::npos) << FileBytes(file);
    // JSON writes the line break as a backslash and n, so a match means the reader returned it
    // inside one value.
    EXPECT_NE(StrictCSV(file).find("\"two\\nlines\""), std::string::npos) << StrictCSV(file);
}

TEST_F(TBReportsExportsTest, TheWholeViewAsCommaSeparatedTextHasEveryFieldRawOnOneLinePerRecord)
{
    ASSERT_NO_FATAL_FAILURE(MakeProducts());
    const fs::path file = fSandbox / "all.csv";
    // Unlike ReportViewToCSVFile, this one does not follow the view's layout: hidden columns are
    // in, Name is back in second place, the text is raw, and the break in "two\nlines" becomes a
    // space, which keeps a record on one line.
    ASSERT_EQ(Reports()->ReportViewToFile(fView, IDFile(file), ITBReports::kViewAsCSV), kSuccess);
    EXPECT_EQ(FileBytes(file),
              "\"Key\",\"Name\",\"Note\",\"Size\",\"Hidden\"\n"
              "\"k1\",\"Gr\xc3\xb6\xc3\x9f\",\"two lines\",\"\"\"\",\"h1\"\n"
              "\"k2\",\"Lamp, \"\"desk\"\"\",\"\",\"3\",\"h2\"\n");
    EXPECT_EQ(StrictCSV(file),
              "[[\"Key\", \"Name\", \"Note\", \"Size\", \"Hidden\"], "
              "[\"k1\", \"Gr\xc3\xb6\xc3\x9f\", \"two lines\", \"\\\"\", \"h1\"], "
              "[\"k2\", \"Lamp, \\\"desk\\\"\", \"\", \"3\", \"h2\"]]\n");
}

TEST_F(TBReportsExportsTest, TheViewAsXMLHasARecordPerRecordWithItsVisibleFieldsAndPlacedStates)
{
    ASSERT_NO_FATAL_FAILURE(MakeProducts());
    const fs::path file = fSandbox / "view.xml";
    WriteOld(file);
    ASSERT_EQ(Reports()->ReportViewToFile(fView, IDFile(file), ITBReports::kViewAsXML), kSuccess);
    ASSERT_TRUE(XMLLintClean(file)) << FileBytes(file);
    // What a reader gets back: the records' fields, and no "logentries".
    const std::string read = CommandOutput(
        "/usr/bin/python3 -c \"import sys,xml.etree.ElementTree as E; r=E.parse(sys.argv[1]).getroot(); "
        "print(r.tag, r.get('title'), r.get('version'), [c.tag for c in r]); "
        "[print([(f.get('name'), f.get('placecount'), f.get('docstate'), f.text) for f in rec]) for rec in r]\" '" +
        file.string() + "'");
    // Note and Hidden are missing, and k1's name comes raw, not as "GROSS". After parsing, a quote
    // still reads as an entity, so the values hold such entities as text. Fields without a placed
    // count carry neither mark, which Python prints as None.
    EXPECT_EQ(read,
              "tabrova Products \xce\xb1 17.0.0.20211027(24841) ['record', 'record']\n"
              "[('Key', None, None, 'k1'), ('Size', None, None, '&quot;'), "
              "('Name', '3', 'outofdate', 'Gr\xc3\xb6&szlig;')]\n"
              "[('Key', None, None, 'k2'), ('Size', '1', 'uptodate', '3'), "
              "('Name', None, None, 'Lamp, &quot;desk&quot;')]\n");
}

TEST_F(TBReportsExportsTest, AFailedExportAnswersFailureAndLeavesTheOldFile)
{
    ASSERT_NO_FATAL_FAILURE(MakeView({{"Key"}, {"Name"}}, {}));
    const fs::path file = fSandbox / "old.csv";
    WriteOld(file);
    const IDFile target(file);
    // No records: nothing to head the columns with.
    EXPECT_EQ(Reports()->ReportViewToCSVFile(fView, target, 1), kFailure);
    EXPECT_EQ(FileBytes(file), "old");

    // No view behind the reference.
    const UIDRef project = OpenTestProject(PMString("Products"));
    // A project is passed where a view is expected; the refusal must come before the target is
    // opened for writing, or "old" would be lost.
    EXPECT_EQ(Reports()->ReportViewToCSVFile(project, target, 1), kFailure);
    EXPECT_EQ(Reports()->ReportViewToFile(project, target, ITBReports::kViewAsCSV), kFailure);
    EXPECT_EQ(Reports()->ReportViewToFile(project, target, ITBReports::kViewAsXML), kFailure);
    EXPECT_EQ(Reports()->ReportViewToFile(UIDRef(), target, ITBReports::kViewAsXML), kFailure);
    EXPECT_EQ(FileBytes(file), "old");

    // A target whose folder is missing.
    const IDFile nowhere(fSandbox / "no" / "such" / "view.xml");
    EXPECT_EQ(Reports()->ReportViewToFile(fView, nowhere, ITBReports::kViewAsXML), kFailure);
    EXPECT_EQ(Reports()->ReportViewToFile(fView, nowhere, ITBReports::kViewAsCSV), kFailure);
    EXPECT_FALSE(fs::exists(fSandbox / "no"));

    // The whole view without records: an empty file, and an empty record list in XML.
    ASSERT_EQ(Reports()->ReportViewToFile(fView, target, ITBReports::kViewAsCSV), kSuccess);
    EXPECT_EQ(FileBytes(file), "");
    ASSERT_EQ(Reports()->ReportViewToFile(fView, target, ITBReports::kViewAsXML), kSuccess);
    EXPECT_TRUE(XMLLintClean(file)) << FileBytes(file);
    EXPECT_EQ(FileBytes(file).find("<record"), std::string::npos) << FileBytes(file);
}

// A provider that writes one element per record of the script's table, or fails as told.
class SavingProvider : public TBTestDataProvider {
public:
    explicit SavingProvider(IPMUnknown* boss) : TBTestDataProvider(boss) {}
    ErrorCode SaveToXML(ITBXMLParser* parser, PMString& error) override
    {
        // A nonzero answer is returned as it is, with the script's text, before anything is added
        // to the parser.
        if (TestProviderScript().fAnswer != 0) {
            error = Untranslatable(TestProviderScript().fErrorText.c_str());
            return TestProviderScript().fAnswer;
        }
        ITBXMLNode* root = parser->GetRootNode()->GetUniqueChildNode(Untranslatable("root"), kTrue);
        // Column 0 becomes the key and column 1 the content, so a row needs at least two. The
        // texts go in unescaped; a value with < and & in it relies on the XML writer to escape
        // them.
        for (const auto& row : TestProviderScript().fTable) {
            ITBXMLNode* record = root->NewChild(Untranslatable("record"));
            record->SetAttribute(Untranslatable("key"), Untranslatable(row[0].c_str()));
            record->SetContent(Untranslatable(row[1].c_str()));
        }
        return kSuccess;
    }
};

TEST_F(TBReportsExportsTest, ADataSourceWritesItsOwnXMLOrPassesItsProvidersErrorOn)
{
    // Has to come before the project is opened, since the project is made with the first class
    // registered here.
    RegisterTestDataProviders<SavingProvider>({"Saving"});
    const UIDRef project = OpenTestProject(PMString("Feed"), TestProviderClass(0));
    ASSERT_NE(project, UIDRef::gNull);
    TestProviderScript().fTable = {{"k1", "Gr\xc3\xb6\xc3\x9f <&>"}, {"k2", "Lamp"}};
    const fs::path file = fSandbox / "feed.xml";
    PMString error;
    ASSERT_EQ(Reports()->ReportDatasourceAsXML(project, IDFile(file), error), kSuccess);
    ASSERT_TRUE(XMLLintClean(file)) << FileBytes(file);
    EXPECT_EQ(CommandOutput("/usr/bin/python3 -c \"import sys,xml.etree.ElementTree as E; "
                            "print([(r.get('key'), r.text) for r in E.parse(sys.argv[1]).getroot()])\" '" +
                            file.string() + "'"),
              "[('k1', 'Gr\xc3\xb6\xc3\x9f <&>'), ('k2', 'Lamp')]\n");

    WriteOld(file);
    TestProviderScript().fAnswer = 7;
    TestProviderScript().fErrorText = "The feed is closed.";
    // The provider's own code 7 comes through, not a general kFailure, and the caller gets its
    // text.
    EXPECT_EQ(Reports()->ReportDatasourceAsXML(project, IDFile(file), error), 7);
    EXPECT_EQ(error.GetUTF8String(), "The feed is closed.");
    EXPECT_EQ(FileBytes(file), "old");

    // Back to success, so that the two failures below come from the null reference and the missing
    // folder and not from the provider.
    TestProviderScript().fAnswer = 0;
    EXPECT_EQ(Reports()->ReportDatasourceAsXML(UIDRef(), IDFile(file), error), kFailure);
    EXPECT_EQ(Reports()->ReportDatasourceAsXML(project, IDFile(fSandbox / "no" / "feed.xml"), error), kFailure);
    EXPECT_EQ(FileBytes(file), "old");
}

// The base provider writes the records through a hidden view of its own: a field whose XML
// does not parse fails the export with its reason, and the view goes either way.
TEST_F(TBReportsExportsTest, ADataSourceWhoseFieldHoldsBrokenXMLFailsAndLeavesNoViewOpen)
{
    RegisterTestDataProviders({"Plain"});
    // The b element is still open where a is closed, so parsing k1's Body fails.
    MakeView({{"Key"}, {"Body"}}, {{"k1", "<?xml version=\"1.0\"?><a><b></a>"}}, TestProviderClass(0));
    InterfacePtr<ITBProjectUtils> utils(fProject, IID_ITBPROJECTUTILS);
    ASSERT_TRUE(utils);
    // Counted before the export; an equal count afterwards shows that the hidden view is gone in
    // spite of the failure.
    const int32 views = utils->CountDSVs();
    const fs::path file = fSandbox / "broken.xml";
    WriteOld(file);
    PMString error;
    EXPECT_NE(Reports()->ReportDatasourceAsXML(OpenTestProject(PMString("Products")), IDFile(file), error), kSuccess);
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(utils->CountDSVs(), views) << "the hidden view is closed";
    EXPECT_EQ(FileBytes(file), "old");
}

}  // namespace
