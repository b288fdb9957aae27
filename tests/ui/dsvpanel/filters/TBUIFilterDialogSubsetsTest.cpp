// Saved subsets from the filter dialog: Save As through the name-subset dialog, replacing
// and deleting a subset, the model's refusals shown, and the create-subsets dialog.

#include "FilterDialogFixture.h"
#include "ITBCommands.h"
#include "ITBDSVFilterCreator.h"
#include "ITBUIUtils.h"
#include "TBUIFilterDialog.h"
#include "TBUIID.h"
#include "commands/ICommand.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "ui/IControlView.h"
#include "ui/IDialogMgr.h"
#include "ui/IWindow.h"

namespace {

// The button that deletes the subset being edited. It is hidden while the dialog edits a filter
// that is not a saved subset.
constexpr WidgetID kSubsetDelete{0x8cc3f};

}  // namespace

// Two ways of answering a dialog are used here. Script queues plain answers, while
// QueueDialogCallback queues code that runs with the dialog open and can look at it between steps.
// Both must be queued before the dialog opens, since Open returns after the dialog has closed.
class TBUIFilterDialogSubsetsTest : public FilterDialogTest {
protected:
    // Save As pressed in the filter dialog over `start`, the name-subset dialog answered
    // with `name` (nil: cancelled); what the filter dialog showed after it.
    struct SaveAsSeen {
        // These keep their defaults if Save As closed the dialog, so a test that expects a title
        // also fails in that case.
        std::string fTitle;
        bool fDeleteShown = false;
        bool fOpen = false;
    };
    // The name dialog opens from within the filter dialog's callback, at the click on Save As, so
    // its answer is queued before anything opens. A null `start` edits the view's own filter.
    SaveAsSeen SaveAs(const char* name, ITBDSVFilter* start = nullptr)
    {
        if (name)
            Script(std::string("dialog 252: set 0x8cc3e \"") + name + "\"; ok\n");
        else
            Script("dialog 252: cancel\n");
        SaveAsSeen seen;
        HeadlessUser::Get().QueueDialogCallback(250, [&](IPMUnknown* panel) {
            // The field is chosen first because its type decides which operator list the row
            // shows; entry 0 of the number list is greater than. The resulting condition reads
            // "Price 0 20".
            Step(panel, "choose 0x8cc25 \"Price\"");
            Step(panel, "choose 0x8cc27 #0");
            Step(panel, "set 0x8cc28 \"20\"");
            Step(panel, "click 0x8cc3d");
            seen.fOpen = DialogOf(panel) && DialogOf(panel)->IsOpen();
            // A closed dialog has nothing left to read or cancel.
            if (!seen.fOpen) return;
            seen.fTitle = FilterDialogTitleOf(panel);
            seen.fDeleteShown = InterfacePtr<ITBUIUtils>(panel, IID_ITBUIUTILS)->IsWidgetVisible(kSubsetDelete);
            // Cancelled and not confirmed, so whatever is stored afterwards came from Save As
            // alone.
            DialogOf(panel)->CancelDialog();
        });
        EXPECT_EQ(TBUIFilterDialog::Open(fPanel, start, 0), 0);
        return seen;
    }

    // Gives the subset's first condition, or "none" if the list has no subset of that name.
    std::string SubsetCondition(const char* name) const
    {
        InterfacePtr<ITBDSVFilter> subset(Subsets()->QueryByName(PMString(name)));
        return subset ? FilterConditionOf(subset, 0) : "none";
    }

    // The condition is Name contains `value`, unlike the Price condition SaveAs enters, so a test
    // can tell an old subset from its replacement.
    void StoreSubset(const PMString& name, const char* value)
    {
        InterfacePtr<ITBDSVFilter> filter(InterfacePtr<ITBDSVFilter>(fView, IID_ITBDSVFILTER));
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> make(commands->QueryTBDSVNewFilterCmd(Subsets(), nullptr));
        ASSERT_TRUE(make);
        InterfacePtr<ITBDSVFilter> data(make, IID_ITBDSVFILTER);
        data->Reset();
        data->SetName(name);
        data->SetParameter(0, PMString("Name"), ITBDSVFilter::kContains, PMString(value));
        ASSERT_EQ(commands->ProcessCommand(make), kSuccess) << name.GetUTF8String();
    }
};

