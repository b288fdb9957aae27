// Script tables: built from Lua tables, markup, SQL and workbooks, sorted, reshaped and
// read back, with every argument checked before the table changes.

#include "../tables/HTMLTableWalk.h"
#include "CommandOutput.h"
#include "ITBCellFormattingOptions.h"
#include "ITBClassFactory.h"
#include "ITBHTMLTable.h"
#include "ITBPreferences.h"
#include "ITBTablePopulationData.h"
#include "ITBTabularData.h"
#include "ITBUtils.h"
#include "ModelHostTest.h"
#include "RelationalModuleDouble.h"
#include "TBField.h"
#include "TBLUACommandProcessor.h"
#include "TBLUAData.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"
#include "TBSpreadsheetProvider.h"
#include "TBTestDataProvider.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISessionEnvironment.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <lua.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Goes through SetUTF8String, so that a letter written as two bytes in a script, such as \xc3\xa9,
// arrives as one character.
PMString LUATABLEText(const std::string& utf8)
{
    PMString text;
    text.SetUTF8String(utf8);
    return text;
}

// Lua helpers prepended to every script: a table's rows as "a b|c d".
const char* const kPrelude =
    "local function g(t) local o = {} for _, r in ipairs(t:totable()) do o[#o + 1] = table.concat(r, ' ') end "
    "return table.concat(o, '|') end ";

// Reads a workbook as the "Excel" provider would: here a text file of tab-separated lines.
class WorkbookReadingDouble : public TBTestDataProvider {
public:
    using TBTestDataProvider::TBTestDataProvider;
    // Takes the provider's specifier as the path, fills a table line by line and hands it over as
    // tabular data. On failure it sets the error and returns null, which the script then sees as
    // the error of newexcel.
    ITBTabularData* QueryTabularData(PMString& error) override
    {
        std::ifstream in(GetSpecifier().GetUTF8String());
        std::string line;
        Utils<ITBClassFactory> factory;
        // The flag makes the holder add its own reference, as this file does for new objects;
        // results of Query calls are taken with kFalse. The table is released on both ways out.
        TBRefCountedPtr<ITBHTMLTable> table(factory->NewHTMLTable(), kTrue);
        for (int32 row = 0; std::getline(in, line); ++row) {
            // A line with just this word plays the part of a damaged workbook, which gives the
            // test a way to the error path.
            if (line == "broken") {
                error.SetUTF8String("the workbook is damaged");
                return nullptr;
            }
            std::stringstream cells(line);
            std::string cell;
            // GetCell takes the column first and makes the cell when the table has not grown that
            // far. Two tabs in a row give an empty text, so the columns after them keep their
            // places.
            for (int32 column = 0; std::getline(cells, cell, '\t'); ++column)
                table->GetCell(column, row).fText.SetUTF8String(cell);
        }
        ITBTabularData* data = factory->NewTabularData();
        // The caller of a Query method receives a reference of its own, so one is added to the new
        // object before it is returned.
        data->AddRef();
        data->IngestTable(table.get());
        return data;
    }
};

// Turns a script into one string, its result or "error: " with the message, so that tests compare
// good and bad scripts in the same way. The scripts of RunCases and ExpectIn both go through Run,
// with the helper g in front.
class LuaTableTest : public ModelHostTest {
protected:
    LuaTableTest() : ModelHostTest("luatable") {}

    // Loads the relational double and the real spreadsheet provider. The reading test below
    // overrides this with an empty list to see what scripts are told without them.
    std::vector<PlugIn*> ExtraPlugIns() const override
    {
        return {RelationalModuleDouble::GetPlugIn(), TBSpreadsheetProviderPlugIn()};
    }

    std::string Run(const std::string& script)
    {
        // Each call has its own processor, so functions and globals a script defines are gone for
        // the next one.
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        K2Vector<TBLUACommandProcessor::Variable> variables;
        PMString text;
        text.SetUTF8String(kPrelude + script);
        PMString result;
        const bool ran = processor.RunCommand(text, variables, &result) != 0;
        const std::string out = result.GetUTF8String();
        // An error is cut at its first blank line, so ExpectIn can find nothing that stands after
        // it. A result is returned whole.
        return ran ? out : "error: " + out.substr(0, out.find("\n\n"));
    }

    // Holds bare pointers. Scripts put together with + are temporaries whose c_str() lives until
    // the end of the whole RunCases call, so such a list has to be written inside the call; kept
    // in a variable first, its pointers would dangle.
    struct Case {
        const char* fScript;
        const char* fExpected;
    };

    void RunCases(const std::vector<Case>& cases)
    {
        // EXPECT lets the remaining cases run after one has failed, and the script itself is shown
        // as the label.
        for (const Case& each : cases) EXPECT_EQ(Run(each.fScript), each.fExpected) << each.fScript;
    }

    // Whether `text` occurs in what the script answered.
    void ExpectIn(const std::string& script, const std::string& text)
    {
        // Searches the answer whether the script failed or not, so the text looked for has to be
        // one that a successful result would not contain.
        const std::string answer = Run(script);
        EXPECT_NE(answer.find(text), std::string::npos) << script << "\n" << answer;
    }
};

TEST_F(LuaTableTest, ConstructionFromLuaTablesMarkupAndOtherTables)
{
    // A flat list makes one row. Rows may differ in length: the table is as wide as the longest,
    // and a missing cell reads as empty, so {'a'} above {1,2} gives "a |1 2". A table inside a row
    // ends that row, which is why the 'b' after {'x'} is lost while the next row is still read.
    RunCases({
        {"local t = TABLE.new() return t:rowcount() .. 'x' .. t:colcount() .. '[' .. tostring(t) .. ']'", "0x0[]"},
        {"local t = TABLE.new({}) return t:rowcount() .. 'x' .. t:colcount() .. ' ' .. #t:totable()", "0x0 0"},
        {"return g(TABLE.new({{'a','b'},{'c','d'}}))", "a b|c d"},
        {"return tostring(TABLE.new({{'a','b'},{'c','d'}}))", "[1,1]a[1,2]b[2,1]c[2,2]d"},
        {"return g(TABLE.new({'a','b'}))", "a b"},
        {"local t = TABLE.new({{'a','b'},{'c'}}) return t:colcount() .. ' ' .. t:rowcount()", "2 2"},
        {"return g(TABLE.new({{'a'},{1,2}}))", "a |1 2"},
        {"return g(TABLE.new({{'a',{'x'},'b'},{'c'}}))", "a|c"},
        {"return g(TABLE.new({'a',{'x'}}))", "a"},
        {"return g(TABLE.new('<p>x</p><table><tr><td>1</td></tr></table>'))", "1"},
        {"return g(TABLE.new('<TABLE border=1><tr><th>H</th><td>2</td></tr></TABLE>'))", "H 2"},
        {"return g(TABLE.new(TABLE.new({{'a','b'}})))", "a b"},
    });
    // The whole tag name has to match: tablex is no table, while TABLE in capitals and with an
    // attribute was accepted above.
    ExpectIn("TABLE.new('<tablex>no</tablex>')", "failed to extract table");
    ExpectIn("TABLE.new('just text')", "failed to extract table");
    // The colon passes TABLE itself as the first argument and pushes the real one to second place,
    // which is what the message hints at.
    ExpectIn("TABLE:new({})", "bad argument #1 to 'new' (too many arguments, using :new instead of .new?)");
    ExpectIn("TABLE.new(true)", "Tabrova TABLE expected, got boolean");
}

