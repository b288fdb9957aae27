// Sorting HTML tables by columns, by a row and by a value list, and their exports: CSV read
// back by Python's csv module in strict mode, workbooks by openpyxl, report documents.

#include "CommandOutput.h"
#include "ModelHostTest.h"

#include "ITBClassFactory.h"
#include "ITBHTMLTable.h"
#include "ITBPreferences.h"
#include "TBError.h"
#include "TBRefCountedPtr.h"
#include "TBSpreadsheetProvider.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "session/ISession.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ILanguage.h"
#include "text/ILanguageList.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using HTMLTableSortGrid = std::vector<std::vector<std::string>>;

// The no-translation flag makes the string literal data, so cell texts, sort types and paths are
// not looked up as translation keys.
PMString HTMLTableSortText(const std::string& text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

}  // namespace

// Tests give their input as a grid of UTF-8 rows and compare a column or a row read back as plain
// strings, so a failure prints readable lists. The folder the exports go to, fSandbox, is
// inherited.
class TBHTMLTableSortTest : public ModelHostTest {
protected:
    TBHTMLTableSortTest() : ModelHostTest("htmlsort") {}

    // The flag is read when the base class asks, not fixed beforehand, so a derived fixture can
    // clear it in its constructor. The call has to come after construction: a virtual call made
    // from the base constructor would not reach this override.
    std::vector<PlugIn*> ExtraPlugIns() const override
    {
        if (!fWithProvider) return {};
        return {TBSpreadsheetProviderPlugIn()};
    }
    // True unless a derived constructor clears it; with false no extra plug-in is handed to the
    // host.
    bool fWithProvider = true;

    // One reference, let go with the pointer.
    static std::shared_ptr<ITBHTMLTable> Table(const HTMLTableSortGrid& grid)
    {
        // The new table has no rows yet; the loop below gives it its size by asking for cells.
        ITBHTMLTable* made = Utils<ITBClassFactory>()->NewHTMLTable();
        // This reference is the one the deleter gives back; without it Release would drop a
        // reference that was never taken here.
        made->AddRef();
        std::shared_ptr<ITBHTMLTable> table(made, [](ITBHTMLTable* t) { t->Release(); });
        // The grid is written row by row, but GetCell takes the column first, hence c before r. An
        // empty inner row asks for no cell, so a trailing {} adds no row, and Table({}) stays
        // without any.
        for (size_t r = 0; r < grid.size(); ++r)
            for (size_t c = 0; c < grid[r].size(); ++c)
                table->GetCell(static_cast<int32>(c), static_cast<int32>(r)).fText = HTMLTableSortText(grid[r][c]);
        return table;
    }
    // Returns the texts from top to bottom, rows outside a sorted range included, so expected
    // lists must name the header row too.
    static std::vector<std::string> Column(ITBHTMLTable* table, int32 column)
    {
        std::vector<std::string> texts;
        for (int32 r = 0; r < table->GetRowCount(); ++r)
            texts.push_back(table->GetCell(column, r).fText.GetUTF8String());
        return texts;
    }
    // Runs to the width of the table, not of this row.
    static std::vector<std::string> Row(ITBHTMLTable* table, int32 row)
    {
        std::vector<std::string> texts;
        for (int32 c = 0; c < table->GetColCount(); ++c) texts.push_back(table->GetCell(c, row).fText.GetUTF8String());
        return texts;
    }
};

TEST_F(TBHTMLTableSortTest, RowsSortByTheirColumnsTypes)
{
    // One input goes through four types; a trailing "-" turns the order round. As numbers 9 < 10 <
    // 100, as texts "10" < "100" < "9" because '1' comes before '9'. Under "numeric-" the "x"
    // stays at the end instead of moving to the front, while under "alphanumeric-" it is an
    // ordinary text and comes first.
    const struct {
        const char* fType;
        std::vector<std::string> fExpected;
    } cases[] = {
        {"numeric", {"9", "10", "100", "x"}},
        {"alphanumeric", {"10", "100", "9", "x"}},
        {"numeric-", {"100", "10", "9", "x"}},
        {"alphanumeric-", {"x", "9", "100", "10"}},
    };
    for (const auto& c : cases) {
        // A fresh table for each type, so that no case starts from the order the one before it
        // left.
        auto table = Table({{"10"}, {"x"}, {"9"}, {"100"}});
        // An end of -1 means through the last row. The column list and the type list run in
        // parallel: type 0 belongs to column 0.
        table->SortRowsByColumns(0, -1, {0}, {HTMLTableSortText(c.fType)});
        EXPECT_EQ(Column(table.get(), 0), c.fExpected) << c.fType << ": a text that is no number sorts last";
    }
}

