// The DATASOURCE object over a data source's own records: opening by name, counting,
// tables and record sets of its records, field look-ups, its folder, its options in their
// three stores and the encryption of its scripts.

#include "../project/TBTestProjects.h"
#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBHTMLTable.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecordList.h"
#include "ITBUserDataProviderData.h"
#include "ITBUtils.h"
#include "ModelHostTest.h"
#include "TBLUACommandProcessor.h"
#include "TBLUAData.h"
#include "TBLUAExecutionContext.h"
#include "TBRecordTableBuilder.h"
#include "TBRefCountedPtr.h"
#include "TBTabrovaSettings.h"
#include "TBTestDataProvider.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Runs Lua scripts against a project named Shop that holds three records and is built anew for
// each test, and compares the text each script returns. Run binds the variable ds to Shop and sets
// the project that DATASOURCE.get() without a name answers with; a script error comes back as text
// as well, so results and failures are compared alike. Where a call also leaves something behind,
// such as an option file, a sealed script or a progress bar, the test looks at the disk through
// Contents or at the scripted user's record.
std::string Contents(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class LuaDataSourceTest : public ModelHostTest {
protected:
    LuaDataSourceTest() : ModelHostTest("luads") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fWorkspace = fSandbox / "Workspace Folder";
        std::filesystem::create_directories(fWorkspace);
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        ASSERT_TRUE(preferences);
        // The home folder has to be set before the project is opened, so that Shop is made in the
        // sandbox.
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fWorkspace)));
        fHost->RunIdle();
        ASSERT_NE(OpenTestProject(PMString("Shop")), UIDRef::gNull);
        fProject.reset(QueryTestProject(PMString("Shop")));
        ASSERT_TRUE(fProject);
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        ASSERT_TRUE(records && definitions);
        // Field positions and row order matter to the tests: Name has index 1 and Price index 2,
        // and TB-200 is the second record. The second list names SKU as the key field.
        TBRecordTableBuilder builder({PMString("SKU"), PMString("Name"), PMString("Price")}, {PMString("SKU")});
        builder.AddRow({PMString("TB-100"), PMString("Lamp"), PMString("61.90")});
        builder.AddRow({PMString("TB-200"), PMString("Mug"), PMString("24.50")});
        builder.AddRow({PMString("AB"), PMString("Bowl"), PMString("3.00")});
        PMString error;
        ASSERT_TRUE(builder.Deliver(records, definitions, error)) << error.GetUTF8String();
        // Both builds work on the delivered records, so they come after Deliver.
        fProject->BuildUniqueIdentifiers(records);
        fProject->BuildIndex();
    }

    void TearDown() override
    {
        // As a member, fProject would keep its reference until the fixture is destroyed, which is
        // after TearDown. It is let go here, while the host is still up.
        fProject.reset();
        ModelHostTest::TearDown();
    }

    // The result text, or "error: " and the message (its first line); `ds` is the Shop.
    std::string Run(const std::string& script, ITBProject* project, TBLUACommandProcessor* own = nullptr)
    {
        // The local processor serves the runs that pass none. A test passes its own to give it a
        // context first or to question it after the run.
        TBLUACommandProcessor local(TBLUACommandProcessor::kAllCommands);
        TBLUACommandProcessor& processor = own ? *own : local;
        processor.SetProject(project);
        K2Vector<TBLUACommandProcessor::Variable> variables;
        // ds is Shop whatever project is passed, so a script can still reach it when the project
        // is null.
        variables.push_back(TBLUACommandProcessor::Variable(PMString("ds"), fProject.get()));
        PMString result;
        PMString text;
        text.SetUTF8String(script);
        const bool ran = processor.RunCommand(text, variables, &result) != 0;
        const std::string out = result.GetUTF8String();
        // Without a line break find gives npos, and substr then keeps the whole message.
        return ran ? out : "error: " + out.substr(0, out.find('\n'));
    }
    std::string Run(const std::string& script) { return Run(script, fProject.get()); }

    // Gives the path only. The folder need not exist yet, so a test that writes there creates it
    // first.
    std::filesystem::path DataFolder() const
    {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        IDFile folder;
        manager->GetPathToFolder(PMString("Shop"), ITBProjectManager::eDataFolder, nullptr, &folder);
        return folder.GetPath();
    }

    std::filesystem::path fWorkspace;
    InterfacePtr<ITBProject> fProject;
};

