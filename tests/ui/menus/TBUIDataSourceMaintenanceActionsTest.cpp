// The actions on whole data sources: every open data source updated and saved (written back
// only where a user changed a record), the template items past the list, the formatting-rules
// switch and the session option performed twice, and the filter of a placed table.

#include "ITBDSVFilter.h"
#include "ITBProjectManager.h"
#include "ITBTableAttrSuite.h"
#include "ITBTableAttributeUtils.h"
#include "ITBUserDataProviderData.h"
#include "MenuActionsFixture.h"
#include "base/GridArea.h"
#include "objectmodel/IBoolData.h"
#include "tables/ITableModel.h"
#include "tables/TableUtils.h"
#include "user/DialogScript.h"

#include <filesystem>

namespace {

// Performs the actions that work on whole data sources and on a placed table's filter, then looks
// at what was stored: files on disk, settings, the session option and the table's own filter.
// ConfigurationFile finds where a data source is saved, so a test can remove the file first and
// take its return as proof of a save, or block the path to make the save fail. EditName marks a
// record as changed by the user, which is what the update looks for when it writes back. Switches
// are compared with the value they had before, not with a fixed one.
class TBUIDataSourceMaintenanceActionsTest : public MenuActionsTest {
protected:
    static std::filesystem::path ConfigurationFile(const char* name, ITBProjectManager::eFileSelector selector)
    {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        IDFile file;
        // The project manager works out the path and fills `file`, so the tests don't depend on
        // how the configuration folder is laid out.
        manager->GetPathToFile(PMString(name), selector, nullptr, &file);
        return file.GetPath();
    }
    // TB-100's name in `project` typed over by the user.
    static void EditName(const UIDRef& project, const char* name)
    {
        InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
        // In a helper this only leaves the helper, which is why the caller wraps it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(records);
        ITBRecord* record = records->GetByUniqueIdentifier(PMString("TB-100"));
        ASSERT_TRUE(record);
        ITBField* field = record->GetFieldByName(PMString("Name"));
        field->SetContent(PMString(name), ITBField::kContentSourceDefault, record);
        // Setting the content names the default content source; that the user made the change is
        // said separately, by this flag.
        field->SetUpdatedByUser(kTrue);
    }
};

TEST_F(TBUIDataSourceMaintenanceActionsTest, UpdatingAllSavesEachDataSourceAndWritesBackOnlyTheChangedOne)
{
    // Both data sources hold a TB-100 and both get a field placed, so the edit below is the one
    // difference that matters.
    const UIDRef lamps = Source("lamps", "Code,Name\nTB-100,Lamp\n");
    const UIDRef chairs = Source("chairs", "Code,Name\nTB-100,Chair\n");
    const auto lampsFields = ConfigurationFile("lamps", ITBProjectManager::eFieldsFile);
    const auto chairsFields = ConfigurationFile("chairs", ITBProjectManager::eFieldsFile);
    // With both files gone, finding them after the action proves that it saved each data source,
    // changed or not.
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
    // Action 0x8ccf2 has to stand for a place past the end of the list; with five or more
    // templates the test would no longer show that.
    ASSERT_LT(templates.size(), 5u);
    const int32 projects = manager->CountProjects();
    Perform(0x8ccf2);
    EXPECT_EQ(manager->CountProjects(), projects);
    // The number of projects alone would also stay the same for an action that fails, so the
    // global error code is checked too.
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess) << "not the not-built answer";

    InterfacePtr<ITBUserDataProviderData> settings(fProject, IID_ITBUSERDATAPROVIDERDATA);
    ASSERT_TRUE(settings);
    // The starting value is read, not assumed, and the checks below follow from it.
    const bool16 before = settings->GetFormattingRulesOnUpdateDocument();
    const auto saved = ConfigurationFile("Catalogue", ITBProjectManager::eUserDatasourceFile);
    for (int pass = 0; pass < 2; ++pass) {
        // Removed in both passes, so the second save is proved as well and not just the file left
        // by the first.
        std::filesystem::remove(saved);
        Perform(0x8cc5c, table);
        // Expects the opposite of `before` in pass 0 and `before` again in pass 1. Starting from
        // off, pass 0 gives true == true, so on; pass 1 gives true == false, so off.
        EXPECT_EQ(settings->GetFormattingRulesOnUpdateDocument() != kFalse, (before == kFalse) == (pass == 0));
        EXPECT_TRUE(std::filesystem::exists(saved)) << "saved each time";
    }
    EXPECT_EQ(State(0x8cc5c, table), before ? "3" : "1");

    InterfacePtr<IBoolData> option(GetExecutionContextSession(), IID_ITBUISESSIONPANELFLAG);
    ASSERT_TRUE(option);
    const bool16 first = option->Get();
    Perform(0x146c62);
    EXPECT_NE(option->Get(), first);
    // The second run also leaves the session option as it was found.
    Perform(0x146c62);
    EXPECT_EQ(option->Get(), first);
}

