// Menu items of Lua menu scripts: which files load and in what order, what MENU.add stores,
// what an item's functions see and answer, and the Lua states behind the items: kept per
// file, re-made for non-persistent items, never called into once gone.

#include "../project/TBTestProjects.h"
#include "ITBLuaActions.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ModelHostTest.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Boss.h"
#include "session/ISession.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Opens a project named Shop in a workspace inside the sandbox. Each test writes its menu scripts
// first and then asks Actions() for the items; the scripts report through titles or a log file.
class LuaActionsTest : public ModelHostTest {
protected:
    LuaActionsTest() : ModelHostTest("luaactions") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        // The space in the name makes the paths below it contain one as well.
        fWorkspace = fSandbox / "Workspace Folder";
        std::filesystem::create_directories(fWorkspace);
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        ASSERT_TRUE(preferences);
        // The project home has to be set before the project is opened, so that Shop is found or
        // made below this workspace.
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fWorkspace)));
        fHost->RunIdle();
        ASSERT_NE(OpenTestProject(PMString("Shop")), UIDRef::gNull);
        fProject.reset(QueryTestProject(PMString("Shop")));
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        ASSERT_TRUE(fProject && manager);
        PMString path;
        IDFile folder;
        manager->GetPathToFolder(PMString("Shop"), ITBProjectManager::eScriptsFolder, &path, &folder);
        // The manager may answer through either output, so the file is preferred and the path
        // string is used when the file is empty.
        fScripts = folder.IsEmpty() ? path.GetUTF8String() : folder.GetPathString();
        ASSERT_FALSE(fScripts.empty());
        // The Menus folder is made here, while Menu.lua, which belongs beside it, is left to the
        // tests that need one.
        std::filesystem::create_directories(fScripts / "Menus");
        fLog = fSandbox / "log.txt";
    }
    void TearDown() override
    {
        // The test's references are dropped before the base class takes the host down.
        fActions.reset();
        fProject.reset();
        ModelHostTest::TearDown();
    }

    // Fetched on first use rather than in SetUp, so the test's scripts are already on disk. The
    // reference is handed over to fActions, which holds it until TearDown.
    ITBLuaActions* Actions()
    {
        if (!fActions) fActions.reset(InterfacePtr<ITBLuaActions>(fProject, IID_ITBLUAACTIONS).forget());
        return fActions.get();
    }

    // Replaces an existing file and makes missing folders such as sub. Binary mode writes the text
    // byte for byte.
    static void Write(const std::filesystem::path& file, const std::string& text)
    {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    // Lua that appends `word` to the test's log file.
    std::string Logs(const std::string& word) const
    {
        // The log is opened and closed for each word, so it can be read while Lua states are still
        // alive. The word goes between single quotes and must not contain one.
        return "local f = io.open('" + fLog.string() + "', 'a') f:write('" + word + "\\n') f:close() ";
    }
    // Lua that logs `word` when the state it runs in is closed.
    std::string LogsOnClose(const std::string& word) const
    {
        // The table is held in the global closer, so the collector leaves it alone while the state
        // lives and its __gc runs on closing. A script that reassigns closer would log too early.
        return "closer = setmetatable({}, {__gc = function() " + Logs(word) + " end}) ";
    }
    std::string Log() const
    {
        // If no script has logged yet there is no file, and the answer is an empty string.
        std::ifstream in(fLog);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The item's title, or "none: " and the last error, so one comparison covers success and
    // failure.
    static std::string Title(ITBLuaActions* actions, int32 index)
    {
        PMString name;
        if (!actions->GetMenuName(actions->GetMenuEntry(index), name, nullptr))
            return "none: " + actions->GetLastError().GetUTF8String();
        return name.GetUTF8String();
    }

    InterfacePtr<ITBProject> fProject;
    InterfacePtr<ITBLuaActions> fActions;
    std::filesystem::path fWorkspace;
    // The project's scripts folder, where Menu.lua and the Menus folder are looked for.
    std::filesystem::path fScripts;
    std::filesystem::path fLog;
};

// The title is the script's own file name, so a title tells which file an item came from. The
// functions are given by name and looked up as globals of that file.
const char* const kItem =
    "function t() return scriptfilename end function s() end "
    "MENU.add{gettitle = 't', onselect = 's', where = 'dsv'}";

// Four of the seven files count: Menu.lua, A.LUA, b.lua and sub/c.lua. The text file, the hidden
// file and the one in a hidden folder are passed over.
TEST_F(LuaActionsTest, MenuLuaLoadsFirstThenTheLuaFilesBelowMenusByName)
{
    Write(fScripts / "Menu.lua", kItem);
    // Written out of order, so the order checked below cannot come from the order of creation.
    for (const char* name : {"b.lua", "A.LUA", "notes.txt", ".hidden.lua", "sub/c.lua", ".git/d.lua"})
        Write(fScripts / "Menus" / name, kItem);
    ITBLuaActions* actions = Actions();
    ASSERT_TRUE(actions);
    ASSERT_EQ(actions->GetMenuEntryCount(), 4);
    std::string order;
    for (int32 i = 0; i < 4; ++i) order += Title(actions, i) + " ";
    // Menu.lua leads whatever its name, and the extension's case does not matter.
    EXPECT_EQ(order, "Menu.lua A.LUA b.lua c.lua ");
    EXPECT_EQ(actions->GetMenuEntry(0)->fWhere, "DSV");
    // The location is the folder of the script itself, with a slash at the end, so a file in sub
    // gets sub and not Menus.
    EXPECT_EQ(actions->GetMenuEntry(3)->fScriptLocation.GetUTF8String(), (fScripts / "Menus" / "sub").string() + "/");
    PMString menuPath;
    EXPECT_TRUE(actions->GetMenuWhere(actions->GetMenuEntry(0), menuPath));
    EXPECT_EQ(menuPath.GetUTF8String(), "0x53500kTBPopupMenuNameKey");
    EXPECT_FALSE(actions->IsRootMode());
}

TEST_F(LuaActionsTest, AnEmptyMenuLuaRegistersNothingAndShowsNoAlert)
{
    Write(fScripts / "Menu.lua", "");
    ITBLuaActions* actions = Actions();
    EXPECT_EQ(actions->GetMenuEntryCount(), 0);
    PMString path;
    FileUtils::IDFileToPMString(IDFile(fScripts / "Menu.lua"), path);
    // The reason is kept for GetLastError, and the alert check below shows that the user is not
    // disturbed with it.
    EXPECT_EQ(actions->GetLastError().GetUTF8String(),
              "LUA Menu action error, '" + path.GetUTF8String() + "' file empty");
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty());
}

