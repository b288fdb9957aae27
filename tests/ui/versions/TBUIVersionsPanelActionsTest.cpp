// The versions panel's actions: their states with and without a document, a data source
// name and its project, the move selection; the data source checks before synchronising (a
// custom key field, configuration files changed in a multi-user workspace), adopting's
// question, a new panel with none free, deleting the selected slots' frames, and the one
// refresh after every action.

#include "VersionsDialogTestBase.h"

#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBField.h"
#include "ITBUIPanelUtilities.h"
#include "PaginationModuleStandIn.h"
#include "PaginationUtilsStandIn.h"
#include "TBUIVersionsPanelActionComponent.h"
#include "TBUIVersionsPanelTableRow.h"
#include "actions/IActionComponent.h"
#include "actions/IActionManager.h"
#include "actions/IActionStateList.h"
#include "objectmodel/Boss.h"
#include "objectmodel/ObjectModel.h"
#include "session/IApplication.h"
#include "ui/IPanelMgr.h"
#include "ui/RsrcSpec.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

// The ids share the high part 0x146000, so their last three hex digits are enough to tell them
// apart: 0x146c83 reads "c83" in the expected strings. Enabled builds its state list from this one
// and reports in the list's order, so a new id belongs at its ascending place and the expected
// strings have to follow.
const std::vector<uint32> kPanelActions = {0x146c83, 0x146c84, 0x146c86, 0x146cdb, 0x146cdc, 0x146cdd,
                                           0x146cde, 0x146cdf, 0x146ce2, 0x146ce4, 0x146ce5, 0x146ce8,
                                           0x146ce9, 0x146ced, 0x146cef, 0x146cf0, 0x146cf1};

}  // namespace

class TBUIVersionsPanelActionsTest : public VersionsDialogTestBase {
protected:
    // Makes a new object at each call and hands the reference from CreateObject to the
    // InterfacePtr, which releases it. A test that calls this twice talks to two objects, so what
    // carries over between calls is the state of the document, the panel and the session, not that
    // of the component.
    InterfacePtr<IActionComponent> Component() const
    {
        return InterfacePtr<IActionComponent>(
            static_cast<IActionComponent*>(CreateObject(kTBUILUADynamicMenuBoss, IID_IACTIONCOMPONENT)));
    }
    // Runs idle time after showing the panel, so that work put off until then is done before a
    // test looks at it. A failure to show the panel is recorded without stopping, so a caller that
    // needs the pointer checks it for null.
    IControlView* Panel() const
    {
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IPanelMgr> panels(application, IID_IPANELMGR);
        EXPECT_EQ(panels->ShowPanelByWidgetID(kTBUIVersionsPanelWidgetID, kFalse), kSuccess);
        fHost->RunIdle();
        return panels->GetPanelFromWidgetID(kTBUIVersionsPanelWidgetID);
    }
    // The enabled actions, by their numbers' last three digits.
    std::string Enabled(IPMUnknown* widget = nullptr) const
    {
        std::vector<ActionID> ids;
        for (uint32 id : kPanelActions) ids.emplace_back(id);
        IActionStateList states(ids);
        Component()->UpdateActionStates(nullptr, &states, PMPoint(), widget);
        std::string on;
        // Compares for equality with kEnabledAction instead of testing its bit, so an action that
        // is enabled and ticked at once would be missing from the result. With no action on, the
        // string stays empty.
        for (int32 n = 0; n < states.Length(); ++n)
            if (states.GetNthActionState(n) == kEnabledAction) {
                char text[8];
                // The mask limits the value to 0xfff, so three digits and the ending zero take 4
                // of the 8 bytes. Padding with zeros keeps each entry three characters wide, which
                // the checks by substr and find count on.
                std::snprintf(text, sizeof text, "%03x", states.GetNthAction(n).Get() & 0xfff);
                on += std::string(on.empty() ? "" : " ") + text;
            }
        return on;
    }
    // Selects the versions table's rows of these names alone.
    void SelectRows(IControlView* panel, const std::vector<std::string>& names) const
    {
        // Sets or clears every row of the table, so no earlier selection is left over, and an
        // empty list of names clears them all. Slots are not touched: a test selects those through
        // the version data.
        InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
        InterfacePtr<ITBTableController> model(widgets->FindWidget(kTBUIVersionsTableWidgetID, 9999),
                                               IID_ITBTABLECONTROLLER);
        ASSERT_TRUE(model);
        for (TBTableRow* tableRow : model->GetRows()) {
            auto* row = TBUIVersionsPanelTableRow::From(tableRow);
            bool chosen = false;
            // From may give null for a row of another kind; such a row matches no name and ends up
            // deselected.
            for (const std::string& name : names) chosen = chosen || (row && row->GetName().GetUTF8String() == name);
            tableRow->SetSelected(chosen ? 1 : 0);
        }
    }
};