TEST_F(LuaTableTest, CellsAreCheckedAndGrowTheTableWhenUsed)
{
    // Rows and columns below 1 are refused as soon as cell() is called. Positions beyond the table
    // are allowed, as the next check shows.
    ExpectIn("TABLE.new({{'a'}}):cell(0, 1)", "bad argument #1 to 'cell' (row out of range)");
    ExpectIn("TABLE.new({{'a'}}):cell(1, 0)", "bad argument #2 to 'cell' (column out of range)");
    ExpectIn("TABLE.new({{'a'}}):cell(1.5, 1)", "number has no integer representation");
    // Asking for cell(100, 100) leaves the table at 2 rows. Reading the cell's content is what
    // grows it to 100 by 100, so even a read can change the table's size.
    EXPECT_EQ(Run("local t = TABLE.new({{'a','b'},{'c','d'}}) local c = t:cell(100, 100) local before = t:rowcount() "
                  "return before .. ' [' .. c:getcontent() .. '] ' .. t:rowcount() .. ' ' .. t:colcount()"),
              "2 [] 100 100");
    EXPECT_EQ(Run("local t = TABLE.new({{'a','b'}}) t:getcell(1, 2):setcontent('x') t:cell(1, 1).price = 'v' "
                  "return g(t) .. ' ' .. tostring(t:cell(1, 2))"),
              "price x x");
}

// In the last case t sorts its columns as numbers, 9 10 100. The copy lacks that setting and
// compares as text, where 10 and 100 both come before 9.
TEST_F(LuaTableTest, ACopyKeepsSpansAndHeadersButNotSortSettings)
{
    RunCases({
        // The span makes the one cell two columns wide.
        {"local t = TABLE.new('<table><tr><td colspan=\"2\">H</td></tr></table>') return TABLE.new(t):colcount()", "2"},
        // A row of empty header cells is kept, so the flag came along.
        {"local t = TABLE.new('<table><tr><th></th></tr><tr><td></td></tr></table>') local u = TABLE.new(t) "
         "u:removeemptyrows() return u:rowcount()",
         "1"},
        {"local t = TABLE.new({{'10','9','100'}}) t:setsorttype('numeric', true) local u = TABLE.new(t) "
         "u:sortcols(1) t:sortcols(1) return g(t) .. ' / ' .. g(u)",
         "9 10 100 / 10 100 9"},
    });
}

TEST_F(LuaTableTest, AttributeTablePivotsKeysAgainstNames)
{
    // The three arguments are the columns of key, name and value. Keys become rows and names
    // become columns, in the order they are first met. K2 has no size, so its cell stays empty,
    // and when K/a comes twice the later value, 2, wins.
    RunCases({
        {"local t = TABLE.new({{'K1','colour','red'},{'K1','size','10'},{'K2','colour','blue'}}) "
         "return tostring(t:newatrributetable(1, 2, 3))",
         "[1,1][1,2]colour[1,3]size[2,1]K1[2,2]red[2,3]10[3,1]K2[3,2]blue[3,3]"},
        {"local t = TABLE.new({{'K','a','1'},{'K','a','2'}}) return g(t:newatrributetable(1, 2, 3))", " a|K 2"},
    });
    ExpectIn("TABLE.new({{'a','b'}}):newatrributetable(1, 2, 3)", "column 3 out of range (1-2)");
}

TEST_F(LuaTableTest, SqlGoesThroughTheRelationalModule)
{
    // The test fills a database file through SQLite itself and closes it before the script's query
    // goes through the relational module, so the rows asked for do not depend on the code under
    // test.
    const auto database = fSandbox / "parts.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE parts(Name TEXT, Qty INTEGER);"
                           "INSERT INTO parts VALUES('Bolt', 4), ('Nut <M2>', 9);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    RelationalModuleDouble::Databases()[""] = database.string();
    // Cells hold markup, so the angle brackets of a value from the query arrive as entities.
    // Otherwise M2 would be read as a tag.
    EXPECT_EQ(Run("return g(TABLE.newsql('SELECT Name, Qty FROM parts ORDER BY Qty'))"), "Bolt 4|Nut &lt;M2&gt; 9");
    // The database engine's own message follows the fixed first part, so a script's author learns
    // which table is absent.
    ExpectIn("TABLE.newsql('SELECT * FROM nowhere')", "error executing query:no such table: nowhere");
    ExpectIn("TABLE.newsql({})", "bad argument #1 to 'newsql' (invalid string)");
}

// Without the spreadsheet provider, so that the reading double is the one named "Excel".
class LuaTableReadingTest : public LuaTableTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override { return {}; }
};

TEST_F(LuaTableReadingTest, WorkbooksAreReadThroughTheExcelProvider)
{
    ExpectIn("TABLE.newsql('SELECT 1')", "relational module not available");
    // The file is looked for before the provider: a path that does not exist is reported as such
    // although no provider is there yet. Once the file exists, the missing provider is what the
    // script hears about.
    ExpectIn("TABLE.newexcel('" + (fSandbox / "none.xlsx").string() + "')", "file not found: ");
    const auto workbook = fSandbox / "book.xlsx";
    std::ofstream(workbook) << "Size\tPrice\nM\t20\n";
    ExpectIn("TABLE.newexcel('" + workbook.string() + "')", "excel data provider not available");
    // Registered in the middle of the test, so the same workbook is first refused and then read.
    RegisterTestDataProviders<WorkbookReadingDouble>({"Excel"});
    EXPECT_EQ(Run("return g(TABLE.newexcel('" + workbook.string() + "'))"), "Size Price|M 20");
    // Opening the stream again empties the file, so the damaged line is the first thing the double
    // reads.
    std::ofstream(workbook) << "broken\n";
    ExpectIn("TABLE.newexcel('" + workbook.string() + "')", "the workbook is damaged");
}

TEST_F(LuaTableTest, ExportedWorkbooksReadBackCellForCell)
{
    const auto workbook = fSandbox / "out.xlsx";
    EXPECT_EQ(Run("local t = TABLE.new({{'Name','Price'},{'Bolt \xc3\xa9','1.50'},{'','x'}}) t:exportexcel('" +
                  workbook.string() + "') t:exportexcel('') return 'ok'"),
              "ok");
    // Another program reads the file, so a mistake shared by this writer and its reader would
    // still show. The text 1.50 was stored as the number 1.5, the empty cell comes back as null,
    // and the accented letter is escaped by json.dumps.
    EXPECT_EQ(
        CommandOutput("/usr/bin/python3 -c \"import openpyxl,json,sys; s=openpyxl.load_workbook(sys.argv[1]).active; "
                      "print(json.dumps([[c.value for c in r] for r in s.iter_rows()]))\" " +
                      workbook.string()),
        "[[\"Name\", \"Price\"], [\"Bolt \\u00e9\", 1.5], [null, \"x\"]]\n");
    // The folder does not exist, so the file cannot be made and the script is told.
    ExpectIn("TABLE.new({{'a'}}):exportexcel('" + (fSandbox / "no" / "t.xlsx").string() + "')", "export failed : ");
    // Read back through the provider, from the host's form of the path as well as the POSIX one.
    const std::string hostPath = FileUtils::SysFileToPMString(IDFile(workbook)).GetUTF8String();
    // The price returns as 1.5 because the workbook keeps a number and not the text 1.50. The
    // empty first cell of row 3 still counts, so x stays in column 2.
    EXPECT_EQ(Run("local t = TABLE.newexcel('" + hostPath + "') return t:rowcount() .. 'x' .. t:colcount() .. "
                  "tostring(t)"),
              "3x2[1,1]Name[1,2]Price[2,1]Bolt \xc3\xa9[2,2]1.5[3,1][3,2]x");
    EXPECT_EQ(Run("return tostring(TABLE.newexcel('" + workbook.string() + "'))"),
              Run("return tostring(TABLE.newexcel('" + hostPath + "'))"));
    // The file exists and has the right extension, so it passes the check for the file and is
    // refused for what it contains.
    const auto text = fSandbox / "notes.xlsx";
    std::ofstream(text) << "Name,Price";
    ExpectIn("TABLE.newexcel('" + text.string() + "')", "is no workbook (.xlsx): it is not a zip package");
    ExpectIn("TABLE.newexcel('" + (fSandbox / "none.xlsx").string() + "')", "file not found: ");
}