TEST_F(LuaActionsTest, TheMenusFolderLoadsAfterAnEmptyMenuLuaOrAFileThatFails)
{
    Write(fScripts / "Menu.lua", "");
    // The MENU.add stands before the syntax error, but Lua compiles a whole file before it runs
    // any of it, so no item is added.
    Write(fScripts / "Menus" / "broken.lua", "MENU.add{gettitle = 't', onselect = 's'} this is not lua");
    Write(fScripts / "Menus" / "good.lua", kItem);
    ITBLuaActions* actions = Actions();
    // Neither the empty Menu.lua nor the broken file stops the loading; good.lua comes after both.
    ASSERT_EQ(actions->GetMenuEntryCount(), 1);
    EXPECT_EQ(Title(actions, 0), "good.lua");
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty());
}

TEST_F(LuaActionsTest, ASyntaxErrorNamesTheFileAndLuasMessage)
{
    Write(fScripts / "Menus" / "broken.lua", "MENU.add{gettitle = 't', onselect = 's'} this is not lua");
    ITBLuaActions* actions = Actions();
    EXPECT_EQ(actions->GetMenuEntryCount(), 0);
    PMString path;
    FileUtils::IDFileToPMString(IDFile(fScripts / "Menus" / "broken.lua"), path);
    const std::string error = actions->GetLastError().GetUTF8String();
    // A search that starts at 0 and must answer 0 tests for a prefix, so text after Lua's message
    // is allowed.
    EXPECT_EQ(error.rfind(path.GetUTF8String() + " failed to execute, 1: syntax error near 'is'", 0), 0u) << error;
}

