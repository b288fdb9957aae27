// The File menu's new data source submenu as the host builds it: kinds and templates sorted
// ignoring case, the package import between separators, the workspace's data sources in
// submenus of their folders, nothing past the end of its ID range and nothing left over from
// the last showing; its items without a usable workspace, and a new File data source.

#include "MenuActionsFixture.h"

#include "ITBDSVBossList.h"
#include "ITBPreferences.h"
#include "ITBProjectManager.h"
#include "actions/IActionManager.h"
#include "actions/IMenuManager.h"
#include "base/FileUtils.h"
#include "commands/ErrorUtils.h"
#include "session/IApplication.h"
#include "session/IWorkspace.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"
#include "ui/UIIDs.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// BuildMenu is given the path with its ampersands and key, untranslated. The ChooseMenuItem calls
// further down reach the same submenu by the names on show, Main:File:New:New Data Source, so a
// renamed submenu has to be changed in those strings too.
constexpr const char* kNewMenu = "Main:&File:&New:0x53500kTBNewDataSourceKey";

// Most tests compare the built submenu as text. Building it also registers its actions, so a test
// calls Shown() before it reads RangeActions() or chooses an item that depends on files it has
// just copied.
class TBUIDynDataSourceMenuTest : public MenuActionsTest {
protected:
    void SetUp() override
    {
        // A fatal failure inside the base SetUp returns from that function alone; the macro makes
        // this one stop as well, before it uses a session that may not be there.
        ASSERT_NO_FATAL_FAILURE(MenuActionsTest::SetUp());
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        fMenus.reset(static_cast<IMenuManager*>(application->QueryInterface(IID_IMENUMANAGER)));
        fActions.reset(static_cast<IActionManager*>(application->QueryInterface(IID_IACTIONMANAGER)));
        ASSERT_TRUE(fMenus && fActions);
    }
    void TearDown() override
    {
        // Released here because the members' own destructors run after TearDown, when the base
        // class has already taken its set-up apart.
        fMenus.reset();
        fActions.reset();
        MenuActionsTest::TearDown();
    }

public:
    // Public and static because CopyCatalogueTo, a free function, calls it. It reads the
    // preference afresh, so the answer changes once a test calls SetProjectHome.
    static std::filesystem::path WorkspaceFolder()
    {
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        return std::filesystem::path(FileUtils::PMStringToSysFile(preferences->GetProjectHome()).GetPath());
    }

protected:
    // The submenu as it shows: one item a line, indented by level, with its state.
    std::string Shown()
    {
        std::ostringstream out;
        Print(fMenus->BuildMenu(PMString(kNewMenu, PMString::kDontTranslateDuringCall)), 0, out);
        return out.str();
    }
    static void Print(const std::vector<IMenuManager::BuiltItem>& items, int depth, std::ostringstream& out)
    {
        for (const auto& item : items) {
            // An item's line comes before those of its children, two spaces further in: Leaf
            // inside .G inside .F is at depth 2 and gets four spaces.
            out << std::string(static_cast<size_t>(depth) * 2, ' ') << item.fText.GetUTF8String();
            // Only a missing enabled bit is marked, so a checked item would print the same as an
            // unchecked one.
            if (!(item.fState & kEnabledAction)) out << " (off)";
            out << "\n";
            Print(item.fItems, depth + 1, out);
        }
    }

    // The registered actions of the submenu's range.
    std::vector<uint32> RangeActions() const
    {
        std::vector<uint32> ids;
        // Both ends count, which makes 0x100 = 256 IDs. The order is the one GetActions gives, and
        // the test that takes back() as the highest ID relies on it ascending.
        for (ActionID action : fActions->GetActions())
            if (action.Get() >= 0x8cd00 && action.Get() <= 0x8cdff) ids.push_back(action.Get());
        return ids;
    }

    InterfacePtr<IMenuManager> fMenus;
    InterfacePtr<IActionManager> fActions;
};

// A copy of the catalogue's stored data source at `relative` under `root`.
void CopyCatalogueTo(const std::filesystem::path& root, const std::filesystem::path& relative)
{
    // OpenCatalogue has to come first, as the folder copied here is the one it stores in the
    // workspace.
    const auto from = TBUIDynDataSourceMenuTest::WorkspaceFolder() / "Catalogue";
    // The copy would create just the last folder of the path, so the parents, such as F and G for
    // F/G/Leaf, are made first. Since the target then exists, the files land directly in it and
    // not in a further Catalogue folder.
    std::filesystem::create_directories(root / relative);
    std::filesystem::copy(from, root / relative, std::filesystem::copy_options::recursive);
}

