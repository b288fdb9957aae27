// The new panel dialog: the name it proposes, the names it refuses, what the new panel shows
// at first, and what is left when the view cannot be made or finished.

#include "../../../model/FailingCommand.h"
#include "ITBProject.h"
#include "ITBTableController.h"
#include "ITBUIUtils.h"
#include "PanelDialogFixture.h"
#include "TBID.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IUIDData.h"
#include "ui/IPanelMgr.h"

namespace {

// NewPanel hands the catalogue's view to the dialog through the panel's UID data and notes the
// proposed name before the test's act runs. NewPanelNamed builds on it: it types a name, checks
// one option and confirms. The outcome is then looked up in the workspace's list of views, by name
// or by count, where the fixture's own "Catalogue" is already the first entry.
constexpr WidgetID kName{0x8cc47};
// Plain numbers, so that the test tables can hold and compare them; they become a WidgetID where a
// widget is addressed.
constexpr uint32 kPopulate = 0x8cc85, kSelected = 0x8cc86, kAll = 0x8cc87, kNone = 0x8cc88;

class TBUINamePanelDlgControllerTest : public PanelDialogTest {
protected:
    // The dialog on the catalogue's view: `act` runs in it; what it proposed is kept.
    void NewPanel(const std::function<void(ITBUIUtils*, IDialog*)>& act)
    {
        ASSERT_TRUE(RunDialog(
            kTBUINewPanelDialogResourceID,
            [&](IControlView* panel) { InterfacePtr<IUIDData>(panel, IID_IUIDDATA)->Set(fView); },
            [&](IControlView* panel, IDialog* dialog) {
                InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
                // Has to come before act, as NewPanelNamed overwrites the box.
                fProposed = utils->GetText(kName).GetUTF8String();
                act(utils, dialog);
            }));
    }
    // OK with `name` and the option `show` chosen.
    void NewPanelNamed(const char* name, uint32 show = kPopulate)
    {
        NewPanel([&](ITBUIUtils* utils, IDialog* dialog) {
            utils->SetText(kName, PMString(name, PMString::kDontTranslateDuringCall), kTrue);
            // Options are switched off as well as on, so exactly one ends up checked whatever the
            // dialog began with: for kSelected the four calls pass false, true, false, false.
            for (uint32 option : {kPopulate, kSelected, kAll, kNone})
                utils->SetChecked(WidgetID(option), option == show, kTrue);
            EXPECT_TRUE(dialog->ConfirmDialog()) << name;
        });
    }
    // Reads the dialog of the last run, so NewPanel must have run before; the tests expect 0 after
    // Cancel and 1 after OK.
    int32 Confirmed() const { return InterfacePtr<IIntData>(fDialog->GetDialogPanel(), IID_IINTDATA)->Get(); }
    static int RecordsShown(const UIDRef& view)
    {
        int records = 0, groups = 0;
        InterfacePtr<ITBDSVUtils>(view, IID_ITBDSVUTILS)->CountRecordsAndGroups(records, groups);
        return records;
    }

