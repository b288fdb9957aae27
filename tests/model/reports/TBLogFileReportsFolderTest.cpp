// Reports in the workspace's reports folder: names made safe from titles, the HTML page made
// through the host's XML services (checked against xmllint and xsltproc), and each format
// opened in the application the system has for it, but never on the server edition.

#include "ModelHostTest.h"

#include "ITBPreferences.h"
#include "ITBXMLNode.h"
#include "TBLogFile.h"
#include "TBSpreadsheetProvider.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/PMString.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/ISessionEnvironment.h"
#include "user/ExternalApplications.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

PMString Text(const std::string& text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// A file that cannot be opened reads as an empty string, so a test that expects some text to be
// absent has to make sure first that the file exists.
std::string LogFileReportsFolderRead(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stream is a temporary, closed at the end of the statement, so the text is on disk before the
// next line runs. It creates no folders: the parent has to be there already.
void Put(const fs::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// The file URL of a path in the test's folder, which holds no character but these to escape.
std::string URL(const fs::path& path)
{
    // "Tabrova Zodi Reports/A?B.html" ends as "Tabrova%20Zodi%20Reports/A%3FB.html". Slashes stay,
    // and any other byte is copied as it is.
    std::string url = "file://";
    for (char c : path.string()) {
        if (c == ' ')
            url += "%20";
        else if (c == '?')
            url += "%3F";
        else
            url += c;
    }
    return url;
}

// Single quotes keep the shell from splitting the path at the spaces in the reports folder's name
// or treating "?" as a pattern. The path itself must not hold a single quote.
std::string Quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
}

// The start tags with their attributes and the words of the text of two pages, compared by
// Python's HTML reader; the meta elements stay out, as each writer declares the encoding
// its own way.
constexpr const char* kComparePages = R"PY(import difflib, sys
from html.parser import HTMLParser
class Events(HTMLParser):
    def __init__(self):
        super().__init__()
        self.seen = []
    def handle_starttag(self, tag, attrs):
        if tag != 'meta':
            self.seen.append('<' + tag + ''.join(' %s=%s' % (k, v or '') for k, v in attrs))
    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
    def handle_data(self, data):
        words = ' '.join(data.split())
        if words:
            self.seen.append(words)
def events(name):
    reader = Events()
    reader.feed(open(name, encoding='utf-8').read())
    return reader.seen
ours, theirs = events(sys.argv[1]), events(sys.argv[2])
sys.stdout.write('\n'.join(difflib.unified_diff(ours, theirs, lineterm='')))
sys.exit(0 if ours == theirs else 1)
)PY";

class TBLogFileReportsFolderTest : public ModelHostTest {
protected:
    TBLogFileReportsFolderTest() : ModelHostTest("logfilefolder") {}

    // Needed for the workbook format, which cannot be written without this provider.
    std::vector<PlugIn*> ExtraPlugIns() const override { return {TBSpreadsheetProviderPlugIn()}; }

    void SetUp() override
    {
        // Leaves this SetUp as soon as the base one fails fatally, so nothing below asks a host
        // that did not start for its session.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        ASSERT_TRUE(preferences);
        // The reports folder stands below the project home, so pointing that at the sandbox keeps
        // every written file inside the test's own folder.
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox)));
        // Only the path is set here. The log makes the folder with its first write, so a test that
        // puts a file there earlier has to create the folder itself.
        fReports = fSandbox / "Tabrova Zodi Reports";
        // The headless host runs as the server edition, which opens nothing.
        InterfacePtr<ISessionEnvironment> environment(GetExecutionContextSession(), IID_ISESSIONENVIRONMENT);
        ASSERT_TRUE(environment);
        environment->SetLocaleFeatureSet(ISessionEnvironment::kDesktopFeatureSet);
        // The record belongs to a user reached through a static Get(), so it is emptied here, or
        // lines from before the test could show up in Opened().
        HeadlessUser::Get().ClearRecord();
    }

    // Two entries in the root's collection, a named group with one entry and a nested
    // named group, and a pair marked out of date.
    static void Fill(TBLogFile& log, const char* value = "Chair & <Table>")
    {
        // The first entry goes into the collection made for the root, and its keys, Name and Size,
        // become the page's column headings.
        log.NewEntry(nullptr);
        log.AppendToEntry(Text("Name"), Text(value));
        ITBXMLNode* size = log.AppendToEntry(Text("Size"), Text("\"40\" cm"));
        // Set on the pair, not on the entry, so only the Size cell gets the class "outofdate".
        log.SetAttribute("docstate", "outofdate", size);
        log.NewEntry(nullptr);
        log.AppendToEntry(Text("Name"), Text("Lamp"));
        log.AppendToEntry(Text("Size"), Text("12"));
        ITBXMLNode* group = log.NewEntriesCollection(nullptr);
        log.SetAttribute("name", "Garden", group);
        // The parent is named, which puts "Pots" inside "Garden"; with null it would become a
        // further group directly under the root.
        ITBXMLNode* nested = log.NewEntriesCollection(group);
        log.SetAttribute("name", "Pots", nested);
        log.NewEntry(nested);
        // Pairs go to the entry made last, so each NewEntry has to be followed by its own pairs
        // before the next one is made.
        log.AppendToEntry(Text("Name"), Text("Pot"));
        log.AppendToEntry(Text("Size"), Text("3"));
        // "Bench" is added after "Pot", yet the page must show it earlier, since a group's own
        // entries come before its nested groups. Adding it last is what lets the test tell page
        // order from call order.
        log.NewEntry(group);
        log.AppendToEntry(Text("Name"), Text("Bench"));
        log.AppendToEntry(Text("Size"), Text("150"));
    }

    // One line for each thing opened, with its line break, and an empty string when nothing was.
    static std::string Opened() { return HeadlessUser::Get().Dump(); }

    fs::path fReports;
};

