// Commands that hand work to companion modules: SQL to the relational module (a SQLite
// double), XPath and XSLT to the XML module, scripts to the host's named script engine.
// Without the modules loaded, the commands say which module is missing.

#include "CatalogueFixture.h"
#include "RelationalModuleDouble.h"
#include "TBModuleCommands.h"
#include "TBXMLModule.h"

#include "ITBProjectManager.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;

class ModuleCommandsTest : public CatalogueFixture {
protected:
    void SetUp() override
    {
        // A fatal assertion only leaves the function it stands in, so without this wrapper the
        // set-up would go on after the base had failed.
        ASSERT_NO_FATAL_FAILURE(CatalogueFixture::SetUp());
        fShop = MakeProject("Shop", {"Name"}, {{"Shop record"}});
        // Doc has three items in record 0 and one in record 1, so that results with and without a
        // separator can be told apart. Empty is there for the commands that treat an empty field
        // differently.
        MakeCatalogue({"Name", "Doc", "Empty"}, {{"Bolt", "<items><i>1</i><i>2</i><i>3</i></items>", ""},
                                                 {"Nut", "<items><i>4</i></items>", ""}});
    }

    std::vector<PlugIn*> ExtraPlugIns() const override
    {
        if (!fWithModules) return {};
        return {TBXMLModulePlugIn(), RelationalModuleDouble::GetPlugIn()};
    }

    static void Write(const fs::path& file, const std::string& bytes)
    {
        // A project's folder may not exist yet when a test puts its first file there.
        fs::create_directories(file.parent_path());
        // Binary mode keeps line ends and UTF-8 bytes exactly as given.
        std::ofstream out(file, std::ios::binary);
        out << bytes;
    }

    static fs::path FolderOf(const char* project, ITBProjectManager::eFolderSelector selector)
    {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        PMString path;
        IDFile folder;
        manager->GetPathToFolder(PMString(project), selector, &path, &folder);
        // The manager may answer with a path only; the folder is then made from it, so that the
        // tests write where the commands look.
        if (folder.IsEmpty()) FileUtils::PMStringToIDFile(path, folder);
        return folder.GetPath();
    }

    std::string Run(const std::string& text, int32 record = 0) { return RunFor(record, text.c_str()); }

    bool fWithModules = true;
    InterfacePtr<ITBProject> fShop;
};

class ModulesMissingTest : public ModuleCommandsTest {
protected:
    // Set in the constructor, because gtest runs it before SetUp and the plug-in list depends on
    // the flag.
    ModulesMissingTest() { fWithModules = false; }
};

TEST_F(ModulesMissingTest, EachCommandNamesTheMissingModule)
{
    // One text for both SQL calls: the second has an unknown format as well, and must still report
    // the module first.
    const std::string noSQL = "error: The SQL command needs the relational module, which is not installed.";
    EXPECT_EQ(Run("SQL('SELECT 1','TEXT')"), noSQL);
    EXPECT_EQ(Run("SQL('SELECT 1','CSV')"), noSQL) << "the module is asked for before the format";
    EXPECT_EQ(Run("EVALUATEXPATH(Doc,'/items')"), "error: XML module not available");
    EXPECT_EQ(Run("APPLYXSLT(Doc,'t.xsl')"), "error: XML module not available");
}

// ---- SQL