// A sort key is a column number, a list of columns in text such as '1,2', or a table with column,
// type and direction; later keys decide where earlier ones are equal. A type may also be the name
// of a Lua function, which has to be global to be found.
TEST_F(LuaTableTest, SortingRowsByKeysTypesAndRanges)
{
    // The rows start in reverse order, so a sorted part stands out. The end row is exclusive:
    // sortrows(1, 2, 5) orders rows 2 to 4 and leaves e and a where they are, 6 takes in the last
    // row, and 3, 3 is an empty range that changes nothing.
    const std::string five = "local t = TABLE.new({{'e'},{'d'},{'c'},{'b'},{'a'}}) ";
    // sortcols(1) orders by row 1 and moves whole columns, so x y z follow 5 1 9. Its direction is
    // the second argument of setsorttype: true ascends, and both false and no argument descend,
    // turning a c b into c b a. sortrows(1) still ascends when that argument is left out, as
    // 9|10|100 shows.
    RunCases({
        {(five + "t:sortrows(1) return g(t)").c_str(), "a|b|c|d|e"},
        {(five + "t:sortrows(1, 2, 5) return g(t)").c_str(), "e|b|c|d|a"},
        {(five + "t:sortrows(1, 2, 6) return g(t)").c_str(), "e|a|b|c|d"},
        {(five + "t:sortrows(1, 3, 3) return g(t)").c_str(), "e|d|c|b|a"},
        {"local t = TABLE.new({{'x','10'},{'y','9'},{'z','2'}}) "
         "t:sortrows({column=2, type='numeric', direction='desc'}) return g(t)",
         "x 10|y 9|z 2"},
        {"local t = TABLE.new({{'b','2'},{'a','1'},{'b','1'}}) t:sortrows('1,2') return g(t)", "a 1|b 1|b 2"},
        {"local t = TABLE.new({{'1','b'},{'2','a'},{'1','a'}}) "
         "t:sortrows({{column=2, direction='desc'}, {column=1, type='numeric'}}) return g(t)",
         "1 b|1 a|2 a"},
        // Equal without a language, so the second key decides.
        {"local t = TABLE.new({{'Apple','2'},{'apple','1'}}) t:sortrows('1,2') return g(t)", "apple 1|Apple 2"},
        {"local t = TABLE.new({{'10'},{'100'},{'9'}}) t:sortrows(1) return g(t)", "10|100|9"},
        {"local t = TABLE.new({{'10'},{'100'},{'9'}}) t:setsorttype('numeric') t:sortrows(1) return g(t)", "9|10|100"},
        {"local t = TABLE.new({{'Birnen'},{'\xc3\x84pfel'},{'Zitrone'}}) t:setsortlanguage('German') t:sortrows(1) "
         "return g(t)",
         "\xc3\x84pfel|Birnen|Zitrone"},
        {"function byLength(a, b) return #a < #b end local t = TABLE.new({{'ccc'},{'a'},{'bb'}}) "
         "t:sortrows({column=1, type='byLength'}) return g(t)",
         "a|bb|ccc"},
        {"function rev(a, b) return a > b end local t = TABLE.new({{'a'},{'c'},{'b'}}) t:setsortfunction('rev') "
         "t:sortrows(1) return g(t)",
         "c|b|a"},
        {"local t = TABLE.new({{'L'},{'S'},{'M'},{'S'}}) t:sortrowsbyvalue(1, {'S','M','L'}) return g(t)", "S|S|M|L"},
        {"local t = TABLE.new({{'5','1','9'},{'x','y','z'}}) t:setsorttype('alpha', true) t:sortcols(1) return g(t)",
         "1 5 9|y x z"},
        {"local t = TABLE.new({{'a','c','b'}}) t:setsorttype('alphanumeric') t:sortcols(1) return g(t)", "c b a"},
        {"local t = TABLE.new({{'2','10','1'}}) t:setsorttype('numeric', true) t:sortcols(1) return g(t)", "1 2 10"},
        {"local t = TABLE.new({{'2','10','1'}}) t:setsorttype('numeric', false) t:sortcols(1) return g(t)", "10 2 1"},
    });
    // With five rows 6 is the highest end, one past the last row, while a start of 6 is refused
    // two lines below.
    ExpectIn(five + "t:sortrows(1, 2, 7)", "sortrows (end row 7 is out of range 6)");
    ExpectIn(five + "t:sortrows(1, 4, 3)", "sortrows (end row 3 is less than start row 4)");
    ExpectIn(five + "t:sortrows(1, 6)", "row 6 out of range (1-5)");
    // The list is checked from its front, so column 2 of a table with one column is reported and
    // the x after it is not reached.
    ExpectIn(five + "t:sortrows('2,x')", "column 2 out of range (1-1)");
    ExpectIn(five + "t:sortrows({{column=1}, 'x'})", "invalid sort keys");
    ExpectIn(five + "t:setsorttype('date')", "Invalid sort type 'date', must be one of 'alphanumeric', 'numeric'");
    ExpectIn(five + "t:setsortfunction('missing')", "function missing does not exist");
    ExpectIn(five + "t:setsortlanguage('Klingon')", "Invalid language specified 'Klingon'. ");
    ExpectIn(five + "t:sortrowsbyvalue(1, 'S')", "bad argument #2 to 'sortrowsbyvalue' (invalid table)");
}