TEST_F(LuaActionsTest, TheSessionsItemsComeFromTheWorkspacesMenusFolder)
{
    // The session offers the same interface as a project, and its items are those of the
    // workspace.
    InterfacePtr<ITBLuaActions> root(GetExecutionContextSession(), IID_ITBLUAACTIONS);
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->IsRootMode());
    EXPECT_EQ(root->GetMenuEntryCount(), 0);
    // The test made the workspace folder but not this one in it.
    EXPECT_TRUE(std::filesystem::is_directory(fWorkspace / "Menus"));
}

TEST_F(LuaActionsTest, MenuAddStoresWhatTheScriptGaveAndDropsOtherFamiliesItems)
{
    // The script makes six MENU.add calls. The second belongs to another family and is dropped,
    // and the sixth fails inside pcall, which leaves four items. The function s stores the globals
    // it sees in seen, and said reads them back later.
    Write(fScripts / "Menu.lua",
          "function five() return 5 end function yes() return true end function s() "
          "seen = table.concat({scriptlocation, scriptfilename, type(project), type(document), "
          "type(selection)}, '|') end "
          "function said() return seen end "
          "MENU.add{gettitle = 'five', onselect = 's', where = 'dsv'} "
          "MENU.add{gettitle = 'five', onselect = 's', where = 'versions'} "
          "MENU.add{gettitle = yes, onselect = s, where = 'palette', position = 2.5} "
          "MENU.add{type = 'separator', where = 'palreport'} "
          "MENU.add{gettitle = 'said', onselect = 's', onupdate = 'yes'} "
          "ok, message = pcall(MENU.add, {gettitle = 'five', onselect = 's', where = 'Palette'}) "
          "assert(not ok and message:find(\"unknown where value 'Palette', must be one of the following: "
          "'DSV, palupdatedoc, rightclickfield, palreport, versions or versionscell'.\", 1, true), message)");
    ITBLuaActions* actions = Actions();
    // The last error is printed on a mismatch, because a failed assert in the script would
    // otherwise just show as a wrong count.
    ASSERT_EQ(actions->GetMenuEntryCount(), 4) << actions->GetLastError().GetUTF8String();
    EXPECT_EQ(actions->GetMenuEntry(0)->fWhere, "DSV");
    // Counting starts at 1 and includes dropped items, so the second item kept was the third call.
    EXPECT_EQ(actions->GetMenuEntry(1)->fAddIndex, 3) << "the dropped item is counted";
    EXPECT_EQ(actions->GetMenuEntry(2)->fType, "separator");
    // A number is accepted as a title and turned into text, while the boolean of the next item is
    // not.
    EXPECT_EQ(Title(actions, 0), "5");
    EXPECT_EQ(Title(actions, 1).rfind("none", 0), 0u) << "true is no title";

    // Starts as false, so the first update shows that the value is left alone and the second that
    // the item's yes function sets it.
    int16 enabled = kFalse;
    EXPECT_TRUE(actions->DoMenuUpdate(actions->GetMenuEntry(0), enabled, nullptr));
    EXPECT_FALSE(enabled) << "no onupdate: as the caller set it, and no call";
    EXPECT_TRUE(actions->DoMenuUpdate(actions->GetMenuEntry(3), enabled, nullptr));
    EXPECT_TRUE(enabled);

    // The action runs s, which fills seen. The title of item 3 reads it afterwards, which works
    // because items of one file share its kept state. No document or selection was passed, so both
    // are nil there.
    EXPECT_TRUE(actions->DoMenuAction(actions->GetMenuEntry(1), nullptr));
    EXPECT_EQ(Title(actions, 3), fScripts.string() + "/|Menu.lua|userdata|nil|nil");

    std::vector<std::pair<PMString, PMString>> info;
    // One pair for each item kept, in the same order, so index 1 is the item given with 'palette'.
    actions->GetMenuInfo(info);
    ASSERT_EQ(info.size(), 4u);
    EXPECT_EQ(info[1].second.GetUTF8String().substr(0, 5), "getti");
    // That item's where was 'palette' and is stored as DSV. Its functions were given as values, so
    // they are listed under a made-up name that begins with func_.
    EXPECT_NE(info[1].second.GetUTF8String().find(", where:DSV, onupdate:, onselect:func_"), std::string::npos);
    EXPECT_NE(info[1].second.GetUTF8String().find(", position:2"), std::string::npos);
}

