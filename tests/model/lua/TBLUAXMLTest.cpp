// Scripts' XML: parsed once by the XML module, queried by XPath into nodes and tables whose
// answers agree with xmllint's, with no outside entity ever loaded.

#include "CommandOutput.h"
#include "ModelHostTest.h"
#include "TBLUACONTENT.h"
#include "TBLUACommandProcessor.h"
#include "TBXMLModule.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Three shapes: text with a child, text alone, a child alone. Their contents are BoltM6, Nut and
// M2, and valueof('size') gives M6, an empty string and M2. The text must not contain ]], which
// would end the Lua string Run puts it in.
const char* const kItems =
    "<list><item id='a'>Bolt<size>M6</size></item><item id='b'>Nut</item>"
    "<item id='c'><size>M2</size></item></list>";

// Runs scripts that find the sample above in a local named items, in a host that has the XML
// module unless a derived fixture turns it off.
class LuaXMLTest : public ModelHostTest {
protected:
    LuaXMLTest() : ModelHostTest("luaxml") {}

    std::vector<PlugIn*> ExtraPlugIns() const override
    {
        // Read when the host asks for its plug-ins, so the flag has to be set by then.
        if (!fWithModule) return {};
        return {TBXMLModulePlugIn()};
    }

    std::string Run(const std::string& script)
    {
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        K2Vector<TBLUACommandProcessor::Variable> variables;
        PMString text;
        // A long bracket string takes the XML as it is, quotes included. It stays on the script's
        // first line, so line numbers in messages do not shift.
        text.SetUTF8String("local items = [[" + std::string(kItems) + "]] " + script);
        PMString result;
        const bool ran = processor.RunCommand(text, variables, &result) != 0;
        const std::string out = result.GetUTF8String();
        // An error is cut at its first blank line. If there is none, find gives npos and substr
        // keeps the whole message.
        return ran ? out : "error: " + out.substr(0, out.find("\n\n"));
    }

    // Looks for the text anywhere in the answer, so callers need not know what precedes it, such
    // as the chunk name and line.
    void ExpectIn(const std::string& script, const std::string& text)
    {
        const std::string answer = Run(script);
        EXPECT_NE(answer.find(text), std::string::npos) << script << "\n" << answer;
    }

    // What xmllint answers for the expression over the items.
    std::string Lint(const std::string& expression)
    {
        // The file is written anew for each call, so xmllint reads the same text as the scripts.
        const auto file = fSandbox / "items.xml";
        std::ofstream(file) << kItems;
        // The expression stands in double quotes on the command line, so it must not contain any
        // itself. Error output is dropped, and the line ends after the answer are stripped because
        // the Lua answers have none.
        std::string out = CommandOutput("xmllint --xpath \"" + expression + "\" " + file.string() + " 2>/dev/null");
        while (!out.empty() && out.back() == '\n') out.pop_back();
        return out;
    }

    // Whether the host gets the XML module. A derived fixture clears it in its constructor.
    bool fWithModule = true;
};