// A sort that fails must not leave the rows half moved. pcall catches the error inside the script,
// so that the same script can print the table afterwards; an uncaught error would end the run
// before that.
TEST_F(LuaTableTest, FailingComparisonsLeaveTheRowsAsTheyWere)
{
    const std::string table = "local t = TABLE.new({{'c'},{'a'},{'d'},{'b'}}) ";
    EXPECT_EQ(Run("function bad(a, b) error('no order here') end " + table +
                  "local ok, message = pcall(t.sortrows, t, {column=1, type='bad'}) "
                  "return tostring(ok) .. ' ' .. g(t) .. ' ' .. tostring(message:find('no order here') ~= nil)"),
              "false c|a|d|b true");
    // The comparison has to return a real boolean. The 1 would count as true in Lua, but here it
    // is refused and the message names the function.
    EXPECT_EQ(
        Run("function notbool(a, b) return 1 end " + table +
            "t:setsortfunction('notbool') local ok, message = pcall(t.sortrows, t, 1) return g(t) .. ' ' .. message"),
        "c|a|d|b callback notbool should return true or false");
    // The list gives no place to d, so the order is not defined for every row and the whole sort
    // is refused.
    EXPECT_EQ(
        Run(table + "local ok = pcall(t.sortrowsbyvalue, t, 1, {'a','b','c'}) return tostring(ok) .. ' ' .. g(t)"),
        "false c|a|d|b");
    ExpectIn(table + "t:sortrowsbyvalue(1, {'a','b','c'})", "sortrowsbyvalue missing value d");
    // A comparison that is no order at all: every row is still there, once.
    std::string rows = "{";
    // The rows are 300 different numbers, so a lost or doubled row changes the count of distinct
    // values below.
    for (int i = 0; i < 300; ++i) rows += "{'" + std::to_string(i) + "'},";
    rows += "}";
    // The comparison answers at random, which breaks what a sorting algorithm may assume. No order
    // is expected of it; the test counts distinct values and rows, and both must still be 300. The
    // fixed seed makes a failure repeatable on the same Lua.
    EXPECT_EQ(Run("math.randomseed(7) function coin(a, b) return math.random() < 0.5 end local t = TABLE.new(" + rows +
                  ") for i = 1, 20 do t:sortrows({column=1, type='coin'}) end t:setsortfunction('coin') t:sortrows(1) "
                  "t:sortcols(1) local seen = {} for _, r in ipairs(t:totable()) do seen[r[1]] = true end local n = 0 "
                  "for _ in pairs(seen) do n = n + 1 end return n .. ' ' .. t:rowcount()"),
              "300 300");
}

TEST_F(LuaTableTest, DistinctRowsColumnsAndContent)
{
    // The first of equal rows stays, so a 1, b 2 and c 4 remain. With two columns the cells are
    // compared one by one: ab, c and a, bc are different although they join to the same text.
    // distinctcontent empties a repeated cell instead of removing its row, and a range past the
    // edge does not grow the table. distinctbodyrows leaves the header out, so a body row H
    // survives beside it.
    RunCases({
        {"local t = TABLE.new({{'a','1'},{'b','2'},{'a','3'},{'c','4'},{'b','5'}}) t:distinctrows(1) return g(t)",
         "a 1|b 2|c 4"},
        {"local t = TABLE.new({{'ab','c'},{'a','bc'}}) t:distinctrows(1, 2) return g(t)", "ab c|a bc"},
        {"local t = TABLE.new({{'x','y','x','z'},{'1','2','3','4'}}) t:distinctcols(1) return g(t)", "x y z|1 2 4"},
        {"local t = TABLE.new({{'x','y'},{'x','z'}}) t:distinctcontent(1, 1, 100, 100) return tostring(t)",
         "[1,1]x[1,2]y[2,1][2,2]z"},
        {"local t = TABLE.new('<table><tr><th>H</th></tr><tr><td>a</td></tr><tr><td>a</td></tr><tr><td>H</td></tr>"
         "</table>') t:distinctbodyrows(1) return g(t)",
         "H|a|H"},
    });
    ExpectIn("TABLE.new({{'a'}}):distinctrows()", "no columns specified");
    ExpectIn("TABLE.new({{'a'}}):distinctrows(2)", "column 2 out of range (1-1)");
    ExpectIn("TABLE.new({{'a'}}):distinctcols()", "TABLE:distinctcols (no arguments)");
    // The end column lies before the start column, so this is no range at all, unlike a range that
    // is merely too large.
    ExpectIn("TABLE.new({{'a','b'}}):distinctcontent(1, 2, 1, 1)", "invalid cell range");
}

// A moved row or column ends up at the target's number: movecol(1, 3) gives B C A D. A copy is put
// in front of the target column: copycol(1, 3) gives A B A C D, and copycol(2, 2) doubles B.
// condensetocols keeps the columns named, in the order named, and may name one twice.
TEST_F(LuaTableTest, RowsAndColumnsAreInsertedMovedCopiedAndFolded)
{
    // insertcol(n) adds behind column n, so 0 means in front of the first. Two columns at 0 make
    // six, and insertcol(6) then adds a seventh at the end.
    const std::string abcd = "local t = TABLE.new({{'A','B','C','D'}}) ";
    // insertrow counts in the same way: a count of 0 adds nothing, and two rows behind row 1 give
    // a, empty, empty, b, c before n is written into row 2.
    const std::string three = "local t = TABLE.new({{'a'},{'b'},{'c'}}) ";
    // stackcolumns(3, 1) repeats one header column and fills rows three wide, so A to E become A
    // B, C D and E with an empty cell. combinecols joins empty cells too and gives "z-" unless its
    // last argument is false. append pads the shorter side with empty cells and leaves the other
    // table as it was, and rotate returns a new table.
    RunCases({
        {"local t = TABLE.new() t:insertrow(0) return t:rowcount()", "1"},
        {(three + "t:insertrow(3, 0) t:insertrow(1, 2) t:cell(2, 1):setcontent('n') return g(t)").c_str(), "a|n||b|c"},
        {(abcd + "t:insertcol(0, 2) t:insertcol(6) return tostring(t)").c_str(),
         "[1,1][1,2][1,3]A[1,4]B[1,5]C[1,6]D[1,7]"},
        {(abcd + "t:movecol(1, 3) return g(t)").c_str(), "B C A D"},
        {(abcd + "t:movecol(3, 1) return g(t)").c_str(), "C A B D"},
        {(abcd + "t:movecol(2, 2) return g(t)").c_str(), "A B C D"},
        {(abcd + "t:copycol(1, 3) return g(t)").c_str(), "A B A C D"},
        {(abcd + "t:copycol(3, 1) return g(t)").c_str(), "C A B C D"},
        {(abcd + "t:copycol(2, 2) return g(t)").c_str(), "A B B C D"},
        {(three + "t:moverow(1, 3) return g(t)").c_str(), "b|c|a"},
        {(three + "t:moverow(3, 1) return g(t)").c_str(), "c|a|b"},
        {(three + "t:removerow(2) return g(t)").c_str(), "a|c"},
        {(abcd + "t:removecol(2) return g(t)").c_str(), "A C D"},
        {(abcd + "t:condensetocols(3, 1) return g(t)").c_str(), "C A"},
        {(abcd + "t:condensetocols(2, 2) return g(t)").c_str(), "B B"},
        {(abcd + "local u = TABLE.new({{'x'},{'y'}}) t:append(u, 'top') return g(t)").c_str(), "x   |y   |A B C D"},
        {(abcd + "local u = TABLE.new({{'x'},{'y'}}) t:append(u, 'bottom') return g(t)").c_str(), "A B C D|x   |y   "},
        {(abcd + "local u = TABLE.new({{'x'},{'y'}}) t:append(u, 'left') return g(t)").c_str(), "x A B C D|y    "},
        {(abcd + "local u = TABLE.new({{'x'},{'y'}}) t:append(u, 'right') return g(t) .. ' ' .. g(u)").c_str(),
         "A B C D x|    y x|y"},
        {"local t = TABLE.new({{'a','b'},{'',''},{'c',''}}) t:collapserows(1) return g(t)", "a b|c "},
        {"local t = TABLE.new('<table><tr><th>H</th><th></th></tr><tr><td></td><td></td></tr></table>') "
         "t:removeemptyrows() local r = t:rowcount() t:removeemptycols() return r .. ' ' .. t:colcount()",
         "1 0"},
        {"local t = TABLE.new({{'a','b','c'},{'d','e','f'}}) local r = t:rotate() return g(r) .. ' / ' .. g(t)",
         "a d|b e|c f / a b c|d e f"},
        {"local t = TABLE.new({{'a','b'},{'','d'}}) t:combinerows(1, 2, ' ') return tostring(t)", "[1,1]a [1,2]b d"},
        {"local t = TABLE.new({{'x','y'},{'z',''}}) t:combinecols(1, 2, '-', false) return g(t)", "x-y|z"},
        {"local t = TABLE.new({{'x','y'},{'z',''}}) t:combinecols(1, 2, '-') return g(t)", "x-y|z-"},
        {"local t = TABLE.new({{'K','A','B','C','D','E'}}) t:stackcolumns(3, 1) return g(t)", "K A B|K C D|K E "},
        {"local t = TABLE.new({{'1','2','3','4','5'}}) t:stackcolumns(2) return g(t)", "1 2|3 4|5 "},
        {"local t = TABLE.new() t:stackcolumns(0) return 'nothing'", "nothing"},
        {(three + "t:hiderow(2) t:hidecol(1) return g(t)").c_str(), "a|b|c"},
    });
    // Inserting accepts 0 as a position, so the range named starts at 0. Moving, checked in the
    // last line of this test, needs an existing row and starts at 1.
    ExpectIn(three + "t:insertrow(4)", "row 4 out of range (0-3)");
    ExpectIn(three + "t:insertrow(1, -1)", "bad argument #2 to 'insertrow' (invalid row count)");
    ExpectIn(abcd + "t:insertcol(5)", "column 5 out of range (0-4)");
    // A column count of 0 is an error here, whereas insertrow above took a row count of 0 and did
    // nothing.
    ExpectIn(abcd + "t:insertcol(1, 0)", "invalid number of columns");
    ExpectIn(abcd + "t:append(t, 'top')", "cannot append self");
    // The position must be written in small letters; edge names such as 'TOP' are accepted in
    // either case.
    ExpectIn(abcd + "t:append(TABLE.new(), 'TOP')",
             "position(TOP) not recognized. Must be one of - top,bottom,left,right");
    ExpectIn(abcd + "t:append(TABLE.new(), 1)", "invalid position");
    ExpectIn(abcd + "t:condensetocols()", "no columns specified");
    ExpectIn(abcd + "t:collapserows()", "no valid column arguments");
    ExpectIn(abcd + "t:combinerows(1, 1, {})", "invalid string");
    // The header columns have to leave room for at least one stacked column, so 2 of 2 is too
    // many.
    ExpectIn(abcd + "t:stackcolumns(2, 2)", "header count out of range");
    ExpectIn(abcd + "t:stackcolumns(0)", "out of range");
    ExpectIn(abcd + "t:movecol(1, 5)", "column 5 out of range (1-4)");
    ExpectIn(three + "t:moverow(0, 1)", "row 0 out of range (1-3)");
}