TEST_F(TBUIFilterDialogSubsetsTest, SaveAsStoresASubsetAndTheDialogGoesOnEditingIt)
{
    const SaveAsSeen seen = SaveAs("Big");
    EXPECT_TRUE(seen.fOpen);
    EXPECT_EQ(seen.fTitle, "Filter(Big)");
    EXPECT_TRUE(seen.fDeleteShown);
    EXPECT_EQ(Subsets()->Length(), 1);
    EXPECT_EQ(SubsetCondition("Big"), "Price 0 20");
    EXPECT_EQ(ViewFilter()->GetParameterCount(), 0) << "cancelled: the view's filter stays";
}

TEST_F(TBUIFilterDialogSubsetsTest, AnExistingNameIsReplacedOnlyOnYesAndUndoRestoresIt)
{
    ASSERT_NO_FATAL_FAILURE(StoreSubset(PMString("Big"), "oak"));
    // Answer 2 is No. It is queued before SaveAs, because the question comes up while the dialogs
    // are open.
    HeadlessUser::Get().QueueAlertAnswer(2);
    // Lower case on purpose: "big" must be recognised as the existing "Big", or no question would
    // be asked and a second subset would be stored.
    SaveAs("big");
    EXPECT_EQ(SubsetCondition("Big"), "Name 6 oak") << "No stores nothing";
    HeadlessUser::Get().QueueAlertAnswer(1);
    SaveAs("Big");
    EXPECT_EQ(SubsetCondition("Big"), "Price 0 20");
    EXPECT_EQ(Subsets()->Length(), 1);
    // Replacing counts as one step: a single undo removes the new condition and brings back the
    // old one.
    EXPECT_EQ(Undo(), kSuccess);
    EXPECT_EQ(SubsetCondition("Big"), "Name 6 oak");
    const auto asked = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].fText.GetUTF8String(), "A subset of this name exists already. Replace it?");
}

TEST_F(TBUIFilterDialogSubsetsTest, AnEmptyNameIsRefusedAndCancellingTheNameStoresNothing)
{
    // Without a name nothing is stored, so the dialog does not turn to editing a subset: its title
    // stays plain and Delete stays hidden.
    const SaveAsSeen cancelled = SaveAs(nullptr);
    EXPECT_EQ(cancelled.fTitle, "Filter");
    EXPECT_FALSE(cancelled.fDeleteShown);
    SaveAs("");
    EXPECT_EQ(Subsets()->Length(), 0);
    const auto alerts = Alerts();
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts[0], "Please enter a name for the subset.");
    // Spaces are a name.
    SaveAs("  ");
    // Index 0 shows that the name was stored untrimmed, and that the two attempts before it left
    // nothing in the list.
    EXPECT_EQ(Subsets()->GetIndexByName(PMString("  ")), 0);
}

TEST_F(TBUIFilterDialogSubsetsTest, AFullListShowsTheModelsMessageAndKeepsTheDialogOpen)
{
    // Fills the list to its limit through the command. The names S1000, S1001 and so on are
    // distinct, so none replaces another.
    for (int32 i = 0; i < ITBDSVFilterList::kMaxFilters; ++i) {
        PMString name("S");
        name.AppendNumber(1000 + i);
        ASSERT_NO_FATAL_FAILURE(StoreSubset(name, "x"));
    }
    // Leaves in the record just the alerts that the next Save As causes.
    HeadlessUser::Get().ClearRecord();
    const SaveAsSeen seen = SaveAs("Big");
    EXPECT_TRUE(seen.fOpen);
    EXPECT_EQ(seen.fTitle, "Filter");
    EXPECT_EQ(Subsets()->Length(), ITBDSVFilterList::kMaxFilters);
    EXPECT_EQ(Subsets()->GetIndexByName(PMString("Big")), -1);
    // The expected text is translated from the model's key, so the test does not depend on its
    // wording.
    PMString maximum("0x53500kTBMaximumFiltersReachedKey");
    maximum.Translate();
    EXPECT_EQ(Alerts(), std::vector<std::string>{maximum.GetUTF8String()});
}