TEST_F(TBUIDynDataSourceMenuTest, KindsSortIgnoringCaseAndDataSourcesSitInSubmenusOfTheirFolders)
{
    ASSERT_TRUE(OpenCatalogue());
    const auto workspace = WorkspaceFolder();
    // The templates folder lies inside the workspace, yet its copies are expected only as "New ...
    // Data Source..." items and not among the data sources at the end.
    for (const char* name : {"b", "A", "c"}) CopyCatalogueTo(workspace / "Tabrova Zodi Data Source Templates", name);
    CopyCatalogueTo(workspace, "F/G/Leaf");
    CopyCatalogueTo(workspace, "F/G/Leaf2");
    // Sorting by character codes would put Combined and Delimited before b and c, because capitals
    // have lower codes. Ignoring case, templates and kinds mix as A, b, c, Combined, Delimited.
    const std::string expected =
        "New A Data Source...\n"
        "New b Data Source...\n"
        "New c Data Source...\n"
        "New Combined Data Source...\n"
        "New Delimited text file Data Source...\n"
        "-\n"
        "Import Workspace from Package...\n"
        "-\n"
        "-\n"
        "Catalogue\n"
        ".F\n"
        "  .G\n"
        "    Leaf\n"
        "    Leaf2\n";
    EXPECT_EQ(Shown(), expected);
    // Items added again without removing the earlier ones would show up here as doubled lines.
    EXPECT_EQ(Shown(), expected) << "a second showing is the same";
}

TEST_F(TBUIDynDataSourceMenuTest, ManyDataSourcesTakeNoIDPastTheRangeAndLeaveNothingOnceGone)
{
    ASSERT_TRUE(OpenCatalogue());
    const auto workspace = WorkspaceFolder();
    // 300 copies are more than the 256 IDs of the range. The zero padding makes the order by name
    // the same as the order by number.
    for (int i = 1; i <= 300; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "DS%03d", i);
        CopyCatalogueTo(workspace, name);
    }
    // This folder is expected after the DS entries, so it is the one that finds no ID left; once
    // most of them are gone it must appear.
    CopyCatalogueTo(workspace, "Z/Last");
    const std::string full = Shown();
    std::vector<uint32> ids = RangeActions();
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.back(), 0x8cdffu) << "the range is used to its end";
    EXPECT_EQ(full.find(".Z"), std::string::npos) << "a folder beyond the range is left out too";
    EXPECT_NE(full.find("DS250\n"), std::string::npos);
    // The cut falls between the two names checked, DS250 with an item and DS252 without; DS251
    // itself is not checked. The line break in the search text ends the name, so a longer name
    // cannot match.
    EXPECT_EQ(full.find("DS252\n"), std::string::npos);
    // An ID handed out after the end of the range would turn up in this gap, whose two ends are
    // themselves not tested.
    for (ActionID action : fActions->GetActions()) EXPECT_FALSE(action.Get() > 0x8cdff && action.Get() < 0x8ce80);

    // Starting at 3 keeps DS001 and DS002, which with Catalogue and Z/Last make the four data
    // sources counted below.
    for (int i = 3; i <= 300; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "DS%03d", i);
        std::filesystem::remove_all(workspace / name);
    }
    const std::string after = Shown();
    // One unbroken piece of text is searched for, so a stale item between any of these lines would
    // fail the test.
    EXPECT_NE(after.find("Catalogue\nDS001\nDS002\n.Z\n  Last\n"), std::string::npos) << after;
    // Two providers and the import (the separators are items only), four data sources and
    // one folder.
    EXPECT_EQ(RangeActions().size(), 2u + 1u + 4u + 1u) << after;
    // This ID was in use in the full showing, so an empty result proves that its item was removed.
    EXPECT_EQ(fMenus->FindItemPlaces(ActionID(0x8cdff)).size(), 0u) << "nothing of the last showing stays";
}

