// The Lua items' rebuild of four menus and the versions panel's context menu: its three items
// at 1, 2 and 3 however often it is rebuilt, choosing one saying it is not built yet; a
// panel's popup with a menu script of its data source showing the disabled stand-in for the
// script's items; a right-click menu outside any view and an unknown dynamic item leaving
// everything as it was.

#include "ITBProjectManager.h"
#include "ITBUIRightMouseMenuContext.h"
#include "MenuActionsFixture.h"
#include "actions/IDynamicMenu.h"

#include <filesystem>

namespace {

class TBUILUADynamicMenuTest : public MenuActionsTest {
protected:
    // The data source's "Scripts" folder, made.
    static std::filesystem::path ScriptsFolder(const char* name)
    {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        PMString path;
        IDFile folder;
        if (manager) manager->GetPathToFolder(PMString(name), ITBProjectManager::eScriptsFolder, &path, &folder);
        std::filesystem::path scripts = folder.IsEmpty() ? path.GetUTF8String() : folder.GetPathString();
        if (!scripts.empty()) std::filesystem::create_directories(scripts);
        return scripts;
    }
};

TEST_F(TBUILUADynamicMenuTest, TheVersionsPanelMenuHasItsThreeItemsOnceAfterEveryRebuild)
{
    const std::string items = "146cef 1 Auto Version\n146cf0 2 Remove Overrides\n146cf1 3 Delete\n";
    EXPECT_EQ(BuiltMenu(kTBUIVersionsPanelMenuPath, nullptr), items);
    EXPECT_EQ(BuiltMenu(kTBUIVersionsPanelMenuPath, nullptr), items) << "rebuilt: never doubled";

    HeadlessUser::Get().ClearRecord();
    PerformThroughHost(0x146cf0, nullptr);
    EXPECT_EQ(Alerts(), std::vector<std::string>{"TBUIVersionsPanelActionComponent::DoAction is not available yet"});
}

TEST_F(TBUILUADynamicMenuTest, APanelWhoseDataSourceHasMenuScriptsShowsTheirItemsAreMissing)
{
    const std::string notYet = "146fef 9999 Lua menu items are not available yet off\n";
    IControlView* plain = Panel(Source("Plain", "SKU\nTB-1\n"), "Plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(BuiltMenu(kTBUIPanelPopupMenuName, plain).find(notYet), std::string::npos) << "no scripts";

    // Written before the panel's first menu: the scripts are read when first asked for.
    ASSERT_TRUE(OpenCatalogue());
    const std::filesystem::path scripts = ScriptsFolder("Catalogue");
    ASSERT_FALSE(scripts.empty());
    std::ofstream(scripts / "Menu.lua") << "MENU.add{gettitle = 't', onselect = 's', where = 'dsv'}";
    EXPECT_NE(BuiltMenu(kTBUIPanelPopupMenuName, fTable).find(notYet), std::string::npos);
    EXPECT_EQ(BuiltMenu(kTBUIPanelPopupMenuName, plain).find(notYet), std::string::npos) << "not left behind";
}

TEST_F(TBUILUADynamicMenuTest, ARightClickOutsideAnyViewAndAnUnknownItemRebuildNothing)
{
    ASSERT_TRUE(OpenCatalogue());
    std::ofstream(ScriptsFolder("Catalogue") / "Menu.lua") << "MENU.add{gettitle = 't', onselect = 's', where = 'dsv'}";
    InterfacePtr<IDynamicMenu> menu(static_cast<IDynamicMenu*>(CreateObject(kTBUILUADynamicMenuBoss, IID_IDYNAMICMENU)));
    ASSERT_TRUE(menu);
    InterfacePtr<IActionManager> actions(
        InterfacePtr<IApplication>(GetExecutionContextSession()->QueryApplication()), IID_IACTIONMANAGER);
    InterfacePtr<ITBUIRightMouseMenuContext> context(fTable, IID_ITBUIRIGHTMOUSEMENUCONTEXT);
    ASSERT_TRUE(context);
    context->Reset();
    menu->RebuildMenu(kTBUILuaRightClickMenuAction, fTable);
    EXPECT_FALSE(actions->IsValidAction(kTBUILuaMenuItemsNotYetAction)) << "the null view: nothing rebuilt";
    menu->RebuildMenu(ActionID(0x146cd4), fTable);
    EXPECT_FALSE(actions->IsValidAction(kTBUILuaMenuItemsNotYetAction));
    menu->RebuildMenu(kTBUILuaPanelMenuAction, fTable);
    EXPECT_TRUE(actions->IsValidAction(kTBUILuaMenuItemsNotYetAction));
}

}  // namespace
