// A data source's script options in its Options.xml: tables from Lua written as typed
// elements and read back with their kinds, single options set and read, and what a file or
// a table that does not fit leaves behind.

#include "ModelHostTest.h"
#include "TBLUADataOptions.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Runs one TBLUADataOptions object against an Options.xml in the test's sandbox, from the Lua side
// through a hand-built stack and from the C++ side by name. A test places the file with WriteFile,
// lays out a call's arguments with Arguments, calls fOptions, and then looks at the file's text
// with File or at its values with ReadBack. ReadBack uses a reader of its own, so what fOptions
// keeps in memory cannot hide what was really saved. The Lua state and the sandbox last for one
// test.
class TBLUADataOptionsTest : public ModelHostTest {
protected:
    TBLUADataOptionsTest() : ModelHostTest("luaoptions") {}
    void SetUp() override
    {
        // A fatal assertion in the base SetUp only leaves that function. The macro makes this one
        // return as well, before Folder() reads a sandbox that was not set up.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fL = luaL_newstate();
        fOptions.Init(Folder(), kTrue);
    }
    void TearDown() override
    {
        lua_close(fL);
        ModelHostTest::TearDown();
    }
    PMString Folder() const { return FileUtils::SysFileToPMString(IDFile(fSandbox)); }
    // A file that does not exist reads as an empty string, so searches in it find nothing.
    std::string File() const
    {
        std::ifstream in(fSandbox / "Options.xml", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The elements go in unescaped, so a test can pass broken markup on purpose. The unnamed
    // stream closes at the end of the statement, so the file is complete when this returns.
    void WriteFile(const std::string& options) const
    {
        std::ofstream(fSandbox / "Options.xml", std::ios::binary | std::ios::trunc)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<tabrova><options>" << options
            << "</options></tabrova>\n";
    }
    // The stack as a Lua method call sees it: the object at 1, then the arguments.
    void Arguments(const std::string& expression)
    {
        // Clearing the stack keeps results of an earlier call from shifting the positions. The nil
        // stands in for the object at 1, so for "'Port', '12'" the name lands at 2 and the value
        // at 3. An empty expression leaves just the nil.
        lua_settop(fL, 0);
        lua_pushnil(fL);
        ASSERT_EQ(luaL_dostring(fL, ("return " + expression).c_str()), 0) << lua_tostring(fL, -1);
    }
    // Every option as "name=kind:value" through a fresh reader of the file.
    std::string ReadBack() const
    {
        TBLUADataOptions reader;
        reader.Init(Folder(), kTrue);
        // A failed load comes back as text, so a test can compare the message in the same way as a
        // list of options.
        if (!reader.Load()) return "unreadable: " + reader.GetErrorString()->GetUTF8String();
        std::string text;
        for (const ITBDataProvider::Option& option : reader.GetOptions()) {
            PMString value;
            // The value is looked up by name while the kind comes from the entry itself. Of two
            // options with one name, both would print the first one's value.
            reader.GetOption(PMString(option.fName), value);
            // Indexed by fType, so the order here must follow the values of the option kinds.
            const char* kinds[] = {"str", "bool", "int", "choice", "real"};
            text += option.fName.GetUTF8String() + "=" + kinds[option.fType] + ":" + value.GetUTF8String() + " ";
        }
        return text;
    }

    lua_State* fL = nullptr;
    TBLUADataOptions fOptions;
};

TEST_F(TBLUADataOptionsTest, ATableIsWrittenAsTypedElementsAndReadBackWithItsKinds)
{
    // The kind follows the value and not its spelling. 3.0 is whole and is stored as int 3, while
    // 3000000000 lies above 2147483647, the largest signed 32-bit integer, and is stored as real.
    ASSERT_NO_FATAL_FAILURE(
        Arguments("{Server = 'db.local', Port = 8080, Ratio = 0.5, Active = true, Three = 3.0, "
                  "Big = 3000000000}"));
    ASSERT_TRUE(fOptions.SetOptions(fL)) << fOptions.GetErrorString()->GetUTF8String();
    const std::string xml = File();
    // rfind with position 0 can match only at the start, so this checks that the file begins with
    // the declaration.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>", 0), 0u);
    EXPECT_NE(xml.find("<Port type = \"int\" value = \"8080\"/>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Active type = \"bool\" value = \"true\"/>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Server type = \"str\" value = \"db.local\"/>"), std::string::npos) << xml;
    // Traversal order carries no meaning: compare the set.
    std::string all = ReadBack();
    // The space that ends each expected text closes the value: "Three=int:3 " would not match an
    // option that read back as 30.
    for (const char* expected : {"Server=str:db.local ", "Port=int:8080 ", "Ratio=real:0.5 ", "Active=bool:true ",
                                 "Three=int:3 ", "Big=real:3000000000 "})
        EXPECT_NE(all.find(expected), std::string::npos) << expected << " in " << all;

    // One option from Lua, by its kind.
    Arguments("'Port'");
    ASSERT_TRUE(fOptions.GetOption(fL));
    EXPECT_EQ(lua_tointeger(fL, -1), 8080);
    // A name that is not there answers false but still pushes nil, so the script gets a value
    // either way.
    Arguments("'Nothing'");
    EXPECT_FALSE(fOptions.GetOption(fL));
    EXPECT_TRUE(lua_isnil(fL, -1));
}

TEST_F(TBLUADataOptionsTest, SettingOneOptionKeepsItsKindAndANewNameTakesTheValuesKind)
{
    WriteFile("<Port type=\"int\" value=\"1\"/>");
    // The rows build on each other, because neither the file nor fOptions is reset between them.
    // An int option given 'twelve' stores 0, and that 0 is still there in the third row. The new
    // name Code takes the string kind, although '123' looks like a number.
    const struct {
        const char* fArguments;
        const char* fAfter;
    } cases[] = {
        {"'Port', '12'", "Port=int:12 "},
        {"'Port', 'twelve'", "Port=int:0 "},
        {"'Code', '123'", "Port=int:0 Code=str:123 "},
    };
    for (const auto& row : cases) {
        lua_settop(fL, 0);
        lua_pushnil(fL);
        ASSERT_EQ(luaL_dostring(fL, (std::string("return ") + row.fArguments).c_str()), 0);
        EXPECT_TRUE(fOptions.SetOption(fL)) << row.fArguments;
        EXPECT_EQ(ReadBack(), row.fAfter) << row.fArguments;
    }
    // An empty name cannot be stored, and the call fails with a message instead of writing an
    // option without a name.
    Arguments("'', 1");
    EXPECT_FALSE(fOptions.SetOption(fL));
    EXPECT_EQ(fOptions.GetErrorString()->GetUTF8String(), "failed to set option in Options.xml");
}

// A file that names an option twice keeps both when a script sets another: lookups take the
// first, so saving must not let the second take its place.
TEST_F(TBLUADataOptionsTest, SettingAnOptionKeepsEveryOptionOfTheFileInItsOrder)
{
    WriteFile("<A type=\"int\" value=\"12\"/><A type=\"str\" value=\"second\"/>"
              "<option name=\"two words\" type=\"str\" value=\"x\"/><option name=\"two words\" type=\"int\" "
              "value=\"3\"/>");
    // Setting an unrelated option is enough, since it makes the whole list go back to the file.
    Arguments("'Code', '1'");
    ASSERT_TRUE(fOptions.SetOption(fL));
    const std::string xml = File();
    const size_t first = xml.find("<A type = \"int\" value = \"12\"/>");
    const size_t second = xml.find("<A type = \"str\" value = \"second\"/>");
    // Both positions must be checked before they are compared: npos is the largest size_t, so a
    // missing second element would pass the "less than" test.
    EXPECT_NE(first, std::string::npos) << xml;
    EXPECT_NE(second, std::string::npos) << xml;
    EXPECT_LT(first, second) << xml;
    EXPECT_NE(xml.find("name = \"two words\" type = \"str\" value = \"x\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("name = \"two words\" type = \"int\" value = \"3\""), std::string::npos) << xml;

    TBLUADataOptions reader;
    // Load is not called on this reader. The first GetOption after Init reads the file by itself.
    reader.Init(Folder(), kTrue);
    PMString value;
    ASSERT_TRUE(reader.GetOption(PMString("A"), value));
    EXPECT_EQ(value.GetUTF8String(), "12");
    ASSERT_TRUE(reader.GetOption(PMString("two words"), value));
    EXPECT_EQ(value.GetUTF8String(), "x");
    ASSERT_TRUE(reader.GetOption(PMString("Code"), value));
    EXPECT_EQ(value.GetUTF8String(), "1");
}

TEST_F(TBLUADataOptionsTest, WhatDoesNotFitLeavesTheOptionsAndTheFileAsTheyWere)
{
    // One element for each reading rule: INT counts as int, the unknown type date drops B, yes is
    // true, and on is not taken as true, so D becomes false.
    WriteFile(
        "<A type=\"INT\" value=\"7\"/><B type=\"date\" value=\"x\"/><C type=\"bool\" value=\"yes\"/>"
        "<D type=\"bool\" value=\"on\"/>");
    EXPECT_EQ(ReadBack(), "A=int:7 C=bool:true D=bool:false ") << "types in any case; unknown ones skipped";
    const std::string before = File();

    // One value of an unsupported type refuses the whole table. The text of the file is compared,
    // so even a rewrite with the same options in another layout would show.
    Arguments("{Nested = {1, 2}}");
    EXPECT_FALSE(fOptions.SetOptions(fL));
    EXPECT_EQ(fOptions.GetErrorString()->GetUTF8String(), "configuration contains an unsupported data type");
    EXPECT_EQ(File(), before);
    Arguments("42");
    EXPECT_FALSE(fOptions.SetOptions(fL));
    EXPECT_EQ(fOptions.GetErrorString()->GetUTF8String(), "function expected to return a table");
    EXPECT_EQ(File(), before);

    // An empty table empties the file's options, and such a file reads back as no options.
    Arguments("{}");
    EXPECT_TRUE(fOptions.SetOptions(fL));
    EXPECT_EQ(ReadBack(), "");
    Arguments("");
    ASSERT_TRUE(fOptions.GetOptions(fL));
    // lua_next takes the nil as "start from the first key". On an empty table it returns 0 and
    // pushes nothing.
    lua_pushnil(fL);
    EXPECT_EQ(lua_next(fL, -2), 0) << "an empty table";
    std::ofstream(fSandbox / "Options.xml", std::ios::trunc) << "<tabrova/>";
    EXPECT_EQ(ReadBack(), "unreadable: failed to read Options.xml") << "no options element";
    WriteFile("<broken");
    EXPECT_NE(ReadBack(), "unreadable: failed to read Options.xml") << "the parser's own message";
}

TEST_F(TBLUADataOptionsTest, NamesThatAreNoXMLNamesAreStoredInTheirOptionElementsAttribute)
{
    // '2 a<b' cannot be an element name because of its leading digit, the space and the '<'.
    // 'option' could be one, but it is also the element that carries the odd names, so it must
    // still come back as an option of its own.
    Arguments("{['2 a<b'] = 'odd', Plain = 1, option = true, ['Größe'] = 'x', ['a:b'] = 2.5}");
    ASSERT_TRUE(fOptions.SetOptions(fL)) << fOptions.GetErrorString()->GetUTF8String();
    const std::string xml = File();
    EXPECT_NE(xml.find("<Plain type = \"int\""), std::string::npos) << "a valid name stays an element: " << xml;
    EXPECT_NE(xml.find("<Größe "), std::string::npos) << xml;
    // An outside parser judges the file, since our own reader might accept what our own writer got
    // wrong. Exit status 0 means well-formed.
    EXPECT_EQ(std::system(("xmllint --noout '" + (fSandbox / "Options.xml").string() + "'").c_str()), 0) << xml;
    std::string all = ReadBack();
    for (const char* expected : {"2 a<b=str:odd ", "Plain=int:1 ", "option=bool:true ", "Größe=str:x ", "a:b=real:2.5 "})
        EXPECT_NE(all.find(expected), std::string::npos) << expected << " in " << all;

    // Files of the earlier form, element names only and "option" among them, read as before.
    WriteFile("<option type=\"str\" value=\"v\"/><Port type=\"int\" value=\"80\"/>");
    // An option element without a name attribute is an option called "option".
    EXPECT_EQ(ReadBack(), "option=str:v Port=int:80 ");
}

TEST_F(TBLUADataOptionsTest, TheCachedOptionsServeUntilAReloadIsAsked)
{
    WriteFile("<Mode type=\"str\" value=\"draft\"/>");
    PMString value;
    // This first lookup fills the cache, which the later lookups are answered from.
    ASSERT_TRUE(fOptions.GetOption(PMString("Mode"), value));
    EXPECT_EQ(value.GetUTF8String(), "draft");
    WriteFile("<Mode type=\"str\" value=\"final\"/><Extra type=\"real\" value=\"0.25\"/>");
    fOptions.GetOption(PMString("Mode"), value);
    EXPECT_EQ(value.GetUTF8String(), "draft") << "kept";
    // Asking for a reload changes no value by itself here; the next lookup is the one that shows
    // the new file.
    fOptions.SetReloadCache();
    fOptions.GetOption(PMString("Mode"), value);
    EXPECT_EQ(value.GetUTF8String(), "final");
    ASSERT_TRUE(fOptions.GetOption(PMString("Extra"), value));
    EXPECT_EQ(value.GetUTF8String(), "0.25");
    // value still holds "0.25" from the lookup before, so the empty result shows that a failed
    // lookup clears it.
    EXPECT_FALSE(fOptions.GetOption(PMString(""), value));
    EXPECT_TRUE(value.IsEmpty());
}

}  // namespace