TEST_F(TBLogFileReportsFolderTest, ThePageIsWhatXsltprocMakesOfTheReportAndReadsAsHTML)
{
    TBLogFile log(Text("Furniture"));
    Fill(log);
    ASSERT_TRUE(log.WriteToWorkspaceReportsFolder(Text("Furniture.xml")));
    // No name is passed: the log remembers the report it wrote last and makes the page beside it,
    // with .html in place of .xml.
    log.OpenInBrowser();

    const fs::path page = fReports / "Furniture.html";
    ASSERT_TRUE(fs::exists(page));
    EXPECT_EQ(Opened(), "open-url \"" + URL(page) + "\"\n");
    const std::string html = LogFileReportsFolderRead(page);
    // Only a zero status passes. The messages are sent to the standard output so that they appear
    // with the test's own.
    EXPECT_EQ(std::system(("xmllint --html --noout " + Quoted(page) + " 2>&1").c_str()), 0) << html;

    // Entry 1's keys head the table; a parent's entries come before its nested groups.
    const size_t bench = html.find(">Bench<"), pots = html.find(">Pots<"), lamp = html.find(">Lamp<");
    // The angle brackets make each search match a whole cell, which keeps ">Pot<" apart from
    // ">Pots<".
    EXPECT_LT(lamp, html.find(">Garden<"));
    EXPECT_LT(bench, pots);
    EXPECT_LT(pots, html.find(">Pot<"));
    // In the text & and < come out escaped while quotation marks stay as they are. A pair without
    // a docstate still gets a class attribute, an empty one.
    for (const char* expected :
         {"<thead><tr><th scope = \"col\">Name</th><th scope = \"col\">Size</th></tr></thead>",
          "<td colspan = \"999\" bgcolor = \"#EEE\"><b>Garden</b></td>", "<td class = \"outofdate\">\"40\" cm</td>",
          "<td class = \"\">Chair &amp; &lt;Table&gt;</td>",
          // The style rules as written, quotation marks and all.
          "font: small/0.9 Tahoma, \"Bitstream Vera Sans\", Verdana",
          "td.outofdate {\n    background-color: #ffbbbb;\n}"})
        EXPECT_NE(html.find(expected), std::string::npos) << expected << "\n" << html;
    // The rule for error cells belongs to the second stylesheet, so finding it here would mean
    // that the wrong one was used.
    EXPECT_EQ(html.find("td.error"), std::string::npos);

    // Kept outside the reports folder, so that the two pages stay apart and can be compared.
    const fs::path theirs = fSandbox / "xsltproc.html";
    ASSERT_EQ(std::system(("xsltproc -o " + Quoted(theirs) + " " + Quoted(fReports / "xslt.xml") + " " +
                           Quoted(fReports / "Furniture.xml"))
                              .c_str()),
              0);
    Put(fSandbox / "compare.py", kComparePages);
    // The script exits with 0 only when both lists are equal, and otherwise prints their
    // differences. White space in the text is collapsed first, so line breaks and indentation do
    // not count: <td class="">3</td> gives "<td class=" and "3" from either page.
    EXPECT_EQ(
        std::system(("python3 " + Quoted(fSandbox / "compare.py") + " " + Quoted(page) + " " + Quoted(theirs)).c_str()),
        0);
}

