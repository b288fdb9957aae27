// The asset entries of a panel's popup: at 41 and 42 while "GeometryMenuOptions" is unset or
// on, gone (also after an earlier rebuild put them in) while it is off.

#include "ITBPreferenceManager.h"
#include "MenuActionsFixture.h"

namespace {

class TBUIDynamicMenuTest : public MenuActionsTest {
protected:
    // The popup's asset entries, one a line.
    std::string AssetEntries()
    {
        std::istringstream all(BuiltMenu(kTBUIPanelPopupMenuName, fTable));
        std::string shown;
        for (std::string line; std::getline(all, line);)
            if (line.rfind("8cc42 ", 0) == 0 || line.rfind("8cc43 ", 0) == 0) shown += line + "\n";
        return shown;
    }
    static void SetGeometryMenuOptions(const char* value)
    {
        InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
        ASSERT_TRUE(settings);
        settings->SetKeyValue(PMString("GeometryMenuOptions"), PMString(value), PMString("Tabrova"), kFalse);
    }
};

TEST_F(TBUIDynamicMenuTest, TheAssetEntriesShowWhileTheGeometrySettingIsUnsetOrOn)
{
    ASSERT_TRUE(OpenCatalogue());
    const std::string shown = "8cc42 41 Scan Assets\n8cc43 42 Delete Assets...\n";
    EXPECT_EQ(AssetEntries(), shown) << "unset";
    ASSERT_NO_FATAL_FAILURE(SetGeometryMenuOptions("false"));
    EXPECT_EQ(AssetEntries(), "") << "off, after a rebuild that put them in";
    ASSERT_NO_FATAL_FAILURE(SetGeometryMenuOptions("true"));
    EXPECT_EQ(AssetEntries(), shown);
}

}  // namespace
