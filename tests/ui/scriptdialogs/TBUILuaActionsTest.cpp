// Lua menu items in the host's menus: a data source's items in its panel's popup as the
// script titles and enables them, choosing one running its onselect once; sixteen IDs for
// sixteen entries and no more; entries without a title or place left out; the session's
// items in the versions panel's menu until a project's are installed; a project opened
// again finding its IDs free.

#include "ITBLuaActions.h"
#include "ITBProjectManager.h"
#include "ITBUILuaActions.h"
#include "../menus/MenuActionsFixture.h"
#include "ITBPreferences.h"
#include "base/FileUtils.h"

#include <filesystem>

namespace {

class TBUILuaActionsTest : public MenuActionsTest {
protected:
    // The catalogue's panel, its "Menu.lua" holding `script`.
    void CatalogueWithMenu(const std::string& script)
    {
        ASSERT_TRUE(OpenCatalogue());
        const std::filesystem::path scripts = ScriptsFolder("Catalogue");
        ASSERT_FALSE(scripts.empty());
        std::ofstream(scripts / "Menu.lua") << script;
    }

    static IMenuManager* Menus()
    {
        InterfacePtr<IMenuManager> menus(
            InterfacePtr<IApplication>(GetExecutionContextSession()->QueryApplication()), IID_IMENUMANAGER);
        return menus.get();  // the application keeps it
    }

    // The Lua items of the built menu: ID, text and "off" for a disabled one; separators "-".
    static std::string LuaItems(const char* path, IPMUnknown* widget)
    {
        std::ostringstream out;
        for (const auto& item : Menus()->BuildMenu(PMString(path, PMString::kDontTranslateDuringCall), PMPoint(), widget))
            if (item.fAction.Get() >= kTBUIFirstLuaActionID.Get() && item.fAction.Get() <= kTBUILastLuaActionID.Get())
                out << std::hex << item.fAction.Get() << std::dec << " " << item.fText.GetUTF8String()
                    << (item.fState & kEnabledAction ? "" : " off") << "\n";
        return out.str();
    }

    // How many Lua items the menu holds now, without rebuilding it.
    static int32 LuaItemCount(const char* path)
    {
        int32 count = 0;
        for (ActionID action : Menus()->GetMenuActions(PMString(path, PMString::kDontTranslateDuringCall)))
            if (action.Get() >= kTBUIFirstLuaActionID.Get() && action.Get() <= kTBUILastLuaActionID.Get()) ++count;
        return count;
    }

    static InterfacePtr<ITBUILuaActions> PanelLuaActions()
    {
        return InterfacePtr<ITBUILuaActions>(
            static_cast<ITBUILuaActions*>(CreateObject(kTBUIActionComponentBoss, IID_ITBUILUAACTIONS)));
    }

    static std::string Items(int count, const std::string& extra = std::string())
    {
        std::string script = "function t() return 'Item' end function s() end\n" + extra;
        for (int i = 0; i < count; ++i) script += "MENU.add{gettitle = 't', onselect = 's', where = 'DSV'}\n";
        return script;
    }
};

constexpr const char* kLuaActionsCountScript = R"(runs = 0
function count() return 'Count' end
function key() return '0x53500kTBAutoVersionItemKey' end
function ran() return 'Ran ' .. runs end
function no() return false end
function chosen() runs = runs + 1 end
MENU.add{gettitle = 'count', onselect = 'chosen', where = 'DSV', position = 101}
MENU.add{type = 'separator', where = 'DSV', position = 102}
MENU.add{gettitle = 'key', onselect = 'chosen', onupdate = 'no', where = 'DSV', position = 103}
MENU.add{gettitle = 'ran', onselect = 'chosen', where = 'DSV', position = 104}
)";

