// The utility service's Lua entry points: text and file forms with their contexts, record
// lists rewritten by a script, the console of a failed query, and calls of one function in a
// state a caller keeps.

#include "ITBFieldDefinitionList.h"
#include "ITBHTMLTable.h"
#include "ITBRecordList.h"
#include "ITBUtils.h"
#include "ModelHostTest.h"
#include "TBID.h"
#include "TBLUACommandProcessor.h"
#include "TBLUAMethodCall.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using Variables = ITBUtils::Variables;
using Variable = TBLUARunValues::Variable;
// Calls the utility service's Lua functions directly and checks their three outputs together: the
// 0 or 1 they return, the text they hand back and the objects they fill. One fixture keeps the
// service for the length of a test and writes script files into the sandbox; its tests also check
// that no current processor state is left after a run. A second fixture builds on it with a plain
// Lua state of its own, loads functions there and has the service call them by name or by registry
// reference. In those calls one variable list carries the arguments in and the results out.
constexpr auto kAll = TBLUARunValues::kAllCommands;

// Goes through UTF-8 so that text beyond ASCII survives, and marks the string as not translatable
// so that it is taken literally and not as a key to look up.
PMString Text(const std::string& utf8)
{
    PMString text;
    text.SetUTF8String(utf8);
    text.SetTranslatable(kFalse);
    return text;
}

class LuaEntryPointsTest : public ModelHostTest {
protected:
    LuaEntryPointsTest() : ModelHostTest("luaentry") {}

    // Binary mode keeps byte order marks and zero bytes as given. The stream is a temporary,
    // closed at the end of its statement, so the file is complete before its IDFile is handed out.
    // A second call with the same name replaces the content.
    IDFile WriteFile(const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path path = fSandbox / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return IDFile(path);
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        // Made only after the base set-up and released before the base tear-down, so the service
        // is held only while the model host is up. The unique_ptr is what allows this late start.
        fUtils = std::make_unique<Utils<ITBUtils>>();
        ASSERT_TRUE(*fUtils);
    }
    void TearDown() override
    {
        fUtils.reset();
        ModelHostTest::TearDown();
    }
    // The pointer is borrowed from fUtils: callers must not release it or keep it past TearDown.
    ITBUtils* Service() const { return fUtils->get(); }

    std::unique_ptr<Utils<ITBUtils>> fUtils;
};

TEST_F(LuaEntryPointsTest, EachFormRunsItsTextOrFileAndHandsBackTheResult)
{
    enum Form { kProjectText, kProjectFile, kWrapperText, kWrapperFile };
    struct Case {
        Form fForm;
        std::string fBytes;  // the command, or the file's bytes
        int16 fDone;
        std::string fResult;
    };
    // The length is needed because the text contains zero bytes, at which a plain C string would
    // end: 2 bytes of mark and 11 characters of 2 bytes make 24.
    const std::string utf16le(
        "\xFF\xFE"
        "r\0e\0t\0u\0r\0n\0 \0'\0A\0B\0'\0",
        24);
    const std::string utf16be(
        "\xFE\xFF"
        "\0r\0e\0t\0u\0r\0n\0 \0'\0A\0B\0'",
        24);
    // A file's bytes decide how it is decoded: a UTF-16 or UTF-8 mark is honoured and dropped, and
    // a lone E9, which is not valid UTF-8, is read as one character and comes back as C3 A9. An
    // empty file or a returned table counts as success but leaves the result text alone.
    const Case cases[] = {
        {kProjectText, "return x*2", 1, "42"},
        {kProjectFile, "return x*2", 1, "42"},
        {kWrapperText, "return x*2", 1, "42"},
        {kWrapperFile, "return x*2", 1, "42"},
        {kProjectFile, utf16le, 1, "AB"},
        {kProjectFile, utf16be, 1, "AB"},
        {kWrapperFile, "return '\xE9'", 1, "\xC3\xA9"},
        {kProjectFile, "\xEF\xBB\xBFreturn 'marked'", 1, "marked"},
        {kProjectFile, "", 1, "unchanged"},
        {kWrapperFile, "", 1, "unchanged"},
        {kProjectText, "return {}", 1, "unchanged"},
        {kProjectFile, "error('broken')", 0, "1: broken"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(n) + ": " + c.fBytes);
        Variables variables;
        variables.push_back(Variable(Text("x"), int32(21)));
        // A preset text tells a run that wrote nothing from one that wrote an empty result.
        PMString result = Text("unchanged");
        int16 done = 0;
        const IDFile file = WriteFile("form" + std::to_string(n++) + ".lua", c.fBytes);
        switch (c.fForm) {
            case kProjectText:
                // The longer overload also takes a record list and its field definitions; with
                // null for both, the result comes back as text, just as from the shorter one.
                done = Service()->RunLUACommand(Text(c.fBytes), variables, nullptr, nullptr, nullptr, &result, kAll);
                break;
            case kProjectFile:
                done = Service()->RunLUACommand(file, variables, nullptr, nullptr, nullptr, &result, kAll);
                break;
            case kWrapperText:
                done = Service()->RunLUACommand(Text(c.fBytes), variables, nullptr, &result, kAll);
                break;
            case kWrapperFile:
                done = Service()->RunLUACommand(file, variables, nullptr, &result, kAll);
                break;
        }
        EXPECT_EQ(done, c.fDone);
        const std::string text = result.GetUTF8String();
        // An error text goes on after a blank line, so only the part before it is compared.
        // Without a blank line find gives npos and substr keeps the whole text.
        EXPECT_EQ(text.substr(0, text.find("\n\n")), c.fResult);
        EXPECT_EQ(TBLUACommandProcessor::GetCurrentState(), nullptr);
    }
}