// A script's table answers its column count from what it keeps between changes: after each
// kind of change a script makes, with the count asked for before it, it must be what a walk
// over every row finds.
TEST_F(LuaTableTest, TheColumnCountFollowsEveryChangeAScriptMakes)
{
    // One state and one table serve the whole list, because each change has to work on what the
    // changes before it left.
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    lua_State* L = processor.New_lua_State(kFalse);
    ASSERT_NE(L, nullptr);
    // Pushes a new table and also returns it, so the test can walk in C++ the very table the
    // scripts change. lua_setglobal takes it off the stack and keeps it reachable as t, which
    // keeps the pointer valid until the state is closed.
    ITBHTMLTable* table = TBLUACommandProcessor::Push_TBHTMLTable(L, nullptr, nullptr);
    ASSERT_NE(table, nullptr);
    lua_setglobal(L, "t");
    // The order matters. The third change rewrites every cell up to column 5, so all rows are 5
    // wide; the span of 3 at column 5 then makes row 2 7 wide, and removing that row has to bring
    // the count back to 5. Later steps rely on earlier ones in the same way, such as the removal
    // of the wide row just appended.
    const char* const changes[] = {
        "for r = 1, 4 do for c = 1, 3 do t:cell(r, c):setcontent(r .. '.' .. c) end end",
        "t:cell(2, 5):setcontent('wide')",
        "for r = 1, t:rowcount() do for c = 1, t:colcount() do "
        "t:cell(r, c):setcontent(t:cell(r, c):getcontent() .. '!') end end",
        "t:cell(2, 5):setcolspan(3)",
        "t:removerow(2)",
        "t:insertrow(0, 2)",
        "t:cell(3, 3):setcolspan(4)",
        "t:cell(3, 3):setcolspan(1)",
        "t:cell(1, 7):setcontent('z')",
        "t:sortrows(1)",
        "t:sortcols(1)",
        "t:insertcol(0, 2)",
        "t:removecol(1)",
        "t:movecol(1, 3)",
        "t:moverow(1, t:rowcount())",
        "t:copycol(1, 2)",
        "t:append(TABLE.new('<table><tr><td colspan=\"9\">H</td></tr></table>'), 'bottom')",
        "t:removerow(t:rowcount())",
        "t:append(TABLE.new({{'x'}, {'y'}}), 'right')",
        "t:combinecols(1, 2, '-')",
        "t:hiderow(1) t:hidecol(1)",
        "t:setrowstyle(2, 'Body')",
        "t:removeemptycols()",
        "t:condensetocols(2, 1)",
        "t:stackcolumns(1)",
        "t:distinctrows(1)",
        "t:removeemptyrows()",
    };
    for (const char* change : changes) {
        // Asks before the change so that a count is already kept. Without this the count below
        // might be worked out afresh, and a change that forgets to update it would go unnoticed.
        ASSERT_EQ(luaL_dostring(L, "return t:colcount()"), LUA_OK) << lua_tostring(L, -1);
        lua_pop(L, 1);
        ASSERT_EQ(luaL_dostring(L, change), LUA_OK) << change << ": " << lua_tostring(L, -1);
        ASSERT_EQ(luaL_dostring(L, "return t:colcount()"), LUA_OK) << lua_tostring(L, -1);
        // The walk goes over the rows themselves and does not use the kept count, so the two agree
        // only if the change was followed.
        EXPECT_EQ(lua_tointeger(L, -1), WidestRowByWalk(*table)) << change;
        lua_pop(L, 1);
    }
    TBLUACommandProcessor::luaClose(L);
}