TEST_F(TBUILuaActionsTest, ItemsShowAsTheirScriptTitlesAndEnablesThemAndChoosingOneRunsItOnce)
{
    ASSERT_NO_FATAL_FAILURE(CatalogueWithMenu(kLuaActionsCountScript));
    EXPECT_EQ(LuaItems(kTBUIPanelPopupMenuName, fTable),
              "146cc3 Count\n146cc4 -\n146cc5 0x53500kTBAutoVersionItemKey off\n146cc6 Ran 0\n");
    InterfacePtr<IActionManager> actions(
        InterfacePtr<IApplication>(GetExecutionContextSession()->QueryApplication()), IID_IACTIONMANAGER);
    EXPECT_FALSE(actions->IsValidAction(ActionID(0x146cc4))) << "a separator registers no action";
    EXPECT_EQ(actions->GetActionArea(ActionID(0x146cc3)).GetUTF8String(), "VADAR Other");
    ASSERT_EQ(Menus()->FindItemPlaces(ActionID(0x146cc3)).size(), 1u);
    EXPECT_EQ(ToDouble(Menus()->FindItemPlaces(ActionID(0x146cc3))[0].fPosition), 101);

    PerformThroughHost(0x146cc3, fTable);
    EXPECT_EQ(LuaItems(kTBUIPanelPopupMenuName, fTable).find("146cc6 Ran 1\n") != std::string::npos, true);
    // The main action component hands every action of a panel on: one no entry has runs nothing.
    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
    InterfacePtr<ITBDSV> view(fView, IID_ITBDSV);
    PanelLuaActions()->PerformMenuAction(ActionID(0x146cd0), project, view);
    EXPECT_NE(LuaItems(kTBUIPanelPopupMenuName, fTable).find("146cc6 Ran 1\n"), std::string::npos);
    EXPECT_EQ(Alerts(), std::vector<std::string>());
}

TEST_F(TBUILuaActionsTest, SixteenEntriesTakeTheSixteenIDsAndEntriesWithoutATitleGetNoItem)
{
    ASSERT_NO_FATAL_FAILURE(CatalogueWithMenu(
        Items(15, "function empty() return '' end function broken() error('no title') end\n"
                  "MENU.add{gettitle = 'broken', onselect = 's', where = 'DSV'}\n") +
        "MENU.add{gettitle = 'empty', onselect = 's', where = 'DSV'}\n"
        "MENU.add{gettitle = 't', onselect = 's', where = 'DSV'}\n"));
    const std::string items = LuaItems(kTBUIPanelPopupMenuName, fTable);
    // The failing title takes 0x146cc3 and shows nothing; the items then take the rest up to
    // 0x146cd2; the empty title would need a seventeenth ID, and it and all after it are left out.
    EXPECT_EQ(items.find("146cc3"), std::string::npos);
    EXPECT_NE(items.find("146cc4 Item\n"), std::string::npos);
    EXPECT_NE(items.find("146cd2 Item\n"), std::string::npos);
    EXPECT_EQ(LuaItemCount(kTBUIPanelPopupMenuName), 15);
    InterfacePtr<ITBLuaActions> model(fProject, IID_ITBLUAACTIONS);
    ASSERT_TRUE(model);
    ASSERT_EQ(model->GetMenuEntryCount(), 18);
    EXPECT_EQ(model->GetMenuEntry(16)->fActionID.Get(), 0u);
    EXPECT_EQ(model->GetMenuEntry(17)->fActionID.Get(), 0u);
}