TEST_F(LuaEntryPointsTest, AFileThatCannotBeReadRunsNothingAndNamesItself)
{
    const std::filesystem::path missing = fSandbox / "missing.lua";
    Variables variables;
    PMString result = Text("unchanged");
    EXPECT_EQ(Service()->RunLUACommand(IDFile(missing), variables, nullptr, nullptr, nullptr, &result, kAll), 0);
    EXPECT_EQ(result.GetUTF8String(), "The script file could not be read: " + missing.string());
    // The text is reset so that the second call has to write the message again: a failed read must
    // not change how the next one ends.
    result = Text("unchanged");
    EXPECT_EQ(Service()->RunLUACommand(IDFile(missing), variables, nullptr, nullptr, nullptr, &result, kAll), 0);
    EXPECT_EQ(result.GetUTF8String(), "The script file could not be read: " + missing.string());
    PMString text = Text("kept");
    EXPECT_EQ(Service()->LoadLuaFile(IDFile(missing), text), 0);
    EXPECT_EQ(text.GetUTF8String(), "kept");
}

TEST_F(LuaEntryPointsTest, ARecordListIsReplacedOnlyByARecordSetTheScriptReturns)
{
    struct Case {
        bool fFile;
        const char* fScript;
        int16 fDone;
        const char* fResult;
        int32 fRecords;
    };
    // An explicit nil has a message of its own, while returning nothing and returning a string
    // share another. In each failing case the record count stays at the single seeded record.
    const Case cases[] = {
        {false, "return nil", 0, "Unexpected return from Script was NULL", 1},
        {true, "local x = 1", 0, "Unexpected return from Script, expected new RECORDSET but was NULL", 1},
        {false, "return 'records'", 0, "Unexpected return from Script, expected new RECORDSET but was NULL", 1},
        {true, "return RECORDSET.new({{name = 'SKU'}, {name = 'Name'}}, {{'1', 'Lamp'}, {'2', 'Mug'}})", 1, "", 2},
        {false, "error('no')", 0, "1: no", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fScript);
        InterfacePtr<ITBRecordList> records(
            static_cast<ITBRecordList*>(CreateObject(kTBRecordListBoss, IID_ITBRECORDLIST)));
        // Both interfaces sit on one object, so the records and the field definitions that
        // describe them belong together.
        InterfacePtr<ITBFieldDefinitionList> definitions(records, IID_ITBFIELDDEFINITIONLIST);
        ASSERT_TRUE(records && definitions);
        {
            // The seed goes in through the same call that is being tested and leaves one field,
            // Old, with one record. A count of 1 afterwards therefore means untouched, not empty.
            Variables seed;
            PMString ignored;
            ASSERT_EQ(Service()->RunLUACommand(Text("return RECORDSET.new({{name = 'Old'}}, {{'x'}})"), seed,
                                               records.get(), definitions.get(), &ignored, kAll),
                      1)
                << ignored.GetUTF8String();
            ASSERT_EQ(records->Length(), 1);
        }
        Variables variables;
        PMString result;
        const int16 done = c.fFile ? Service()->RunLUACommand(WriteFile("records.lua", c.fScript), variables,
                                                              records.get(), definitions.get(), &result, kAll)
                                   : Service()->RunLUACommand(Text(c.fScript), variables, records.get(),
                                                              definitions.get(), &result, kAll);
        EXPECT_EQ(done, c.fDone);
        const std::string text = result.GetUTF8String();
        EXPECT_EQ(text.substr(0, text.find("\n\n")), c.fResult);
        EXPECT_EQ(records->Length(), c.fRecords);
        // Fields are replaced together with records: SKU and Name make 2 after a success, and Old
        // alone makes 1 after a failure.
        EXPECT_EQ(definitions->Length(), c.fDone ? 2 : 1);
        EXPECT_EQ(TBLUACommandProcessor::GetCurrentState(), nullptr);
    }
}

