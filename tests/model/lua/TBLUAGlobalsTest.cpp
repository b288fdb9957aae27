// The global functions every Lua state has: what each answers, compared with the system's
// own tools where there is one, the console that print writes and host scripts deferred to
// idle time.

#include "ITBHTMLTable.h"
#include "ITBUtils.h"
#include "ModelHostTest.h"
#include "TBLUACommandProcessor.h"
#include "TBLUAExecutionContext.h"
#include "TBLUAGuarded.h"
#include "TBRefCountedPtr.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/PMReal.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptArgs.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Runs `command` through the shell and returns what it writes to standard output, so that an
// expected value can come from a system tool. The exit status is not looked at, and a pipe that
// cannot be opened gives the same empty string as a command that prints nothing. Trailing line
// breaks, blanks and dashes are stripped because sha1sum and sha256sum end a digest of standard
// input with "  -", so only the hex digits remain.
std::string Shell(const std::string& command)
{
    std::string out;
    // pclose as the deleter closes the pipe on every way out; a unique_ptr does not call it for a
    // null pointer.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return out;
    // fgets takes at most 255 characters at a time, so a longer line arrives in pieces that the
    // appending joins again.
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ' || out.back() == '-')) out.pop_back();
    return out;
}

// Reduces each script to one string that a test can compare. Tests that need a file or the host's
// idle loop use fSandbox and fHost from the base class.
class LuaGlobalsTest : public ModelHostTest {
protected:
    LuaGlobalsTest() : ModelHostTest("luaglobals") {}

    // Runs `script` and returns its result, or "error: " and the message up to the first blank
    // line; a message without one is kept whole, since substr then gets npos. The processor lasts
    // for this call only unless the caller passes its own, which is the way to look at what a run
    // leaves behind, such as the console.
    std::string Run(const std::string& script, TBLUACommandProcessor* processor = nullptr)
    {
        TBLUACommandProcessor own(TBLUACommandProcessor::kAllCommands);
        TBLUACommandProcessor& run = processor ? *processor : own;
        K2Vector<TBLUACommandProcessor::Variable> variables;
        PMString result;
        PMString text;
        // Script and result pass as UTF-8 in both directions, so the byte escapes in the cases
        // below compare byte for byte.
        text.SetUTF8String(script);
        // `result` carries the script's answer after a run that worked and the error message after
        // one that failed; only the return value tells them apart.
        const bool ran = run.RunCommand(text, variables, &result) != 0;
        const std::string out = result.GetUTF8String();
        return ran ? out : "error: " + out.substr(0, out.find("\n\n"));
    }
};

// Runs each case in a processor of its own, so no case depends on an earlier one. The number after
// "error: " is the script's line, 1 for these one-line scripts.
TEST_F(LuaGlobalsTest, EachFunctionAnswersAsItsReferenceDoes)
{
    struct Case {
        std::string fScript;
        std::string fResult;
    };
    // A missing or different date tool stops the test here, before its output could be taken for a
    // wrong answer from Lua. %w counts from Sunday as 0, which makes Thursday 4.
    const std::string weekday = Shell("date -d 2024-02-29 +%w");
    ASSERT_EQ(weekday, "4") << "the 29th of February 2024 is a Thursday";
    // select('#', ...) counts the returned values, so "0" means nothing was returned, not even
    // nil. Splitting 'a,,b,' gives four pieces because the empty one in the middle and the one
    // after the last comma both count. The string literals are broken after a byte escape where B,
    // b or a would follow, since C++ would read that letter as another hex digit.
    const Case cases[] = {
        {"return formatdatetime('2021-10-27', '%Y-%m-%d', '%d.%m.%Y')", "27.10.2021"},
        {"return formatdatetime('2024-02-29', '%Y-%m-%d', '%w')", weekday},
        {"return select('#', formatdatetime('27 Oct', '%Y-%m-%d', '%d'))", "0"},
        {"return table.concat(split('a,b,a', ',', true), '|')", "a|b"},
        {"local t = split('a,,b,', ',') return #t .. ':' .. table.concat(t, '|')", "4:a||b|"},
        {"return table.concat({splitstring('a,,b,', ',')}, '|')", "a|b"},
        {"return select('#', splitstring('', ','))", "0"},
        {"return split('a', ',', 'yes')", "error: 1: bad argument #3 to 'split' (invalid boolean)"},
        {"return topoints('1in')", "72.0"},
        {"return topoints(5)", "5.0"},
        {"return topoints('lots')", "error: 1: failed to convert lots to points"},
        {"return topoints({})", "error: 1: bad argument #1 to 'topoints' (invalid string)"},
        {"return toupper('\xC3\xA4' .. 'bC') .. tolower('\xC3\x84' .. 'Bc')",
         "\xC3\x84"
         "BC\xC3\xA4"
         "bc"},
        {"return field('\xEF\xBB\xBF"
         "abc\xEF\xBB\xBF')",
         "abc"},
        {"return field('Price')", "error: 1: field 'Price' not found"},
        {"setplaceholder('x')", "error: 1: bad argument #1 to 'setplaceholder' (invalid boolean)"},
        {"return #sha1encode('abc', false)", "20"},
        {"doscript('/no/such/script.jsx')", "error: 1: script file does not exist"},
        {"return tostring(getdom())", "Application"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fScript);
        EXPECT_EQ(Run(c.fScript), c.fResult);
    }
}