TEST_F(LuaDataSourceTest, RecordsTablesAndFieldsOfTheDataSource)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    PMString stored;
    manager->GetPathToProjectStorage(PMString("Shop"), stored);
    struct Case {
        const char* fScript;
        // A std::string and not a const char*, because the expected location is put together at
        // run time.
        std::string fResult;
    };
    // Names of data sources and fields match in any case, and ' Name' matches despite its space,
    // but the searched value is exact: 'ab' does not find AB and gives no result at all, not even
    // nil. Field indexes start at 0, with -1 for a missing field, while records count from 1, so
    // getrecord(2) is TB-200 with 24.50. Removing a record from a set leaves 2 there and still 3
    // in the data source.
    const Case cases[] = {
        {"return DATASOURCE.get():size()", "3"},
        {"return DATASOURCE.get('shop'):env('datasourcename')", "Shop"},
        {"return DATASOURCE.get('Nowhere')", "error: 1: datasource could not be loaded: Nowhere"},
        {"return DATASOURCE.get(5)", "error: 1: bad argument #1 to 'get' (string expected, got number)"},
        {"return ds:getfieldindex('name') .. ' ' .. ds:getfieldindex('Colour')", "1 -1"},
        {"return ds:getfieldindex({})", "error: 1: bad argument #1 to 'getfieldindex' (invalid string)"},
        {"return ds:xreffield('SKU', 'TB-200', ' Name'):content()", "Mug"},
        {"return select('#', ds:xreffield('SKU', 'ab', 'Name'))", "0"},
        {"return ds:xreffield('Colour', 'x', 'Name')",
         "error: 1: bad argument #1 to 'xreffield' (search field not found)"},
        {"return ds:xreffield('SKU', 'AB', 'Colour')",
         "error: 1: bad argument #3 to 'xreffield' (return field not found)"},
        {"local rs = ds:getrecordset() return rs:size() .. ' ' .. rs:getrecord(2):field('Price'):content()", "3 24.50"},
        {"local rs = ds:getrecordset() rs:removerecord(1) return rs:size() .. ' ' .. ds:size()", "2 3"},
        {"return ds:newrecordset():size()", "0"},
        {"ds:newrecordset():addfield('X')", "error: 1: invalid field defintions"},
        {"return ds:getlocation()", FileUtils::PMStringToSysFile(stored).GetPath().string()},
        {"ds:updatecustomfield('Price', true, 1)",
         "error: 1: bad argument #3 to 'updatecustomfield' (invalid boolean)"},
        {"ds:updatecustomfield('Colour', false, false)", "error: 1: field 'Colour' not found"},
        {"ds:updatecustomfield('Price', false, false) return 'done'", "done"},
        {"return ds:getdom()", "error: 1: scripting module not available"},
        {"return DATASOURCE.size(RECORD.get('AB'))", "error: 1: bad argument #1 to 'size' (data source not available)"},
    };
    for (const Case& c : cases) {
        // Names the script in a failure message, since all rows share the same EXPECT line.
        SCOPED_TRACE(c.fScript);
        EXPECT_EQ(Run(c.fScript), c.fResult);
    }
    // With no project set, get() has nothing to answer with; the ds variable does not stand in for
    // it.
    EXPECT_EQ(Run("return DATASOURCE.get()", nullptr), "error: 1: data source not available");
    // The data source has no provider to synchronise with: the command's own failure.
    const std::string synchronised = Run("ds:synchronizewithsource() return 'synchronised'");
    // Only the start of the message and the command's name are compared; the rest of the wording
    // is left open.
    EXPECT_EQ(synchronised.rfind("error: 1: ", 0), 0u) << synchronised;
    EXPECT_NE(synchronised.find("TBProjectSynchronize"), std::string::npos) << synchronised;
}

// A rebuild of the custom fields alone, not a whole one, shows the fields done on its bar.
TEST_F(LuaDataSourceTest, UpdatingTheCustomFieldsShowsTheFieldsDoneOnABar)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    // Loud must be added before Quiet, whose formula reads it. Clone comes first in the body
    // because it brings the settings of Name along, and the calls after it replace the ones that
    // must differ.
    for (const char* name : {"Loud", "Quiet"}) {
        TBRefCountedPtr<ITBFieldDefinition> custom(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
        custom->Clone(definitions->GetByName(PMString("Name")));
        custom->SetName(PMString(name));
        custom->SetIsCustomField(kTrue);
        custom->SetCustomFieldContent(PMString(name[0] == 'L' ? "UPPER(Name)" : "LOWER(Loud)"));
        custom->SetCustomFieldUpdateType(ITBFieldDefinition::kCustomFieldAutoUpdate);
        ASSERT_EQ(fProject->AddCustomField(custom.get()), 0) << name;
    }
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    ITBRecord* lamp = *records->begin();
    // The source field changes after both custom fields exist. Updating Quiet must therefore run
    // Loud again first: "Desk Lamp" gives "DESK LAMP", and that gives "desk lamp". From a Loud
    // left at the old name, Quiet would read "lamp".
    lamp->GetFieldByName(PMString("Name"))->SetContent(PMString("Desk Lamp"), ITBField::kContentSourceDefault, lamp);
    // Drops the events of the set-up, so that only bars shown by the script are counted below.
    HeadlessUser::Get().ClearRecord();
    ASSERT_EQ(Run("ds:updatecustomfield('Quiet', false, false) return 'done'"), "done");
    EXPECT_EQ(lamp->GetFieldByName(PMString("Quiet"))->GetFormattedContent().GetUTF8String(), "desk lamp");
    std::string bars;
    for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kProgress)) {
        const std::string line = event.ToString();
        // Cuts everything up to the first space after the '#', so the number that follows it plays
        // no part in the comparison.
        bars += line.substr(line.find(' ', line.find('#'))) + "\n";
    }
    EXPECT_EQ(bars,
              " open range 0..3 \"Updating fields\"\n"
              " position 1\n"
              " position 2\n"
              " close\n")
        << "a step at each field the rebuild runs";
}