// Texts equal but for case go on to the next column; the first row stays out of a range
// that starts after it.
TEST_F(TBHTMLTableSortTest, EqualTextsFallThroughToTheNextColumn)
{
    // The three spellings of "abc" tie in column 0, so their prices put them in the order 1, 2, 3.
    // The row "b" has the lowest price, 0, and still comes last, because the second column counts
    // only where the first one ties.
    auto table = Table({{"Name", "Price"}, {"abc", "3"}, {"ABC", "1"}, {"Abc", "2"}, {"b", "0"}});
    table->SortRowsByColumns(1, 5, {0, 1}, {HTMLTableSortText("alphanumeric"), HTMLTableSortText("numeric")});
    EXPECT_EQ(Column(table.get(), 1), (std::vector<std::string>{"Price", "1", "2", "3", "0"}));
}

// Texts alike in their first sixteen key bytes are told apart further on, either way.
TEST_F(TBHTMLTableSortTest, LongAlikeTextsSortByWhatFollows)
{
    InterfacePtr<ILanguageList> languages(LanguageUtils::QueryApplicationLanguageList());
    InterfacePtr<ILanguage> german(languages->QueryLanguageByName(HTMLTableSortText("German")));
    // A null German would turn the second pass of the loop into a repeat of the first, and the
    // collated order would go untested.
    ASSERT_TRUE(german);
    // Null stands for no language, which means order by code units. The cast gives both list
    // elements the same pointer type, which the braced list needs.
    for (ILanguage* language : {static_cast<ILanguage*>(nullptr), german.get()}) {
        auto table = Table({{"Catalogue page b"}, {"Catalogue page a"}, {"Catalogue page"}, {"Catalogue page c"}});
        table->SetSortLanguage(language);
        table->SortRowsByColumns(0, -1, {0}, {HTMLTableSortText("alpha")});
        EXPECT_EQ(Column(table.get(), 0), (std::vector<std::string>{"Catalogue page", "Catalogue page a",
                                                                    "Catalogue page b", "Catalogue page c"}));
        // Starts from the ascending order just checked, so the whole list has to turn round.
        // "Catalogue page" is the beginning of the other three texts: first when ascending, last
        // when descending.
        table->SortRowsByColumns(0, -1, {0}, {HTMLTableSortText("alpha-")});
        EXPECT_EQ(Column(table.get(), 0), (std::vector<std::string>{"Catalogue page c", "Catalogue page b",
                                                                    "Catalogue page a", "Catalogue page"}));
    }
}

TEST_F(TBHTMLTableSortTest, ALanguageSortsByItsCollation)
{
    InterfacePtr<ILanguageList> languages(LanguageUtils::QueryApplicationLanguageList());
    ASSERT_TRUE(languages);
    InterfacePtr<ILanguage> german(languages->QueryLanguageByName(HTMLTableSortText("German")));
    ASSERT_TRUE(german);
    auto table = Table({{"Zwiebeln"}, {"Birnen"}, {"\xc3\x84pfel"}});
    // The capital A with umlaut is U+00C4, or 196, and 'Z' is 90, so by code units it sorts behind
    // "Zwiebeln".
    table->SortRowsByColumns(0, -1, {0}, {HTMLTableSortText("alpha")});
    EXPECT_EQ(Column(table.get(), 0)[2], "\xc3\x84pfel") << "without a language, by code units";
    table->SetSortLanguage(german.get());
    // The table enters this sort with the umlaut text at the end. German collation files it with
    // A, before B, so it has to move to the front.
    table->SortRowsByColumns(0, -1, {0}, {HTMLTableSortText("alpha")});
    EXPECT_EQ(Column(table.get(), 0), (std::vector<std::string>{"\xc3\x84pfel", "Birnen", "Zwiebeln"}));
}