class SQLCommandTest : public ModuleCommandsTest {
protected:
    void SetUp() override
    {
        // The base comes first, since the database is placed in the sandbox.
        ASSERT_NO_FATAL_FAILURE(ModuleCommandsTest::SetUp());
        fDatabase = fSandbox / "shop.sqlite";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(fDatabase.c_str(), &db), SQLITE_OK);
        // The notes hold markup characters and a non-ASCII letter, so that the formats show their
        // escaping and their encoding.
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE items(name TEXT, note TEXT);"
                               "INSERT INTO items VALUES('Bolt','M6 <steel>'),('Nut','caf\xC3\xA9');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        // The double finds its file by the data source's name, so the key has to be the parent's
        // name "Shop", not "Shop/Items".
        RelationalModuleDouble::Databases() = {{"Shop", fDatabase.string()}};
        // The list is shared by all tests of the process; without clearing it, names from earlier
        // tests would show up in the comparison below.
        RelationalModuleDouble::NamesReceived().clear();
        // The catalogue is a part of the data source "Shop".
        fProject = MakeProject("Shop/Items", {"Name"}, {{"Bolt"}});
    }

    int ItemCount() const
    {
        // Counts over a connection of its own, past the module, so that the number is what the
        // file really holds.
        sqlite3* db = nullptr;
        sqlite3_open(fDatabase.c_str(), &db);
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM items", -1, &query, nullptr);
        sqlite3_step(query);
        const int count = sqlite3_column_int(query, 0);
        // The statement has to be finalized first: sqlite3_close refuses to close a connection
        // that still has one.
        sqlite3_finalize(query);
        sqlite3_close(db);
        return count;
    }

    fs::path fDatabase;
};

TEST_F(SQLCommandTest, AnswersInEachFormat)
{
    // Format names are accepted in either case. A doubled quote inside the argument stands for
    // one, so name=''Bolt'' reaches SQLite as name='Bolt'. HTML escapes the angle brackets and the
    // text formats leave them alone. Without a header, a query that finds no rows gives an empty
    // text.
    const struct {
        const char* fText;
        const char* fExpected;
    } cases[] = {
        {"SQL('SELECT name FROM items ORDER BY name','text')", "name\nBolt\nNut"},
        {"SQL('SELECT name, note FROM items ORDER BY name','TEXTNOHEADER')", "Bolt\tM6 <steel>\nNut\tcaf\xC3\xA9"},
        {"SQL('SELECT name FROM items WHERE 0','TEXTNOHEADER')", ""},
        {"SQL('SELECT note FROM items WHERE name=''Bolt''','HTMLNOHEADER')",
         "<table><tr><td>M6 &lt;steel&gt;</td></tr></table>"},
        {"SQL('SELECT name FROM items ORDER BY name','CSV')",
         "error: \"CSV\" is no output format of the SQL command (XML, HTML, HTMLNOHEADER, TEXT or TEXTNOHEADER)."},
    };
    for (const auto& c : cases) EXPECT_EQ(Run(c.fText), c.fExpected) << c.fText;

    const std::string xml = Run("SQL('SELECT name FROM items WHERE name=''Nut''','xml')");
    // rfind with position 0 tests for a prefix. Only the start and the row are compared, which
    // leaves the rest of the XML free to change.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\"", 0), 0u) << xml;
    EXPECT_NE(xml.find("<row><column name=\"name\">Nut</column></row>"), std::string::npos) << xml;
}

TEST_F(SQLCommandTest, KeepsTheModulesMessageAndRefusesWritesAndSecondStatements)
{
    EXPECT_EQ(Run("SQL('SELECT nope FROM items','TEXT')"), "error: no such column: nope");
    EXPECT_EQ(Run("SQL('SELECT 1; DELETE FROM items','TEXT')"), "error: one statement per call");
    EXPECT_EQ(Run("SQL('DELETE FROM items','TEXT')"), "error: only statements that read are run");
    // Both refused texts contain a DELETE, so the count shows that neither took effect, whatever
    // the messages say.
    EXPECT_EQ(ItemCount(), 2);
}

TEST_F(SQLCommandTest, HandsTheParentDataSourceAndListsItAsAnExternalSource)
{
    // The parser is used directly instead of through Run, because it is asked for its external
    // sources afterwards.
    TBEmbeddedCommandParser parser(fProject.get(), PMString("Result"), 0);
    PMString result, error;
    ASSERT_TRUE(parser.ParseAndExecuteRecordOnlyCommands(
        fProject.get(), Record(0), PMString("SQL('SELECT count(*) FROM items','TEXTNOHEADER')"), result, &error))
        << error.GetUTF8String();
    EXPECT_EQ(result.GetUTF8String(), "2");
    // The project is "Shop/Items", but the module receives the name of its parent, exactly once.
    EXPECT_EQ(RelationalModuleDouble::NamesReceived(), std::vector<std::string>{"Shop"});
    ASSERT_EQ(parser.GetExternalSources().size(), 1u);
    EXPECT_EQ(parser.GetExternalSources()[0].GetUTF8String(), "Shop");
}