TEST_F(TBLogFileReportsFolderTest, OnlyTheSecondStylesheetBreaksValuesAtTheMark)
{
    TBLogFile first(Text("First"));
    first.NewEntry(nullptr);
    first.AppendToEntry(Text("Path"), Text("a_BR_b_BR_c"));
    ASSERT_TRUE(first.WriteToWorkspaceReportsFolder(Text("First.xml")));
    first.OpenInBrowser();
    // Under the first stylesheet the mark is ordinary text and has to survive unchanged.
    EXPECT_NE(LogFileReportsFolderRead(fReports / "First.html").find(">a_BR_b_BR_c</td>"), std::string::npos);

    TBLogFile second(Text("Second"));
    second.SetXSLTFileName(Text("xslt2.xml"));
    second.NewEntry(nullptr);
    ITBXMLNode* pair = second.AppendToEntry(Text("Path"), Text("a_BR_b_BR_c"));
    second.SetAttribute("docstate", "error", pair);
    // The second stylesheet is put in place by a call of its own, before the page is made from it,
    // since the transformation reads it from the folder.
    ASSERT_TRUE(second.WriteXSLT2ToWorkspaceReportsFolder());
    ASSERT_TRUE(second.WriteToWorkspaceReportsFolderBasic(Text("Second.xml")));
    // Here the report, the stylesheet and the page are all named by the caller, so nothing is
    // taken from the last write.
    second.OpenInBrowser(Text("Second.xml"), Text("xslt2.xml"), Text("Second.html"));
    EXPECT_EQ(LogFileReportsFolderRead(fReports / "xslt2.xml"), TBLogFile::GetStylesheet2Text());
    const std::string html = LogFileReportsFolderRead(fReports / "Second.html");
    // Two marks cut the value into three parts joined by two line breaks, and the docstate "error"
    // becomes the cell's class.
    EXPECT_NE(html.find("<td class = \"error\">a<br>b<br>c</td>"), std::string::npos) << html;
    EXPECT_NE(html.find("td.error {"), std::string::npos);
    EXPECT_EQ(std::system(("xmllint --html --noout " + Quoted(fReports / "Second.html") + " 2>&1").c_str()), 0);
    // The first stylesheet stays as it was.
    EXPECT_EQ(LogFileReportsFolderRead(fReports / "xslt.xml"), TBLogFile::GetStylesheetText());
}

TEST_F(TBLogFileReportsFolderTest, ABrokenStylesheetShowsTheXMLItself)
{
    // The stylesheet goes in before any report is written, so the folder has to be made by hand.
    fs::create_directories(fReports);
    // The root element is never closed, so this is not well-formed XML and no page can be made
    // with it. The write that follows leaves the file alone, as it is not one of the log's own.
    Put(fReports / "xslt.xml", "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>");
    TBLogFile log(Text("Broken"));
    Fill(log);
    // Writing still succeeds, because the stylesheet is applied only when the report is opened.
    ASSERT_TRUE(log.WriteToWorkspaceReportsFolder(Text("Broken.xml")));
    log.OpenInBrowser();
    EXPECT_FALSE(fs::exists(fReports / "Broken.html"));
    EXPECT_EQ(Opened(), "open-url \"" + URL(fReports / "Broken.xml") + "\"\n");
}

