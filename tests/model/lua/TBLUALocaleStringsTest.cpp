// Texts given per language: the entry of the host's interface language, which the tests
// switch.

#include "ModelHostTest.h"
#include "TBLUACommandProcessor.h"
#include "TBLUAGuarded.h"
#include "objectmodel/ObjectModel.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

namespace {

// Calls the processor's locale helpers from a bare Lua state and compares what they pick under
// different host locales. Small C functions adapt the helpers to Lua by turning their results into
// one string, and the fixture registers them under the names that the test chunks use. Run
// executes a chunk and returns its result or its error as text. The host locale is shared by the
// whole process, so the fixture saves it before a test and puts it back afterwards.
void PushJoined(lua_State* state, const K2Vector<PMString>& texts)
{
    std::string joined;
    for (const PMString& text : texts) joined += (joined.empty() ? "" : ",") + text.GetUTF8String();
    lua_pushstring(state, joined.c_str());
}

// lua_pushstring copies the text, so the temporary string may end with the statement.
int LocaleString(lua_State* state)
{
    lua_pushstring(state, TBLUACommandProcessor::l_DIALOG_get_locale_string(state, 1, 1).GetUTF8String().c_str());
    return 1;
}

// A refusal by the helper is pushed as the string "false", not as a boolean: lua_tostring gives
// null for a boolean, and Run would then show "nil".
int LocaleList(lua_State* state)
{
    K2Vector<PMString> texts;
    if (!TBLUACommandProcessor::l_DIALOG_get_locale_string_list(state, 1, 1, texts)) {
        lua_pushstring(state, "false");
        return 1;
    }
    PushJoined(state, texts);
    return 1;
}

// Joins the numbers itself because PushJoined takes texts; a refusal becomes the string "false"
// here too.
int LocaleIntegers(lua_State* state)
{
    K2Vector<int> numbers;
    if (!TBLUACommandProcessor::l_DIALOG_get_locale_int_list(state, 1, numbers)) {
        lua_pushstring(state, "false");
        return 1;
    }
    std::string joined;
    for (int number : numbers) joined += (joined.empty() ? "" : ",") + std::to_string(number);
    lua_pushstring(state, joined.c_str());
    return 1;
}

class LuaLocaleStringsTest : public ModelHostTest {
protected:
    LuaLocaleStringsTest() : ModelHostTest("lualocale") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        // Saved before any case switches the language; TearDown needs it to restore the host.
        fHostLocale = ObjectModel::Get().GetLocale();
        fState = luaL_newstate();
        luaL_openlibs(fState);
        // The registered name is also the one Lua puts into messages such as "bad argument #1 to
        // 'localestring'", so the expected errors depend on it.
        lua_register(fState, "localestring", Guarded<LocaleString>);
        lua_register(fState, "localelist", Guarded<LocaleList>);
        lua_register(fState, "localeints", Guarded<LocaleIntegers>);
    }

    void TearDown() override
    {
        lua_close(fState);
        ObjectModel::Get().SetLocale(fHostLocale);
        ModelHostTest::TearDown();
    }

    // What the chunk returns, or "error: " and the message.
    std::string Run(const std::string& chunk)
    {
        const int status = luaL_dostring(fState, chunk.c_str());
        // A result that has no text form, such as nil or a table, makes lua_tostring return null
        // and is reported as "nil".
        std::string out = lua_tostring(fState, -1) ? lua_tostring(fState, -1) : "nil";
        // Empties the stack, so that results of earlier chunks do not pile up in the state the
        // cases share.
        lua_settop(fState, 0);
        return status == LUA_OK ? out : "error: " + out;
    }

    std::string fHostLocale;
    lua_State* fState = nullptr;
};