TEST_F(LuaEntryPointsTest, ABasicQueryHandsBackWhatWasPrintedBeforeTheScriptFailed)
{
    PMString error;
    // The printed line becomes the table's one row although the script fails right after it, so
    // table and error text are both filled. The caller owns the table and has to release it.
    ITBHTMLTable* table = Service()->QueryLUATableBasic(Text("print('a') error('x')"), &error, nullptr, kAll);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetRowCount(), 1);
    table->Release();
    EXPECT_NE(error.GetUTF8String().find("x"), std::string::npos) << error.GetUTF8String();
    // Only printed output makes a table; a returned value does not, so the answer is null.
    EXPECT_EQ(Service()->QueryLUATableBasic(Text("return 1"), &error, nullptr, kAll), nullptr);
}

TEST_F(LuaEntryPointsTest, RewritingRecordsThroughATableAnswersWhetherTheScriptRan)
{
    InterfacePtr<ITBRecordList> records(
        static_cast<ITBRecordList*>(CreateObject(kTBRecordListBoss, IID_ITBRECORDLIST)));
    InterfacePtr<ITBFieldDefinitionList> definitions(records, IID_ITBFIELDDEFINITIONLIST);
    PMString result;
    // In these scripts the name table stands for the records, not for Lua's table library. Unlike
    // RunLUACommand with a record list, a script that returns a mere number still counts as done.
    EXPECT_EQ(Service()->PreprocessRecordsLUA(Text("return table:rowcount()"), definitions.get(), records.get(), result,
                                              kAll),
              1);
    EXPECT_EQ(Service()->PreprocessRecordsLUA(Text("error('rejected')"), definitions.get(), records.get(), result, kAll),
              0);
    EXPECT_NE(result.GetUTF8String().find("rejected"), std::string::npos) << result.GetUTF8String();
}