TEST_F(TBLogFileReportsFolderTest, NamesFromTitlesStayInTheReportsFolder)
{
    // What stands after the last slash, backslash or colon is the name, so "a\b/c.xml" gives
    // "c.xml". A leading dot and a control character each become "_"; in ".." only the first dot
    // is replaced, which gives "_.". "?" and umlauts stay.
    const struct {
        const char* title;
        const char* file;
    } cases[] = {
        {"folder:leaf.xml", "leaf.xml"},
        {"../up.xml", "up.xml"},
        {"a\\b/c.xml", "c.xml"},
        {".hidden.xml", "_hidden.xml"},
        {"tab\there.xml", "tab_here.xml"},
        {"Größe?.xml", "Größe?.xml"},
        {"..", "_."},
    };
    for (const auto& c : cases) {
        TBLogFile log(Text("Report"));
        Fill(log);
        ASSERT_TRUE(log.WriteToWorkspaceReportsFolder(Text(c.title))) << c.title;
        EXPECT_TRUE(fs::exists(fReports / fs::path(c.file))) << c.title;
    }
    // Neither the parent folder nor a subfolder was touched: the parts before the last separator
    // are dropped, not followed.
    EXPECT_FALSE(fs::exists(fSandbox / "up.xml"));
    EXPECT_FALSE(fs::exists(fReports / "folder"));
    TBLogFile none(Text("Report"));
    Fill(none);
    // Nothing is left after the slash, and an empty name is refused instead of being replaced by a
    // made-up one.
    EXPECT_FALSE(none.WriteToWorkspaceReportsFolder(Text("folder/")));

    // A title with "?" keeps it in the page's name; its URL carries it escaped.
    TBLogFile log(Text("A?B"));
    Fill(log);
    ASSERT_TRUE(log.WriteToWorkspaceReportsFolder(Text("A?B.xml")));
    HeadlessUser::Get().ClearRecord();
    log.OpenInBrowser();
    EXPECT_TRUE(fs::exists(fReports / "A?B.html"));
    EXPECT_EQ(Opened(), "open-url \"" + URL(fReports / "A?B.html") + "\"\n");
    // Emptied again so that the next check sees only what OpenHTMLInBrowser does, not the line
    // OpenInBrowser left.
    HeadlessUser::Get().ClearRecord();
    // This call makes no page. It opens the one that stands under the log's title, here "A?B" with
    // .html added.
    log.OpenHTMLInBrowser();
    EXPECT_EQ(Opened(), "open-url \"" + URL(fReports / "A?B.html") + "\"\n");
}

TEST_F(TBLogFileReportsFolderTest, EachFormatOpensInItsApplication)
{
    // The browser format opens the page made from R.xml, while the others open the very file that
    // was written. 7 is none of the formats listed here: its report is still written, but it has
    // no application to open in.
    const struct {
        int32 format;
        const char* name;
        std::string opened;
    } cases[] = {
        {ITBLogFile::kBrowser, "R.xml", "open-url \"" + URL(fReports / "R.html") + "\"\n"},
        {ITBLogFile::kXML, "R.xml", "open-file \"" + (fReports / "R.xml").string() + "\" with \"Text Editor\"\n"},
        {ITBLogFile::kExcel, "R.xlsx", "open-file \"" + (fReports / "R.xlsx").string() + "\" with \"Spreadsheet\"\n"},
        {ITBLogFile::kCSV, "R.csv", "open-file \"" + (fReports / "R.csv").string() + "\" with \"Spreadsheet\"\n"},
        {7, "R.xml", ""},
    };
    for (const auto& c : cases) {
        TBLogFile log(Text("R"));
        log.SetOutputFormat(c.format);
        Fill(log);
        ASSERT_TRUE(log.WriteToWorkspaceReportsFolder(Text(c.name))) << c.format;
        // Cleared in each round, or the lines of the earlier formats would be counted with this
        // one's.
        HeadlessUser::Get().ClearRecord();
        log.OpenFileWithApp();
        EXPECT_EQ(Opened(), c.opened) << c.format;
    }
}