TEST_F(LuaTableTest, CellsReadAndWriteContentSpansAndFormatting)
{
    // Cleansing pairs are applied in the order they were added: aa_xa becomes bb_xb, then b-xb,
    // and the third pair finds no a left. getcontent(true) shows that text, getcontent() the
    // stored one. A width given as a number or a plain numeral is in points, and one not set reads
    // as nil. A cell keeps its table alive, so it can still be read after the garbage collector
    // has run.
    RunCases({
        {"local t = TABLE.new() t:cell(5, 3):setcontent('v') return t:rowcount() .. ' ' .. tostring(t:cell(5, 3)) .. ' "
         "' "
         ".. #t:totable()[4]",
         "5 v 3"},
        {"local t = TABLE.new({{'aa_xa'}}) local c = t:cell(1, 1) c:setcleansing('a', 'b') c:setcleansing('b_', '-') "
         "c:setcleansing('a', 'c') return c:getcontent(true) .. ' ' .. c:getcontent() .. ' ' .. tostring(c)",
         "b-xb aa_xa aa_xa"},
        {"local c = TABLE.new({{'aa'}}):cell(1, 1) c:setcleansing('a', 'b') c:setcleansing('', '') "
         "return c:getcontent(true)",
         "aa"},
        {"local c = TABLE.new():cell(1, 1) local before = c:getwidth() c:setwidth(50) local a = c:getwidth() "
         "c:setwidth('141.73228') return tostring(before) .. ' ' .. a .. ' ' .. c:getwidth()",
         "nil 50 pt 141.732 pt"},
        {"local c = TABLE.new():cell(1, 1) c:setstyle('Price') c:setscriptlabel('L') c:setstrokeweight('TOP', 1) "
         "c:setstroketint('all', 50) c:setstrokeswatch('left', 'Black') c:setfill('Red') c:setuirgb(255, 0, 0) "
         "c:setheight(12) c:setminimumheight('10') c:setmergeoption('verticalmerge', 'ifcontentmatches') "
         "return c:getstyle() .. ' ' .. c:getscriptlabel()",
         "Price L"},
        {"local t = TABLE.new() local a = t:cell(1, 1) a:setstyle('S') a:setscriptlabel('x') local b = t:cell(1, 2) "
         "b:copyformatting(a) return b:getstyle() .. ' ' .. b:getscriptlabel() .. ' [' .. b:getcontent() .. ']'",
         "S x []"},
        {"local c = TABLE.new({{'a'}}):cell(1, 1) collectgarbage() collectgarbage() return c:getcontent()", "a"},
        // The position, not the cell: what comes there later, grown back when it is gone.
        {"local t = TABLE.new({{'a'},{'b'}}) local c = t:cell(1, 1) t:removerow(1) local now = c:getcontent() "
         "t:removerow(1) return now .. ' [' .. c:getcontent() .. '] ' .. t:rowcount()",
         "b [] 1"},
        {"local t = TABLE.new({{'x'}}) local c = t:cell(1, 1) c:setrowspan('x') c:setcolspan(2) c:setheader(true) "
         "local u = TABLE.new('<table><tr><th></th></tr></table>') return t:colcount() .. ' ' .. tostring((c:xml()))",
         "2 nil"},
    });
    // Edge names may be in any case, as 'TOP' showed above, but must be one of the list.
    ExpectIn("TABLE.new():cell(1, 1):setstrokeweight('middle', 1)",
             "Invalid type 'middle', must be one of 'top', 'bottom', 'left', 'right', 'all'");
    ExpectIn("TABLE.new():cell(1, 1):setstroketint('middle', 1)", "'left', 'right', 'all)");
    // Merge options are matched letter by letter: the same word in small letters was accepted
    // above.
    ExpectIn("TABLE.new():cell(1, 1):setmergeoption('verticalmerge', 'IfContentMatches')",
             "Invalid merge option specified");
    ExpectIn("TABLE.new():cell(1, 1):setmergeoption('diagonal', 'none')", "Invalid merge option specified");
    // A flag has to be a boolean; the number 1 is refused although Lua itself would treat it as
    // true.
    ExpectIn("TABLE.new():cell(1, 1):setheader(1)", "invalid boolean");
    ExpectIn("TABLE.new():cell(1, 1):getcontent(1)", "invalid boolean");
    ExpectIn("TABLE.new():cell(1, 1):setwidth('wide')", "cannot convert wide to points");
    ExpectIn("TABLE.new():cell(1, 1):setcontent({})", "invalid string");
    ExpectIn("TABLE.new():cell(1, 1):copyformatting({})", "Tabrova CELL expected");
    // Called with a dot, the method gets the empty table as its object, so the type of the object
    // has to be checked as well as the arguments.
    ExpectIn("CELL.getcontent({})", "Tabrova CELL expected");
}

TEST_F(LuaTableTest, LookupsFindCellsByTextOrExpression)
{
    // Two rows with the key in column 1 and the price in column 3, so a right answer cannot come
    // from a neighbouring column.
    const std::string prices = "local t = TABLE.new({{'A1','x','10'},{'A2','y','20'}}) ";
    // Index lookups return the first match, respect case and give -1 for none. A lookup compares
    // the whole text unless its last argument is false, which makes the text a regular expression:
    // A[2-3] then finds A2. The extra parentheses cut the answer to exactly one value, nil if need
    // be, for tostring. jointable adds all columns of the first matching row, K2 x y, and leaves
    // them empty for K1.
    RunCases({
        {"local t = TABLE.new({{'Name','Price','Price'}}) return t:getcolindex(1, 'Price') .. ' ' .. "
         "t:getcolindex(1, 'price') .. ' ' .. t:getrowindex(2, 'Price')",
         "2 -1 1"},
        {(prices + "return t:vlookup(1, 'A2', 3)").c_str(), "20"},
        {(prices + "return tostring((t:vlookup(1, 'A9', 3)))").c_str(), "nil"},
        {(prices + "return t:vlookup(1, 'A[2-3]', 3, false)").c_str(), "20"},
        {(prices + "return tostring((t:vlookup(1, 'A[2-3]', 3)))").c_str(), "nil"},
        {"local t = TABLE.new({{'Colour','Size'},{'red','M'}}) return t:hlookup(1, 'Size', 2)", "M"},
        {"local t = TABLE.new({{'K1','a'},{'K2','b'}}) local u = TABLE.new({{'K2','x','y'},{'K2','z','w'}}) "
         "t:jointable(u, 1, 1) return tostring(t) .. ' ' .. g(u)",
         "[1,1]K1[1,2]a[1,3][1,4][1,5][2,1]K2[2,2]b[2,3]K2[2,4]x[2,5]y K2 x y|K2 z w"},
    });
    // The lone bracket is a fault only as an expression, so the last argument false is needed to
    // reach this message.
    ExpectIn(prices + "t:vlookup(1, '(', 3, false)", "invalid regular expression");
    ExpectIn(prices + "t:vlookup(4, 'A2', 3)", "column 4 out of range (1-3)");
    ExpectIn(prices + "t:vlookup(1, {}, 3)", "invalid string");
    ExpectIn(prices + "t:hlookup(1, 'A2', 3)", "row 3 out of range (1-2)");
    ExpectIn(prices + "t:jointable(t, 1, 1)", "can't join to self");
    ExpectIn(prices + "t:jointable(TABLE.new({{'a'}}), 1, 2)", "column 2 out of range (1-1)");
    ExpectIn(prices + "t:userow(1)", "Not a valid table");
    ExpectIn(prices + "t:select(3)", "row 3 out of range (1-2)");
}