TEST_F(TBHTMLTableSortTest, ColumnsSortByARowAndTheOtherRowsFollow)
{
    auto table = Table({{"10", "9", "100"}, {"a", "b", "c"}});
    // SortColumnsByRow has no type parameter; it takes the type set here, which holds until the
    // next SetSortType.
    table->SetSortType(HTMLTableSortText("numeric"));
    // The arguments are the row to sort by, then the first and last column, with -1 for the last
    // one. "9" moves from column 1 to column 0 and takes the "b" below it along, which the check
    // of row 1 shows.
    table->SortColumnsByRow(0, 0, -1);
    EXPECT_EQ(Row(table.get(), 0), (std::vector<std::string>{"9", "10", "100"})) << "ascending: the smallest first";
    EXPECT_EQ(Row(table.get(), 1), (std::vector<std::string>{"b", "a", "c"}));
    table->SetSortType(HTMLTableSortText("alphanumeric"));
    // Row 1 now reads b, a, c. Sorting by it gives a, b, c and so brings row 0 back to 10, 9, 100,
    // the order it was built in.
    table->SortColumnsByRow(1, 0, -1);
    EXPECT_EQ(Row(table.get(), 0), (std::vector<std::string>{"10", "9", "100"}));
}

TEST_F(TBHTMLTableSortTest, AValueOrderSortChecksEveryTextFirst)
{
    auto table = Table({{"M"}, {"S"}, {"L"}, {"XL"}});
    // The place in this list is the rank: S before M before L, which is neither alphabetical nor
    // the order in the table.
    const K2Vector<PMString> sizes{HTMLTableSortText("S"), HTMLTableSortText("M"), HTMLTableSortText("L")};
    try {
        // Both ends belong to the range: 0 to 3 takes in XL in row 3, while 0 to 2 further down
        // leaves it out.
        table->_SortRowsCustom(0, 3, 0, &sizes);
        ADD_FAILURE() << "XL is not in the list";
    } catch (const TBError& error) {
        EXPECT_EQ(error.GetErrorCode(), 1);
        // The error text is the offending cell's text alone, so a caller can name the value that
        // the list lacks.
        EXPECT_EQ(error.GetErrorText().GetUTF8String(), "XL");
    }
    // The texts are looked up before a row moves. Had the sort begun first, S could already stand
    // ahead of M when XL is met.
    EXPECT_EQ(Column(table.get(), 0), (std::vector<std::string>{"M", "S", "L", "XL"})) << "unchanged";
    table->_SortRowsCustom(0, 2, 0, &sizes);
    EXPECT_EQ(Column(table.get(), 0), (std::vector<std::string>{"S", "M", "L", "XL"}));
}

// Script compare functions are those of the running script (see the Lua tests): outside a
// run there are none.
TEST_F(TBHTMLTableSortTest, ScriptCompareFunctionsNeedARunningScript)
{
    auto table = Table({{"b"}, {"a"}});
    try {
        // A type that is none of the built-in names is taken as the name of a compare function,
        // and the lookup fails before the rows are touched.
        table->SortRowsByColumns(0, -1, {0}, {HTMLTableSortText("myCompare")});
        ADD_FAILURE() << "no script is running";
    } catch (const TBError& error) {
        EXPECT_EQ(error.GetErrorText().GetUTF8String(), "callback myCompare not found");
    }
    EXPECT_EQ(Column(table.get(), 0), (std::vector<std::string>{"b", "a"}));
}