    std::string fProposed;
};

TEST_F(TBUINamePanelDlgControllerTest, ProposesTheSameUniqueNameUntilAPanelHasIt)
{
    NewPanel([](ITBUIUtils*, IDialog* dialog) { dialog->CancelDialog(); });
    EXPECT_EQ(fProposed, "New Panel");
    EXPECT_EQ(Confirmed(), 0);
    NewPanel([](ITBUIUtils*, IDialog* dialog) { dialog->CancelDialog(); });
    EXPECT_EQ(fProposed, "New Panel") << "nothing made in between";
    // Confirms the proposal unedited. Only now is "New Panel" taken, which makes the next proposal
    // "New Panel(1)".
    NewPanel([](ITBUIUtils*, IDialog* dialog) { EXPECT_TRUE(dialog->ConfirmDialog()); });
    EXPECT_EQ(Confirmed(), 1);
    EXPECT_TRUE(ViewNamed("New Panel").GetDataBase());
    NewPanel([](ITBUIUtils*, IDialog* dialog) { dialog->CancelDialog(); });
    EXPECT_EQ(fProposed, "New Panel(1)");
}

TEST_F(TBUINamePanelDlgControllerTest, RefusesTakenEmptyAndColonNamesAndOnlyTakenOnesWithAWarning)
{
    // "Catalogue" is taken by the fixture's view. "Catalogue:" differs from it by the colon, so it
    // is refused as a colon name, without the warning.
    const struct {
        const char* fName;
        bool fWarned;
    } refused[] = {{"Catalogue", true}, {"", false}, {"a:b", false}, {":", false}, {"Catalogue:", false}};
    for (const auto& row : refused) {
        // Cleared for each row, or the alert raised by "Catalogue" would be counted again in the
        // rows after it.
        HeadlessUser::Get().ClearRecord();
        // Both start at the value the checks reject, so an act that never ran cannot pass.
        bool accepted = true, stillOpen = false;
        NewPanel([&](ITBUIUtils* utils, IDialog* dialog) {
            utils->SetText(kName, PMString(row.fName, PMString::kDontTranslateDuringCall), kTrue);
            accepted = dialog->ConfirmDialog();
            // Asked before the Cancel below, which closes the dialog and would hide whether the
            // refused OK had done so.
            stillOpen = dialog->IsOpen();
            dialog->CancelDialog();
        });
        EXPECT_FALSE(accepted) << row.fName;
        EXPECT_TRUE(stillOpen) << row.fName;
        EXPECT_EQ(Alerts().size(), row.fWarned ? 1u : 0u) << row.fName;
        // The one view is the fixture's own.
        EXPECT_EQ(CountViews(), 1) << row.fName;
    }
    NewPanelNamed("   ");
    EXPECT_TRUE(ViewNamed("   ").GetDataBase()) << "blanks are a name";
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(TBUINamePanelDlgControllerTest, TheNewPanelShowsWhatWasChosen)
{
    InterfacePtr<ITBTableController> table(InterfacePtr<ITBDSVUtils>(fView, IID_ITBDSVUTILS)->QueryTableController());
    ASSERT_TRUE(table);
    // The source has three products, so filling and showing all give 3. kSelected is tried with
    // two rows and with none, to show that an empty selection gives an empty panel and not a full
    // one.
    const struct {
        const char* fName;
        uint32 fShow;
        int fSelectedRows;
        int fShown;
    } rows[] = {{"Filled", kPopulate, 0, 3},
                {"Two selected", kSelected, 2, 2},
                {"None selected", kSelected, 0, 0},
                {"Everything", kAll, 0, 3},
                {"Nothing", kNone, 0, 0}};
    for (const auto& row : rows) {
        // Drops the selection of the row before; otherwise "None selected" would still find the
        // two rows of "Two selected".
        table->SelectRow(-1, kFalse);
        // kTrue adds to the selection: with fSelectedRows 2, rows 0 and 1 are both selected at the
        // end.
        for (int i = 0; i < row.fSelectedRows; ++i) table->SelectRow(i, kTrue);
        NewPanelNamed(row.fName, row.fShow);
        const UIDRef made = ViewNamed(row.fName);
        ASSERT_TRUE(made.GetDataBase()) << row.fName;
        EXPECT_EQ(RecordsShown(made), row.fShown) << row.fName;
        InterfacePtr<ITBDSVUtils> utils(made, IID_ITBDSVUTILS);
        InterfacePtr<ITBProject> project(utils->QueryProject());
        EXPECT_EQ(::GetUIDRef(project.get()), fProject) << row.fName << ": the source's project";
    }
}

TEST_F(TBUINamePanelDlgControllerTest, MakesNoViewWhenTheSourcesProjectIsGone)
{
    PMString error;
    ASSERT_EQ(InterfacePtr<ITBProject>(fProject, IID_ITBPROJECT)->Delete(error), kSuccess) << error.GetUTF8String();
    // Counted after the deletion, so whatever that does to the views does not blur what the dialog
    // does.
    const int32 before = CountViews();
    bool closed = false;
    NewPanel([&](ITBUIUtils*, IDialog* dialog) {
        dialog->ConfirmDialog();
        // Noted inside act, while the outcome of OK alone can be seen. The result of ConfirmDialog
        // is left open; the test asks only that the dialog closes and makes nothing.
        closed = !dialog->IsOpen();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(CountViews(), before);
    EXPECT_FALSE(ViewNamed("New Panel").GetDataBase());
}

TEST_F(TBUINamePanelDlgControllerTest, AViewWhoseSettingsCannotBeCopiedIsRemovedWithItsPanel)
{
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IPanelMgr> panels(application, IID_IPANELMGR);
    {
        // The block limits the life of copy to this one run of the dialog, so the checks after it
        // work with commands as usual.
        FailingCommand copy(kTBDSVCopyBossCmdBoss, 1);
        // NewPanelNamed also expects OK to be accepted here: the dialog confirms although no view
        // remains.
        NewPanelNamed("Half made");
        // Shows that the copy was really attempted; without it, a view missing for another reason
        // would pass as well.
        EXPECT_EQ(copy.Seen(), 1);
    }
    EXPECT_FALSE(ViewNamed("Half made").GetDataBase());
    EXPECT_EQ(CountViews(), 1);
    EXPECT_FALSE(panels->GetPanelFromWidgetID(WidgetID(0xF6901))) << "its panel went with it";
}

}  // namespace