// ---- XML

TEST_F(ModuleCommandsTest, EvaluatesXPathOverAField)
{
    // Several nodes are joined with the third argument, or with a comma if it is left out. A
    // number comes without decimals, and a path that matches nothing is an empty result, not an
    // error.
    const struct {
        const char* fText;
        const char* fExpected;
    } cases[] = {
        {"EVALUATEXPATH(Doc,'/items/i','|')", "1|2|3"},
        {"EVALUATEXPATH(Doc,'/items/i')", "1,2,3"},
        {"EVALUATEXPATH(Doc,'count(//i)')", "3"},
        {"EVALUATEXPATH(Doc,'/none')", ""},
        // An empty field is not parsed: parsing nothing would fail.
        {"EVALUATEXPATH(Empty,'/a')", ""},
        {"EVALUATEXPATH(Colour,'/a')", "error: The field \"Colour\" was not found."},
    };
    for (const auto& c : cases) EXPECT_EQ(Run(c.fText), c.fExpected) << c.fText;
    // Record 1 has a single item, so no separator appears.
    EXPECT_EQ(Run("EVALUATEXPATH(Doc,'/items/i','|')", 1), "4");
    // Only the prefix is compared, since the words after it may come from the XML library.
    EXPECT_EQ(Run("EVALUATEXPATH(Doc,'///')").rfind("error: ", 0), 0u);
    EXPECT_EQ(Run("APPLYXSLT(Empty,'any.xsl')").rfind("error: ", 0), 0u) << "an empty field is parsed, and fails";
}

TEST_F(ModuleCommandsTest, XMLReadsNoOutsideFile)
{
    Write(fSandbox / "secret.txt", "SECRET");
    // Two records keep the two routes apart: Bolt's document pulls the file in through an external
    // entity, while Nut's is harmless and lets the stylesheet try it with document().
    fProject = MakeProject(
        "Entities", {"Name", "Doc"},
        {{"Bolt", "<!DOCTYPE a [<!ENTITY x SYSTEM \"file://" + (fSandbox / "secret.txt").string() + "\">]><a>&x;</a>"},
         {"Nut", "<a/>"}});
    const fs::path xslt = FolderOf("Entities", ITBProjectManager::eXSLTFolder);
    Write(xslt / "peek.xsl",
          "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
          "<xsl:output method=\"text\"/><xsl:template match=\"/\">[<xsl:value-of select=\"document('" +
              (fSandbox / "secret.txt").string() + "')\"/>]</xsl:template></xsl:stylesheet>");
    const std::string entity = Run("EVALUATEXPATH(Doc,'/a')");
    EXPECT_EQ(entity.find("SECRET"), std::string::npos) << entity;
    // The entity must make the command fail, not just vanish from the result.
    EXPECT_EQ(entity.rfind("error: ", 0), 0u) << entity;
    const std::string document = Run("APPLYXSLT(Doc,'peek.xsl')", 1);
    // Here just the absence of the file's content is required; an error and an empty pair of
    // brackets would both do.
    EXPECT_EQ(document.find("SECRET"), std::string::npos) << document;
}

TEST_F(ModuleCommandsTest, AppliesAStylesheetAsXsltprocDoes)
{
    const fs::path xslt = FolderOf("Catalogue", ITBProjectManager::eXSLTFolder);
    // No xsl:output is given, so the default serialization is compared too. For Doc the list has
    // count 3 and the values 10, 20 and 30.
    const std::string style =
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:template match=\"/items\"><list count=\"{count(i)}\"><xsl:for-each select=\"i\">"
        "<n><xsl:value-of select=\". * 10\"/></n></xsl:for-each></list></xsl:template>"
        "</xsl:stylesheet>";
    Write(xslt / "list.xsl", style);
    Write(fSandbox / "doc.xml", "<items><i>1</i><i>2</i><i>3</i></items>");
    const std::string expected =
        ToolOutput("xsltproc '" + (xslt / "list.xsl").string() + "' '" + (fSandbox / "doc.xml").string() + "'");
    // If the tool is missing or fails, its output is empty; stopping here keeps that from looking
    // like a difference in the command.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(Run("APPLYXSLT(Doc,'list.xsl')"), expected);

    const std::string missing = Run("APPLYXSLT(Doc,'none.xsl')");
    EXPECT_EQ(missing.rfind("error: File '", 0), 0u) << missing;
    // Only the end of the path is compared, because the front depends on where the sandbox lies.
    EXPECT_NE(missing.find("/Catalogue/XSLT/none.xsl' Not Found"), std::string::npos) << missing;
    EXPECT_EQ(Run("APPLYXSLT(Doc,'../list.xsl')").rfind("error: ", 0), 0u);
}