TEST_F(TBHTMLTableSortTest, CSVIsReadBackByStrictCSV)
{
    // The cells hold what a CSV writer must treat with care: a quote, a comma, a line break, a
    // character beyond ASCII, and empty texts both inside a row and at its end.
    auto table = Table({{"Name", "Note", "Price"}, {"a\"b", "", "1,5"}, {"line\nbreak", "\xc3\xa9", ""}});
    const fs::path file = fSandbox / "t.csv";
    PMString error;
    ASSERT_TRUE(table->ExportToCSV(HTMLTableSortText(file.string()), error)) << error.GetUTF8String();
    // Filled fields are quoted whether they need it or not, and an empty one is written as nothing
    // between its commas. A quote inside is doubled, so a"b becomes "a""b". Records end in CR LF,
    // while the line feed inside a cell stays a bare LF.
    EXPECT_EQ(FileBytes(file),
              "\"Name\",\"Note\",\"Price\"\r\n\"a\"\"b\",,\"1,5\"\r\n\"line\nbreak\",\"\xc3\xa9\",\r\n");
    const std::string read = CommandOutput(
        "/usr/bin/python3 -c \"import csv,json,sys; "
        "print(json.dumps(list(csv.reader(open(sys.argv[1], newline='', encoding='utf-8'), "
        "strict=True))))\" " +
        file.string());
    EXPECT_EQ(
        read,
        "[[\"Name\", \"Note\", \"Price\"], [\"a\\\"b\", \"\", \"1,5\"], [\"line\\nbreak\", \"\\u00e9\", \"\"]]\n");

    // The export does not create a missing folder; it fails and says so in the error text.
    EXPECT_FALSE(table->ExportToCSV(HTMLTableSortText((fSandbox / "missing" / "t.csv").string()), error));
    EXPECT_EQ(error.GetUTF8String(), "The table could not be exported.");
    auto empty = Table({});
    // Cleared so that the message checked below can only come from the export of the empty table,
    // not from the failure just before.
    error.Clear();
    EXPECT_FALSE(empty->ExportToCSV(HTMLTableSortText(file.string()), error));
    EXPECT_FALSE(error.IsEmpty());
}

// A disk that fills up half-way leaves the earlier export of the same name whole.
TEST_F(TBHTMLTableSortTest, ACSVExportThatCannotBeWrittenWholeLeavesTheEarlierFile)
{
    const fs::path file = fSandbox / "t.csv";
    PMString error;
    ASSERT_TRUE(Table({{"old"}})->ExportToCSV(HTMLTableSortText(file.string()), error));
    // The first cell alone takes 4096 bytes, well over the limit of 1000 set below, so the write
    // has to fail part of the way.
    auto large = Table({{std::string(4096, 'x')}, {"y"}});
    // Counts the entries of the folder, so a temporary file left behind would show even though its
    // name is not known here.
    const auto entries = [&] { return std::distance(fs::directory_iterator(fSandbox), fs::directory_iterator()); };
    const auto before = entries();
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit keeps its saved value, so the process may
    // raise the soft one again afterwards.
    small.rlim_cur = 1000;
    // By default SIGXFSZ ends the process when a write passes the limit; ignored, it lets the
    // write fail with an error the export can report.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const bool16 exported = large->ExportToCSV(HTMLTableSortText(file.string()), error);
    // The limit holds for the whole process, so it is lifted before the expectations run, and the
    // result is kept in a variable until then.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(exported);
    EXPECT_EQ(error.GetUTF8String(), "The table could not be exported.");
    EXPECT_EQ(FileBytes(file), "\"old\"\r\n");
    EXPECT_EQ(entries(), before) << "nothing left beside";
}

// A short row is filled up to the table's width; texts take one to four bytes a character,
// and a lone surrogate becomes U+FFFD.
TEST_F(TBHTMLTableSortTest, CSVFillsShortRowsAndWritesEveryUTF8Length)
{
    auto table = Table({{"x"}, {"\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xc3\xa9"}, {}});
    // The surrogate is set as a UTF-16 unit because valid UTF-8 cannot carry it. Asking for cell
    // (0, 2) also makes the third row, for which the grid gave no cell.
    table->GetCell(0, 2).fText.Units() = std::u16string(1, u'\xD800') + u"\"";
    const fs::path file = fSandbox / "t.csv";
    PMString error;
    ASSERT_TRUE(table->ExportToCSV(HTMLTableSortText(file.string()), error)) << error.GetUTF8String();
    // The second row makes the table three wide, so "x" is followed by two commas. In the last row
    // the surrogate becomes EF BF BD and the quote after it is doubled.
    EXPECT_EQ(FileBytes(file),
              "\"x\",,\r\n\"\xe2\x82\xac\",\"\xf0\x9f\x98\x80\",\"\xc3\xa9\"\r\n\"\xef\xbf\xbd\"\"\",,\r\n");
}