// A single text needs the key in its exact case, while a list is also found under ENGB for en_GB.
// In a list, unkeyed texts come first and the host language's are added: One,Two,Eins,Zwei for
// de_DE, but just One,Two for en_GB. Integer lists drop what is no number or does not fit, and cut
// fractions towards zero, so {1, 'x', 3.7} gives 1,3 and -2.5 gives -2.
TEST_F(LuaLocaleStringsTest, TheHostLanguagesEntryIsChosen)
{
    struct Case {
        const char* fHostLocale;
        const char* fChunk;
        const char* fResult;
    };
    // Where no key names the host's language, the first entry of the table's walk is taken:
    // those cases compare with what `next` meets first.
    const Case cases[] = {
        {"en_GB", "return localestring({enUS = 'Color', enGB = 'Colour'})", "Colour"},
        {"en_US", "return localestring({enUS = 'Color', enGB = 'Colour'})", "Color"},
        {"is_IS", "local t = {enUS = 'Color', enGB = 'Colour'} return tostring(localestring(t) == select(2, next(t)))",
         "true"},
        {"de_DE", "return localestring({enGB = 'Only'})", "Only"},
        {"de_DE", "return localestring('Plain') .. localestring(12)", "Plain12"},
        {"en_GB", "return localestring({ENGB = 'upper', enGB = 'exact'})", "exact"},
        {"en_GB", "local t = {ENGB = 'upper', deDE = 'de'} return tostring(localestring(t) == select(2, next(t)))",
         "true"},
        {"en_GB", "return localestring({'One'})",
         "error: [string \"return localestring({'One'})\"]:1: invalid locale name, texts per language are keyed as "
         "enGB "
         "or deDE"},
        {"en_GB", "return localestring({enGB = {}})",
         "error: [string \"return localestring({enGB = {}})\"]:1: bad argument #1 to 'localestring' (invalid string)"},
        {"en_GB", "return localestring(true)",
         "error: [string \"return localestring(true)\"]:1: invalid argument type"},
        {"en_GB", "return localelist({ENGB = {'A', 'B'}, deDE = {'C'}})", "A,B"},
        {"de_DE", "return localelist({'One', 'Two', deDE = {'Eins', 'Zwei'}})", "One,Two,Eins,Zwei"},
        {"en_GB", "return localelist({'One', 'Two', deDE = {'Eins', 'Zwei'}})", "One,Two"},
        {"en_GB", "local t = {deDE = {'Eins'}, frFR = {'Un'}} return tostring(localelist(t) == select(2, next(t))[1])",
         "true"},
        {"en_GB", "return localelist('One')", "false"},
        {"de_DE", "return localelist({deDE = {true}})",
         "error: [string \"return localelist({deDE = {true}})\"]:1: bad argument #1 to 'localelist' (invalid string)"},
        {"en_GB", "return localeints({1, 'x', 3.7})", "1,3"},
        {"en_GB", "return localeints({-2.5, 1e300, 0/0})", "-2"},
        {"en_GB", "return localeints(3)", "false"},
    };
    for (const Case& c : cases) {
        // Adds the locale and chunk to a failure, which would otherwise name just this loop.
        SCOPED_TRACE(std::string(c.fHostLocale) + " " + c.fChunk);
        // Set before the chunk runs, since the helpers choose by the locale in force at the call.
        ObjectModel::Get().SetLocale(c.fHostLocale);
        EXPECT_EQ(Run(c.fChunk), c.fResult);
    }
}

TEST_F(LuaLocaleStringsTest, LanguageNumbersNameTheirLocales)
{
    // 0 and 41 lie just outside the numbers 1 and 40 that have names; these and -1 give an empty
    // text.
    const std::pair<short, const char*> cases[] = {{0, ""},      {1, "enUS"}, {2, "enGB"}, {3, "deDE"},
                                                   {40, "enIL"}, {41, ""},    {-1, ""}};
    for (const auto& [id, name] : cases) {
        // Filled beforehand, so an empty result proves that the function cleared the text rather
        // than left it alone.
        PMString text("stale");
        TBLUACommandProcessor::l_DIALOG_convertlocalidtostring(id, text);
        EXPECT_EQ(text.GetUTF8String(), name) << id;
    }
}

}  // namespace
