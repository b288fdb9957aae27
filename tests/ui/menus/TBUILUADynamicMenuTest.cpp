// The Lua items' rebuild of four menus and the versions panel's context menu: its three items
// at 1, 2 and 3 however often it is rebuilt, choosing one without a document doing nothing; a
// panel's popup showing the items of its own data source's menu script only; a right-click
// menu outside any view and an unknown dynamic item leaving everything as it was.

#include "ITBPreferences.h"
#include "ITBProjectManager.h"
#include "ITBUIRightMouseMenuContext.h"
#include "MenuActionsFixture.h"
#include "actions/IDynamicMenu.h"
#include "base/FileUtils.h"

#include <filesystem>
#include <fstream>

namespace {

constexpr const char* kLUADynamicMenuTestItem =
    "function t() return 'T' end function s() end MENU.add{gettitle = 't', onselect = 's', where = 'DSV'}";

using TBUILUADynamicMenuTest = MenuActionsTest;

TEST_F(TBUILUADynamicMenuTest, TheVersionsPanelMenuHasItsThreeItemsOnceAfterEveryRebuild)
{
    // Without a document the three are off.
    const std::string items = "146cef 1 Auto Version off\n146cf0 2 Remove Overrides off\n146cf1 3 Delete off\n";
    EXPECT_EQ(BuiltMenu(kTBUIVersionsPanelMenuPath, nullptr), items);
    EXPECT_EQ(BuiltMenu(kTBUIVersionsPanelMenuPath, nullptr), items) << "rebuilt: never doubled";

    HeadlessUser::Get().ClearRecord();
    PerformThroughHost(0x146cf0, nullptr);
    EXPECT_TRUE(Alerts().empty()) << "no front document: nothing to remove, nothing said";
}

// The main menu's rebuild installs the workspace's own menu scripts' items (the versions
// panel's menus): they are there, with their titles, once the main menu has shown.
TEST_F(TBUILUADynamicMenuTest, TheMainMenusRebuildInstallsTheWorkspacesItems)
{
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    ASSERT_TRUE(preferences);
    const std::filesystem::path menus =
        std::filesystem::path(FileUtils::PMStringToSysFile(preferences->GetProjectHome()).GetPath()) / "Menus";
    std::filesystem::create_directories(menus);
    std::ofstream(menus / "versions.lua")
        << "function t() return 'Workspace Item' end function s() end "
           "MENU.add{gettitle = 't', onselect = 's', where = 'versions'}";
    InterfacePtr<IActionManager> actions(
        InterfacePtr<IApplication>(GetExecutionContextSession()->QueryApplication()), IID_IACTIONMANAGER);
    ASSERT_TRUE(actions);
    EXPECT_FALSE(actions->IsValidAction(kTBUIFirstLuaActionID));
    BuiltMenu("Main:Tabrova Zodi", nullptr);
    ASSERT_TRUE(actions->IsValidAction(kTBUIFirstLuaActionID));
    EXPECT_EQ(actions->GetActionName(kTBUIFirstLuaActionID).GetUTF8String(), "Workspace Item");
}

TEST_F(TBUILUADynamicMenuTest, APanelShowsTheItemsOfItsOwnDataSourcesMenuScriptOnly)
{
    const std::string item = "146cc3 1 T\n";
    IControlView* plain = Panel(Source("Plain", "SKU\nTB-1\n"), "Plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(BuiltMenu(kTBUIPanelPopupMenuName, plain).find(item), std::string::npos) << "no scripts";

    // Written before the panel's first menu: the scripts are read when first asked for.
    ASSERT_TRUE(OpenCatalogue());
    const std::filesystem::path scripts = ScriptsFolder("Catalogue");
    ASSERT_FALSE(scripts.empty());
    std::ofstream(scripts / "Menu.lua") << kLUADynamicMenuTestItem;
    EXPECT_NE(BuiltMenu(kTBUIPanelPopupMenuName, fTable).find(item), std::string::npos);
    EXPECT_EQ(BuiltMenu(kTBUIPanelPopupMenuName, plain).find(item), std::string::npos) << "not left behind";
}

TEST_F(TBUILUADynamicMenuTest, ARightClickOutsideAnyViewAndAnUnknownItemRebuildNothing)
{
    ASSERT_TRUE(OpenCatalogue());
    std::ofstream(ScriptsFolder("Catalogue") / "Menu.lua") << kLUADynamicMenuTestItem;
    InterfacePtr<IDynamicMenu> menu(static_cast<IDynamicMenu*>(CreateObject(kTBUILUADynamicMenuBoss, IID_IDYNAMICMENU)));
    ASSERT_TRUE(menu);
    InterfacePtr<IActionManager> actions(
        InterfacePtr<IApplication>(GetExecutionContextSession()->QueryApplication()), IID_IACTIONMANAGER);
    InterfacePtr<ITBUIRightMouseMenuContext> context(fTable, IID_ITBUIRIGHTMOUSEMENUCONTEXT);
    ASSERT_TRUE(context);
    context->Reset();
    menu->RebuildMenu(kTBUILuaRightClickMenuAction, fTable);
    EXPECT_FALSE(actions->IsValidAction(kTBUIFirstLuaActionID)) << "the null view: nothing rebuilt";
    menu->RebuildMenu(ActionID(0x146cd4), fTable);
    EXPECT_FALSE(actions->IsValidAction(kTBUIFirstLuaActionID));
    menu->RebuildMenu(kTBUILuaPanelMenuAction, fTable);
    EXPECT_TRUE(actions->IsValidAction(kTBUIFirstLuaActionID));
}

}  // namespace
