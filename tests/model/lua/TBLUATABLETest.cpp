// Script tables: built from Lua tables, markup, SQL and workbooks, sorted, reshaped and
// read back, with every argument checked before the table changes.

#include "CommandOutput.h"
#include "ITBClassFactory.h"
#include "ITBHTMLTable.h"
#include "ITBTabularData.h"
#include "ModelHostTest.h"
#include "RelationalModuleDouble.h"
#include "TBLUACommandProcessor.h"
#include "TBRefCountedPtr.h"
#include "TBSpreadsheetProvider.h"
#include "TBTestDataProvider.h"
#include "objectmodel/Utils.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Lua helpers prepended to every script: a table's rows as "a b|c d".
const char* const kPrelude =
    "local function g(t) local o = {} for _, r in ipairs(t:totable()) do o[#o + 1] = table.concat(r, ' ') end "
    "return table.concat(o, '|') end ";

// Reads a workbook as the "Excel" provider would: here a text file of tab-separated lines.
class WorkbookReadingDouble : public TBTestDataProvider {
public:
    using TBTestDataProvider::TBTestDataProvider;
    ITBTabularData* QueryTabularData(PMString& error) override
    {
        std::ifstream in(GetSpecifier().GetUTF8String());
        std::string line;
        Utils<ITBClassFactory> factory;
        TBRefCountedPtr<ITBHTMLTable> table(factory->NewHTMLTable(), kTrue);
        for (int32 row = 0; std::getline(in, line); ++row) {
            if (line == "broken") {
                error.SetUTF8String("the workbook is damaged");
                return nullptr;
            }
            std::stringstream cells(line);
            std::string cell;
            for (int32 column = 0; std::getline(cells, cell, '\t'); ++column)
                table->GetCell(column, row).fText.SetUTF8String(cell);
        }
        ITBTabularData* data = factory->NewTabularData();
        data->AddRef();
        data->IngestTable(table.get());
        return data;
    }
};

class LuaTableTest : public ModelHostTest {
protected:
    LuaTableTest() : ModelHostTest("luatable") {}

    std::vector<PlugIn*> ExtraPlugIns() const override
    {
        return {RelationalModuleDouble::GetPlugIn(), TBSpreadsheetProviderPlugIn()};
    }

    std::string Run(const std::string& script)
    {
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        K2Vector<TBLUACommandProcessor::Variable> variables;
        PMString text;
        text.SetUTF8String(kPrelude + script);
        PMString result;
        const bool ran = processor.RunCommand(text, variables, &result) != 0;
        const std::string out = result.GetUTF8String();
        return ran ? out : "error: " + out.substr(0, out.find("\n\n"));
    }

    struct Case {
        const char* fScript;
        const char* fExpected;
    };

    void RunCases(const std::vector<Case>& cases)
    {
        for (const Case& each : cases) EXPECT_EQ(Run(each.fScript), each.fExpected) << each.fScript;
    }

    // Whether `text` occurs in what the script answered.
    void ExpectIn(const std::string& script, const std::string& text)
    {
        const std::string answer = Run(script);
        EXPECT_NE(answer.find(text), std::string::npos) << script << "\n" << answer;
    }
};

TEST_F(LuaTableTest, ConstructionFromLuaTablesMarkupAndOtherTables)
{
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
    ExpectIn("TABLE.new('<tablex>no</tablex>')", "failed to extract table");
    ExpectIn("TABLE.new('just text')", "failed to extract table");
    ExpectIn("TABLE:new({})", "bad argument #1 to 'new' (too many arguments, using :new instead of .new?)");
    ExpectIn("TABLE.new(true)", "Tabrova TABLE expected, got boolean");
}