TEST_F(TBUIFilterDialogSubsetsTest, DeleteAsksAndOnYesRemovesTheSubsetAndCloses)
{
    ASSERT_NO_FATAL_FAILURE(StoreSubset(PMString("Oak"), "oak"));
    // No comes first, because the subset must survive that pass for the second one to delete it.
    for (int16 answer : {int16(2), int16(1)}) {
        HeadlessUser::Get().QueueAlertAnswer(answer);
        bool open = false;
        HeadlessUser::Get().QueueDialogCallback(250, [&](IPMUnknown* panel) {
            EXPECT_EQ(FilterDialogTitleOf(panel), "Filter(Oak)");
            // A failed assertion leaves only the callback, not the test; `open` then keeps its
            // false value.
            ASSERT_TRUE(Step(panel, "click 0x8cc3f"));
            // Once the dialog has closed, DialogOf may give null, so it is checked before IsOpen
            // is asked.
            open = DialogOf(panel) && DialogOf(panel)->IsOpen();
            if (open) DialogOf(panel)->CancelDialog();
        });
        InterfacePtr<ITBDSVFilter> subset(Subsets()->QueryByName(PMString("Oak")));
        EXPECT_EQ(TBUIFilterDialog::Open(fPanel, subset, 0), 0);
        EXPECT_EQ(open, answer == 2);
        EXPECT_EQ(Subsets()->Length(), answer == 2 ? 1 : 0);
    }
    EXPECT_EQ(ViewFilter()->GetParameterCount(), 0) << "deleting applies nothing";
}

TEST_F(TBUIFilterDialogSubsetsTest, ConfirmingAnEditedSubsetStoresItThenAppliesIt)
{
    ASSERT_NO_FATAL_FAILURE(StoreSubset(PMString("Oak"), "oak"));
    InterfacePtr<ITBDSVFilter> subset(Subsets()->QueryByName(PMString("Oak")));
    // Only the value is set: field and operator are already those of the subset, as the condition
    // "Name 6 mug" below confirms.
    Script("dialog 250: set 0x8cc28 \"mug\"; ok\n");
    EXPECT_EQ(TBUIFilterDialog::Open(fPanel, subset, 0), 0);
    EXPECT_EQ(SubsetCondition("Oak"), "Name 6 mug");
    EXPECT_EQ(ShownRecords(), 1);
}

TEST_F(TBUIFilterDialogSubsetsTest, ASubsetTheModelCannotStoreKeepsTheDialogOpenWithAMessage)
{
    // A subset that is no longer in the list (deleted elsewhere meanwhile).
    InterfacePtr<ITBDSVFilter> gone(ViewFilter());
    // The view's own filter gets a name here, which makes it look like a saved subset although the
    // list has none called Gone. Confirming must then fail at storing and not go on to apply it.
    gone->SetName(PMString("Gone"));
    gone->SetParameter(0, PMString("Name"), ITBDSVFilter::kContains, PMString("oak"));
    bool open = false;
    HeadlessUser::Get().QueueDialogCallback(250, [&](IPMUnknown* panel) {
        DialogOf(panel)->ConfirmDialog();
        open = DialogOf(panel)->IsOpen();
        DialogOf(panel)->CancelDialog();
    });
    EXPECT_EQ(TBUIFilterDialog::Open(fPanel, gone, 0), 0);
    EXPECT_TRUE(open);
    EXPECT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(ShownRecords(), 3) << "nothing applied";
}