TEST_F(TBHTMLTableSortTest, WorkbooksHoldTheSameValues)
{
    // Numbers are number cells shown with the places their text had; texts that only look like
    // numbers ("007", "1,5", "+3", an article number of 16 digits) stay texts.
    auto table = Table({{"Name", "Price", "Code"},
                        {"Bolt \xc3\xa9", "1.50", "007"},
                        {"", "x", "1,5"},
                        {"-2", "1e3", "+3"},
                        {"0.25", "12", "1234567890123456"}});
    const fs::path file = fSandbox / "t.xlsx";
    PMString error;
    ASSERT_TRUE(table->ExportToExcel(HTMLTableSortText(file.string()), error)) << error.GetUTF8String();
    // The script prints a cell as a pair of value and number format when the format is not
    // "General", and otherwise as the bare value.
    const std::string read = CommandOutput(
        "/usr/bin/python3 -c \"import openpyxl,json,sys; s=openpyxl.load_workbook(sys.argv[1]).active; "
        "print(json.dumps([[(c.value, c.number_format) if c.number_format != 'General' else c.value for c in r] "
        "for r in s.iter_rows()]))\" " +
        file.string());
    // "1.50" comes back as 1.5 with the format "0.00", so it still shows two places. "1e3" becomes
    // the plain number 1000, and the empty text comes back as null.
    EXPECT_EQ(read, "[[\"Name\", \"Price\", \"Code\"], [\"Bolt \\u00e9\", [1.5, \"0.00\"], \"007\"], "
                    "[null, \"x\", \"1,5\"], [-2, 1000, \"+3\"], [[0.25, \"0.00\"], 12, \"1234567890123456\"]]\n");
    EXPECT_FALSE(table->ExportToExcel(HTMLTableSortText((fSandbox / "missing" / "t.xlsx").string()), error));
    EXPECT_FALSE(error.IsEmpty());
}

// A table read from markup exports what its cells show: no tags, references decoded, a
// line break tag as a line feed; a "<" that opens no tag stays.
TEST_F(TBHTMLTableSortTest, ExportsOfMarkupHoldTheCellsText)
{
    auto table = Table({});
    table->PopTable(HTMLTableSortText("<table><tr><th>Maker</th><th>Part</th></tr>"
                         "<tr><td>Bolt &amp; Co</td><td><b>M8</b> &lt;steel&gt;</td></tr>"
                         "<tr><td>a < b</td><td>Line<br/>two <i>&eacute;</i></td></tr></table>"),
                    kTrue);
    // Parsing keeps tags and references as written; they are resolved only on export, so the
    // outputs below differ from the text held here.
    ASSERT_EQ(table->GetCell(1, 1).fText.GetUTF8String(), "<b>M8</b> &lt;steel&gt;") << "the table keeps its markup";
    const fs::path csv = fSandbox / "t.csv";
    PMString error;
    ASSERT_TRUE(table->ExportToCSV(HTMLTableSortText(csv.string()), error)) << error.GetUTF8String();
    EXPECT_EQ(FileBytes(csv),
              "\"Maker\",\"Part\"\r\n\"Bolt & Co\",\"M8 <steel>\"\r\n\"a < b\",\"Line\ntwo \xc3\xa9\"\r\n");

    const fs::path workbook = fSandbox / "t.xlsx";
    ASSERT_TRUE(table->ExportToExcel(HTMLTableSortText(workbook.string()), error)) << error.GetUTF8String();
    const std::string read = CommandOutput(
        "/usr/bin/python3 -c \"import openpyxl,json,sys; s=openpyxl.load_workbook(sys.argv[1]).active; "
        "print(json.dumps([[c.value for c in r] for r in s.iter_rows()]))\" " +
        workbook.string());
    EXPECT_EQ(read, "[[\"Maker\", \"Part\"], [\"Bolt & Co\", \"M8 <steel>\"], [\"a < b\", \"Line\\ntwo \\u00e9\"]]\n");

    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    const fs::path home = fSandbox / "workspace";
    fs::create_directories(home);
    // ExportToXML gets a bare name, not a path, and writes to a reports folder below this project
    // home.
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(home)));
    ASSERT_TRUE(table->ExportToXML(HTMLTableSortText("parts.xml")));
    // The path is in single quotes because the name of the reports folder contains blanks.
    const std::string report = CommandOutput(
        "/usr/bin/python3 -c \"import xml.etree.ElementTree as E,json,sys; "
        "print(json.dumps([(k.get('key'), k.get('value')) for k in E.parse(sys.argv[1]).iter('keyvalue')]))\" '" +
        (home / "Tabrova Zodi Reports" / "parts.xml").string() + "'");
    // The th cells of the first row supply the keys, and each later row gives one pair per column,
    // from left to right.
    EXPECT_EQ(report, "[[\"Maker\", \"Bolt & Co\"], [\"Part\", \"M8 <steel>\"], [\"Maker\", \"a < b\"], "
                      "[\"Part\", \"Line\\ntwo \\u00e9\"]]\n");
}