TEST_F(LuaActionsTest, ANonPersistentItemRunsItsFileAfreshForEachCall)
{
    // The file logs each run and each closing of its state. The counter would reach 2 if a state
    // were used twice.
    Write(fScripts / "Menu.lua", Logs("run") + LogsOnClose("closed") +
                                     "count = (count or 0) + 1 function t() return 'call ' .. count end "
                                     "MENU.add{gettitle = t, onselect = 't', persistance = 'FALSE'}");
    ITBLuaActions* actions = Actions();
    ASSERT_EQ(actions->GetMenuEntryCount(), 1);
    EXPECT_FALSE(actions->GetMenuEntry(0)->fPersistent);
    // Loading needs one run to collect the items; the state is then closed, since a non-persistent
    // item does not use it again.
    EXPECT_EQ(Log(), "run\nclosed\n") << "its state goes right after the load";
    // Each title call makes a new state, runs the file and closes it, so the count is 1 both times
    // and the log grows by one pair per call.
    EXPECT_EQ(Title(actions, 0), "call 1");
    EXPECT_EQ(Title(actions, 0), "call 1");
    EXPECT_EQ(Log(), "run\nclosed\nrun\nclosed\nrun\nclosed\n");
    EXPECT_EQ(actions->GetMenuEntryCount(), 1) << "a re-run adds nothing";
}

TEST_F(LuaActionsTest, ItemsOfAFailedFileAnswerNothingAndKeptStatesCloseOnce)
{
    Write(fScripts / "Menus" / "a.lua", LogsOnClose("a") + kItem);
    Write(fScripts / "Menus" / "b.lua", LogsOnClose("b") + kItem);
    // The error comes at run time, after MENU.add has been reached, so the item is registered
    // although its file fails.
    Write(fScripts / "Menus" / "c.lua", std::string(kItem) + " error('boom')");
    ITBLuaActions* actions = Actions();
    // The item of c.lua is still counted, unlike one in a file with a syntax error, which is not
    // even run.
    ASSERT_EQ(actions->GetMenuEntryCount(), 3);
    EXPECT_EQ(Title(actions, 0), "a.lua");
    // Asking the failed file's item must end in a message, as there is no state left to call into.
    const std::string failed = Title(actions, 2);
    EXPECT_NE(failed.find("menu script not loaded"), std::string::npos) << failed;
    // The states of a.lua and b.lua have been kept since loading, so nothing has been closed yet.
    EXPECT_EQ(Log(), "");
    actions->ClearMenuEntries();
    EXPECT_EQ(Log(), "a\nb\n");
    EXPECT_EQ(actions->GetMenuEntryCount(), 0);
    // A second clearing finds no entries and no states, so the log must not grow.
    actions->ClearMenuEntries();
    EXPECT_EQ(Log(), "a\nb\n");
}

