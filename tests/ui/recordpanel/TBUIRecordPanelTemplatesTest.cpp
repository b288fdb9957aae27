// The record panel's drop-down with the enterprise data provider service present: the
// service's manager item under a separator, and one creation item per template leaf name,
// two templates named alike giving one.

#include "RecordPanelFixture.h"
#include "TestPlugIns.h"

#include "ITBPreferences.h"
#include "base/FileUtils.h"
#include "objectmodel/ObjectModelIDs.h"

#include <gmock/gmock.h>

#include <fstream>

using ::testing::ElementsAre;

namespace {

// The service's presence alone is what the panel asks for; any implementation stands for it.
const PlugInResources& EnterpriseServiceResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = PluginID(0x79e80);
        r.fName = "enterprise data provider service";
        r.fAddIns = {{kUtilsBoss, {{PMIID(0x535d3), kBoolDataImpl}}}};
        return r;
    }();
    return resources;
}

class TBUIRecordPanelTemplatesTest : public RecordPanelTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override
    {
        static ResourcesOnlyPlugIn<&EnterpriseServiceResources> plugIn;
        return {&plugIn};
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RecordPanelTest::SetUp());
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        IDFile home;
        ASSERT_TRUE(preferences && FileUtils::PMStringToIDFile(preferences->GetProjectHome(), home));
        const auto templates = home.GetPath() / "Tabrova Zodi Data Source Templates";
        // Two folder templates whose leaf is "Shop", and a Lua template.
        for (const char* folder : {"A/Shop/Data", "B/Shop/Data"}) {
            std::filesystem::create_directories(templates / folder);
            std::ofstream(templates / folder / "Datasource.xml") << "<tabrova/>\n";
        }
        std::ofstream(templates / "Solo.lua") << "-- a template\n";
        ASSERT_TRUE(MakeFileSource(fSandbox, "Catalogue", "SKU\nTB-100\n").GetDataBase());
        ASSERT_NO_FATAL_FAILURE(Show());
    }
};

TEST_F(TBUIRecordPanelTemplatesTest, TemplatesNamedAlikeGiveOneItem)
{
    std::vector<std::string> items;
    for (int32 i = 0; i < PanelUtils()->GetListLength(kTBUIRecordPanelDataSourceWidgetID); ++i) {
        PMString item = PanelUtils()->GetListString(kTBUIRecordPanelDataSourceWidgetID, i);
        item.Translate();
        items.push_back(item.GetUTF8String());
    }
    EXPECT_THAT(items, ElementsAre("Catalogue", "-", "Manage Enterprise Data Providers...", "-",
                                   "New Combined Data Source...", "New Delimited text file Data Source...",
                                   "New Shop Data Source...", "New Solo Data Source..."));
    // The manager item opens nothing here and the panel stays on its data source.
    PanelUtils()->SelectIndex(kTBUIRecordPanelDataSourceWidgetID, 2, kTrue, kTrue);
    EXPECT_EQ(PanelUtils()->GetSelectedString(kTBUIRecordPanelDataSourceWidgetID).GetUTF8String(), "Catalogue");
}

}  // namespace
