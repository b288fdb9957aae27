// The global functions every Lua state has: what each answers, compared with the system's
// own tools where there is one, the console that print writes and host scripts deferred to
// idle time.

#include "ITBHTMLTable.h"
#include "ModelHostTest.h"
#include "TBLUACommandProcessor.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptArgs.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

std::string Shell(const std::string& command)
{
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return out;
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ' || out.back() == '-')) out.pop_back();
    return out;
}

class LuaGlobalsTest : public ModelHostTest {
protected:
    LuaGlobalsTest() : ModelHostTest("luaglobals") {}

    std::string Run(const std::string& script, TBLUACommandProcessor* processor = nullptr)
    {
        TBLUACommandProcessor own(TBLUACommandProcessor::kAllCommands);
        TBLUACommandProcessor& run = processor ? *processor : own;
        K2Vector<TBLUACommandProcessor::Variable> variables;
        PMString result;
        PMString text;
        text.SetUTF8String(script);
        const bool ran = run.RunCommand(text, variables, &result) != 0;
        const std::string out = result.GetUTF8String();
        return ran ? out : "error: " + out.substr(0, out.find("\n\n"));
    }
};

TEST_F(LuaGlobalsTest, EachFunctionAnswersAsItsReferenceDoes)
{
    struct Case {
        std::string fScript;
        std::string fResult;
    };
    const std::string weekday = Shell("date -d 2024-02-29 +%w");
    ASSERT_EQ(weekday, "4") << "the 29th of February 2024 is a Thursday";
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
        {"return getdom()", "error: 1: getdom is not available yet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fScript);
        EXPECT_EQ(Run(c.fScript), c.fResult);
    }
}

TEST_F(LuaGlobalsTest, DigestsAndBase64AreOfTheUTF8Bytes)
{
    const char* const texts[] = {"", "abc", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "\xC3\xA9"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const std::string quoted = "printf '%s' '" + std::string(text) + "'";
        EXPECT_EQ(Run("return sha1encode('" + std::string(text) + "')"), Shell(quoted + " | sha1sum"));
        EXPECT_EQ(Run("return sha256encode('" + std::string(text) + "')"), Shell(quoted + " | sha256sum"));
    }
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

TEST_F(LuaGlobalsTest, PrintWritesOneConsoleRowPerCall)
{
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    Run("print('a', 1, nil, {}) print() print('b')", &processor);
    ITBHTMLTable* console = processor.PeekConsole();
    ASSERT_TRUE(console);
    ASSERT_EQ(console->GetRowCount(), 2);
    const char* const row[] = {"a", "1", "nil", ""};
    for (int32 column = 0; column < 4; ++column)
        EXPECT_EQ(console->GetCell(column, 0).fText.GetUTF8String(), row[column]);
    EXPECT_EQ(console->GetCell(0, 1).fText.GetUTF8String(), "b");
}

TEST_F(LuaGlobalsTest, DoScriptRunsTheHostScriptAtTheNextIdleTime)
{
    const std::filesystem::path script = fSandbox / "mark.jsx";
    std::ofstream(script) << "app.scriptArgs.set('marked', 'yes');\n";
    const PMString key("marked", PMString::kDontTranslateDuringCall);
    EXPECT_EQ(Run("doscript('" + script.string() + "') return 'queued'"), "queued");
    Utils<IScriptArgs> args;
    ASSERT_TRUE(args);
    EXPECT_FALSE(args->IsDefined(key)) << "not during the run";
    fHost->RunIdle();
    EXPECT_EQ(args->Get(key).GetUTF8String(), "yes");
}

TEST_F(LuaGlobalsTest, EncryptDecryptFileTogglesAndRefusesAnEmptyPassword)
{
    const std::filesystem::path file = fSandbox / "notes.txt";
    std::ofstream(file) << "plain words";
    const std::string call = "encryptdecryptfile('" + file.string() + "', ";
    EXPECT_EQ(Run(call + "'')"), "error: 1: bad argument #2 to 'encryptdecryptfile' (the password is empty)");
    EXPECT_EQ(Run(call + "'secret') return 'done'"), "done");
    std::ifstream sealed(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(sealed)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("plain words"), std::string::npos);
    EXPECT_EQ(Run(call + "'secret') return 'done'"), "done");
    std::ifstream open(file, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(open)), std::istreambuf_iterator<char>()), "plain words");
}

}  // namespace