// Takes xmllint as the reference for names, contents and relative XPath, then checks node lifetime
// and queries below a given node.
TEST_F(LuaXMLTest, TablesOfNodesAgreeWithXmllint)
{
    // A table has one row for each matching node and a single column.
    EXPECT_EQ(Run("local t = XML.new(items):gettable('//item') return t:rowcount() .. 'x' .. t:colcount()"), "3x1");
    // XPath positions and table rows both count from 1, so the same number serves both sides.
    for (int i = 1; i <= 3; ++i) {
        const std::string n = std::to_string(i);
        const std::string node = "XML.new(items):gettable('//item'):cell(" + n + ", 1):xml()";
        EXPECT_EQ(Run("return " + node + ":name()"), Lint("name(//item[" + n + "])"));
        EXPECT_EQ(Run("return " + node + ":content()"), Lint("string(//item[" + n + "])"));
        EXPECT_EQ(Run("return tostring(" + node + ")"), Lint("string(//item[" + n + "])"));
        // The path is relative to the node. Item 2 has no size, and both sides then answer an
        // empty string.
        EXPECT_EQ(Run("return " + node + ":valueof('size')"), Lint("string(//item[" + n + "]/size)"));
        EXPECT_EQ(Run("return " + node + ":valueof('@id')"), Lint("string(//item[" + n + "]/@id)"));
    }
    // The cell's content is the text of the element and its descendants joined: Bolt and M6.
    EXPECT_EQ(Run("local t = XML.new(items):gettable('//item') return t:cell(1, 1):getcontent()"), "BoltM6");
    // Nodes keep their document after the XML object is gone.
    EXPECT_EQ(Run("local nodes = XML.new(items):getnodes('//size') collectgarbage() collectgarbage() "
                  "return #nodes .. ' ' .. nodes[2]:content() .. ' ' .. nodes[1]:name()"),
              "2 M2 size");
    // With a node as second argument the search starts there: one size is found, though the
    // document has two.
    EXPECT_EQ(Run("local x = XML.new(items) local first = x:getnodes('//item')[1] "
                  "return x:gettable('size', first):cell(1, 1):getcontent() .. ' ' .. #x:getnodes('size', first)"),
              "M6 1");
    // No match is an empty table, not nil, so scripts can take its length.
    EXPECT_EQ(Run("return #XML.new(items):getnodes('//none')"), "0");
}

TEST_F(LuaXMLTest, BadTextAndBadXPathAreReported)
{
    ExpectIn("XML.new('<a>')", "error parsing xml - ");
    // With a broken XPath getnodes returns no value at all, which select('#') counts as 0, whereas
    // gettable raises an error.
    EXPECT_EQ(Run("return select('#', XML.new(items):getnodes('//item[')) .. ''"), "0");
    ExpectIn("XML.new(items):gettable('//item[')", "error processing xpath: ");
    ExpectIn("XML.new(items):gettable({})", "invalid string");
    ExpectIn("XML.new(items):gettable('//item', {})", "Tabrova XMLNODE expected");
    ExpectIn("XML.new(items):getnodes('//item')[1]:valueof('[')", "error processing xpath: ");
    // Lua turns the escape into a zero byte, and the XML ends there. Parsed any further, the
    // unclosed b would make it an error.
    EXPECT_EQ(Run("return tostring(XML.new('<a>1</a>\\0<b>'))"), "<a>1</a>");
}

// A script may call the finalizers itself, twice even: the objects then refuse every call.
TEST_F(LuaXMLTest, AFinalizedXMLOrNodeRefusesEveryCall)
{
    // Lua still calls __gc itself when it disposes of the object, so releasing has to be
    // repeatable. The gsub strips the chunk name and line from the message.
    EXPECT_EQ(Run("local x = XML.new(items) x:__gc() x:__gc() local ok, e = pcall(x.getnodes, x, '//item') "
                  "collectgarbage() return tostring(ok) .. ' ' .. e:gsub('^.-%]:%d+: ', '')"),
              "false invalid xml");
    // The same rule for a node, which has its own message.
    EXPECT_EQ(Run("local n = XML.new(items):getnodes('//item')[1] n:__gc() n:__gc() local ok, e = pcall(n.name, n) "
                  "collectgarbage() return tostring(ok) .. ' ' .. e:gsub('^.-%]:%d+: ', '')"),
              "false invalid xmlnode");
}

TEST_F(LuaXMLTest, NoOutsideEntityIsLoaded)
{
    const auto secret = fSandbox / "secret.txt";
    std::ofstream(secret) << "SECRET";
    const std::string doc =
        "<?xml version='1.0'?><!DOCTYPE a [<!ENTITY x SYSTEM 'file://" + secret.string() + "'>]><a>&x;</a>";
    // The script answers with either the element's content or the error, so a loaded entity would
    // show up in the text.
    const std::string answer = Run("local ok, e = pcall(XML.new, [[" + doc +
                                   "]]) if ok then return e:gettable('/a'):cell(1, 1):getcontent() end return e");
    // Two checks: the file's text must not appear, and the document must be refused rather than
    // read with the entity left blank.
    EXPECT_EQ(answer.find("SECRET"), std::string::npos) << answer;
    EXPECT_NE(answer.find("error parsing xml - "), std::string::npos) << answer;
}

