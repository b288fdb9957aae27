// The panel preferences dialog: the entries it shows for the stored values, what OK stores
// (nothing for what the user left alone), the one undoable step of a change and the panels
// rebuilt after it, and the lists the workspace's switch turns off.

#include "ITBPreferences.h"
#include "ITBUIUtils.h"
#include "PanelDialogFixture.h"
#include "TBID.h"
#include "commands/CmdUtils.h"
#include "objectmodel/Utils.h"
#include "session/IWorkspaceUIFlag.h"

namespace {

// The overload of Preferences that takes an act runs the dialog and ends with OK, while Store and
// Stored bypass the dialog and work on the session's preferences directly. A test stores a
// starting state, runs the dialog and compares what is stored afterwards. Two counters tell what
// else OK did: the undo steps of the workspace's database, and how often a view was populated.
// Both are read after Store and compared with their earlier values, so what Store itself causes is
// not taken for the dialog's work.
constexpr WidgetID kToolTips{0xe54b1};
constexpr WidgetID kPreviewSize{0xe54b5};
constexpr WidgetID kConfigTab{0xe54b6};

class TBUIPanelPreferencesDialogControllerTest : public PanelDialogTest {
protected:
    // Both callers hand the result to an InterfacePtr, which releases the reference.
    static ITBPreferences* Preferences() { return QuerySessionPreferences<ITBPreferences>(); }
    static IDataBase* WorkspaceDataBase() { return GetExecutionContextSession()->GetWorkspaceDataBase(); }
    void Store(int16 tips, int16 preview, int16 configTab) const
    {
        InterfacePtr<ITBPreferences> preferences(Preferences());
        preferences->SetToolTipFlags(tips);
        preferences->SetPreviewSize(preview);
        preferences->SetConfigurationTabSettings(configTab);
    }
    // Joins tips, preview size and tab setting in that order, so one comparison covers all three:
    // after Store(2, 270, 0) it gives "2 270 0".
    std::string Stored() const
    {
        InterfacePtr<ITBPreferences> preferences(Preferences());
        return std::to_string(preferences->GetToolTipFlags()) + " " + std::to_string(preferences->GetPreviewSize()) +
               " " + std::to_string(preferences->GetConfigurationTabSettings());
    }
    // The count grows over the life of the view, so only the difference between two readings says
    // anything.
    static int32 Populations(const UIDRef& view)
    {
        return InterfacePtr<ITBDSVUtils>(view, IID_ITBDSVUTILS)->GetPopulateCount();
    }
    int32 Populations() const { return Populations(fView); }
    // The dialog: `act` runs in it, then OK.
    void Preferences(const std::function<void(ITBUIUtils*)>& act)
    {
        ASSERT_TRUE(RunDialog(
            kTBUIPanelPreferencesDialogResourceID, [](IControlView*) {},
            [&](IControlView* panel, IDialog* dialog) {
                InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
                act(utils);
                EXPECT_TRUE(dialog->ConfirmDialog());
            }));
    }
};

TEST_F(TBUIPanelPreferencesDialogControllerTest, ShowsTheEntryOfEachStoredValue)
{
    // Preview entries 0 to 3 are fixed; from entry 4 on come 180 to 500 pixels in steps of 20. So
    // 260 is entry 4 + (260 - 180) / 20 = 8 and 500 is entry 20, while 270 falls between two sizes
    // and shows as entry 4. Tips 2 and 3 share entry 2, and the check box is on for 1 as well as
    // for 2.
    const struct {
        int16 fTips, fPreview, fConfigTab;
        int32 fTipsEntry, fPreviewEntry;
        bool fChecked;
    } rows[] = {{0, 0, 0, 0, 0, false},   {1, 2, 1, 1, 2, true},    {2, 260, 2, 2, 8, true},
                {3, 270, 0, 2, 4, false}, {3, 180, 0, 2, 4, false}, {3, 500, 0, 2, 20, false}};
    for (const auto& row : rows) {
        Store(row.fTips, row.fPreview, row.fConfigTab);
        int32 tips = -1, preview = -1, entries = 0;
        bool checked = false;
        std::string first, last;
        Preferences([&](ITBUIUtils* utils) {
            tips = utils->GetSelectedIndex(kToolTips);
            preview = utils->GetSelectedIndex(kPreviewSize);
            // Read at each of the six openings: a list filled on top of its old entries would grow
            // past 21.
            entries = utils->GetListLength(kPreviewSize);
            checked = utils->IsChecked(kConfigTab);
            first = utils->GetListString(kPreviewSize, 4).GetUTF8String();
            last = utils->GetListString(kPreviewSize, 20).GetUTF8String();
        });
        const std::string stored = std::to_string(row.fTips) + " " + std::to_string(row.fPreview);
        EXPECT_EQ(tips, row.fTipsEntry) << stored;
        EXPECT_EQ(preview, row.fPreviewEntry) << stored;
        EXPECT_EQ(checked, row.fChecked) << stored;
        EXPECT_EQ(entries, 21) << "four fixed entries and 17 sizes, at every opening";
        EXPECT_EQ(first, "180 pixels");
        EXPECT_EQ(last, "500 pixels");
    }
}

TEST_F(TBUIPanelPreferencesDialogControllerTest, OKOnWhatWasShownChangesNothingAndRebuildsNothing)
{
    // Values the lists only approximate: tips 2 shows as "3", 270 pixels as 180; and the
    // preview entry between the fixed and the custom sizes.
    for (const auto& [tips, preview, choosePreview] : {std::tuple{2, 270, -1}, {1, 260, 3}}) {
        // Tab setting 2 shows as a checked box, just as 1 does, so OK must not turn it into 1.
        Store(static_cast<int16>(tips), static_cast<int16>(preview), 2);
        const std::string before = Stored();
        const int32 steps = CmdUtils::GetUndoStepCount(WorkspaceDataBase());
        const int32 populations = Populations();
        // A lambda takes a copy: not every compiler lets it capture a structured binding.
        const int32 chosen = choosePreview;
        Preferences([&](ITBUIUtils* utils) {
            // In the second case this moves the list from entry 8, which stands for 260, to entry
            // 3. That entry is no size to store, so 260 has to stay.
            if (chosen >= 0) utils->SelectIndex(kPreviewSize, chosen, kTrue, kTrue);
        });
        EXPECT_EQ(Stored(), before);
        EXPECT_EQ(CmdUtils::GetUndoStepCount(WorkspaceDataBase()), steps) << before << ": no command";
        EXPECT_EQ(Populations(), populations) << before << ": no panel rebuilt";
    }
}

TEST_F(TBUIPanelPreferencesDialogControllerTest, AChangeIsOneUndoableStepAndRebuildsThePanels)
{
    // A second view shows that the rebuild reaches more than the panel the fixture made.
    const UIDRef second = MakeView(fProject, "Second", true);
    ASSERT_TRUE(second.GetDataBase());
    InterfacePtr<ITBDSV>(second, IID_ITBDSV)->Initialise(kFalse);
    Store(2, 270, 0);
    const int32 steps = CmdUtils::GetUndoStepCount(WorkspaceDataBase());
    const int32 populations = Populations();
    const int32 secondPopulations = Populations(second);
    Preferences([](ITBUIUtils* utils) {
        utils->SelectIndex(kToolTips, 0, kTrue, kTrue);
        utils->SelectIndex(kPreviewSize, 5, kTrue, kTrue);
        utils->SetChecked(kConfigTab, kTrue, kTrue);
    });
    // Tips entry 0 stores 0, preview entry 5 stores 180 + (5 - 4) * 20 = 200, and the checked box
    // stores 1.
    EXPECT_EQ(Stored(), "0 200 1");
    // Three values changed, yet one step was added; the single Undo below has to bring all three
    // back.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(WorkspaceDataBase()), steps + 1);
    // Only growth is asked for, not a number, so a rebuild may populate a view more than once.
    EXPECT_GT(Populations(), populations) << "the panel was rebuilt";
    EXPECT_GT(Populations(second), secondPopulations) << "and the other one";
    ASSERT_EQ(CmdUtils::Undo(WorkspaceDataBase()), kSuccess);
    EXPECT_EQ(Stored(), "2 270 0");

    // Only the tips changed: the size the list cannot show stays.
    Preferences([](ITBUIUtils* utils) { utils->SelectIndex(kToolTips, 2, kTrue, kTrue); });
    EXPECT_EQ(Stored(), "2 270 0") << "entry 2 shows 2 already";
    Preferences([](ITBUIUtils* utils) { utils->SelectIndex(kToolTips, 1, kTrue, kTrue); });
    EXPECT_EQ(Stored(), "1 270 0");
}

TEST_F(TBUIPanelPreferencesDialogControllerTest, TheWorkspaceSwitchOffLeavesOnlyTheCheckBox)
{
    // Run with the switch both ways, so that widgets found off are off because of the switch and
    // not in general.
    for (const int32 value : {0, 1}) {
        InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
        InterfacePtr<IWorkspaceUIFlag>(workspace, IID_IWORKSPACEUIFLAG)->SetValue(value);
        std::vector<bool> enabled;
        Preferences([&](ITBUIUtils* utils) {
            for (const uint32 id : {0xe54b1u, 0xe54b5u, 0xe54cdu, 0xe54ceu, 0xe54b6u})
                enabled.push_back(utils->IsWidgetEnabled(WidgetID(id)));
        });
        const bool on = value != 0;
        // In the order of the IDs above: the first four follow the switch, and kConfigTab, the
        // last, stays on in both passes.
        EXPECT_EQ(enabled, (std::vector<bool>{on, on, on, on, true})) << "switch " << value;
    }
}

}  // namespace