TEST_F(LuaDataSourceTest, ARunWithAContextOpensANamedDataSourceOnce)
{
    // Declared before the processor, which is given its address, so it is destroyed after it.
    TBLUAExecutionContext context(fProject.get(), 1);
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    processor.SetExecutionContext(&context);
    // Both variables answer 3 records, hence 6, yet the processor lists a single external data
    // source.
    EXPECT_EQ(Run("local a, b = DATASOURCE.get('Shop'), DATASOURCE.get('Shop') return a:size() + b:size()",
                  fProject.get(), &processor),
              "6");
    ASSERT_EQ(processor.GetExternalDataSources().size(), 1u);
    EXPECT_EQ(processor.GetExternalDataSources()[0].GetUTF8String(), "Shop");
    // With a context the lookup takes another way, which shows in the message: without one the
    // same script fails with "datasource could not be loaded".
    EXPECT_EQ(Run("return DATASOURCE.get('Nowhere')", fProject.get(), &processor),
              "error: 1: data source 'Nowhere' not available");
}

TEST_F(LuaDataSourceTest, NewTableHasAHeaderRowAndOneRowPerRecord)
{
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    processor.SetProject(fProject.get());
    K2Vector<TBLUACommandProcessor::Variable> variables;
    PMString result;
    // The plain RunCommand gives back text only. This variant leaves the Lua state open, so the
    // returned table object can be taken from the top of its stack.
    ASSERT_TRUE(processor.RunCommandNoClose(PMString("return DATASOURCE.get():newtable()"), variables, &result))
        << result.GetUTF8String();
    lua_State* state = TBLUACommandProcessor::GetCurrentState();
    ASSERT_TRUE(state);
    // luaL_testudata gives null for a value of another type instead of raising an error. The
    // userdata holds a pointer, so the slot, the object and its table are each checked.
    auto** slot = static_cast<TBLUAData**>(luaL_testudata(state, -1, "Tabrova TABLE"));
    ASSERT_TRUE(slot && *slot && (*slot)->GetTable());
    ITBHTMLTable* table = (*slot)->GetTable();
    // One header row and three records. Cells are addressed by column and then row, so (1, 0) is
    // the heading Name and (2, 2) is the price of the second record.
    EXPECT_EQ(table->GetRowCount(), 4);
    EXPECT_EQ(table->GetCell(1, 0).fText.GetUTF8String(), "Name");
    EXPECT_TRUE(table->GetCell(1, 0).fHeader);
    EXPECT_EQ(table->GetCell(2, 2).fText.GetUTF8String(), "24.50");
    EXPECT_FALSE(table->GetCell(2, 2).fHeader);
    // The state was left open by the run and must be closed here. It comes last because slot
    // points into memory that the state owns.
    TBLUACommandProcessor::luaClose(state);
}

TEST_F(LuaDataSourceTest, OptionsComeFromParametersThenTheOptionFile)
{
    InterfacePtr<ITBUserDataProviderData> user(fProject, IID_ITBUSERDATAPROVIDERDATA);
    ASSERT_TRUE(user);
    // Because region already exists as a parameter, setting it changes the parameter. limit and
    // label have none and go to the option file.
    ITBUserDataProviderData::Parameter region;
    region.fName = PMString("region");
    region.fValue = PMString("north");
    user->AddParameter(region);
    const std::filesystem::path data = DataFolder();
    std::filesystem::create_directories(data);
    const std::filesystem::path file = data / "Options.xml";
    EXPECT_EQ(Run("ds:setoption('region', 'west') ds:setoption('limit', 5) ds:setoption('label', 'x') return 'set'"),
              "set");
    EXPECT_EQ(Run("return ds:getoption('region') .. ' ' .. ds:getoption('limit') .. ' ' .. ds:getoption('label')"),
              "west 5 x");
    EXPECT_EQ(Run("return tostring(ds:getoption('nosuch'))"), "nil");
    // Numbers pass as strings, as limit showed with 5, but a boolean is refused.
    EXPECT_EQ(Run("ds:setoption('x', true)"), "error: 1: bad argument #2 to 'setoption' (invalid string)");
    const std::string written = Contents(file);
    EXPECT_EQ(written.find("region"), std::string::npos) << "the parameter took it: " << written;
    EXPECT_NE(written.find("limit"), std::string::npos) << written;
    EXPECT_EQ(std::system(("xmllint --noout '" + file.string() + "'").c_str()), 0) << written;
}