// A long list splits in one pass over its text, with or without repeats taken out.
TEST_F(LuaGlobalsTest, SplitTakesALongListApartInOnePass)
{
    // The text ends in a comma, so 200000 pieces of "x" are followed by an empty one: the count is
    // 200001, t[200000] is "x", and nothing stands after the bar.
    EXPECT_EQ(Run("local t = split(('x,'):rep(200000), ',') return #t .. t[200000] .. '|' .. t[200001]"), "200001x|");
    // i % 7 starts at 1 and first reaches 0 at i = 7, so the expected text also shows that the
    // pieces left keep the order of their first appearance.
    EXPECT_EQ(Run("local s = {} for i = 1, 100000 do s[i] = i % 7 end "
                  "return table.concat(split(table.concat(s, ';'), ';', true), ' ')"),
              "1 2 3 4 5 6 0");
}

// The third text is 56 bytes long: with the padding and length that SHA-1 and SHA-256 append it no
// longer fits one 64-byte block, so a second block is hashed. The last is one character of two
// bytes, which would give another digest in a different encoding.
TEST_F(LuaGlobalsTest, DigestsAndBase64AreOfTheUTF8Bytes)
{
    const char* const texts[] = {"", "abc", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "\xC3\xA9"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // printf '%s' adds no line break, which would change the digest. The text stands in single
        // quotes both here and in the Lua script, so a new text must not contain one.
        const std::string quoted = "printf '%s' '" + std::string(text) + "'";
        EXPECT_EQ(Run("return sha1encode('" + std::string(text) + "')"), Shell(quoted + " | sha1sum"));
        EXPECT_EQ(Run("return sha256encode('" + std::string(text) + "')"), Shell(quoted + " | sha256sum"));
    }
    // The lengths run from 0 to 6 and so meet every remainder by three: one byte left over ends in
    // "==", two in "=", and none needs padding.
    const char* const vectors[][2] = {{"", ""},
                                      {"f", "Zg=="},
                                      {"fo", "Zm8="},
                                      {"foo", "Zm9v"},
                                      {"foob", "Zm9vYg=="},
                                      {"fooba", "Zm9vYmE="},
                                      {"foobar", "Zm9vYmFy"}};
    for (const auto& vector : vectors)
        EXPECT_EQ(Run("return base64encode('" + std::string(vector[0]) + "')"), vector[1]);
}

// Three calls leave two rows: print() without arguments adds none, so 'b' lands in row 1 directly
// below the first call.
TEST_F(LuaGlobalsTest, PrintWritesOneConsoleRowPerCall)
{
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    // The processor is the test's own because the console is read from it after Run has returned.
    Run("print('a', 1, nil, {}) print() print('b')", &processor);
    ITBHTMLTable* console = processor.PeekConsole();
    ASSERT_TRUE(console);
    ASSERT_EQ(console->GetRowCount(), 2);
    // nil is written as a word, while a table leaves its cell empty but still takes up a column.
    const char* const row[] = {"a", "1", "nil", ""};
    // GetCell takes the column first, then the row.
    for (int32 column = 0; column < 4; ++column)
        EXPECT_EQ(console->GetCell(column, 0).fText.GetUTF8String(), row[column]);
    EXPECT_EQ(console->GetCell(0, 1).fText.GetUTF8String(), "b");
}