TEST_F(TBUIVersionsPanelActionsTest, StatesFollowTheDocumentItsDataSourceAndTheSelection)
{
    // Has to run before VersionedDocument, since from then on a document is open.
    EXPECT_EQ(Enabled(), "") << "no document: all off";
    const UIDRef document = VersionedDocument();
    IControlView* panel = Panel();
    ASSERT_TRUE(panel);
    // Five of the seventeen actions are off here: c86, ce4, cef, cf0 and cf1.
    EXPECT_EQ(Enabled(panel), "c83 c84 cdb cdc cdd cde cdf ce2 ce5 ce8 ce9 ced")
        << "linked and active, no row selected, no frames placed";
    SelectRows(panel, {"DE"});
    // The two halves of a move selection come from different places: the versions from the rows
    // selected in the table, the slots from the version data. Here that makes one version by two
    // slots.
    Versions(document)->SetSelectedSlots({VersionsDialogText("1::::1"), VersionsDialogText("1::::2")});
    K2Vector<PMString> versions;
    K2Vector<PMString> slots;
    EXPECT_TRUE(TBUIVersionsPanelActionComponent::IsMoveSelection(panel, versions, slots)) << "1 x n";
    EXPECT_EQ(VersionsDialogJoined(versions) + " " + VersionsDialogJoined(slots), "DE 1::::1|1::::2");
    SelectRows(panel, {"DE", "FR"});
    // Both lists are filled by the call, so they are emptied before each further one and hold no
    // names from the call before.
    versions.clear();
    slots.clear();
    // One of the two counts has to be 1: 1 x 2 and 2 x 1 pass, 2 x 2 does not.
    EXPECT_FALSE(TBUIVersionsPanelActionComponent::IsMoveSelection(panel, versions, slots)) << "2 x 2";
    Versions(document)->SetSelectedSlots({VersionsDialogText("1::::1")});
    versions.clear();
    slots.clear();
    EXPECT_TRUE(TBUIVersionsPanelActionComponent::IsMoveSelection(panel, versions, slots)) << "n x 1";
    EXPECT_NE(Enabled(panel).find("c86"), std::string::npos) << "rows selected: output selected";

    Versions(document)->SetDataSourceName(VersionsDialogText("Nowhere"));
    Versions(document)->SetupDataSource();
    // c83 is the first id in kPanelActions, so it is at the front whenever it is on. With no
    // action on, substr gives an empty string and the check fails without throwing.
    EXPECT_EQ(Enabled(panel).substr(0, 3), "c83") << "a name without a project: set-up";
    EXPECT_EQ(Enabled(panel).find("cdb"), std::string::npos) << "and nothing linked";
}

TEST_F(TBUIVersionsPanelActionsTest, ACustomKeyFieldStopsSynchronisingBeforeAnyQuestion)
{
    const UIDRef document = VersionedDocument();
    InterfacePtr<ITBFieldDefinitionList> definitions(Versions(document)->GetDataSourceProject(),
                                                     IID_ITBFIELDDEFINITIONLIST);
    ASSERT_TRUE(definitions);
    // SKU is the field whose values, such as DE-100, identify the records, so making it a custom
    // field gives the data source a custom key.
    definitions->GetByName(VersionsDialogText("SKU"))->SetIsCustomField(kTrue);
    HeadlessUser::Get().ClearRecord();
    Component()->DoAction(nullptr, ActionID(0x146cdb), PMPoint(), nullptr);
    // Comparing the whole list also proves that no question was asked before or after this alert.
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Cannot synchronize a data source with a custom key field"});
}

