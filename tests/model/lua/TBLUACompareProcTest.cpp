// Tables sorted by a compare function of the script that is running: the script defines the
// function and, while it runs, calls a function of this test that sorts an HTML table.

#include "ITBClassFactory.h"
#include "ITBHTMLTable.h"
#include "ModelHostTest.h"
#include "TBError.h"
#include "TBLUACommandProcessor.h"

#include "objectmodel/Utils.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Turns off translation for the text, so that cell texts, function names and script source reach
// the model exactly as the test wrote them.
PMString LUACompareProcText(const std::string& text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// What the script's sorts work on; set by each test.
ITBHTMLTable* gTable = nullptr;
// Entries pair with the sort's column list: the first is for column 0, the second for column 1.
// The list may be shorter than the columns or empty, as tests that leave it unset rely on.
K2Vector<PMString> gTypes;
// The state's stack height around the last sort.
int gTopBefore = -1;
int gTopAfter = -1;

// A failed sort becomes the script's error once no C++ local is left to skip.
template <void (*Sort)()>
int SortFromScript(lua_State* state)
{
    // A plain array, because luaL_error may leave by a long jump that runs no destructors. The
    // exception and its strings are gone when the catch block ends, so their text has to be copied
    // here first; anything past 1023 bytes is cut.
    char message[1024] = {};
    bool failed = false;
    // lua_gettop counts within the current C function's frame, so a call without arguments starts
    // at 0. A compare function that calls sortcols overwrites this value from the inner call,
    // which also starts at 0, so the outer comparison still holds.
    gTopBefore = lua_gettop(state);
    try {
        Sort();
    } catch (const TBError& error) {
        std::snprintf(message, sizeof message, "%s", error.GetErrorText().GetUTF8String().c_str());
        failed = true;
    }
    // Read on both paths, and before luaL_error, which pushes its message onto the stack and does
    // not return.
    gTopAfter = lua_gettop(state);
    if (failed) return luaL_error(state, "%s", message);
    return 0;
}

void SortRows()
{
    // Column 0 decides and column 1 breaks ties. The end of -1 takes in the last row.
    gTable->SortRowsByColumns(0, -1, {0, 1}, gTypes);
}

void SortColumns()
{
    // Row 0 holds the keys and whole columns move. No type list is passed, so the order comes from
    // the table's sort function.
    gTable->SortColumnsByRow(0, 0, -1);
}

class TBLUACompareProcTest : public ModelHostTest {
protected:
    TBLUACompareProcTest() : ModelHostTest("luacompare") {}

    void TearDown() override
    {
        // Null when a test's loop has already released its last table, or when none was made.
        if (gTable) gTable->Release();
        gTable = nullptr;
        gTypes.clear();
        ModelHostTest::TearDown();
    }

    // Rows of two cells: the text and its position, so that moved rows can be followed.
    void MakeTable(const std::vector<std::string>& texts)
    {
        // The test keeps its own reference, which TearDown or the test's loop gives back. The
        // pointer is overwritten without a release, so a previous table must be released before
        // the next call.
        gTable = Utils<ITBClassFactory>()->NewHTMLTable();
        gTable->AddRef();
        for (size_t r = 0; r < texts.size(); ++r) {
            // No size is set beforehand: asking for a cell outside the table makes it grow to hold
            // that cell.
            gTable->GetCell(0, static_cast<int32>(r)).fText = LUACompareProcText(texts[r]);
            gTable->GetCell(1, static_cast<int32>(r)).fText = LUACompareProcText(std::to_string(r));
        }
    }
    static std::vector<std::string> Column(int32 column)
    {
        std::vector<std::string> texts;
        for (int32 r = 0; r < gTable->GetRowCount(); ++r)
            texts.push_back(gTable->GetCell(column, r).fText.GetUTF8String());
        return texts;
    }
    static std::vector<std::string> FirstRow()
    {
        std::vector<std::string> texts;
        for (int32 c = 0; c < gTable->GetColCount(); ++c) texts.push_back(gTable->GetCell(c, 0).fText.GetUTF8String());
        return texts;
    }

    // Runs `script` with "sortrows" and "sortcols" as globals; whether it ran, and its result
    // or error.
    static std::pair<bool, std::string> Run(const std::string& script)
    {
        // loadlib returns nil and a message on failure, which assert turns into the script's
        // error. The two sort functions are globals so that compare functions can call them too.
        const std::string prologue =
            "local functionAt = assert(package.loadlib(module, 'tz_function_at'))\n"
            "sortrows = functionAt(rowsAt)\n"
            "sortcols = functionAt(colsAt)\n";
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        K2Vector<TBLUACommandProcessor::Variable> variables;
        // Handing the library's path over as a variable avoids escaping it inside Lua source.
        TBLUACommandProcessor::Variable module;
        module.fName = LUACompareProcText("module");
        module.fType = TBLUACommandProcessor::kVariableText;
        module.fText = LUACompareProcText(TZ_LUA_FUNCTION_AT);
        variables.push_back(module);
        // Addresses need 64 bits, more than an integer variable holds.
        const std::string addresses =
            "local rowsAt = " + std::to_string(reinterpret_cast<std::uintptr_t>(&SortFromScript<SortRows>)) +
            "\nlocal colsAt = " + std::to_string(reinterpret_cast<std::uintptr_t>(&SortFromScript<SortColumns>)) + "\n";
        PMString result;
        // The three parts form one chunk, and the addresses must come first: the prologue reads
        // them as locals, which are visible only after their declaration.
        const bool ran = processor.RunCommand(LUACompareProcText(addresses + prologue + script), variables, &result) != 0;
        return {ran, result.GetUTF8String()};
    }
};

// A sort function set on the table wins over the column type, including its minus sign: with
// "numeric-" the reversed function's order is not turned round again. A type that itself names the
// function does obey the minus, so "cmp-" reverses byte order.
TEST_F(TBLUACompareProcTest, TheRunningScriptsFunctionOrdersTheTable)
{
    // Texts reach the function as UTF-8: byte order puts "Äpfel" after every ASCII text.
    const std::string byteOrder = "function cmp(a, b) return a < b end\n";
    const std::string reversed = "function cmp(a, b) return a > b end\n";
    const struct {
        const char* fWhat;
        const char* fSortFunction;
        const char* fType;
        std::string fScript;
        std::vector<std::string> fExpected;
    } cases[] = {
        {"the sort function", "cmp", "alphanumeric", byteOrder + "sortrows()", {"a", "b", "b", "\xc3\x84pfel"}},
        {"the sort function alone", "cmp", "numeric-", reversed + "sortrows()", {"\xc3\x84pfel", "b", "b", "a"}},
        {"a column type naming it", "", "cmp", byteOrder + "sortrows()", {"a", "b", "b", "\xc3\x84pfel"}},
        {"a column type naming it, descending", "", "cmp-", byteOrder + "sortrows()", {"\xc3\x84pfel", "b", "b", "a"}},
    };
    for (const auto& c : cases) {
        // Only column 0 is checked below, so the order of the two "b" rows is left open here.
        MakeTable({"b", "\xc3\x84pfel", "a", "b"});
        gTable->SetSortFunction(LUACompareProcText(c.fSortFunction));
        gTypes = {LUACompareProcText(c.fType), LUACompareProcText("numeric-")};
        const auto [ran, result] = Run(c.fScript);
        EXPECT_TRUE(ran) << c.fWhat << ": " << result;
        EXPECT_EQ(Column(0), c.fExpected) << c.fWhat;
        EXPECT_EQ(gTopAfter, gTopBefore) << c.fWhat << ": the stack is left as found";
        // Needed in each round, since MakeTable replaces the pointer.
        gTable->Release();
        gTable = nullptr;
    }
}

TEST_F(TBLUACompareProcTest, ASortFunctionSeesOnlyDifferentTextsAndLaterColumnsStillCount)
{
    // The rows become x/2, x/1, a/0. Sorting by column 0 alone while keeping ties in place would
    // give 0, 2, 1; the expected 0, 1, 2 shows that the second column settled the tie.
    MakeTable({"x", "x", "a"});
    gTable->GetCell(1, 0).fText = LUACompareProcText("2");
    gTable->GetCell(1, 1).fText = LUACompareProcText("1");
    gTable->GetCell(1, 2).fText = LUACompareProcText("0");
    gTable->SetSortFunction(LUACompareProcText("cmp"));
    const auto [ran, result] =
        Run("function cmp(a, b)\n"
            "  if a == b then error('asked about equal texts ' .. a) end\n"
            "  return a < b\n"
            "end\n"
            "sortrows()");
    EXPECT_TRUE(ran) << result;
    EXPECT_EQ(Column(0), (std::vector<std::string>{"a", "x", "x"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"0", "1", "2"}));
}

TEST_F(TBLUACompareProcTest, ColumnsFollowTheSortFunction)
{
    // Grows to two rows of three columns: b, c, a above 2, 3, 1. Sorted descending, the second row
    // must read 3, 2, 1.
    MakeTable({"b"});
    gTable->GetCell(1, 0).fText = LUACompareProcText("c");
    gTable->GetCell(2, 0).fText = LUACompareProcText("a");
    gTable->GetCell(0, 1).fText = LUACompareProcText("2");
    gTable->GetCell(1, 1).fText = LUACompareProcText("3");
    gTable->GetCell(2, 1).fText = LUACompareProcText("1");
    gTable->SetSortFunction(LUACompareProcText("cmp"));
    // Lua counts 1 as true in a condition, but the sort accepts only a real boolean.
    const auto [failed, error] = Run("function cmp(a, b) return 1 end\nsortcols()");
    EXPECT_FALSE(failed);
    EXPECT_NE(error.find("callback cmp should return true or false"), std::string::npos) << error;
    EXPECT_EQ(FirstRow(), (std::vector<std::string>{"b", "c", "a"})) << "a failed sort moves no column";
    // Sorting the same table again also shows that the failed sort does not block later ones.
    const auto [ran, result] = Run("function cmp(a, b) return a > b end\nsortcols()");
    EXPECT_TRUE(ran) << result;
    EXPECT_EQ(FirstRow(), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(gTable->GetCell(0, 1).fText.GetUTF8String() + gTable->GetCell(1, 1).fText.GetUTF8String() +
                  gTable->GetCell(2, 1).fText.GetUTF8String(),
              "321");
}

// Every failure ends the script's sort with its message, and the table keeps its rows.
TEST_F(TBLUACompareProcTest, AFailingComparisonLeavesTheRows)
{
    // An error value without text, such as a table, falls back to the status code; 2 is Lua's code
    // for a runtime error. In the part-way case three comparisons are answered and the fourth
    // raises. Ordering five different texts takes at least four, so that error is certain to be
    // reached.
    const struct {
        const char* fWhat;
        std::string fScript;
        std::string fMessage;
    } cases[] = {
        {"no function", "sortrows()", "callback cmp not found"},
        {"no function but a number", "cmp = 5\nsortrows()", "callback cmp not found"},
        {"an error message", "function cmp(a, b) error('no order here') end\nsortrows()", "no order here"},
        {"an error without a message", "function cmp(a, b) error({}) end\nsortrows()", "callback cmp failed (err = 2)"},
        {"no boolean", "function cmp(a, b) return nil end\nsortrows()", "callback cmp should return true or false"},
        {"a failure part way",
         "n = 0\nfunction cmp(a, b) n = n + 1; if n > 3 then error('tired') end return a < b end\nsortrows()", "tired"},
        {"another sort", "function cmp(a, b) sortcols() return a < b end\nsortrows()",
         "A table cannot be sorted while another sort is running"},
    };
    for (const auto& c : cases) {
        // Starts out of order, so rows moved before the failure would show in the position column.
        MakeTable({"d", "b", "e", "a", "c"});
        gTable->SetSortFunction(LUACompareProcText("cmp"));
        gTypes = {LUACompareProcText("alphanumeric")};
        const auto [ran, result] = Run(c.fScript);
        EXPECT_FALSE(ran) << c.fWhat;
        EXPECT_NE(result.find(c.fMessage), std::string::npos) << c.fWhat << ": " << result;
        EXPECT_EQ(Column(1), (std::vector<std::string>{"0", "1", "2", "3", "4"})) << c.fWhat;
        EXPECT_EQ(gTopAfter, gTopBefore) << c.fWhat << ": the stack is left as found";
        gTable->Release();
        gTable = nullptr;
    }
}

// A function that is no order at all still ends with every row once.
TEST_F(TBLUACompareProcTest, AnyAnswersKeepEveryRowOnce)
{
    // All 40 texts differ, so the function is asked about every pair the sort compares.
    std::vector<std::string> texts;
    for (int i = 0; i < 40; ++i) texts.push_back("t" + std::to_string(i));
    MakeTable(texts);
    gTable->SetSortFunction(LUACompareProcText("cmp"));
    // The second function says true for both (a, b) and (b, a), which no consistent order can do.
    const auto [ran, result] =
        Run("function cmp(a, b) return math.random() < 0.5 end\nsortrows()\n"
            "function cmp(a, b) return true end\nsortrows()");
    EXPECT_TRUE(ran) << result;
    std::vector<std::string> positions = Column(1);
    // Compared as numbers, because as text "10" would come before "2".
    std::sort(positions.begin(), positions.end(),
              [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); });
    for (int i = 0; i < 40; ++i) EXPECT_EQ(positions[static_cast<size_t>(i)], std::to_string(i));
}

// The sort is called directly from C++, so the TBError arrives as an exception instead of a Lua
// error. Its text is the same as for a script that lacks the function.
TEST_F(TBLUACompareProcTest, WithoutARunningScriptTheFunctionIsNotFound)
{
    MakeTable({"b", "a"});
    gTable->SetSortFunction(LUACompareProcText("cmp"));
    try {
        SortRows();
        ADD_FAILURE() << "no script is running";
    } catch (const TBError& error) {
        EXPECT_EQ(error.GetErrorText().GetUTF8String(), "callback cmp not found");
    }
    EXPECT_EQ(Column(0), (std::vector<std::string>{"b", "a"}));
}

}  // namespace