TEST_F(LuaTableTest, CellsAreCheckedAndGrowTheTableWhenUsed)
{
    ExpectIn("TABLE.new({{'a'}}):cell(0, 1)", "bad argument #1 to 'cell' (row out of range)");
    ExpectIn("TABLE.new({{'a'}}):cell(1, 0)", "bad argument #2 to 'cell' (column out of range)");
    ExpectIn("TABLE.new({{'a'}}):cell(1.5, 1)", "number has no integer representation");
    EXPECT_EQ(Run("local t = TABLE.new({{'a','b'},{'c','d'}}) local c = t:cell(100, 100) local before = t:rowcount() "
                  "return before .. ' [' .. c:getcontent() .. '] ' .. t:rowcount() .. ' ' .. t:colcount()"),
              "2 [] 100 100");
    EXPECT_EQ(Run("local t = TABLE.new({{'a','b'}}) t:getcell(1, 2):setcontent('x') t:cell(1, 1).price = 'v' "
                  "return g(t) .. ' ' .. tostring(t:cell(1, 2))"),
              "price x x");
}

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
         "100 10 9 / 10 100 9"},
    });
}

TEST_F(LuaTableTest, AttributeTablePivotsKeysAgainstNames)
{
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
    EXPECT_EQ(Run("return g(TABLE.newsql('SELECT Name, Qty FROM parts ORDER BY Qty'))"), "Bolt 4|Nut &lt;M2&gt; 9");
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
    ExpectIn("TABLE.newexcel('" + (fSandbox / "none.xlsx").string() + "')", "file not found: ");
    const auto workbook = fSandbox / "book.xlsx";
    std::ofstream(workbook) << "Size\tPrice\nM\t20\n";
    ExpectIn("TABLE.newexcel('" + workbook.string() + "')", "excel data provider not available");
    RegisterTestDataProviders<WorkbookReadingDouble>({"Excel"});
    EXPECT_EQ(Run("return g(TABLE.newexcel('" + workbook.string() + "'))"), "Size Price|M 20");
    std::ofstream(workbook) << "broken\n";
    ExpectIn("TABLE.newexcel('" + workbook.string() + "')", "the workbook is damaged");
}

TEST_F(LuaTableTest, ExportedWorkbooksReadBackCellForCell)
{
    const auto workbook = fSandbox / "out.xlsx";
    EXPECT_EQ(Run("local t = TABLE.new({{'Name','Price'},{'Bolt \xc3\xa9','1.50'},{'','x'}}) t:exportexcel('" +
                  workbook.string() + "') t:exportexcel('') return 'ok'"),
              "ok");
    EXPECT_EQ(
        CommandOutput("/usr/bin/python3 -c \"import openpyxl,json,sys; s=openpyxl.load_workbook(sys.argv[1]).active; "
                      "print(json.dumps([[c.value for c in r] for r in s.iter_rows()]))\" " +
                      workbook.string()),
        "[[\"Name\", \"Price\"], [\"Bolt \\u00e9\", \"1.50\"], [null, \"x\"]]\n");
    ExpectIn("TABLE.new({{'a'}}):exportexcel('" + (fSandbox / "no" / "t.xlsx").string() + "')", "export failed : ");
}

TEST_F(LuaTableTest, SortingRowsByKeysTypesAndRanges)
{
    const std::string five = "local t = TABLE.new({{'e'},{'d'},{'c'},{'b'},{'a'}}) ";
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
        {"local t = TABLE.new({{'2','10','1'}}) t:setsorttype('numeric', true) t:sortcols(1) return g(t)", "10 2 1"},
    });
    ExpectIn(five + "t:sortrows(1, 2, 7)", "sortrows (end row 7 is out of range 6)");
    ExpectIn(five + "t:sortrows(1, 4, 3)", "sortrows (end row 3 is less than start row 4)");
    ExpectIn(five + "t:sortrows(1, 6)", "row 6 out of range (1-5)");
    ExpectIn(five + "t:sortrows('2,x')", "column 2 out of range (1-1)");
    ExpectIn(five + "t:sortrows({{column=1}, 'x'})", "invalid sort specification");
    ExpectIn(five + "t:setsorttype('date')", "Invalid sort type 'date', must be one of 'alphanumeric', 'numeric'");
    ExpectIn(five + "t:setsortfunction('missing')", "function missing does not exist");
    ExpectIn(five + "t:setsortlanguage('Klingon')", "Invalid language specified 'Klingon'. ");
    ExpectIn(five + "t:sortrowsbyvalue(1, 'S')", "bad argument #2 to 'sortrowsbyvalue' (invalid table)");
}