TEST_F(TBUIVersionsPanelActionsTest, AdoptingAsksFirstAndNoChangesNothing)
{
    const UIDRef document = VersionedDocument();
    const int32 before = Steps(document);
    HeadlessUser::Get().ClearRecord();
    // The answer is queued first because the alert opens and closes inside DoAction. Answer 2 is
    // No.
    HeadlessUser::Get().QueueAlertAnswer(2);
    Component()->DoAction(nullptr, ActionID(0x146ce8), PMPoint(), nullptr);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_NE(Alerts()[0].find("Adopt the fields"), std::string::npos) << Alerts()[0];
    // An equal number of undo steps shows that the refusal left no undoable change in the
    // document.
    EXPECT_EQ(Steps(document), before);
}

TEST_F(TBUIVersionsPanelActionsTest, TheSetUpActionOpensItsDialogAndAnUnknownActionStillRefreshes)
{
    const UIDRef document = VersionedDocument();
    // Registered before the action, which opens the dialog; cancelling it lets PerformAction
    // return.
    InDialog(450, [](IPMUnknown*, IDialog* dialog) { Cancel(dialog); });
    HeadlessUser::Get().ClearRecord();
    // Goes through the application's action manager instead of Component(), so the test also
    // covers that the action is registered there.
    InterfacePtr<IActionManager> actions(
        InterfacePtr<IApplication>(GetExecutionContextSession()->QueryApplication()), IID_IACTIONMANAGER);
    ASSERT_TRUE(actions->IsValidAction(ActionID(0x146c83))) << "an item of the panel menu";
    actions->PerformAction(nullptr, ActionID(0x146c83), PMPoint(), nullptr);
    bool shown = false;
    for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kDialog))
        shown = shown || event.ToString().find("450") != std::string::npos;
    EXPECT_TRUE(shown);
    // A version the data lacks goes at the refresh after any action.
    Versions(document)->AddVersion(VersionsDialogText("IT"));
    // Without this check the last one would pass even if the version had never been added.
    ASSERT_TRUE(Versions(document)->Get(VersionsDialogText("IT")));
    Component()->DoAction(nullptr, ActionID(0x146c00), PMPoint(), nullptr);
    EXPECT_FALSE(Versions(document)->Get(VersionsDialogText("IT")));
}

TEST_F(TBUIVersionsPanelActionsTest, DeletingFramesWithNoneDeletesNothing)
{
    const UIDRef document = VersionedDocument();
    const int32 before = Steps(document);
    // Calls the component directly, past the action states, so DoAction itself has to cope with
    // slots that have no frames.
    Component()->DoAction(nullptr, ActionID(0x146cf1), PMPoint(), nullptr);
    EXPECT_EQ(Steps(document), before);
}