// A cell goes into the workbook whole: U+0000, which the sheet's XML cannot hold, in the
// workbook's own escape, and a text that reads as that escape with its "_" escaped.
TEST_F(TBHTMLTableSortTest, WorkbookCellsKeepWhatFollowsAZeroCharacter)
{
    auto table = Table({{"zero", "escape"}});
    // The length 3 is given because a constructor that looks for the terminator would stop at the
    // zero and keep only "x".
    table->GetCell(0, 0).fText.Units() = std::u16string(u"x\0y", 3);
    // Only the first part has the full form of an escape, with the closing "_"; "_x00e9" lacks it
    // and must come out unchanged.
    table->GetCell(1, 0).fText.Units() = u"_x0041_ and _x00e9";
    const fs::path file = fSandbox / "t.xlsx";
    PMString error;
    ASSERT_TRUE(table->ExportToExcel(HTMLTableSortText(file.string()), error)) << error.GetUTF8String();
    // Reads the raw XML from the zip archive, so the escapes are seen as written and not as a
    // workbook reader would resolve them.
    const std::string strings = CommandOutput(
        "/usr/bin/python3 -c \"import zipfile,sys; "
        "print(zipfile.ZipFile(sys.argv[1]).read('xl/sharedStrings.xml').decode())\" " +
        file.string());
    EXPECT_NE(strings.find("<t>x_x0000_y</t>"), std::string::npos) << strings;
    // 5F is the code of "_", so "_x0041_" is stored as "_x005F_x0041_" and is read back as text,
    // not as the letter A.
    EXPECT_NE(strings.find("<t>_x005F_x0041_ and _x00e9</t>"), std::string::npos) << strings;
}

class TBHTMLTableWithoutProviderTest : public TBHTMLTableSortTest {
protected:
    // The base part is built first and sets the flag to true; this body then overrides it.
    TBHTMLTableWithoutProviderTest() { fWithProvider = false; }
};

TEST_F(TBHTMLTableWithoutProviderTest, WorkbooksNeedTheProvider)
{
    auto table = Table({{"a"}});
    PMString error;
    EXPECT_FALSE(table->ExportToExcel(HTMLTableSortText((fSandbox / "t.xlsx").string()), error));
    EXPECT_EQ(error.GetUTF8String(), "The table could not be exported.");
    // The failed export must not leave an empty or partial workbook behind.
    EXPECT_FALSE(fs::exists(fSandbox / "t.xlsx"));
}

// Rows become entries keyed by the header texts; the header row is no entry, and a name
// that climbs out of the reports folder stays in it.
TEST_F(TBHTMLTableSortTest, ReportsKeyCellsByTheirHeaders)
{
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    ASSERT_TRUE(preferences);
    const fs::path home = fSandbox / "workspace";
    fs::create_directories(home);
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(home)));
    auto table = Table({{"Name", "Price"}, {"Bolt", "1.50"}});
    // Cells built from a grid carry no header flag, so it is set by hand; the report takes its
    // keys from these cells.
    table->GetCell(0, 0).fHeader = kTrue;
    table->GetCell(1, 0).fHeader = kTrue;
    table->GetCell(1, 1).fStyleName = HTMLTableSortText("Money");
    ASSERT_TRUE(table->ExportToXML(HTMLTableSortText("../parts.xml")));
    // This is where the file would land if the ".." were followed from the reports folder.
    EXPECT_FALSE(fs::exists(home / "parts.xml"));
    const std::string report = FileBytes(home / "Tabrova Zodi Reports" / "parts.xml");
    EXPECT_NE(report.find("key = \"Name\" value = \"Bolt\""), std::string::npos) << report;
    // The report keeps the text "1.50" as it stands, unlike the workbook's number cell, and adds
    // the style name of the cell.
    EXPECT_NE(report.find("key = \"Price\" value = \"1.50\" style = \"Money\""), std::string::npos) << report;
    EXPECT_EQ(report.find("value = \"Name\""), std::string::npos) << "no entry for the header row";
}