TEST_F(TBLogFileReportsFolderTest, AfterAFailedWriteNothingOpens)
{
    TBLogFile log(Text("R"));
    log.SetOutputFormat(ITBLogFile::kCSV);
    Fill(log);
    // This write has to succeed, so that there is an earlier file the log could wrongly open
    // later.
    ASSERT_TRUE(log.WriteToWorkspaceReportsFolder(Text("R.csv")));
    // The reports folder taken by a file: the next write fails, and the earlier file is not
    // opened in its place.
    fs::remove_all(fReports);
    Put(fReports, "not a folder");
    EXPECT_FALSE(log.WriteToWorkspaceReportsFolder(Text("R.csv")));
    HeadlessUser::Get().ClearRecord();
    // Both ways of opening are tried, since neither may fall back on the file of the earlier
    // write.
    log.OpenFileWithApp();
    log.OpenInBrowser();
    EXPECT_EQ(Opened(), "");
}

TEST_F(TBLogFileReportsFolderTest, TheServerEditionWritesReportsButOpensNothing)
{
    InterfacePtr<ISessionEnvironment> environment(GetExecutionContextSession(), IID_ISESSIONENVIRONMENT);
    // Takes back the desktop edition chosen in SetUp. Further bits are set beside the server one,
    // and the host must still count as the server edition.
    environment->SetLocaleFeatureSet(ISessionEnvironment::kServerFeatureSet | 0x3);
    for (int32 format : {ITBLogFile::kBrowser, ITBLogFile::kXML, ITBLogFile::kCSV}) {
        TBLogFile log(Text("R"));
        log.SetOutputFormat(format);
        Fill(log);
        // Only opening is held back: the report itself is written in every format, even under a
        // name ending in .xml.
        ASSERT_TRUE(log.WriteToWorkspaceReportsFolder(Text("R.xml"))) << format;
        log.OpenFileWithApp();
        log.OpenInBrowser();
        log.OpenHTMLInBrowser();
        log.OpenInExcel();
        log.OpenInText();
        // A finished page is refused here, unlike a report, and so no R.html may appear.
        EXPECT_FALSE(log.WriteHTMLToWorkspaceReportsFolder("<html></html>"));
    }
    // Checked once after the loop, as the record is never cleared in it: one opening by any call
    // in any round would show.
    EXPECT_EQ(Opened(), "");
    EXPECT_FALSE(fs::exists(fReports / "R.html"));
}

TEST_F(TBLogFileReportsFolderTest, AWrittenPageOpensAsIsAndAnApplicationMissingOpensNothing)
{
    TBLogFile log(Text("Table"));
    // The log has no entries and needs none. The text is stored byte for byte under the title's
    // name with .html added, and the folder is made if it is not there.
    ASSERT_TRUE(log.WriteHTMLToWorkspaceReportsFolder("<html><body>ü</body></html>"));
    EXPECT_EQ(LogFileReportsFolderRead(fReports / "Table.html"), "<html><body>ü</body></html>");
    log.OpenHTMLInBrowser();
    EXPECT_EQ(Opened(), "open-url \"" + URL(fReports / "Table.html") + "\"\n");

    HeadlessUser::Get().ClearRecord();
    // An empty name leaves HTML without a viewer, so the page, though present, is not opened.
    ExternalApplications::SetApplicationFor(Text("html"), ExternalApplications::kViewerRole, PMString());
    log.OpenHTMLInBrowser();
    // The setting is static and would outlast this test, so the viewer is put back before the test
    // ends.
    ExternalApplications::SetApplicationFor(Text("html"), ExternalApplications::kViewerRole, Text("Browser"));
    log.OpenApplicationFile(FileUtils::SysFileToPMString(IDFile(fReports / "Table.html")), Text("html"), kTrue);
    EXPECT_EQ(Opened(), "");
}

}  // namespace