TEST_F(ModuleCommandsTest, AStylesheetIsReadOncePerParser)
{
    const fs::path xslt = FolderOf("Catalogue", ITBProjectManager::eXSLTFolder);
    // The template writes fixed text and ignores the record, so the result tells only which
    // version of the stylesheet was applied.
    const auto stylesheet = [](const char* text) {
        return std::string(
                   "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                   "<xsl:output method=\"text\"/><xsl:template match=\"/\">") +
               text + "</xsl:template></xsl:stylesheet>";
    };
    Write(xslt / "v.xsl", stylesheet("first"));
    TBEmbeddedCommandParser parser(fProject.get(), PMString("Result"), 0);
    PMString result, error;
    ASSERT_TRUE(parser.ParseAndExecuteRecordOnlyCommands(fProject.get(), Record(0), PMString("APPLYXSLT(Doc,'v.xsl')"),
                                                         result, &error));
    EXPECT_EQ(result.GetUTF8String(), "first");
    Write(xslt / "v.xsl", stylesheet("second"));
    // Same parser, another record and a changed file: "first" again means that the stylesheet was
    // kept, not the result for one record.
    ASSERT_TRUE(parser.ParseAndExecuteRecordOnlyCommands(fProject.get(), Record(1), PMString("APPLYXSLT(Doc,'v.xsl')"),
                                                         result, &error));
    EXPECT_EQ(result.GetUTF8String(), "first");
    // The new content shows up here, so what the first parser kept is not shared with later runs.
    EXPECT_EQ(Run("APPLYXSLT(Doc,'v.xsl')"), "second");
}

// ---- Scripts

TEST(ScriptStringTest, QuotesEveryLineBreakAndSpecialCharacter)
{
    // CR, LF, U+2028 and U+2029 all become \r, as each of them would otherwise break the literal.
    // The row with U+0000 gives its length explicitly, since a plain literal would end at the
    // zero.
    const struct {
        std::u16string fText;
        std::u16string fExpected;
    } cases[] = {
        {u"", u"\"\""},
        {u"a\"b", u"\"a\\\"b\""},
        {u"t\tc\rl\nu\u2028p\u2029", u"\"t\\tc\\rl\\ru\\rp\\r\""},
        {u"it's? \\", u"\"it\\'s\\? \\\\\""},
        // U+0000 and what follows it stay inside the literal.
        {std::u16string(u"a\0b\"", 4), u"\"a\\u0000b\\\"\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TBModuleCommands::PrepareString(PMString(std::u16string_view(c.fText))).Units(), c.fExpected);
}

class ScriptCommandTest : public ModuleCommandsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModuleCommandsTest::SetUp());
        // Note gathers the characters that need escaping in a script literal: tab, every kind of
        // line break, both quotes, question mark and backslash.
        fProject = MakeProject("Scripted", {"Name", "Note"},
                               {{"Bolt", "tab\there\r\nline\u2028para\u2029\"q\" 'a' ? back\\slash"}});
        // Asked for after MakeProject, because the folder belongs to the new project.
        fScripts = FolderOf("Scripted", ITBProjectManager::eScriptsFolder);
        // A script's result is the value of its last expression.
        Write(fScripts / "label.jsx", "myRecord.Name + \"!\";\n");
        Write(fScripts / "boom.jsx", "throw new Error(\"boom\");\n");
        Write(fScripts / "note.jsx", "myRecord.Note;\n");
        Write(fScripts / "result.jsx", "typeof myRecord.Result;\n");
        // Tells whether a variable named hit exists in the engine; the test of refused names runs
        // it last.
        Write(fScripts / "hit.jsx", "typeof hit;\n");
    }

    fs::path fScripts;
};

