// The main menu's dialog actions: the data source dialog for the panel selection before the
// record panel's data source, the selection view dialog left open with the view, and the
// dialogs of the current panel's view and data source.

#include "MenuActionsFixture.h"

#include "objectmodel/IStringData.h"
#include "objectmodel/IUIDData.h"
#include "session/IApplication.h"
#include "ui/IDialog.h"
#include "ui/IDialogMgr.h"
#include "ui/IPanelMgr.h"

namespace {

// Opens the dialogs of the main menu and of a data source panel and checks which view or data
// source each was handed, as found in the UID data of its panel. Dialogs the action waits for are
// caught by a callback queued beforehand, which notes that reference while the dialog is up. Those
// left open are looked up afterwards by OpenDialogsOf, so an empty result from it shows that the
// dialog was waited for and is closed. RecordPanelShows sets the data source name that serves when
// no records are selected.
class TBUIDialogActionsTest : public MenuActionsTest {
protected:
    // The record panel shows the data source named `name`.
    static void RecordPanelShows(const char* name)
    {
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IPanelMgr> panels(application, IID_IPANELMGR);
        ASSERT_TRUE(panels);
        InterfacePtr<IStringData> shown(panels->GetPanelFromWidgetID(kTBUIRecordPanelWidgetID), IID_ISTRINGDATA);
        ASSERT_TRUE(shown);
        shown->Set(PMString(name, PMString::kDontTranslateDuringCall));
    }
    // The UID data of each open dialog of `resource` (closed as it is read).
    static std::vector<UIDRef> OpenDialogsOf(uint32 resource)
    {
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IDialogMgr> manager(application, IID_IDIALOGMGR);
        std::vector<UIDRef> handed;
        std::vector<IDialog*> open;
        // Open dialogs are gathered first and closed in a second loop, because closing one here
        // could shift the positions still to be visited. Without a manager the loop doesn't run
        // and the result is empty.
        for (int32 i = 0; manager && i < manager->CountDialogs(); ++i) {
            IDialog* dialog = manager->GetNthDialog(i);
            if (dialog->IsOpen() && dialog->GetResource().fID.Get() == resource) open.push_back(dialog);
        }
        for (IDialog* dialog : open) {
            // The reference is read before Close, while the dialog's panel is still there.
            handed.push_back(InterfacePtr<IUIDData>(dialog->GetDialogPanel(), IID_IUIDDATA)->Get());
            dialog->Close();
        }
        return handed;
    }
};

TEST_F(TBUIDialogActionsTest, TheDataSourceDialogTakesThePanelSelectionThenTheRecordPanelsDataSource)
{
    const UIDRef catalogue = Source("Catalogue", "SKU,Name\nTB-100,Lamp\nTB-200,Cushion\n");
    const UIDRef specs = Source("specs", "SKU,Width\nTB-100,40\n");
    UIDRef view;
    ASSERT_TRUE(Panel(catalogue, "Catalogue", &view));
    // The record panel names another data source than the selection's, so the result tells which
    // of the two was used.
    RecordPanelShows("specs");
    std::vector<UIDRef> handed;
    // A queued callback serves one dialog, so this is called before each run that should open one.
    auto expectDialog = [&] {
        HeadlessUser::Get().QueueDialogCallback(346, [&](IPMUnknown* panel) {
            handed.push_back(InterfacePtr<IUIDData>(panel, IID_IUIDDATA)->Get());
        });
    };

    SelectRows(view, {0});
    expectDialog();
    Perform(0x8ccf6);
    // With no rows selected the action turns to the name in the record panel, so the second
    // reference is that of specs.
    SelectRows(view, {});
    expectDialog();
    Perform(0x8ccf6);
    EXPECT_EQ(handed, (std::vector<UIDRef>{catalogue, specs})) << "the selection's, then the record panel's";
    EXPECT_TRUE(Alerts().empty());

    // No selection and an unknown name leave nothing to open the dialog for, and the alert takes
    // its place. `handed` keeps its two entries.
    RecordPanelShows("no such data source");
    Perform(0x8ccf6);
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Please select records in a data source panel first."});
    EXPECT_EQ(handed.size(), 2u) << "no dialog for an unknown name";
}

TEST_F(TBUIDialogActionsTest, TheSelectionViewDialogIsLeftOpenWithTheSelectedView)
{
    const UIDRef catalogue = Source("Catalogue", "SKU,Name\nTB-100,Lamp\nTB-200,Cushion\n");
    UIDRef view;
    ASSERT_TRUE(Panel(catalogue, "Catalogue", &view));

    Perform(0x8cce6);
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Select one or more records in a data source panel first."})
        << "nothing selected";
    EXPECT_TRUE(OpenDialogsOf(344).empty());

    HeadlessUser::Get().ClearRecord();
    SelectRows(view, {1});
    Perform(0x8cce6);
    EXPECT_TRUE(Alerts().empty());
    // Found after Perform has returned, so the action did not wait; the dialog holds the view, not
    // the data source.
    EXPECT_EQ(OpenDialogsOf(344), std::vector<UIDRef>{view}) << "open, not waited for";
}

TEST_F(TBUIDialogActionsTest, ThePanelsDialogsGetItsViewOrDataSourceAndNothingWithoutAPanel)
{
    IControlView* table = OpenCatalogue();
    ASSERT_TRUE(table);

    std::vector<UIDRef> tableDialogs;
    // Two callbacks for two runs: first from the panel, then from the main menu.
    for (int i = 0; i < 2; ++i)
        HeadlessUser::Get().QueueDialogCallback(340, [&](IPMUnknown* panel) {
            tableDialogs.push_back(InterfacePtr<IUIDData>(panel, IID_IUIDDATA)->Get());
        });
    Perform(0x8ccf7, table);
    Perform(0x8ccf7);
    // Without a panel the dialog still opens, with an empty reference.
    EXPECT_EQ(tableDialogs, (std::vector<UIDRef>{fView, UIDRef()})) << "the main menu's has no view";
    EXPECT_TRUE(OpenDialogsOf(340).empty()) << "waited for";

    Perform(0x8ccfe);
    EXPECT_EQ(OpenDialogsOf(352).size(), 1u);

    std::vector<UIDRef> waited;
    for (int32 resource : {490, 492})
        HeadlessUser::Get().QueueDialogCallback(resource, [&](IPMUnknown* panel) {
            waited.push_back(InterfacePtr<IUIDData>(panel, IID_IUIDDATA)->Get());
        });
    Perform(0x146ca1, table);
    Perform(0x146ca4, table);
    // In the order performed: the first action hands over the panel's view, the second its data
    // source.
    EXPECT_EQ(waited, (std::vector<UIDRef>{fView, fProject}));
    EXPECT_TRUE(OpenDialogsOf(490).empty() && OpenDialogsOf(492).empty()) << "both waited for";

    HeadlessUser::Get().ClearRecord();
    // No callback is queued for these two, since neither may open a dialog when there is no panel
    // to take a view or data source from.
    Perform(0x146ca1);
    Perform(0x146ca4);
    for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kDialog))
        EXPECT_EQ(event.ToString().find("open"), std::string::npos) << "outside a panel: " << event.ToString();
    EXPECT_TRUE(Alerts().empty());
}

}  // namespace