// The filter of a selected table placed from data: the dialog cancelled, the stored filter
// stays; confirmed, the one edited is stored.
TEST_F(TBUIDataSourceMaintenanceActionsTest, CancellingTheTableFilterKeepsTheStoredFilter)
{
    IControlView* panel = Panel(Source("Sizes", "SKU,Size\nTB-100,S\nTB-200,M\n"), "Sizes");
    ASSERT_TRUE(panel);
    DocumentBuilder builder;
    // The table needs a story to live in, so a document with one empty text frame is built first.
    builder.TextFrame(0, PMRect(36, 36, 576, 756), "").Build();
    const UIDRef tableRef = TableUtils::CreateTable(builder.GetStory(0), 2, 2);
    InterfacePtr<ITableModel> table(tableRef, IID_ITABLEMODEL);
    ASSERT_TRUE(table);
    Utils<ITBTableAttributeUtils> attributes;
    // Asks the table for its filter on every call, so it sees what is stored there and not the
    // `filter` object made below. Gives "field value", or "none" for a missing, inactive or empty
    // filter.
    const auto stored = [&] {
        InterfacePtr<ITBDSVFilter> filter(attributes->QueryTableFilter(table.get()));
        if (!filter || !filter->IsFiltered() || filter->GetParameterCount() < 1) return std::string("none");
        PMString field, value;
        ITBDSVFilter::eOperand operand;
        filter->GetParameter(0, field, operand, value);
        return field.GetUTF8String() + " " + value.GetUTF8String();
    };
    InterfacePtr<ITBDSVFilter> filter(static_cast<ITBDSVFilter*>(CreateObject(kTBDSVFilterBoss, IID_ITBDSVFILTER)));
    filter->SetParameter(0, PMString("Size"), ITBDSVFilter::kEquals, PMString("S"));
    ASSERT_EQ(attributes->SetTableFilter(table.get(), filter.get()), kSuccess);
    // Makes sure there is a filter to keep; without it, the check after the cancelled dialog would
    // say little.
    ASSERT_EQ(stored(), "Size S");
    // The area runs from row 0, column 0 up to but not including row 1, column 1: the first cell
    // of the 2 by 2 table, enough to make it the selected table.
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectCells(tableRef, GridArea(0, 0, 1, 1)));

    // Widget and text have defaults, so that cancel and OK steps need only their kind.
    const auto step = [](DialogStep::Kind kind, uint32 widget = 0, const char* text = "") {
        DialogStep made;
        made.fKind = kind;
        made.fWidget = WidgetID(widget);
        made.fText = PMString(text, PMString::kDontTranslateDuringCall);
        return made;
    };
    // Queued before Perform, because the dialog is answered while the action runs.
    HeadlessUser::Get().QueueDialogScript(250, {step(DialogStep::Kind::kCancel)});
    Perform(0x146cec, panel);
    EXPECT_EQ(stored(), "Size S") << "cancelled: " << HeadlessUser::Get().Dump();

    // Only the value is edited: "Size S" becomes "Size M", with the field name carried over from
    // the stored filter.
    HeadlessUser::Get().QueueDialogScript(250, {step(DialogStep::Kind::kSet, 0x8cc28, "M"), step(DialogStep::Kind::kOK)});
    Perform(0x146cec, panel);
    EXPECT_EQ(stored(), "Size M") << "confirmed: " << HeadlessUser::Get().Dump();
}

// The formatting-rules switch whose save fails stays as it was, and says so.
TEST_F(TBUIDataSourceMaintenanceActionsTest, ASwitchThatCannotBeSavedStaysAsItWasAndIsTold)
{
    IControlView* table = OpenCatalogue();
    ASSERT_TRUE(table);
    InterfacePtr<ITBUserDataProviderData> settings(fProject, IID_ITBUSERDATAPROVIDERDATA);
    ASSERT_TRUE(settings);
    const bool16 before = settings->GetFormattingRulesOnUpdateDocument();
    const auto saved = ConfigurationFile("Catalogue", ITBProjectManager::eUserDatasourceFile);
    // A regular file at this path would keep the directory from being created, so it has to go
    // first.
    std::filesystem::remove(saved);
    // A directory now stands where the file is to be written, so the save fails.
    std::filesystem::create_directories(saved);
    HeadlessUser::Get().ClearRecord();
    Perform(0x8cc5c, table);
    // The setting must not differ from what is on disk: when the save fails, the switch goes back
    // to its old value, and the menu state with it.
    EXPECT_EQ(settings->GetFormattingRulesOnUpdateDocument(), before);
    EXPECT_EQ(State(0x8cc5c, table), before ? "3" : "1");
    ASSERT_EQ(Alerts().size(), 1u) << HeadlessUser::Get().Dump();
}

}  // namespace
