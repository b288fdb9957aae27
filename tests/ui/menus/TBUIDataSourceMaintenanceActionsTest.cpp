// The actions on whole data sources: every open data source updated and saved (written back
// only where a user changed a record), the template items past the list, the formatting-rules
// switch and the session option performed twice, and the filter of a placed table.

#include "ITBDSVFilter.h"
#include "ITBProjectManager.h"
#include "ITBTableAttrSuite.h"
#include "ITBUserDataProviderData.h"
#include "MenuActionsFixture.h"
#include "objectmodel/IBoolData.h"

#include <filesystem>

namespace {

class TBUIDataSourceMaintenanceActionsTest : public MenuActionsTest {
protected:
    static std::filesystem::path ConfigurationFile(const char* name, ITBProjectManager::eFileSelector selector)
    {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        IDFile file;
        manager->GetPathToFile(PMString(name), selector, nullptr, &file);
        return file.GetPath();
    }
    // TB-100's name in `project` typed over by the user.
    static void EditName(const UIDRef& project, const char* name)
    {
        InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
        ASSERT_TRUE(records);
        ITBRecord* record = records->GetByUniqueIdentifier(PMString("TB-100"));
        ASSERT_TRUE(record);
        ITBField* field = record->GetFieldByName(PMString("Name"));
        field->SetContent(PMString(name), ITBField::kContentSourceDefault, record);
        field->SetUpdatedByUser(kTrue);
    }
};

TEST_F(TBUIDataSourceMaintenanceActionsTest, UpdatingAllSavesEachDataSourceAndWritesBackOnlyTheChangedOne)
{
    const UIDRef lamps = Source("lamps", "Code,Name\nTB-100,Lamp\n");
    const UIDRef chairs = Source("chairs", "Code,Name\nTB-100,Chair\n");
    const auto lampsFields = ConfigurationFile("lamps", ITBProjectManager::eFieldsFile);
    const auto chairsFields = ConfigurationFile("chairs", ITBProjectManager::eFieldsFile);
    std::filesystem::remove(lampsFields);
    std::filesystem::remove(chairsFields);
    ASSERT_NO_FATAL_FAILURE(PlaceFields({{lamps, "TB-100", "Name"}, {chairs, "TB-100", "Name"}}));
    ASSERT_NO_FATAL_FAILURE(EditName(lamps, "Desk Lamp"));
    HeadlessUser::Get().ClearRecord();
    Perform(0x8cce7);
    EXPECT_TRUE(std::filesystem::exists(lampsFields));
    EXPECT_TRUE(std::filesystem::exists(chairsFields));
    // The File provider never writes a delimited file back: the one write-back asked for
    // reports that, and names the changed data source only.
    const std::vector<std::string> alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("lamps.csv"), std::string::npos) << alerts[0];
}

TEST_F(TBUIDataSourceMaintenanceActionsTest, ATemplatePastTheListDoesNothingAndTheSwitchesComeBackWhenDoneTwice)
{
    IControlView* table = OpenCatalogue();
    ASSERT_TRUE(table);
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    K2Vector<PMString> templates;
    manager->GetTemplates(templates, nullptr);
    ASSERT_LT(templates.size(), 5u);
    const int32 projects = manager->CountProjects();
    Perform(0x8ccf2);
    EXPECT_EQ(manager->CountProjects(), projects);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess) << "not the not-built answer";

    InterfacePtr<ITBUserDataProviderData> settings(fProject, IID_ITBUSERDATAPROVIDERDATA);
    ASSERT_TRUE(settings);
    const bool16 before = settings->GetFormattingRulesOnUpdateDocument();
    const auto saved = ConfigurationFile("Catalogue", ITBProjectManager::eUserDatasourceFile);
    for (int pass = 0; pass < 2; ++pass) {
        std::filesystem::remove(saved);
        Perform(0x8cc5c, table);
        EXPECT_EQ(settings->GetFormattingRulesOnUpdateDocument() != kFalse, (before == kFalse) == (pass == 0));
        EXPECT_TRUE(std::filesystem::exists(saved)) << "saved each time";
    }
    EXPECT_EQ(State(0x8cc5c, table), before ? "3" : "1");

    InterfacePtr<IBoolData> option(GetExecutionContextSession(), IID_ITBUISESSIONPANELFLAG);
    ASSERT_TRUE(option);
    const bool16 first = option->Get();
    Perform(0x146c62);
    EXPECT_NE(option->Get(), first);
    Perform(0x146c62);
    EXPECT_EQ(option->Get(), first);
}

}  // namespace