TEST_F(ScriptCommandTest, RunsTheScriptWithTheRecord)
{
    EXPECT_EQ(Run("CALLSCRIPT('label.jsx')"), "Bolt!");
    // CR LF arrives as two carriage returns, because each character is replaced by itself.
    EXPECT_EQ(Run("CALLSCRIPT('note.jsx')"), "tab\there\r\rline\rpara\r\"q\" 'a' ? back\\slash")
        << "line breaks of every kind reach the script as carriage returns";
    EXPECT_EQ(Run("CALLSCRIPT('result.jsx')"), "undefined") << "the computed field is left out";
}

TEST_F(ScriptCommandTest, AThrowNamesTheMessageAndTheWholeScript)
{
    // Pins the whole generated script: the record as an object literal with its strings escaped, a
    // carriage return, then an #include of the named file. The message is separated from it by CR
    // LF.
    const std::string golden =
        "error: Error: boom\r\nvar myRecord = {\"Name\":\"Bolt\",\"Note\":\"tab\\there\\r\\rline\\rpara\\r\\\"q\\\" "
        "\\'a\\' \\? back\\\\slash\"};\r#include \"boom.jsx\"";
    EXPECT_EQ(Run("CALLSCRIPT('boom.jsx')"), golden);
}

TEST_F(ScriptCommandTest, AFieldHoldingUPlus0000ReachesTheScriptWholeAndTheNextFieldStaysData)
{
    // The length 3 is needed to get past the zero. If the literal for Note ended there, the text
    // of Code could be run as an expression and set hit.
    fProject = MakeProject("Zeroed", {"Name", "Note", "Code"}, {{"Bolt", std::string("x\0y", 3), "+(hit=1)+"}});
    Write(FolderOf("Zeroed", ITBProjectManager::eScriptsFolder) / "fields.jsx",
          "typeof hit + '|' + myRecord.Note.length + '|' + myRecord.Note.charCodeAt(1) + '|' + myRecord.Code;\n");
    // Read in order: hit was never set, Note has all 3 characters, the one at index 1 is U+0000,
    // and Code arrived as plain text.
    EXPECT_EQ(Run("CALLSCRIPT('fields.jsx')"), "undefined|3|0|+(hit=1)+");
}

TEST_F(ScriptCommandTest, NamesThatLeaveTheScriptsFolderAreRefusedUnrun)
{
    // This file exists, so its refusal cannot be put down to a missing file.
    Write(fScripts.parent_path() / "outside.jsx", "\"outside\";\n");
    // The first name closes the quote of the #include and appends a statement; the others use a
    // path to leave the folder or to go below it.
    for (const char* text :
         {"CALLSCRIPT('label.jsx\"; var hit = 1; \"')", "CALLSCRIPT('../outside.jsx')", "CALLSCRIPT('sub/label.jsx')"})
        EXPECT_EQ(Run(text).rfind("error: The file name '", 0), 0u) << text;
    EXPECT_EQ(Run("CALLSCRIPT('hit.jsx')"), "undefined") << "nothing of the refused text ran";
}

TEST_F(ScriptCommandTest, EachParserPointsTheOneEngineAtItsDataSource)
{
    // Keeps the first project, so that the test can return to it after working with the second.
    const InterfacePtr<ITBProject> scripted = fProject;
    fProject = MakeProject("Other", {"Name"}, {{"Washer"}});
    // Both folders have a script of the same name with different output, which shows whose folder
    // the engine is reading.
    Write(FolderOf("Other", ITBProjectManager::eScriptsFolder) / "label.jsx", "\"other \" + myRecord.Name;\n");
    EXPECT_EQ(Run("CALLSCRIPT('label.jsx')"), "other Washer");
    fProject = scripted;
    // Going back matters as much as switching: the folder set for "Other" must not stick.
    EXPECT_EQ(Run("CALLSCRIPT('label.jsx')"), "Bolt!");
}

}  // namespace