TEST_F(LuaXMLTest, PivotTablesPlaceValuesByTheirKeys)
{
    // Holds a repeated key pair (Jan, Desk), a record with an empty month, and one without a
    // value, each a case of its own in the result.
    const std::string sales =
        "local x = XML.new([[<s><r><m>Jan</m><p>Desk</p><v>3</v></r>"
        "<r><m>Feb</m><p>Desk</p><v>4</v></r><r><m>Jan</m><p>Lamp</p><v>5</v></r>"
        "<r><m>Jan</m><p>Desk</p><v>9</v></r><r><m></m><p>Mug</p><v>1</v></r>"
        "<r><m>Feb</m><p>Lamp</p></r></s>]]) ";
    // Months head the columns and products the rows, in order of first appearance. Jan and Desk
    // occur twice and the later 9 replaces 3. Mug has an empty month and gets no row; Feb and Lamp
    // has no v, so [3,3] stays empty.
    EXPECT_EQ(Run(sales + "return tostring(x:pivottable('//r', 'm', 'p', 'v'))"),
              "[1,1][1,2]Jan[1,3]Feb[2,1]Desk[2,2]9[2,3]4[3,1]Lamp[3,2]5[3,3]");
    // Header cells carry the node their key came from, here m. An empty cell still answers xml(),
    // with empty content.
    EXPECT_EQ(Run(sales + "local t = x:pivottable('//r', 'm', 'p', 'v') "
                          "return t:cell(1, 2):xml():name() .. ' ' .. t:cell(3, 3):xml():content() .. '.'"),
              "m .");
    ExpectIn(sales + "x:pivottable('//r', 'm[', 'p', 'v')", "error processing xpath: ");
    ExpectIn(sales + "x:pivottable('//r', 'm', 'p')", "invalid string");
}

TEST_F(LuaXMLTest, ContentRecordsItsRange)
{
    // Outside a text processor's run a CONTENT names no story; insert then has no run.
    ExpectIn("TABLE.new({{'a'}}):insert(CONTENT.new('a', 3), 0)", "command called out of context");
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    // Works on a bare state, so the C++ objects behind the Lua values can be examined. It has to
    // be closed by hand at the end.
    lua_State* state = processor.New_lua_State(kFalse);
    ASSERT_TRUE(state);
    ASSERT_EQ(luaL_dostring(state, "return CONTENT.new('a', 3), CONTENT.new(7, 1.5)"), LUA_OK);
    // The first returned value lies deeper on the stack, so it is at -2 and the second at -1. Both
    // pointers refer to objects of the state and must not be used after luaClose.
    const TBLUACONTENT* first = TBLUACommandProcessor::l_CheckCONTENT(state, -2);
    const TBLUACONTENT* second = TBLUACommandProcessor::l_CheckCONTENT(state, -1);
    // A start that is no number, 'a', becomes 0.
    EXPECT_EQ(first->GetStart(), 0);
    EXPECT_EQ(first->GetLength(), 3);
    EXPECT_EQ(first->GetModel(), nullptr);
    EXPECT_EQ(second->GetStart(), 7);
    // A length that is no whole number, 1.5, becomes 0 rather than 1.
    EXPECT_EQ(second->GetLength(), 0);
    TBLUACommandProcessor::luaClose(state);
}

class LuaXMLWithoutModuleTest : public LuaXMLTest {
protected:
    // The constructor runs before SetUp, so the host is started without the module.
    LuaXMLWithoutModuleTest() { fWithModule = false; }
};

// XML.new exists without the module, but reports that it has nothing to parse with.
TEST_F(LuaXMLWithoutModuleTest, TheObjectNeedsTheXMLModule)
{
    ExpectIn("XML.new(items)", "xml data provider not available");
}

}  // namespace