TEST_F(LuaTableTest, PresentMakesTheTableTheRunsResultUntilPrintingAgain)
{
    Utils<ITBUtils> utils;
    ASSERT_TRUE(utils);
    PMString error;
    // The query's reference passes to the holder, hence kFalse. present() comes after print()
    // here, and the later of the two decides what the run returns.
    TBRefCountedPtr<ITBHTMLTable> presented(
        utils->QueryLUATable(LUATABLEText("print('before') TABLE.new({{'a','b'}}):present()"), nullptr, nullptr, nullptr,
                             &error, nullptr, TBLUACommandProcessor::kAllCommands),
        kFalse);
    ASSERT_TRUE(presented) << error.GetUTF8String();
    // GetCell counts from 0 and takes the column first, so (1, 0) is the second cell of the first
    // row.
    EXPECT_EQ(presented->GetCell(1, 0).fText.GetUTF8String(), "b");
    TBRefCountedPtr<ITBHTMLTable> console(
        utils->QueryLUATable(LUATABLEText("TABLE.new({{'a','b'}}):present() print('after')"), nullptr, nullptr, nullptr, &error,
                             nullptr, TBLUACommandProcessor::kAllCommands),
        kFalse);
    ASSERT_TRUE(console) << error.GetUTF8String();
    // Printing after present() brings the printed output back as the result, itself a table whose
    // first cell holds the line.
    EXPECT_EQ(console->GetCell(0, 0).fText.GetUTF8String(), "after");
    ExpectIn("TABLE.new({{'a'}}):insert()", "command called out of context");
    ExpectIn("TABLE.new({{'a'}}):insert(CONTENT.new(0, 1), 0)", "command called out of context");
    // The type of the argument is checked before the context: the empty table gets this message,
    // and a real CONTENT above gets as far as the one about the context.
    ExpectIn("TABLE.new({{'a'}}):insert({}, 0)", "Tabrova CONTENT expected");
}

TEST_F(LuaTableTest, StylesAndOptionsAreCheckedAndKept)
{
    // A cleansing pair for a row reaches each of its cells: aa and ba both become bb. The style
    // range runs past the last column, yet the table stays 2 by 2 and row 2 keeps Body.
    // entitydecode and entityencode undo each other for the ampersand. Setting the header count
    // back to 0 is allowed, and column types may be written in capitals.
    RunCases({
        {"local t = TABLE.new({{'a','b'},{'c','d'}}) t:setcoltype(2, 'IMAGE') t:setsorttype('numeric') "
         "t:setcoltype(2, 'text') t:setsorttype('alpha', true) t:sortcols(1) return g(t)",
         "a b|c d"},
        {"local t = TABLE.new({{'aa','ba'}}) t:setrowcleansing(1, 'a', 'b') t:setrowcleansing(1, 'a', 'b') "
         "t:setrowcleansing(1, 'a', 'c') return t:cell(1, 1):getcontent(true) .. t:cell(1, 2):getcontent(true)",
         "bbbb"},
        {"local t = TABLE.new({{'aa'},{'xa'}}) t:setcolcleansing(1, 'a', 'b') t:setcolcleansing(1, '', '') "
         "return t:cell(2, 1):getcontent(true)",
         "xa"},
        {"local t = TABLE.new({{'a','b'},{'c','d'}}) t:setrowstyle(2, 'Body') t:setcellstylerange('x', 0, 99, 0, 1) "
         "return t:cell(1, 2):getstyle() .. t:cell(2, 2):getstyle() .. ' ' .. t:rowcount() .. t:colcount()",
         "xBody 22"},
        {"local t = TABLE.new({{'a'}}) t:setstyle('Grid') t:setscriptlabel('L') t:setcols() return t:getstyle()",
         "Grid"},
        {"local t = TABLE.new({{'a'},{'b'},{'c'}}) t:setheaderrowcount(1) t:setheaderrowcount(0) "
         "t:setfooterrowcount(1) t:removeemptyrows() return t:rowcount()",
         "3"},
        {"local t = TABLE.new({{'1 &amp; 2'}}) t:entitydecode() local d = t:cell(1, 1):getcontent() t:entityencode() "
         "return d .. ' ' .. t:cell(1, 1):getcontent()",
         "1 & 2 1 &amp; 2"},
        {"local t = TABLE.new({{'a','b'}}) t:setcolwidthoption(1, 'fittotext', 10000, 1) t:setcolwidthoption(2, "
         "'fixed') "
         "t:setupdatetype('recreate') t:setrowstroke(1, 'TOP', 2) t:setrowkeepwithnext(1, true) "
         "t:setrowkeepwithnext(1, true) return 'ok'",
         "ok"},
    });
    const std::string t = "local t = TABLE.new({{'a','b'}}) ";
    ExpectIn(t + "t:setcoltype(1, 'date')", "invalid column type 'date', must be one of 'image', 'text'");
    // A footer count of 0 is refused, although the header count may be 0.
    ExpectIn(t + "t:setfooterrowcount(0)", "row 0 out of range (1-1)");
    ExpectIn(t + "t:setheaderrowcount(2)", "row 2 out of range (1-1)");
    ExpectIn(t + "t:setrowstroke(1, 'middle', 1)",
             "Invalid edge argument 'middle'. Must be one of 'top', 'bottom', 'left', 'right', 'all'");
    ExpectIn(t + "t:setrowstroke(1, 2, 1)", "invalid string");
    ExpectIn(t + "t:setupdatetype('rebuild')", "invalid update type");
    // Width options are case sensitive: 'fixed' passed above, 'Fixed' does not.
    ExpectIn(t + "t:setcolwidthoption(1, 'Fixed')", "invalid width option");
    ExpectIn(t + "t:setcolwidthoption(1, 3)", "invalid string");
    ExpectIn(t + "t:setstyle({})", "invalid string");
}

TEST_F(LuaTableTest, KeepWithNextAndColumnWidthsReachTheTableModel)
{
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    lua_State* state = processor.New_lua_State(kFalse);
    ASSERT_TRUE(state);
    // The script returns the table for the C++ checks and also keeps it as the global T, because
    // the calls further down come from separate chunks that cannot see the local t.
    ASSERT_EQ(luaL_dostring(state,
                            "local t = TABLE.new({{'a','b'},{'c','d'}}) "
                            "t:setcolwidthoption(1, 'fittotext', 10000, 1) "
                            "t:setcolwidthoption(2, 'fittotext', '20pt') t:setcolwidthoption(2, 'variable') "
                            "t:cell(2, 1):xml() t:setrowkeepwithnext(2, true) t:setrowkeepwithnext(2, true) "
                            "t:setupdatetype('populateasis') T = t return t"),
              LUA_OK)
        << lua_tostring(state, -1);
    ITBHTMLTable* table = TBLUACommandProcessor::l_CheckTABLE(state, -1)->GetTable();
    const K2Vector<TBTableColumnOptions> options = table->GetColumnOptions();
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[0].GetWidthOption(), TBTableColumnOptions::eColumnWidthFitToText);
    // The widths 1 and 10000 were given and come back as 3 and 8640, so values outside the limits
    // are pulled to the nearest one and not refused.
    EXPECT_EQ(::ToDouble(options[0].GetMinimumWidth()), 3);
    EXPECT_EQ(::ToDouble(options[0].GetMaximumWidth()), 8640);
    EXPECT_EQ(options[1].GetWidthOption(), TBTableColumnOptions::eColumnWidthVariable);
    // The 20 points came with the earlier call for this column. The later change to 'variable'
    // gave no width and left them alone.
    EXPECT_EQ(::ToDouble(options[1].GetMinimumWidth()), 20);
    ITBCellFormattingOptions* kept = table->GetCell(1, 1).GetFormattingOptions();
    // The script set the flag twice, and the value is still that of a single call: the bit is set,
    // neither added nor toggled.
    EXPECT_EQ(kept->GetRowFlags(), 4);
    // Sets another bit from C++, so that the script's calls can be seen to touch their own alone:
    // 4 and 1 make 5, true leaves 5, and false takes off the 4 and leaves 1.
    kept->SetRowFlags(kept->GetRowFlags() | 1);
    ASSERT_EQ(luaL_dostring(state, "T:setrowkeepwithnext(2, true)"), LUA_OK);
    EXPECT_EQ(kept->GetRowFlags(), 5) << "the other bits stay";
    ASSERT_EQ(luaL_dostring(state, "T:setrowkeepwithnext(2, false)"), LUA_OK);
    EXPECT_EQ(kept->GetRowFlags(), 1);
    // The table has population data once a script has set the update type, and the strategy is
    // read from there.
    ASSERT_TRUE(table->GetPopulationData());
    EXPECT_EQ(table->GetPopulationData()->GetTabularFieldSettings().fUpdateStrategy, 4);
    TBLUACommandProcessor::luaClose(state);
}