class LuaMethodTest : public LuaEntryPointsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LuaEntryPointsTest::SetUp());
        // This state has only Lua's standard libraries and belongs to the test, which closes it;
        // the service just borrows it for a call.
        fState = luaL_newstate();
        luaL_openlibs(fState);
    }
    void TearDown() override
    {
        lua_close(fState);
        LuaEntryPointsTest::TearDown();
    }
    // The loaded code should only define things and return nothing, because a returned value would
    // stay on the stack and upset the later checks that it is empty.
    void Load(const char* code) { ASSERT_EQ(luaL_dostring(fState, code), LUA_OK) << lua_tostring(fState, -1); }
    // name=value pairs of the results, joined by ";".
    static std::string Describe(const Variables& results)
    {
        std::string out;
        for (const Variable& v : results) {
            out += v.fName.GetUTF8String() + "=";
            // The kinds are told apart by type, so 12 as text prints in quotes and as an integer
            // without. Numbers get the six decimals of std::to_string, which is why 1e-20 shows as
            // 0.000000.
            switch (v.fType) {
                case TBLUARunValues::kVariableBoolean:
                    out += v.fFlag ? "true" : "false";
                    break;
                case TBLUARunValues::kVariableText:
                    out += "'" + v.fText.GetUTF8String() + "'";
                    break;
                case TBLUARunValues::kVariableInteger:
                    out += std::to_string(v.fInteger);
                    break;
                case TBLUARunValues::kVariableNumber:
                    out += std::to_string(v.fReal.GetValue());
                    break;
            }
            out += ";";
        }
        return out;
    }
    lua_State* fState = nullptr;
};

