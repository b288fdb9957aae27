// The main action component's panel actions on an open catalogue panel: the first lock's
// warning until the user stops it, show-all emptying the quick search box, closing kept when
// the user keeps the view, and the replace-fields dialog handed its mode and the view.

#include "MenuActionsFixture.h"

#include "ITBDSV.h"
#include "ITBDSVUtilities.h"
#include "ITBProject.h"
#include "ITBTableController.h"
#include "ITBUIUtils.h"
#include "ITBUserDataProviderData.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IUIDData.h"
#include "session/IApplication.h"
#include "ui/IDialog.h"
#include "ui/IDialogMgr.h"
#include "ui/IPanelMgr.h"

namespace {

using TBUIPanelViewActionsTest = MenuActionsTest;

constexpr WidgetID kQuickSearchBox{0xe54b2};

TEST_F(TBUIPanelViewActionsTest, TheFirstLockWarnsUntilTheUserStopsItAndUnlockingNeverWarns)
{
    IControlView* table = OpenCatalogue();
    ASSERT_TRUE(table);
    InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
    // The box that stops the warning stays clear in the first round and is ticked in the second.
    // The second still warns, because the tick can act on later locks only, and the third is
    // silent.
    const struct {
        bool fTick;
        size_t fWarnings;
    } rounds[] = {{false, 1}, {true, 1}, {false, 0}};
    for (const auto& round : rounds) {
        HeadlessUser::Get().ClearRecord();
        HeadlessUser::Get().QueueAlertAnswer(1, round.fTick);
        Perform(0x8cc46, table);
        EXPECT_TRUE(utils->IsLocked());
        const std::string record = HeadlessUser::Get().Dump();
        // A suppressed alert stays in the record with the words "(not shown", so their absence is
        // read as 1 and their presence as 0.
        EXPECT_EQ(record.find("(not shown") == std::string::npos ? 1u : 0u, round.fWarnings)
            << "tick " << round.fTick << record;
        HeadlessUser::Get().ClearRecord();
        // The same action unlocks when the view is locked, which also leaves each round starting
        // from an unlocked view.
        Perform(0x8cc46, table);
        EXPECT_FALSE(utils->IsLocked());
        EXPECT_TRUE(Alerts().empty()) << "unlocking warns of nothing";
    }
}

TEST_F(TBUIPanelViewActionsTest, ShowingAllRecordsEmptiesTheQuickSearchBox)
{
    IControlView* table = OpenCatalogue();
    ASSERT_TRUE(table);
    InterfacePtr<ITBUIUtils> box(fPanel.get(), IID_ITBUIUTILS);
    ASSERT_TRUE(box);
    box->SetText(kQuickSearchBox, PMString("lamp", PMString::kDontTranslateDuringCall), kTrue);
    // Makes sure the box really held text; an empty box at the end would mean nothing if it had
    // been empty all along.
    ASSERT_EQ(box->GetText(kQuickSearchBox).GetUTF8String(), "lamp");
    Perform(0x8cc09, table);
    EXPECT_TRUE(box->GetText(kQuickSearchBox).IsEmpty());
}

TEST_F(TBUIPanelViewActionsTest, ClosingAPanelWhoseViewTheUserKeepsKeepsThePanel)
{
    IControlView* table = OpenCatalogue();
    ASSERT_TRUE(table);
    Utils<ITBUIPanelUtilities> panels;
    ActionID action;
    WidgetID widget;
    // Fills in the action and the widget ID. The widget ID is kept for the check after closing,
    // when the panel can no longer be found through its view.
    ASSERT_TRUE(panels->FindPanelOfView(fView, action, widget));
    InterfacePtr<IPanelMgr> manager(panels->QueryPanelManager());

    // Answer 2 keeps the view and with it the panel; answer 1, further down, lets both go.
    HeadlessUser::Get().QueueAlertAnswer(2);
    Perform(0x8cc05, table);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_TRUE(manager->DoesPanelExist(widget)) << "kept";
    EXPECT_TRUE(panels->FindPanelOfView(fView, action, widget));

    HeadlessUser::Get().QueueAlertAnswer(1);
    Perform(0x8cc05, table);
    EXPECT_FALSE(manager->DoesPanelExist(widget)) << "closed";
    fPanel.reset();
}

TEST_F(TBUIPanelViewActionsTest, TheReplaceFieldsDialogGetsModeZeroAndThePanelsView)
{
    IControlView* table = OpenCatalogue();
    ASSERT_TRUE(table);
    // -1 is neither of the two values the callback can store, so a callback that never ran does
    // not pass for mode 0.
    int32 mode = -1;
    UIDRef view;
    // Has to be queued before Perform, because it runs inside that call while the dialog is up. It
    // copies the mode and the view out for the checks afterwards.
    HeadlessUser::Get().QueueDialogCallback(310, [&](IPMUnknown* panel) {
        // The dialog reads its mode where the opener writes it: the boss's boolean.
        InterfacePtr<IBoolData> modeData(panel, IID_IBOOLDATA);
        InterfacePtr<IUIDData> viewData(panel, IID_IUIDDATA);
        if (modeData) mode = modeData->Get() ? 1 : 0;
        if (viewData) view = viewData->Get();
    });
    Perform(0x8ccb7, table);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(view, fView);

    // From the main menu there is no panel, and no view to open it for.
    mode = -1;
    // If the dialog opened after all, this would set 99, so a mode still at -1 shows that nothing
    // was opened.
    HeadlessUser::Get().QueueDialogCallback(310, [&](IPMUnknown*) { mode = 99; });
    Perform(0x8ccb7);
    EXPECT_EQ(mode, -1);
}

// 0x146c8e opens dialog 368, not waited for, on the project of the panel it came from: it shows
// the data source and its settings, and OK stores a changed one with the data source's user
// settings; without a panel nothing opens.
TEST_F(TBUIPanelViewActionsTest, ThePanelProjectDialogOpensOnThePanelsProject)
{
    IControlView* table = OpenCatalogue();
    ASSERT_TRUE(table);
    InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
    InterfacePtr<ITBProject> project(utils->QueryProject());
    InterfacePtr<ITBUserDataProviderData> settings(project, IID_ITBUSERDATAPROVIDERDATA);
    ASSERT_TRUE(project && settings);
    // The setting must start on, so that clearing the box below is a real change and the stored
    // value can be told from the default.
    ASSERT_TRUE(settings->GetFormattingRulesOnUpdateDocument()) << "on by default";
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IDialogMgr> manager(application, IID_IDIALOGMGR);
    ASSERT_TRUE(manager);
    // The open dialog of resource 368, or nil.
    const auto open = [&manager]() -> IDialog* {
        // Counts down from the last dialog: with three of them it visits 2, 1 and 0. A closed
        // dialog can stay in the manager's list, which is why IsOpen is tested besides the
        // resource number.
        for (int32 i = manager->CountDialogs(); i-- > 0;)
            if (IDialog* dialog = manager->GetNthDialog(i);
                dialog->IsOpen() && dialog->GetResource().fID.Get() == 368)
                return dialog;
        return nullptr;
    };
    constexpr WidgetID kRulesBox{0x147a31};
    Perform(0x146c8e, table);
    IDialog* dialog = open();
    ASSERT_TRUE(dialog) << "open, not waited for";
    // The dialog is tied to its project by the reference on its panel, so that must be the project
    // of the panel the action came from.
    EXPECT_EQ(InterfacePtr<IUIDData>(dialog->GetDialogPanel(), IID_IUIDDATA)->Get(), ::GetUIDRef(project.get()));
    InterfacePtr<ITBUIUtils> widgets(dialog->GetDialogPanel(), IID_ITBUIUTILS);
    ASSERT_TRUE(widgets);
    EXPECT_EQ(widgets->GetText(WidgetID(0x147a30)).GetUTF8String(), "Catalogue");
    EXPECT_TRUE(widgets->IsChecked(kRulesBox));
    widgets->SetChecked(kRulesBox, kFalse, kTrue);
    dialog->ConfirmDialog(kOKButtonWidgetID);
    // The dialog can still be asked after closing because the manager holds on to it until
    // ReleaseClosedDialogs is called.
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_FALSE(settings->GetFormattingRulesOnUpdateDocument()) << "stored";

    // Opened again it shows what is stored; Cancel changes nothing.
    Perform(0x146c8e, table);
    dialog = open();
    ASSERT_TRUE(dialog);
    // Points the helper at the second dialog's panel; the old pointer still belongs to the dialog
    // closed above.
    widgets = InterfacePtr<ITBUIUtils>(dialog->GetDialogPanel(), IID_ITBUIUTILS);
    EXPECT_FALSE(widgets->IsChecked(kRulesBox));
    widgets->SetChecked(kRulesBox, kTrue, kTrue);
    dialog->CancelDialog(kCancelButtonWidgetID);
    // The box was ticked before Cancel while the stored value is off, so a dialog that stored on
    // Cancel would show up here as on.
    EXPECT_FALSE(settings->GetFormattingRulesOnUpdateDocument());
    // Comes after the last use of the dialog pointers, since it lets go of the closed dialogs they
    // point to.
    manager->ReleaseClosedDialogs();

    Perform(0x146c8e);
    EXPECT_EQ(open(), nullptr) << "no panel, no project to open it for";
    EXPECT_TRUE(Alerts().empty());
}

// New Data Source Panel... (0x8cc04) offers the workspace's data sources, the front panel's
// chosen, with a name no panel has; a name a panel has is refused and nothing opens, another
// opens a panel of that name on the chosen data source.
TEST_F(TBUIPanelViewActionsTest, TheNewDataSourcePanelDialogOpensANamedPanelAndRefusesATakenName)
{
    IControlView* table = OpenCatalogue();
    ASSERT_TRUE(table);
    constexpr WidgetID kSource{0x147a60};
    constexpr WidgetID kName{0x147a61};
    std::string offered;
    // Queues what the user does in the dialog. The name is kept as a bare pointer until the
    // callback runs, so callers pass string literals, which live long enough.
    const auto answer = [&offered, kSource, kName](const char* name) {
        HeadlessUser::Get().QueueDialogCallback(260, [&offered, kSource, kName, name](IPMUnknown* panel) {
            InterfacePtr<ITBUIUtils> widgets(panel, IID_ITBUIUTILS);
            // Read before the name is overwritten, so it holds what the dialog itself proposed.
            offered = widgets->GetSelectedString(kSource).GetUTF8String() + " as " +
                      widgets->GetText(kName).GetUTF8String();
            widgets->SetText(kName, PMString(name, PMString::kDontTranslateDuringCall), kTrue);
        });
    };
    Utils<ITBDSVUtilities> views;
    ASSERT_TRUE(views);
    InterfacePtr<ITBProject> catalogue(InterfacePtr<ITBDSVUtils>(fView, IID_ITBDSVUTILS)->QueryProject());
    const UIDRef project = ::GetUIDRef(catalogue.get());
    // Asks for the views anew on each call, so the result reflects panels opened since the last
    // one.
    const auto catalogueViews = [&views, &project] {
        UIDList found(project.GetDataBase());
        views->GetProjectDSVs(project, found);
        return found;
    };
    answer("Catalogue");
    Perform(0x8cc04, table);
    // The open panel has the plain name, so the proposal adds a number to it: "Catalogue" becomes
    // "Catalogue(1)".
    EXPECT_EQ(offered, "Catalogue as Catalogue(1)");
    EXPECT_EQ(Alerts(), std::vector<std::string>{"A panel of this name exists already. Please choose another name."});
    EXPECT_EQ(catalogueViews().Length(), 1) << "nothing opened";

    HeadlessUser::Get().ClearRecord();
    answer("Lamps");
    Perform(0x8cc04, table);
    EXPECT_TRUE(Alerts().empty());
    EXPECT_TRUE(views->DoesNamedDSVExist(PMString("Lamps", PMString::kDontTranslateDuringCall)));
    Utils<ITBUIPanelUtilities> panels;
    UIDRef lamps;
    const UIDList all = catalogueViews();
    // Looks for the new view by name among the catalogue's views only, so finding it also proves
    // that the panel was opened on the chosen data source.
    for (int32 i = 0; i < all.Length(); ++i)
        if (InterfacePtr<ITBDSVUtils> view(all.GetRef(i), IID_ITBDSVUTILS);
            view && view->GetName() == PMString("Lamps", PMString::kDontTranslateDuringCall))
            lamps = all.GetRef(i);
    ActionID action;
    WidgetID widget;
    EXPECT_TRUE(panels->FindPanelOfView(lamps, action, widget)) << "with its panel";
}

TEST_F(TBUIPanelViewActionsTest, RemovingTheSelectedRowsAndEmptyingThePanelLeaveItsRowsAndTheFilterOpensForIt)
{
    IControlView* table = OpenCatalogue(
        "SKU,Name,Price\nTB-100,Oak Desk Lamp,49.90\nTB-200,Linen Cushion,24.50\nTB-300,Ceramic Mug,12.00\n");
    ASSERT_TRUE(table);
    InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
    InterfacePtr<ITBTableController> rows(utils->QueryTableController());
    InterfacePtr<ITBDSV> view(fView, IID_ITBDSV);
    ASSERT_TRUE(rows && view);
    ASSERT_EQ(rows->GetNumberOfRows(), 3);

    // First and last row are both 1, which selects the middle one of the three records.
    ASSERT_TRUE(view->Select(1, 1, nullptr));
    Perform(0x8cc51, table);
    EXPECT_EQ(rows->GetNumberOfRows(), 2) << "the selected row gone from the panel";

    bool filterOpened = false;
    HeadlessUser::Get().QueueDialogCallback(250, [&](IPMUnknown*) { filterOpened = true; });
    Perform(0x8cc08, table);
    EXPECT_TRUE(filterOpened);

    // Empties a panel that still shows two rows, so the zero below is the work of this action and
    // not of the removal before it.
    Perform(0x8cc34, table);
    EXPECT_EQ(rows->GetNumberOfRows(), 0) << "emptied";
    Perform(0x8cc09, table);
    // All three rows return, including the one removed singly, so both actions took rows out of
    // the panel and left the records in the data source.
    EXPECT_EQ(rows->GetNumberOfRows(), 3) << "all shown again";
}

}  // namespace