TEST_F(TBUIFilterDialogSubsetsTest, CreateSubsetsChoosesTheCurrentFieldElseTheFirst)
{
    struct Case {
        const char* fCurrent;
        const char* fShown;
    };
    // Colour is not among the fields, so the dialog falls back to SKU. The filter dialog differs
    // here: an empty slot there starts at EAN.
    for (const Case& c : {Case{"Price", "Price"}, Case{"Colour", "SKU"}}) {
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
        IDialog* dialog = dialogs->CreateNewDialog(
            RsrcSpec("", kTBUIPluginID, kViewRsrcType, kTBUICreateSubsetsDialogResourceID), IDialog::kMovableModal);
        ASSERT_TRUE(dialog);
        IControlView* panel = dialog->GetDialogPanel();
        // The panel carries the dialog's input and its result. The creator holds the field, the
        // UID data names the source to read the fields from, and the integer tells whether the
        // dialog was confirmed.
        InterfacePtr<ITBDSVFilterCreator> creator(panel, IID_ITBDSVFILTERCREATOR);
        creator->SetField(PMString(c.fCurrent));
        InterfacePtr<IUIDData>(panel, IID_IUIDDATA)->Set(fProject);
        // Starts at 0 so that the 1 found after the dialog can only come from confirming it.
        InterfacePtr<IIntData>(panel, IID_IINTDATA)->Set(0);
        std::string shown;
        // Notes the field shown at opening before choosing another, so one run covers both the
        // initial choice and the stored result.
        HeadlessUser::Get().QueueDialogCallback(254, [&](IPMUnknown* open) {
            shown = InterfacePtr<ITBUIUtils>(open, IID_ITBUIUTILS)->GetSelectedString(WidgetID(0x8cc41)).GetUTF8String();
            Step(open, "choose 0x8cc41 \"EAN\"");
            DialogOf(open)->ConfirmDialog();
        });
        dialog->Open();
        dialog->WaitForDialog();
        EXPECT_EQ(shown, c.fShown);
        EXPECT_EQ(InterfacePtr<IIntData>(panel, IID_IINTDATA)->Get(), 1);
        EXPECT_EQ(creator->GetField().GetUTF8String(), "EAN");
    }
}

TEST_F(TBUIFilterDialogSubsetsTest, ADeleteTheModelRefusesShowsItsMessageAndKeepsTheDialog)
{
    ASSERT_NO_FATAL_FAILURE(StoreSubset(PMString("Oak"), "oak"));
    InterfacePtr<ITBDSVFilter> subset(Subsets()->QueryByName(PMString("Oak")));
    bool open = false;
    HeadlessUser::Get().QueueDialogCallback(250, [&](IPMUnknown* panel) {
        // Deleted elsewhere while the dialog is open.
        Utils<ITBCommands> commands;
        // Takes the subset out of the list behind the open dialog, which still holds it. The
        // dialog's own deletion then finds nothing to delete and is refused.
        InterfacePtr<ICommand> remove(commands->QueryTBDSVDeleteFilterCmd(Subsets(), PMString("Oak")));
        ASSERT_EQ(commands->ProcessCommand(remove), kSuccess);
        HeadlessUser::Get().QueueAlertAnswer(1);
        ASSERT_TRUE(Step(panel, "click 0x8cc3f"));
        open = DialogOf(panel) && DialogOf(panel)->IsOpen();
        if (open) DialogOf(panel)->CancelDialog();
    });
    EXPECT_EQ(TBUIFilterDialog::Open(fPanel, subset, 0), 0);
    EXPECT_TRUE(open);
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    // The question is still asked first; the refusal follows as an alert of the kind "error", and
    // the dialog stays open for the user.
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].fText.GetUTF8String(), "Delete this subset?");
    EXPECT_EQ(alerts[1].fAction, "error");
}