TEST_F(TBUILuaActionsTest, AProjectsItemsTakeThePlaceOfTheSessionsUntilTheVersionsMenuIsRebuilt)
{
    ASSERT_NO_FATAL_FAILURE(CatalogueWithMenu(Items(1)));
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    IDFile home;
    ASSERT_TRUE(preferences && FileUtils::PMStringToIDFile(preferences->GetProjectHome(), home));
    const std::filesystem::path menus = home.GetPath() / "Menus";
    std::filesystem::create_directories(menus);
    std::ofstream(menus / "versions.lua")
        << "runs = 0 function v() return 'Version item ' .. runs end function s() runs = runs + 1 end "
           "MENU.add{gettitle = 'v', onselect = 's', where = 'versionscell'}";
    EXPECT_EQ(LuaItems(kTBUIVersionsPanelMenuPath, nullptr), "146cc3 Version item 0\n");
    // The versions panel's component hands it on to the session's items.
    PerformThroughHost(0x146cc3, nullptr);
    EXPECT_EQ(LuaItems(kTBUIVersionsPanelMenuPath, nullptr), "146cc3 Version item 1\n");
    EXPECT_EQ(LuaItems(kTBUIPanelPopupMenuName, fTable), "146cc3 Item\n");
    EXPECT_EQ(LuaItemCount(kTBUIVersionsPanelMenuPath), 0) << "the session's items are gone";
    EXPECT_EQ(LuaItems(kTBUIVersionsPanelMenuPath, nullptr), "146cc3 Version item 1\n");
    EXPECT_EQ(LuaItemCount(kTBUIPanelPopupMenuName), 0);

    // A view without an owner stands for the session's items.
    InterfacePtr<ITBDSV> view(fView, IID_ITBDSV);
    PanelLuaActions()->InstallMenus(nullptr, view);
    EXPECT_EQ(LuaItemCount(kTBUIVersionsPanelMenuPath), 1);
    EXPECT_EQ(LuaItemCount(kTBUIPanelPopupMenuName), 0);
}

TEST_F(TBUILuaActionsTest, AProjectClosedAndOpenedAgainShowsAllItsItemsEachTime)
{
    ASSERT_NO_FATAL_FAILURE(CatalogueWithMenu(Items(9)));
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    UIDRef project = fProject;
    // One instance throughout, as a host that keeps its components has.
    InterfacePtr<ITBUILuaActions> lua(PanelLuaActions());
    ASSERT_TRUE(lua);
    for (int round = 0; round < 3; ++round) {
        InterfacePtr<ITBProject> owner(project, IID_ITBPROJECT);
        ASSERT_TRUE(owner) << round;
        lua->InstallMenus(owner, nullptr);
        EXPECT_EQ(LuaItemCount(kTBUIPanelPopupMenuName), 9) << round;
        PMString error;
        fPanel.Close();
        ASSERT_EQ(manager->DoCommandCloseProject(project, error), kSuccess) << error.GetUTF8String();
        ASSERT_EQ(manager->DoCommandOpenProject(PMString("Catalogue"), kFalse, project, error), kSuccess)
            << error.GetUTF8String();
    }
}

TEST_F(TBUILuaActionsTest, AnEntryWhoseTitleFailsOrIsEmptyOrWhosePlaceIsUnknownGetsNoItem)
{
    const struct {
        const char* fCase;
        const char* fEntry;
        int32 fItems;  // of the good entry before it
    } cases[] = {
        {"failing title", "function broken() error('no title') end MENU.add{gettitle = 'broken', onselect = 's', "
                          "where = 'DSV'}",
         1},
        {"empty title", "function empty() return '' end MENU.add{gettitle = 'empty', onselect = 's', where = 'DSV'}",
         1},
        // MENU.add refuses the place as the script loads: the script's entries are none.
        {"unknown place", "MENU.add{gettitle = 't', onselect = 's', where = 'nowhere'}", 0},
    };
    int n = 0;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.fCase);
        // A data source of its own for each case; the good entry first, as a script that fails
        // on its second entry keeps its first.
        const std::string name = "Case" + std::to_string(n++);
        const UIDRef project = Source(name.c_str(), "SKU,Name\nA,a\n");
        const std::filesystem::path scripts = ScriptsFolder(name.c_str());
        std::ofstream(scripts / "Menu.lua") << Items(1) + test.fEntry + "\n";
        IControlView* table = Panel(project, name.c_str());
        ASSERT_TRUE(table);
        const std::string items = LuaItems(kTBUIPanelPopupMenuName, table);
        EXPECT_EQ(LuaItemCount(kTBUIPanelPopupMenuName), test.fItems) << items;
        EXPECT_EQ(items, test.fItems ? "146cc3 Item\n" : "");
    }
}

}  // namespace