// With the workspace's reports folder in the sandbox, and the browser's openings recorded.
class LuaTableReportTest : public LuaTableTest {
protected:
    void SetUp() override
    {
        // A fatal failure inside the base set-up returns from that function alone. The macro ends
        // this one as well, so the session is not used when the host did not start.
        ASSERT_NO_FATAL_FAILURE(LuaTableTest::SetUp());
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        ASSERT_TRUE(preferences);
        // The project home is what leads the reports into the sandbox, so a test run writes
        // nothing into a real user's folder.
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox)));
        fReports = fSandbox / "Tabrova Zodi Reports";
        InterfacePtr<ISessionEnvironment> environment(GetExecutionContextSession(), IID_ISESSIONENVIRONMENT);
        ASSERT_TRUE(environment);
        environment->SetLocaleFeatureSet(ISessionEnvironment::kDesktopFeatureSet);
        // Clears what the set-up recorded, so that an opening found in the record later comes from
        // the script.
        HeadlessUser::Get().ClearRecord();
    }

    std::filesystem::path fReports;
};

TEST_F(LuaTableReportTest, ReportsAreWrittenUnderPlainNamesOnly)
{
    // The header cells give the key names of the report, and the price already holds an entity,
    // which shows whether the export escapes it a second time.
    const std::string sizes =
        "local t = TABLE.new('<table><tr><th>Size</th><th>Price</th></tr><tr><td>S</td>"
        "<td>10</td></tr><tr><td>M</td><td>12 &amp; up</td></tr></table>') ";
    EXPECT_EQ(Run(sizes + "t:cell(2, 1):setstyle('Small') t:exportxml('Sizes') t:exportxml('') return 'ok'"), "ok");
    const auto xml = fReports / "Sizes.xml";
    ASSERT_TRUE(std::filesystem::exists(xml));
    // xmllint prints nothing for a well-formed file, and the error stream is joined in, so an
    // empty text means that the file could be parsed.
    EXPECT_EQ(CommandOutput("xmllint --noout '" + xml.string() + "' 2>&1"), "");
    // Three rows give two entries: the header row supplies the keys and is no entry itself.
    EXPECT_EQ(CommandOutput("xmllint --xpath 'count(//entry)' '" + xml.string() + "'"), "2\n");
    // The value reads as a plain ampersand once the file is parsed, so the entity in the cell was
    // decoded or kept, not escaped twice.
    EXPECT_EQ(
        CommandOutput("xmllint --xpath 'string(//entry[2]/keyvalue[@key=\"Price\"]/@value)' '" + xml.string() + "'"),
        "12 & up\n");
    // Row 2 of the script's table is the first entry, and the style set on its first cell appears
    // under the key Size.
    EXPECT_EQ(
        CommandOutput("xmllint --xpath 'string(//entry[1]/keyvalue[@key=\"Size\"]/@style)' '" + xml.string() + "'"),
        "Small\n");
    size_t written = 0;
    // Counts the files other than Sizes.xml; the comparison adds 1 for each of them.
    for (const auto& entry : std::filesystem::directory_iterator(fReports)) written += entry.path() != xml;
    EXPECT_EQ(written, 1u) << "the report and its stylesheet only";
    // Names with a separator, a colon or a step to the parent folder are refused. The four
    // backslashes are two in the script's source and one in the Lua string.
    for (const char* name : {"../x", "a/b", "..", "c:d", "a\\\\b"}) {
        ExpectIn(sizes + "t:exportxml('" + name + "')", "invalid report name");
        ExpectIn(sizes + "document = nil t:exportxml('ok') return 'ok'", "ok");
    }
    // These are the places where "../x" and "a/b" could have ended up, had the export used the
    // name as a path or cut it down to its last part.
    EXPECT_FALSE(std::filesystem::exists(fSandbox / "x.xml"));
    EXPECT_FALSE(std::filesystem::exists(fReports / "b.xml"));
    EXPECT_EQ(Run(sizes + "t:openinbrowser() return 'shown'"), "shown");
    EXPECT_TRUE(std::filesystem::exists(fReports / "report.xml"));
    // The browser is not started here; the headless user records the opening, and the dump shows
    // which page was asked for.
    EXPECT_NE(HeadlessUser::Get().Dump().find("report.html"), std::string::npos) << HeadlessUser::Get().Dump();
    ExpectIn(sizes + "t:exportxml({})", "string expected");
}

TEST_F(LuaTableTest, EmbeddedCommandsComputeCellsForTheRunsRecord)
{
    // The record is made by hand and kept alive by its holder for as long as the processor uses
    // it.
    TBRefCountedPtr<ITBRecord> record(new TBRecord(LUATABLEText("K1")), kTrue);
    auto* field = new TBField(LUATABLEText("Name"), LUATABLEText("abcdef"));
    field->SetFormattedContentAsOK(LUATABLEText("abcdef"));
    record->AddField(field);
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    // Has to be set before the run, because the name in LEFTSTR(Name,2) is looked up in the
    // processor's record.
    processor.SetRecord(record.get());
    K2Vector<TBLUACommandProcessor::Variable> variables;
    PMString result;
    // Text that is no command stays as it is. LEFTSTR(Name,2) takes the first two letters of
    // abcdef and leaves ab in its cell. The length -1 makes the third command fail, which does not
    // fail the run.
    ASSERT_TRUE(processor.RunCommand(
        LUATABLEText(std::string(kPrelude) + "local t = TABLE.new({{'plain', 'LEFTSTR(Name,2)', 'LEFTSTR(Name,-1)'}}) "
                                     "t:processembeddedcommands() return g(t)"),
        variables, &result))
        << result.GetUTF8String();
    EXPECT_EQ(result.GetUTF8String(), "plain ab LEFTSTR(Name,-1)") << "a failing command keeps its text";
}

}  // namespace