TEST_F(LuaTableTest, FailingComparisonsLeaveTheRowsAsTheyWere)
{
    const std::string table = "local t = TABLE.new({{'c'},{'a'},{'d'},{'b'}}) ";
    EXPECT_EQ(Run("function bad(a, b) error('no order here') end " + table +
                  "local ok, message = pcall(t.sortrows, t, {column=1, type='bad'}) "
                  "return tostring(ok) .. ' ' .. g(t) .. ' ' .. tostring(message:find('no order here') ~= nil)"),
              "false c|a|d|b true");
    EXPECT_EQ(
        Run("function notbool(a, b) return 1 end " + table +
            "t:setsortfunction('notbool') local ok, message = pcall(t.sortrows, t, 1) return g(t) .. ' ' .. message"),
        "c|a|d|b callback notbool should return true or false");
    EXPECT_EQ(
        Run(table + "local ok = pcall(t.sortrowsbyvalue, t, 1, {'a','b','c'}) return tostring(ok) .. ' ' .. g(t)"),
        "false c|a|d|b");
    ExpectIn(table + "t:sortrowsbyvalue(1, {'a','b','c'})", "sortrowsbyvalue missing value d");
    // A comparison that is no order at all: every row is still there, once.
    std::string rows = "{";
    for (int i = 0; i < 300; ++i) rows += "{'" + std::to_string(i) + "'},";
    rows += "}";
    EXPECT_EQ(Run("math.randomseed(7) function coin(a, b) return math.random() < 0.5 end local t = TABLE.new(" + rows +
                  ") for i = 1, 20 do t:sortrows({column=1, type='coin'}) end t:setsortfunction('coin') t:sortrows(1) "
                  "t:sortcols(1) local seen = {} for _, r in ipairs(t:totable()) do seen[r[1]] = true end local n = 0 "
                  "for _ in pairs(seen) do n = n + 1 end return n .. ' ' .. t:rowcount()"),
              "300 300");
}

TEST_F(LuaTableTest, DistinctRowsColumnsAndContent)
{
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
    ExpectIn("TABLE.new({{'a','b'}}):distinctcontent(1, 2, 1, 1)", "invalid cell range");
}

TEST_F(LuaTableTest, RowsAndColumnsAreInsertedMovedCopiedAndFolded)
{
    const std::string abcd = "local t = TABLE.new({{'A','B','C','D'}}) ";
    const std::string three = "local t = TABLE.new({{'a'},{'b'},{'c'}}) ";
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
    ExpectIn(three + "t:insertrow(4)", "row 4 out of range (0-3)");
    ExpectIn(three + "t:insertrow(1, -1)", "bad argument #2 to 'insertrow' (invalid row count)");
    ExpectIn(abcd + "t:insertcol(5)", "column 5 out of range (0-4)");
    ExpectIn(abcd + "t:insertcol(1, 0)", "invalid number of columns");
    ExpectIn(abcd + "t:append(t, 'top')", "cannot append self");
    ExpectIn(abcd + "t:append(TABLE.new(), 'TOP')",
             "position(TOP) not recognized. Must be one of - top,bottom,left,right");
    ExpectIn(abcd + "t:append(TABLE.new(), 1)", "invalid position");
    ExpectIn(abcd + "t:condensetocols()", "no columns specified");
    ExpectIn(abcd + "t:collapserows()", "no valid column arguments");
    ExpectIn(abcd + "t:combinerows(1, 1, {})", "invalid string");
    ExpectIn(abcd + "t:stackcolumns(2, 2)", "header count out of range");
    ExpectIn(abcd + "t:stackcolumns(0)", "out of range");
    ExpectIn(abcd + "t:movecol(1, 5)", "column 5 out of range (1-4)");
    ExpectIn(three + "t:moverow(0, 1)", "row 0 out of range (1-3)");
}

TEST_F(LuaTableTest, MethodsNotBuiltYetSaySo)
{
    ExpectIn("TABLE.new():vlookup(1, 'a', 2)", "not available yet");
}

}  // namespace