// Another machine of a multi-user workspace rewrote a configuration file of the versions' data
// source since it was read here: synchronising asks first, once; No leaves the records as they
// were, Yes synchronises them with the data source's file. The data source file alone asks too.
TEST_F(TBUIVersionsPanelActionsTest, ChangedConfigurationFilesAskFirstAndNoLeavesTheRecords)
{
    InterfacePtr<ITBPreferences>(QuerySessionPreferences<ITBPreferences>())->SetIsMultiUserWorkspace(kTrue);
    const UIDRef document = VersionedDocument();
    // The new file swaps the names of the first two records: DE-100 was Lampe and becomes Leuchte.
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // anything reads it.
    std::ofstream(fSandbox / "Markets.csv") << "SKU,Name,Version,Page,Position\nDE-100,Leuchte,DE,1,1\n"
                                               "FR-100,Lampe,FR,1,1\nDE-200,Kissen,DE,1,2\nFR-200,Coussin,FR,1,2\n";
    // Asks for the project again at each call, so after a reload it reads the records in use then.
    // A missing list, record or field gives "(none)", which shows up in the failure text instead
    // of crashing the test.
    const auto nameOfDE100 = [document] {
        InterfacePtr<ITBRecordList> records(Versions(document)->GetDataSourceProject(), IID_ITBRECORDLIST);
        ITBRecord* record = records ? records->GetByUniqueIdentifier(VersionsDialogText("DE-100")) : nullptr;
        ITBField* name = record ? record->GetFieldByName(VersionsDialogText("Name")) : nullptr;
        return name ? name->GetFormattedContent().GetUTF8String() : std::string("(none)");
    };
    PMString question("0x53500kTBConfigurationChangedReloadStringKey");
    question.Translate();
    const struct {
        ITBProjectManager::eFileSelector fChanged;
        int16 fAnswer;
        // The order matters. No comes first and must leave Lampe; only then does Yes bring
        // Leuchte. The other way round, the records would already hold the new name and No could
        // not be seen to keep the old one.
        const char* fName;
    } cases[] = {{ITBProjectManager::eDatasourceFile, 2, "Lampe"}, {ITBProjectManager::eFieldsFile, 1, "Leuchte"}};
    for (const auto& c : cases) {
        SCOPED_TRACE("answer " + std::to_string(c.fAnswer));
        const auto file = ConfigurationFile("Markets", c.fChanged);
        // Moving the write time on by 5 seconds makes the file count as changed without touching
        // its content, and does not depend on how finely the file system keeps time.
        std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
        HeadlessUser::Get().ClearRecord();
        HeadlessUser::Get().QueueAlertAnswer(c.fAnswer);
        Component()->DoAction(nullptr, ActionID(0x146cdb), PMPoint(), nullptr);
        const std::vector<std::string> alerts = Alerts();
        ASSERT_FALSE(alerts.empty());
        EXPECT_EQ(alerts[0], question.GetUTF8String());
        // Other alerts may follow the question, so only its own repeats are counted.
        EXPECT_EQ(std::count(alerts.begin(), alerts.end(), alerts[0]), 1) << "asked once";
        EXPECT_EQ(nameOfDE100(), c.fName);
    }
}

TEST_F(TBUIVersionsPanelActionsTest, WithEveryPanelTakenANewPanelIsRefusedWithAnInformationAlert)
{
    const UIDRef document = VersionedDocument();
    const UIDRef project = ::GetUIDRef(Versions(document)->GetDataSourceProject());
    Utils<ITBUIPanelUtilities> panels;
    // Takes panels until CanCreatePanel refuses. The limit of 1000 ends the test with a failure if
    // that never happens, where the loop would otherwise run on.
    for (int i = 0; panels->CanCreatePanel(); ++i) {
        ASSERT_LT(i, 1000) << "panels never run out";
        InterfacePtr<IControlView> panel(panels->CreatePanel(RsrcSpec("", kTBUIPluginID, kViewRsrcType, RsrcID(700)),
                                                             project, VersionsDialogText("P" + std::to_string(i)),
                                                             kFalse));
        ASSERT_TRUE(panel) << i;
    }
    HeadlessUser::Get().ClearRecord();
    Component()->DoAction(nullptr, ActionID(0x146ce2), PMPoint(), nullptr);
    PMString refused("0x53500kTBTooManyPanelsKey");
    refused.Translate();
    EXPECT_EQ(Alerts(), std::vector<std::string>{refused.GetUTF8String()});
    // The texts alone do not tell an information alert from another kind, so the recorded event is
    // read as well.
    const std::vector<UserEvent> shown = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].fAction, "information");
}

// With the pagination module there: each refresh of the versions asks it for one helper.
class TBUIVersionsPanelActionsRefreshTest : public TBUIVersionsPanelActionsTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override { return {PaginationModuleStandIn::GetPlugIn()}; }
};

TEST_F(TBUIVersionsPanelActionsRefreshTest, AnActionOfNoneOfItsItemsRefreshesTheVersionsOnce)
{
    VersionedDocument();
    // The count runs on across tests, so only the difference is compared. It is read after
    // VersionedDocument, which keeps helpers made during set-up out of it: made + 1 means one
    // refresh, neither none nor two.
    const int32 made = PaginationHelperUtilsStandIn::HelpersMade();
    Component()->DoAction(nullptr, ActionID(0x146c00), PMPoint(), nullptr);
    EXPECT_EQ(PaginationHelperUtilsStandIn::HelpersMade(), made + 1);
}