TEST_F(LuaMethodTest, ArgumentsOrGlobalsReachTheFunctionAndItsResultComesBackByKind)
{
    Load(
        "function args(...) return table.concat({...}, ',') end "
        "function globals(...) return select('#', ...) .. ':' .. s .. n end "
        "function twelve() return 12 end function twelveText() return '12' end "
        "function yes() return true end function none() end "
        "function half() return 0.5 end function whole() return 3.0 end function tiny() return 1e-20 end "
        "function third() return 1 / 3 end "
        "function entries() return {a = 'x', b = 2, c = {}, d = true} end");
    struct Case {
        const char* fName;
        int16 fAsGlobals;
        std::string fResults;
    };
    // One Lua value can come back as several variables. An integer gives string, integer and
    // number; a float gives no integer, not even 3.0; a numeric string gives a number as well. As
    // globals, the values are not passed as arguments too: select counts 0. The function none
    // returns nothing, and the list that held s and n ends up empty.
    const Case cases[] = {
        {"args", 0, "string='A,2.0';"},
        {"globals", 1, "string='0:A2.0';"},
        {"twelve", 0, "string='12';integer=12;number=12.000000;"},
        {"twelveText", 0, "string='12';number=12.000000;"},
        {"yes", 0, "boolean=true;"},
        {"half", 0, "string='0.5';number=0.500000;"},
        {"whole", 0, "string='3.0';number=3.000000;"},
        {"tiny", 0, "string='1e-20';number=0.000000;"},
        {"third", 0, "string='0.33333333333333';number=0.333333;"},
        {"none", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        Variables variables;
        variables.push_back(Variable(Text("s"), Text("A")));
        variables.push_back(Variable(Text("n"), PMReal(2.0)));
        PMString name = Text(c.fName);
        PMString error;
        // A reference of 0 means there is none, and the function is looked up by its name.
        ASSERT_EQ(Service()->RunLUAMethod(fState, name, 0, variables, error, nullptr, c.fAsGlobals), 1)
            << error.GetUTF8String();
        EXPECT_EQ(Describe(variables), c.fResults);
        // The state outlives the call, so anything left on its stack would pile up from one call
        // to the next.
        EXPECT_EQ(lua_gettop(fState), 0);
    }
    Variables variables;
    PMString name = Text("entries");
    PMString error;
    ASSERT_EQ(Service()->RunLUAMethod(fState, name, 0, variables, error, nullptr, 0), 1);
    const std::string described = Describe(variables);
    // A returned table gives one variable for each text or number entry, named by its key; the
    // nested table c and the boolean d are left out, so 4 entries make 2. Lua fixes no order for
    // table keys, hence the searches instead of one comparison.
    EXPECT_EQ(variables.size(), 2u) << described;
    EXPECT_NE(described.find("a='x';"), std::string::npos) << described;
    EXPECT_NE(described.find("b='2';"), std::string::npos) << described;
}

TEST_F(LuaMethodTest, AFailingFunctionSaysWhichOneAndWhy)
{
    Load("function broken() error('bad') end");
    lua_getglobal(fState, "broken");
    // luaL_ref pops the function and keeps it in the registry, so the stack is empty again when
    // the cases start.
    const int reference = luaL_ref(fState, LUA_REGISTRYINDEX);
    struct Case {
        const char* fName;
        int fReference;
        std::string fStart;
    };
    // With a reference the message says function(), having no name to show. With neither name nor
    // reference the name's place stays empty, which leaves two spaces in the text.
    const Case cases[] = {
        {"", reference, "function() returned error:1: bad"},
        {"broken", 0, "broken returned error:1: bad"},
        {"missing", 0, "missing returned error:attempt to call a nil value"},
        {"", 0, "method  failed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        Variables variables;
        PMString name = Text(c.fName);
        PMString error;
        EXPECT_EQ(Service()->RunLUAMethod(fState, name, c.fReference, variables, error, nullptr, 0), 0);
        EXPECT_EQ(error.GetUTF8String().substr(0, c.fStart.size()), c.fStart) << error.GetUTF8String();
        EXPECT_EQ(lua_gettop(fState), 0);
    }
    Variables variables;
    PMString name = Text("broken");
    PMString error;
    // A null state is reported as a failure with a message, not by a Lua error.
    EXPECT_EQ(Service()->RunLUAMethod(nullptr, name, 0, variables, error, nullptr, 0), 0);
    EXPECT_EQ(error.GetUTF8String(), "method broken failed.");
}

TEST_F(LuaMethodTest, DottedEntriesMakeOneSubTableOfTheReferencedTable)
{
    // The sum needs x.y, x.z and x.deep.w at once: 1 + 2 + 4 = 7. If an entry made a fresh x, the
    // earlier ones would be lost and adding nil would fail.
    Load("function count(t) return t.x.y + t.x.z + t.x.deep.w .. ':' .. t.plain .. ':' .. t.keep.v end");
    Load("shared = {keep = {v = 'k'}}");
    lua_getglobal(fState, "shared");
    const int reference = luaL_ref(fState, LUA_REGISTRYINDEX);
    Variables variables;
    Variable table;
    table.fName = Text("t");
    // The integer of this kind of variable is a registry reference, and the function receives the
    // table behind it. The entries travel in a list of their own.
    table.fType = TBLUAMethodCall::kVariableTableReference;
    table.fInteger = reference;
    variables.push_back(table);
    Variables entries;
    entries.push_back(Variable(Text("x.y"), int32(1)));
    entries.push_back(Variable(Text("x.z"), int32(2)));
    entries.push_back(Variable(Text("x.deep.w"), int32(4)));
    entries.push_back(Variable(Text("plain"), Text("p")));
    // This key already exists in the shared table, so the result must show k2 in place of k.
    entries.push_back(Variable(Text("keep.v"), Text("k2")));
    PMString name = Text("count");
    PMString error;
    ASSERT_EQ(Service()->RunLUAMethod(fState, name, 0, variables, error, &entries, 0), 1) << error.GetUTF8String();
    EXPECT_EQ(Describe(variables), "string='7:p:k2';");
}

TEST_F(LuaEntryPointsTest, ExecutingAMethodDescribesItsResultsInOneText)
{
    struct Case {
        const char* fCommand;
        int16 fDone;
        std::string fText;
    };
    // The command is run first to define f, which is then called. An empty text can mean a
    // function without results or a failure, so only the return value tells them apart.
    const Case cases[] = {
        {"function f() return 7 end", 1, "{ 'string': '7' , 'integer': 7 , 'number': 7.000000 }"},
        {"function f() return true end", 1, "{ 'boolean': true }"},
        {"function f() end", 1, ""},
        {"function f() error('no') end", 0, ""},
        {"syntax error here", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fCommand);
        // Starting with some text shows that a failed call empties it instead of leaving an old
        // description behind.
        std::string text = "before";
        PMString error;
        EXPECT_EQ(Service()->ExecuteLUAMethod(Text(c.fCommand), Text("f"), text, error), c.fDone);
        EXPECT_EQ(text, c.fText);
        if (!c.fDone) {
            EXPECT_FALSE(error.empty());
        }
        EXPECT_EQ(TBLUACommandProcessor::GetCurrentState(), nullptr);
    }
}

}  // namespace
