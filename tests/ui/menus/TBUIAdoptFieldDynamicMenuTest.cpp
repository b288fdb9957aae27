// The Adopt Fields submenu of a panel's popup as the host builds it: the files of the data
// source's "Adopt Fields" scripts folder from position 30 after a separator, ".lua" left off,
// nine at most, none (and no separator) for an empty folder; an entry whose script went since
// the menu was built is said to be gone.

#include "MenuActionsFixture.h"
#include "ITBProjectManager.h"
#include "TBUIAdoptFieldDynamicMenu.h"
#include "actions/IMenuManager.h"
#include "session/IApplication.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class TBUIAdoptFieldDynamicMenuTest : public MenuActionsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MenuActionsTest::SetUp());
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        fMenus.reset(static_cast<IMenuManager*>(application->QueryInterface(IID_IMENUMANAGER)));
        ASSERT_TRUE(fMenus);
    }
    void TearDown() override
    {
        fMenus.reset();
        MenuActionsTest::TearDown();
    }
    // The catalogue's "Adopt Fields" scripts folder, made and holding `files` only.
    std::filesystem::path ScriptsHolding(std::initializer_list<std::string> files)
    {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        IDFile scripts;
        manager->GetPathToFolder(PMString("Catalogue"), ITBProjectManager::eScriptsFolder, nullptr, &scripts);
        const std::filesystem::path folder = scripts.GetPath() / "Adopt Fields";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        for (const std::string& file : files) std::ofstream(folder / file) << "-- adopt\n";
        return folder;
    }
    // The submenu as it shows, one item a line: position and text.
    std::string Submenu()
    {
        std::ostringstream out;
        for (const auto& item : fMenus->BuildMenu(PMString(kTBUIAdoptFieldsMenuPath, PMString::kDontTranslateDuringCall),
                                                  PMPoint(), fTable))
            out << ::ToDouble(item.fPosition) << " " << item.fText.GetUTF8String() << "\n";
        return out.str();
    }

    InterfacePtr<IMenuManager> fMenus;
};

TEST_F(TBUIAdoptFieldDynamicMenuTest, TheScriptsShowAfterASeparatorWithoutTheirLuaEnding)
{
    ASSERT_TRUE(OpenCatalogue());
    ScriptsHolding({"a.lua", "B.LUA", "c.txt"});
    const std::string shown = Submenu();
    EXPECT_EQ(shown.find("30 -\n"), 0u) << shown;
    for (const char* entry : {"30 a\n", "B\n", "c.txt\n"}) EXPECT_NE(shown.find(entry), std::string::npos) << shown;
    EXPECT_EQ(shown.find(".lua"), std::string::npos) << shown;
    EXPECT_EQ(shown.find(".LUA"), std::string::npos) << shown;
}

TEST_F(TBUIAdoptFieldDynamicMenuTest, TwelveScriptsShowNineAndAnEmptyFolderClearsTheLastBuild)
{
    ASSERT_TRUE(OpenCatalogue());
    std::filesystem::path folder = ScriptsHolding({});
    for (int i = 0; i < 12; ++i) std::ofstream(folder / ("s" + std::to_string(10 + i) + ".lua")) << "--\n";
    std::istringstream lines(Submenu());
    int entries = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.find(" -") == std::string::npos) ++entries;
    EXPECT_EQ(entries, 9);

    ScriptsHolding({});
    EXPECT_EQ(Submenu(), "");
}

TEST_F(TBUIAdoptFieldDynamicMenuTest, AnEntryWhoseScriptWentSinceTheMenuWasBuiltIsSaidToBeGone)
{
    ASSERT_TRUE(OpenCatalogue());
    const std::filesystem::path folder = ScriptsHolding({"only.lua", "other.lua"});
    Submenu();
    std::filesystem::remove(folder / "only.lua");

    InterfacePtr<IActionComponent> component(
        static_cast<IActionComponent*>(CreateObject(kTBUIAdoptFieldMenuBoss, IID_IACTIONCOMPONENT)));
    ASSERT_TRUE(component);
    component->DoAction(nullptr, ActionID(0x146c76), kNoMousePoint, fTable);
    EXPECT_EQ(Alerts(), std::vector<std::string>({"The script \"only\" is no longer in the Adopt Fields folder."}))
        << "the entry runs the script it showed, never the one now first";
}

}  // namespace