// doscript only queues the file: the Lua script goes on and returns first, and the host script
// runs when the host is next idle. The host script leaves a mark in the script arguments, which
// shows whether it has run.
TEST_F(LuaGlobalsTest, DoScriptRunsTheHostScriptAtTheNextIdleTime)
{
    const std::filesystem::path script = fSandbox / "mark.jsx";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // doscript looks for it.
    std::ofstream(script) << "app.scriptArgs.set('marked', 'yes');\n";
    const PMString key("marked", PMString::kDontTranslateDuringCall);
    EXPECT_EQ(Run("doscript('" + script.string() + "') return 'queued'"), "queued");
    Utils<IScriptArgs> args;
    ASSERT_TRUE(args);
    // This has to be checked before RunIdle; afterwards a script run at once and one that was
    // deferred would look the same.
    EXPECT_FALSE(args->IsDefined(key)) << "not during the run";
    fHost->RunIdle();
    EXPECT_EQ(args->Get(key).GetUTF8String(), "yes");
}

// The same call with the same password seals the file and then restores it. The refused call comes
// first, on the plain file, so the two calls after it also show that it changed nothing.
TEST_F(LuaGlobalsTest, EncryptDecryptFileTogglesAndRefusesAnEmptyPassword)
{
    const std::filesystem::path file = fSandbox / "notes.txt";
    std::ofstream(file) << "plain words";
    const std::string call = "encryptdecryptfile('" + file.string() + "', ";
    EXPECT_EQ(Run(call + "'')"), "error: 1: bad argument #2 to 'encryptdecryptfile' (the password is empty)");
    EXPECT_EQ(Run(call + "'secret') return 'done'"), "done");
    std::ifstream sealed(file, std::ios::binary);
    // The extra parentheses around the first iterator keep C++ from reading this line as the
    // declaration of a function.
    const std::string bytes((std::istreambuf_iterator<char>(sealed)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("plain words"), std::string::npos);
    EXPECT_EQ(Run(call + "'secret') return 'done'"), "done");
    // A new stream is needed, as the first one was opened on the sealed file and has been read to
    // its end.
    std::ifstream open(file, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(open)), std::istreambuf_iterator<char>()), "plain words");
}

// The path the save dialog answers is the host's form that the file functions take back.
TEST_F(LuaGlobalsTest, ShowSaveAsDialogAnswersAHostPathTheFileFunctionsTake)
{
    const std::filesystem::path file = fSandbox / "report.xml";
    // The file has to exist because the path the dialog answers is later handed to
    // encryptdecryptfile.
    std::ofstream(file) << "<report/>";
    // The answer is queued before the script runs, since the dialog is answered from the queue
    // while Run is still busy.
    HeadlessUser::Get().QueueChooserAnswer(PMString(file.string().c_str()));
    const std::string path = Run("return showsaveasdialog('report', 'XML')");
    EXPECT_EQ(path, FileUtils::SysFileToPMString(IDFile(file)).GetUTF8String());
    // rfind from position 0 can match only at the start, so this asks whether the path begins with
    // "Volume:".
    EXPECT_EQ(path.rfind("Volume:", 0), 0u) << path;
    const auto events = HeadlessUser::Get().GetRecord(UserEventKind::kChooser);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().fAction, "save-file");
    EXPECT_EQ(events.back().fDetail, "filters \"XML Import\" .xml name \"report\"");
    EXPECT_EQ(Run("encryptdecryptfile('" + path + "', 'secret') return 'sealed'"), "sealed");
    std::ifstream sealed(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(sealed)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("<report/>"), std::string::npos);

    // The type chooses the filter's name and extension, which need not equal it: "csv" is offered
    // as "Text" with .txt.
    const struct {
        const char* fType;
        const char* fFilter;
    } types[] = {{"indd", "\"Document\" .indd"}, {"indl", "\"Library\" .indl"}, {"csv", "\"Text\" .txt"}};
    for (const auto& type : types) {
        SCOPED_TRACE(type.fType);
        // A cancelled dialog returns no value at all, hence the count "0" below. Each round queues
        // its own cancel, and back() then picks the record of the dialog just shown.
        HeadlessUser::Get().QueueChooserCancel();
        EXPECT_EQ(Run(std::string("return select('#', showsaveasdialog('x', '") + type.fType + "'))"), "0");
        EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kChooser).back().fDetail,
                  std::string("filters ") + type.fFilter + " name \"x\"");
    }
    EXPECT_EQ(Run("showsaveasdialog({})"), "error: 1: bad argument #1 to 'showsaveasdialog' (invalid string)");
}

