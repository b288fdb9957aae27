// The main menu's pickups: which setting opens the pickup dialog on the selected view, the
// alerts without a panel selection, the panel's selection kept across a refused pickup, and
// the customer pickup run only where the price update would run.

#include "MenuActionsFixture.h"

#include "ITBPreferenceManager.h"
#include "ITBUpdateSuite.h"
#include "TBUIPickupActions.h"
#include "objectmodel/IUIDData.h"
#include "session/IApplication.h"
#include "ui/IDialog.h"
#include "ui/IDialogMgr.h"

namespace {

// Runs the pickup actions by number and checks what they leave behind: dialogs opened, alerts
// recorded, rows selected, story text. Each test opens a catalogue, sets the panel's selection and
// then performs an action, since the selection at that moment decides the outcome. SetVariant
// changes the session preference that GetAutoPickupVariant reads, and OpenPickupDialogs both
// reports and closes the pickup dialogs, so a second call starts from none. The recorded alerts
// pile up until ClearRecord, which therefore comes before a check that counts them.
class TBUIPickupActionsTest : public MenuActionsTest {
protected:
    static void SetVariant(const char* variant)
    {
        InterfacePtr<ITBPreferenceManager> settings(
            static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
        // A failed ASSERT leaves this helper but not the test that called it, which is why the
        // test asserts the variant again after the first call.
        ASSERT_TRUE(settings);
        settings->SetKeyValue(PMString("AutoPickupVariant"), PMString(variant), PMString("Tabrova"), kFalse);
    }
    // The views handed to the open pickup dialogs, which are closed.
    static std::vector<UIDRef> OpenPickupDialogs()
    {
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IDialogMgr> manager(application, IID_IDIALOGMGR);
        std::vector<IDialog*> open;
        // The dialogs are collected before one is closed, so the walk by index does not depend on
        // what closing does to the manager's list.
        for (int32 i = 0; manager && i < manager->CountDialogs(); ++i)
            if (IDialog* dialog = manager->GetNthDialog(i); dialog->IsOpen() && dialog->GetResource().fID.Get() == 324)
                open.push_back(dialog);
        std::vector<UIDRef> handed;
        for (IDialog* dialog : open) {
            handed.push_back(InterfacePtr<IUIDData>(dialog->GetDialogPanel(), IID_IUIDDATA)->Get());
            dialog->Close();
        }
        return handed;
    }
};

TEST_F(TBUIPickupActionsTest, TheSettingChoosesWhetherAutoPickupOpensItsDialogOnTheSelectedView)
{
    IControlView* table = OpenCatalogue();
    ASSERT_TRUE(table);
    EXPECT_EQ(TBUIPickupActions::GetAutoPickupVariant(), 0) << "unset";

    Perform(0x8cc01);
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Select one or more records in a data source panel first."});
    SelectRows(fView, {0});
    Perform(0x8cc01);
    EXPECT_EQ(OpenPickupDialogs(), std::vector<UIDRef>{fView}) << "open, not waited for";

    SetVariant("1");
    ASSERT_EQ(TBUIPickupActions::GetAutoPickupVariant(), 1);
    // Drops the alert from the run without a selection, so the count of two further down covers
    // the later runs alone.
    HeadlessUser::Get().ClearRecord();
    Perform(0x8cc01);
    EXPECT_TRUE(OpenPickupDialogs().empty()) << "the direct pickup shows no dialog";
    SelectRows(fView, {});
    Perform(0x8cc01);
    SetVariant("2");
    Perform(0x8cc01);
    // One alert comes from variant 1 and one from variant 2, both without a selected row. Exactly
    // two also means that the direct pickup with row 0 selected raised none.
    EXPECT_EQ(Alerts(), (std::vector<std::string>(
                            2, "Please make a panel selection to indicate which data source to use")));
    EXPECT_TRUE(OpenPickupDialogs().empty());
}

TEST_F(TBUIPickupActionsTest, PickingUpKeepsThePanelsRowsAndColumnsAlsoWhenThePickupIsRefused)
{
    IControlView* table = OpenCatalogue(
        "SKU,Name,Price\nTB-100,Oak Desk Lamp,49.90\nTB-200,Linen Cushion,24.50\nTB-300,Ceramic Mug,12.00\n");
    ASSERT_TRUE(table);
    InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
    InterfacePtr<ITBTableController> rows(utils->QueryTableController());
    SelectRows(fView, {0, 2});
    // Held by value, so the comparison after the pickup is with the rows as they were.
    const K2Vector<int32> before = rows->GetSelectedRowIndexes();
    ASSERT_EQ(before.size(), 2u);
    // No document: the selection has nothing to pick up.
    Perform(0x146c23);
    EXPECT_EQ(rows->GetSelectedRowIndexes(), before);
    EXPECT_TRUE(Alerts().empty());

    PlacePrices({"TB-100"}, "Untagged 9.99");
    // Row 1 is TB-200 while the placed price belongs to TB-100 in row 0, so a selection moved to
    // the placed record would show as {0}.
    SelectRows(fView, {1});
    Perform(0x146c23);
    EXPECT_EQ(rows->GetSelectedRowIndexes(), K2Vector<int32>{1});
}

TEST_F(TBUIPickupActionsTest, TheBrightwickPickupWantsAPanelSelectionAndTheCustomerPickupTheUpdateTest)
{
    IControlView* table = OpenCatalogue();
    ASSERT_TRUE(table);
    Perform(0x146c26);
    const auto errors = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].ToString().find("Please select records in a data source panel first."), std::string::npos)
        << errors[0].ToString();

    PlacePrices({"TB-100", "TB-200"});
    SelectStory();
    InterfacePtr<ITBUpdateSuite> suite(Utils<ISelectionUtils>()->QueryActiveSuite<ITBUpdateSuite>());
    // The expected outcome is worked out from the suite and not fixed: without a suite, or with an
    // answer other than 1, the story must stay as it is. Otherwise the text is left unchecked and
    // just the absence of alerts counts.
    const bool updates = suite && suite->CanDoVessamarkUpdate() == 1;
    const std::string text = StoryText();
    // Clears the alert checked above, which would otherwise fail the last line of this test.
    HeadlessUser::Get().ClearRecord();
    Perform(0x146c55);
    Perform(0x8ccd6);
    if (!updates) {
        EXPECT_EQ(StoryText(), text) << "the update test refused: nothing ran";
    }
    EXPECT_TRUE(Alerts().empty());
}

}  // namespace