TEST_F(LuaDataSourceTest, AProviderTakesTheOptionsItAcceptsAndNamesItself)
{
    // The provider class must be registered before a project is opened with it.
    RegisterTestDataProviders({"Test"});
    ASSERT_NE(OpenTestProject(PMString("Feed"), TestProviderClass(0)), UIDRef::gNull);
    InterfacePtr<ITBProject> feed(QueryTestProject(PMString("Feed")));
    ASSERT_TRUE(feed);
    InterfacePtr<ITBUserDataProviderData> user(feed, IID_ITBUSERDATAPROVIDERDATA);
    ASSERT_TRUE(user);
    ITBUserDataProviderData::Parameter region;
    region.fName = PMString("region");
    region.fValue = PMString("north");
    user->AddParameter(region);
    // Three sources show in one script: limit goes to the provider, 'provider' answers the
    // provider's own name, and region, which the provider was not given, comes from the project's
    // parameter.
    EXPECT_EQ(Run("local feed = DATASOURCE.get('Feed') feed:setoption('limit', 5) "
                  "return feed:getoption('provider') .. ' ' .. feed:getoption('region')"),
              "Test north");
    EXPECT_EQ(TestProviderScript().fOptions["limit"], "5") << "the provider accepts every option";
    EXPECT_FALSE(std::filesystem::exists(DataFolder() / "Options.xml"));
}

TEST_F(LuaDataSourceTest, ScriptsOfTheDataSourceAreEncryptedAndDecryptedWithTheKey)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    IDFile scriptsFolder;
    manager->GetPathToFolder(PMString("Shop"), ITBProjectManager::eScriptsFolder, nullptr, &scriptsFolder);
    const std::filesystem::path scripts = scriptsFolder.GetPath();
    ASSERT_FALSE(scripts.empty());
    // The manager gives only the path, so the folder is made before a script is written into it.
    std::filesystem::create_directories(scripts);
    const std::filesystem::path script = scripts / "prices.lua";
    // The unnamed stream closes at the end of the statement, so the whole script is on disk before
    // it is encrypted.
    std::ofstream(script) << "return 'secret price list'";

    // An empty key is refused with false and no text. The message is an empty string and not nil,
    // here and on success, since joining nil with '..' would raise an error.
    EXPECT_EQ(Run("local ok, message = ds:encryptlua('') return tostring(ok) .. '[' .. message .. ']'"), "false[]");
    EXPECT_EQ(Run("local ok, message = ds:encryptlua('k1') return tostring(ok) .. '[' .. message .. ']'"), "true[]");
    EXPECT_EQ(Contents(script).find("secret"), std::string::npos);
    // A wrong key is noticed and reported with the file's name, and the file stays sealed, so the
    // right key can still open it afterwards.
    EXPECT_EQ(Run("local ok, message = ds:decryptlua('wrong') return tostring(ok) .. '[' .. message .. ']'"),
              "false[Decryption failed due to invalid key, script file 'prices.lua' is encrypted with a different "
              "key.]");
    EXPECT_EQ(Contents(script).find("secret"), std::string::npos) << "still sealed";
    EXPECT_EQ(Run("local ok, message = ds:decryptlua('k1') return tostring(ok) .. '[' .. message .. ']'"), "true[]");
    // The round trip must give back the exact text, with nothing added at either end.
    EXPECT_EQ(Contents(script), "return 'secret price list'");
    EXPECT_EQ(Run("return ds:encryptlua({})"), "error: 1: bad argument #1 to 'encryptlua' (invalid string)");
}

TEST_F(LuaDataSourceTest, AnEncryptedSectionOfACommandRunsAsItsPlainText)
{
    Utils<ITBUtils> utils;
    ASSERT_TRUE(utils);
    PMString section("return 'from the sealed part'", PMString::kDontTranslateDuringCall);
    PMString key = TBTabrovaSettings::GetDefaultEncryptionKey();
    // The section is replaced in place by its sealed form. Run is given no key, so the default one
    // used here is what lets the command be read.
    ASSERT_TRUE(utils->EncryptDataInline(section, key));
    EXPECT_EQ(section.GetUTF8String().find("sealed"), std::string::npos);
    EXPECT_EQ(Run(section.GetUTF8String()), "from the sealed part");
}

}  // namespace