TEST_F(LuaGlobalsTest, ProcessJSONRunsJMESPathAndMustacheOverTheText)
{
    // The JSON sits in a single-quoted Lua string, so its double quotes need no escaping there.
    const std::string json = "'{\"items\": [{\"name\": \"Lamp\", \"price\": 12}, {\"name\": \"Desk\", \"price\": 90}]}'";
    // Backticks mark a literal in JMESPath, so price > `20` keeps Desk at 90 and drops Lamp at 12.
    // The cases that must hit a limit grow quickly: eight nested sections over ten items would
    // write 10 to the power of 8 letters, and 45 steps that each double their input would reach 2
    // to the power of 45 parts.
    const struct {
        std::string fScript;
        std::string fResult;
    } cases[] = {
        {"return processjson('jmespath', " + json + ", 'items[?price > `20`].name')", "[\"Desk\"]"},
        {"return processjson('jmespath', " + json + ", 'items[0].price')", "12"},
        {"return processjson('jmespath', " + json + ", 'nothing')", "null"},
        {"return processjson('mustache', " + json + ", '{{#items}}{{name}}={{price}};{{/items}}')", "Lamp=12;Desk=90;"},
        // A failure of either engine is raised with the engine's message, never answered as
        // a result.
        {"return processjson('mustache', '{not json', '{{x}}')", "error: 1: JSON parse error: "},
        {"return processjson('mustache', '[1]', '{{x}}')", "error: 1: JSON root is not an object"},
        {"return processjson('mustache', '{\"a\": [1,2,3,4,5,6,7,8,9,10]}', "
         "'{{#a}}{{#a}}{{#a}}{{#a}}{{#a}}{{#a}}{{#a}}{{#a}}x{{/a}}{{/a}}{{/a}}{{/a}}{{/a}}{{/a}}{{/a}}{{/a}}')",
         "error: 1: Template rendering stopped after "},
        {"return processjson('jmespath', '{\"a\":1}', '@' .. ('|[@,@]'):rep(45))", "error: 1: limit: the search "},
        {"return processjson('jmespath', '\"ab\"', '@' .. (\"|join('', [@,@])\"):rep(45))",
         "error: 1: limit: the search "},
        {"return processjson('JMESPath', '{}', 'a')", "error: 1: invalid processing engine JMESPath"},
        {"return processjson('jmespath', '{}', 'items[')", "error: 1: Error at position: 6"},
        {"return processjson('jmespath', '{oops', 'a')", "error: 1: "},
        {"return processjson('mustache', '{}')",
         "error: 1: bad argument #3 to 'processjson' (string expected, got no value)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fScript);
        const std::string out = Run(c.fScript);
        // An expected error that ends in a blank is a prefix only, because the rest is the
        // engine's own wording or a figure; everything else must match in full.
        if (c.fResult.starts_with("error: 1: ") && c.fResult.ends_with(" "))
            EXPECT_EQ(out.rfind(c.fResult, 0), 0u) << out;
        else
            EXPECT_EQ(out, c.fResult);
    }
}

// Lets a script call GetCachedParamPoints on its first argument; the 1 returned is the number of
// results left on the stack for Lua.
int CachedPoints(lua_State* state)
{
    lua_pushnumber(state, TBLUACommandProcessor::GetCachedParamPoints(state, 1).GetValue());
    return 1;
}

// Text measurements are looked up in the execution context before they are converted, and a new
// answer is stored there under the text as written. The test reads and plants entries in that
// store to tell the two apart.
TEST_F(LuaGlobalsTest, MeasurementsConvertOncePerExecutionContext)
{
    TBLUAExecutionContext context(nullptr, 1);
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    processor.SetExecutionContext(&context);
    lua_State* state = processor.New_lua_State(kFalse);
    ASSERT_TRUE(state);
    lua_pushcfunction(state, Guarded<CachedPoints>);
    lua_setglobal(state, "points");
    // Runs on the one state directly, so all scripts share its context, and errors keep Lua's
    // [string "..."] prefix. The text is copied before lua_settop clears the stack, because the
    // pointer from lua_tostring is good only while the value is there.
    const auto run = [state](const char* script) {
        const int status = luaL_dostring(state, script);
        std::string out = lua_tostring(state, -1) ? lua_tostring(state, -1) : "";
        lua_settop(state, 0);
        return (status == LUA_OK ? "" : "error: ") + out;
    };
    PMReal cached;
    EXPECT_EQ(run("return points(12)"), "12.0");
    EXPECT_FALSE(context.GetUOMCacheValue("12", cached)) << "numbers need no converting";
    EXPECT_EQ(run("return points('1in')"), "72.0");
    ASSERT_TRUE(context.GetUOMCacheValue("1in", cached));
    EXPECT_EQ(cached, PMReal(72));
    // Two inches would convert to 144 points; the planted 7 can come only from the context.
    context.SetUOMCacheValue("2in", PMReal(7));
    EXPECT_EQ(run("return points('2in')"), "7.0") << "the context's answer, not converted again";
    EXPECT_EQ(run("return points('lots')"),
              "error: [string \"return points('lots')\"]:1: cannot convert lots to points");
    EXPECT_EQ(run("return points({})"),
              "error: [string \"return points({})\"]:1: bad argument #1 to 'points' (invalid string)");
    // The state comes from New_lua_State and is closed by hand, while the processor and the
    // context it was used with still exist.
    TBLUACommandProcessor::luaClose(state);

    // The arguments are value, lower and upper bound: a value on the bound stays, 10 comes down to
    // 9 and 1 goes up to 5.
    EXPECT_EQ(clamp(PMReal(5), PMReal(5), PMReal(9)), PMReal(5));
    EXPECT_EQ(clamp(PMReal(10), PMReal(5), PMReal(9)), PMReal(9));
    EXPECT_EQ(clamp(PMReal(1), PMReal(5), PMReal(9)), PMReal(5));
}

// What a script prints becomes the table. A script that prints nothing gives no table and no
// error, while one that fails gives no table and its message, even if it had printed a row before.
TEST_F(LuaGlobalsTest, ATableQueryTakesTheConsoleTheScriptPrinted)
{
    Utils<ITBUtils> utils;
    ASSERT_TRUE(utils);
    PMString error;
    TBRefCountedPtr<ITBHTMLTable> console(
        utils->QueryLUATable(PMString("print('a', 2) print('b')"), nullptr, nullptr, nullptr, &error, nullptr,
                             TBLUACommandProcessor::kAllCommands),
        kFalse);
    ASSERT_TRUE(console) << error.GetUTF8String();
    EXPECT_EQ(console->GetRowCount(), 2);
    EXPECT_EQ(console->GetCell(1, 0).fText.GetUTF8String(), "2");
    EXPECT_EQ(console->GetCell(0, 1).fText.GetUTF8String(), "b");

    EXPECT_FALSE(utils->QueryLUATable(PMString("return 1"), nullptr, nullptr, nullptr, &error, nullptr,
                                      TBLUACommandProcessor::kAllCommands));
    // An empty message beside a null table is how a caller tells "nothing printed" from a failed
    // script.
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_FALSE(utils->QueryLUATable(PMString("print('x') error('no table')"), nullptr, nullptr, nullptr, &error,
                                      nullptr, TBLUACommandProcessor::kAllCommands));
    EXPECT_NE(error.GetUTF8String().find("no table"), std::string::npos) << error.GetUTF8String();
}

}  // namespace