TEST_F(TBUIDynDataSourceMenuTest, WithoutAWorkspaceFolderTheItemsSendTheUserToThePreferences)
{
    ASSERT_TRUE(OpenCatalogue());
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    // A copy, needed because the next line replaces the setting and the last line of the test puts
    // it back.
    const PMString home = preferences->GetProjectHome();
    // The folder "gone" is not created, so the preference names a path that does not exist.
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox / "gone")));
    const std::string shown = Shown();
    EXPECT_NE(shown.find("Import Workspace from Package... (off)\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("-\nSet Your Tabrova Zodi Preferences...\n"), std::string::npos) << shown;

    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    InterfacePtr<ITBDSVBossList> views(workspace, IID_ITBDSVBOSSLIST);
    const int32 before = views->Length();
    HeadlessUser::Get().ClearRecord();
    bool atOurPage = false;
    // Queued before the item is chosen, as the dialog opens during that call. If it does not open,
    // atOurPage stays false and the check below fails.
    HeadlessUser::Get().QueueDialogCallback(
        static_cast<int32>(kPreferencesDialogRsrcID.Get()), [&](IPMUnknown* dialog) {
            InterfacePtr<IPanelControlData> panel(dialog, IID_IPANELCONTROLDATA);
            // A dialog without panel data gives a null page and so a failed check, not a crash.
            IControlView* page = panel ? panel->FindWidget(kTBUIPreferencePanelWidgetID) : nullptr;
            atOurPage = page && page->IsVisible();
        });
    fMenus->ChooseMenuItem(
        PMString("Main:File:New:New Data Source:New Combined Data Source...", PMString::kDontTranslateDuringCall));
    const std::string record = HeadlessUser::Get().Dump();
    EXPECT_NE(record.find("Please choose a workspace folder"), std::string::npos) << record;
    EXPECT_TRUE(atOurPage) << "the Preferences open at the system's page\n" << record;
    EXPECT_EQ(views->Length(), before) << "nothing made";
    // The checks since the setting was changed are EXPECTs, which do not leave the test when they
    // fail, so this line is still reached.
    preferences->SetProjectHome(home);
}

// The File provider's user-interface side that names a new data source is not there yet:
// the template command fails, says why, and no panel is made.
TEST_F(TBUIDynDataSourceMenuTest, ATemplateThatCannotBeMadeShowsTheCommandsErrorAndOpensNoPanel)
{
    ASSERT_TRUE(OpenCatalogue());
    CopyCatalogueTo(WorkspaceFolder() / "Tabrova Zodi Data Source Templates", "Prices");
    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    InterfacePtr<ITBDSVBossList> views(workspace, IID_ITBDSVBOSSLIST);
    const int32 before = views->Length();
    // Called for its effect alone: the Prices template was copied a moment ago and needs its item
    // before it can be chosen.
    Shown();
    HeadlessUser::Get().ClearRecord();
    fMenus->ChooseMenuItem(
        PMString("Main:File:New:New Data Source:New Prices Data Source...", PMString::kDontTranslateDuringCall));
    EXPECT_EQ(Alerts().size(), 1u) << HeadlessUser::Get().Dump();
    EXPECT_EQ(views->Length(), before);
    // Once the message has been shown, the command's error must be cleared, so that it is not
    // taken for the failure of a later command.
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    Utils<ITBUIPanelUtilities> panels;
    InterfacePtr<IPanelMgr> manager(panels->QueryPanelManager());
    EXPECT_FALSE(manager->DoesPanelExist(WidgetID(0xf6901)));
}

TEST_F(TBUIDynDataSourceMenuTest, WithEveryPanelTakenANewDataSourceIsRefusedAndNothingIsMade)
{
    ASSERT_TRUE(OpenCatalogue());
    Utils<ITBUIPanelUtilities> panels;
    std::vector<UIDRef> views;
    // The limit of 300 ends the loop should CanCreatePanel keep saying yes; the assertion after it
    // then fails the test.
    for (int i = 1; panels->CanCreatePanel() && i < 300; ++i)
        views.push_back(MakeView(fProject, ("Catalogue " + std::to_string(i)).c_str(), true));
    ASSERT_FALSE(panels->CanCreatePanel());
    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    InterfacePtr<ITBDSVBossList> list(workspace, IID_ITBDSVBOSSLIST);
    // Counted after the panels are filled, so the final comparison covers just what the chosen
    // item does.
    const int32 before = list->Length();
    Shown();
    HeadlessUser::Get().ClearRecord();
    fMenus->ChooseMenuItem(
        PMString("Main:File:New:New Data Source:New Combined Data Source...", PMString::kDontTranslateDuringCall));
    ASSERT_EQ(Alerts().size(), 1u);
    // Searching backwards from position 0 can match only at the start, which makes this a test of
    // the prefix. The assertion above guarantees that there is an alert to index.
    EXPECT_EQ(Alerts()[0].rfind("No more data source panels", 0), 0u) << Alerts()[0];
    EXPECT_EQ(list->Length(), before);
}

TEST_F(TBUIDynDataSourceMenuTest, APackageThatCannotBeImportedShowsTheModelsMessageAndChangesNothing)
{
    ASSERT_TRUE(OpenCatalogue());
    const auto broken = fSandbox / "Broken package";
    std::filesystem::create_directories(broken);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // import reads it. The tag is left open, so the file is not well-formed XML.
    std::ofstream(broken / "Package.xml") << "<not a package";
    const auto workspace = WorkspaceFolder();
    // The menus shown first: loading the workspace's menu scripts makes its "Menus" folder.
    Shown();
    fMenus->BuildMenu(PMString("Main:Tabrova Zodi", PMString::kDontTranslateDuringCall));
    std::vector<std::string> listed;
    for (const auto& entry : std::filesystem::directory_iterator(workspace)) listed.push_back(entry.path().string());
    HeadlessUser::Get().ClearRecord();
    HeadlessUser::Get().QueueChooserAnswer(FileUtils::SysFileToPMString(IDFile(broken / "Package.xml")));
    fMenus->ChooseMenuItem(
        PMString("Main:File:New:New Data Source:Import Workspace from Package...", PMString::kDontTranslateDuringCall));
    EXPECT_EQ(Alerts().size(), 1u) << HeadlessUser::Get().Dump();
    std::vector<std::string> after;
    for (const auto& entry : std::filesystem::directory_iterator(workspace)) after.push_back(entry.path().string());
    // A directory iterator promises no order, so both lists are sorted before they are compared.
    // They hold the top level of the workspace, not what lies inside its folders.
    std::sort(listed.begin(), listed.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, listed);
}

}  // namespace