// A kept state that holds its own data source (a global of the menu file) must not keep the
// closed data source alive, nor itself with it.
TEST_F(LuaActionsTest, ClosingTheDataSourceClosesTheStatesItsMenusKept)
{
    // The global held points from the state to the data source, and the data source in turn keeps
    // the state. Closing has to break this ring.
    Write(fScripts / "Menu.lua", LogsOnClose("closed") + "held = DATASOURCE.get() " + kItem);
    ASSERT_EQ(Actions()->GetMenuEntryCount(), 1);
    EXPECT_EQ(Title(Actions(), 0), "Menu.lua");
    EXPECT_EQ(Log(), "");
    // Taken while fProject is still set, since the project is closed by this reference after the
    // pointer has gone.
    const UIDRef project = ::GetUIDRef(fProject);
    // The test's own references go first, otherwise they would keep the data source alive and hide
    // what is tested.
    fActions.reset();
    fProject.reset();
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    manager->CloseProject(project);
    // A single closed shows that the state went with the project, and just once.
    EXPECT_EQ(Log(), "closed\n");
}

// Nor may the objects one call hands a kept state outlive the call: the data source would stay
// alive as long as the state, which lives as long as the data source.
TEST_F(LuaActionsTest, AKeptStateKeepsNoObjectOfACallPastTheCall)
{
    // The table given holds its values weakly, so it does not keep the project object alive
    // itself. An entry found on the next call would mean that something else in the state still
    // refers to it.
    Write(fScripts / "Menu.lua",
          "given = setmetatable({}, {__mode = 'v'}) "
          "function t() local held = next(given) ~= nil given[#given + 1] = project "
          "return held and 'held' or 'gone' end "
          "MENU.add{gettitle = 't', onselect = 't', where = 'dsv'}");
    ASSERT_EQ(Actions()->GetMenuEntryCount(), 1);
    // On the first call the table is empty, so the answer is gone, and the project object is then
    // added.
    EXPECT_EQ(Title(Actions(), 0), "gone");
    EXPECT_EQ(Title(Actions(), 0), "gone") << "the first call's data source object is still there";
}

TEST_F(LuaActionsTest, AFailingFunctionGivenAsAValueIsNamedByItsRole)
{
    // A function given as a value has no name of its own to report. No function s exists either,
    // which does not matter while the item is not chosen.
    Write(fScripts / "Menu.lua", "MENU.add{gettitle = function() error('no title') end, onselect = 's'}");
    ITBLuaActions* actions = Actions();
    ASSERT_EQ(actions->GetMenuEntryCount(), 1);
    const std::string title = Title(actions, 0);
    // The message uses the key the function was given under, gettitle.
    EXPECT_EQ(title.rfind("none: function gettitle returned error:", 0), 0u) << title;
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    // A function that fails when called shows one alert, whereas a file that fails to load shows
    // none.
    ASSERT_EQ(alerts.size(), 1u);
}

}  // namespace

// A menu function that never returns ends when the user cancels its progress bar; the item and
// the host go on working.
TEST_F(LuaActionsTest, ARunawayMenuFunctionEndsWhenTheUserCancelsItsProgressBar)
{
    // The endless loop makes no calls, so it cannot end by itself or raise an error; the cancel
    // has to reach into running Lua code.
    Write(fScripts / "Menu.lua", "function t() return 'Loop' end function s() while true do end end "
                                 "function ok() return 'fine' end "
                                 "MENU.add{gettitle = 't', onselect = 's'} MENU.add{gettitle = 'ok', onselect = 'ok'}");
    ITBLuaActions* actions = Actions();
    ASSERT_EQ(actions->GetMenuEntryCount(), 2);
    // Queued beforehand, because DoMenuAction does not return until the script has ended.
    HeadlessUser::Get().QueueProgressCancel(40);
    // The cancelled action counts as failed, and its reason is left in GetLastError.
    EXPECT_FALSE(actions->DoMenuAction(actions->GetMenuEntry(0), nullptr));
    EXPECT_NE(actions->GetLastError().GetUTF8String().find("script cancelled"), std::string::npos)
        << actions->GetLastError().GetUTF8String();
    // Both items come from the same file, so this calls into the state whose function was just
    // broken off.
    EXPECT_EQ(Title(actions, 1), "fine") << "the file's state goes on";
    EXPECT_TRUE(actions->DoMenuAction(actions->GetMenuEntry(1), nullptr));
}
