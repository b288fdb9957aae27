// The saved subsets submenu of a data source panel's popup menu, opened from the panel's
// flyout as the user's script does: its items as the view's subsets and lock make them, a
// subset applied (or with Shift edited first), all deleted, and subsets made from a field.

#include "FailingCommand.h"
#include "FileSource.h"
#include "ITBCommands.h"
#include "ITBDSV.h"
#include "ITBDSVFilter.h"
#include "ITBDSVFilterCreator.h"
#include "ITBDSVFilterList.h"
#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "TBID.h"
#include "TBRefCountedList.h"
#include "UIHostTest.h"
#include "actions/IMenuManager.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IPanelMgr.h"
#include "ui/ScriptedPanelUser.h"
#include "user/UserScript.h"

#include <string>
#include <vector>

namespace {

// The popup menu that holds the submenu. SubsetItems builds it by this name, and
// ThreeHundredSubsetsGetTheRangesItemsOnly uses the same name as the first part of the submenu's
// path.
constexpr const char* kSubsetsMenu = "0x53500kTBPopupMenuNameKey";
// These three class IDs go to FailingCommand together with a count: 1 refuses the first command of
// that class, 2 lets one through and refuses the second.
constexpr ClassID kSubsetTestApplyFilterCmdBoss{0x53539};
constexpr ClassID kSubsetTestDeleteFilterCmdBoss{0x53522};
constexpr ClassID kSubsetTestSetFilterCreatorCmdBoss{0x53526};

}  // namespace

// The tests act through RunScript, as a user would, and then read the result from the model: the
// subsets from the view's list, the records from the view and the undo steps from its database.
// Subsets needed beforehand are stored with StoreSubset, which does not go through the menu under
// test.
class TBUIDynamicFilterMenuTest : public UIHostTest {
protected:
    // Builds a source of three records, a view on it and the panel. The steps depend on each
    // other: the field type comes before the record contents, the source before its view, and the
    // event record is cleared last so that a test sees its own dialogs and alerts alone.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        // The expected results rest on these values. Price above 20 keeps 49.90 and 24.50, above
        // 30 keeps 49.90 alone, and Category holds Living twice and Kitchen once.
        fProject = MakeFileSource(fSandbox, "Catalogue",
                                  "SKU,Name,Price,Category\nTB-100,Oak Desk Lamp,49.90,Living\n"
                                  "TB-200,Linen Cushion,24.50,Living\nTB-300,Ceramic Mug,12.00,Kitchen\n");
        ASSERT_TRUE(fProject.GetDataBase());
        InterfacePtr<ITBFieldDefinitionList> fields(fProject, IID_ITBFIELDDEFINITIONLIST);
        // Set before the loop below creates the formatted contents, so that Price is already
        // numeric when they are made.
        fields->GetByName(PMString("Price"))->SetType(ITBFieldDefinition::kNumeric);
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        // Price and Category are the fields whose conditions the tests apply. Subsets on Name are
        // stored, listed and deleted here, but not applied.
        for (int32 i = 0; i < records->Length(); ++i)
            for (const char* name : {"Price", "Category"})
                records->GetAt(i)->GetFieldByName(PMString(name))->CreateFormattedContent(records->GetAt(i));
        fView = MakeView(fProject, "Catalogue", true);
        ASSERT_TRUE(fView.GetDataBase());
        InterfacePtr<ITBDSV>(fView, IID_ITBDSV)->Initialise(kFalse);
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IPanelMgr> panels(application, IID_IPANELMGR);
        // A missing panel manager gives a null panel, which the assertion below reports instead of
        // the test crashing on it.
        fPanel = panels ? panels->GetPanelFromWidgetID(WidgetID(0xF6900)) : nullptr;
        ASSERT_TRUE(fPanel);
        HeadlessUser::Get().ClearRecord();
    }

    // The user's script run as the host program runs it; false with the refusal reported.
    static bool RunScript(const std::string& lines)
    {
        std::string error;
        if (!UserScript::Load(lines, error)) {
            ADD_FAILURE() << error;
            return false;
        }
        const bool ran = ScriptedPanelUser::RunQueued(error) != kFalse;
        if (!ran) ADD_FAILURE() << error;
        return ran;
    }

    // The submenu as the flyout shows it for the panel: "text" per item, " (off)" when
    // disabled, "-" for the separator.
    std::vector<std::string> SubsetItems() const
    {
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
        std::vector<std::string> shown;
        // The menu is built anew at each call, so the result reflects the subsets and the lock of
        // that moment.
        for (const IMenuManager::BuiltItem& menu : menus->BuildMenu(PMString(kSubsetsMenu), PMPoint(), fPanel)) {
            // The submenu is found by its displayed title. Under another title the result would be
            // empty, and the comparisons in the tests would fail.
            if (menu.fText != PMString("Saved Subsets")) continue;
            for (const IMenuManager::BuiltItem& item : menu.fItems)
                shown.push_back(item.fText.GetUTF8String() + (item.fState & kEnabledAction ? "" : " (off)"));
        }
        return shown;
    }

    // Stores a subset with one condition through the command, which needs a transaction of its own
    // and so counts as an undo step. The assertions leave only this method, which is why callers
    // wrap it in ASSERT_NO_FATAL_FAILURE.
    void StoreSubset(const char* name, const char* field, ITBDSVFilter::eOperand operand, const char* value) const
    {
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> make(commands->QueryTBDSVNewFilterCmd(Subsets(), nullptr));
        ASSERT_TRUE(make);
        InterfacePtr<ITBDSVFilter> data(make, IID_ITBDSVFILTER);
        // Reset comes first, so that the command carries just the name and the condition set after
        // it.
        data->Reset();
        data->SetName(PMString(name));
        data->SetParameter(0, PMString(field), operand, PMString(value));
        ASSERT_EQ(commands->ProcessCommand(make), kSuccess) << name;
    }
    // As a view file read by an older version keeps them: past what the commands allow.
    void AppendSubsetsDirectly(int32 count) const
    {
        IDataBase* db = fView.GetDataBase();
        for (int32 i = 0; i < count; ++i) {
            const UID uid = db->NewUID(kTBDSVFilterBoss);
            InterfacePtr<ITBDSVFilter> filter(db, uid, IID_ITBDSVFILTER);
            ASSERT_TRUE(filter);
            filter->SetName(PMString("Subset " + std::to_string(i)));
            Subsets()->Append(uid);
        }
    }

    ITBDSVFilterList* Subsets() const
    {
        InterfacePtr<ITBDSVFilterList> list(fView, IID_ITBDSVFILTERLIST);
        return list.get();
    }
    // Gives each subset as name, field, operand number and value, joined by "; ". The subset Big
    // with Price greater than 20 reads "Big: Price 0 20"; contains shows as 6 and equals as 5.
    // Just the first condition is read, so further ones would go unnoticed.
    std::string SubsetNames() const
    {
        std::string names;
        for (int32 i = 0; i < Subsets()->Length(); ++i) {
            InterfacePtr<ITBDSVFilter> subset(Subsets()->QueryNth(i));
            PMString field, value;
            ITBDSVFilter::eOperand operand = ITBDSVFilter::kEquals;
            subset->GetParameter(0, field, operand, value);
            names += (i ? "; " : "") + subset->GetName().GetUTF8String() + ": " + field.GetUTF8String() + " " +
                     std::to_string(static_cast<int32>(operand)) + " " + value.GetUTF8String();
        }
        return names;
    }
    // The SKUs of the records the view shows.
    std::string ShownSKUs() const
    {
        TBRefCountedList<ITBRecord> records;
        InterfacePtr<ITBDSVUtils>(fView, IID_ITBDSVUTILS)->GetRecords(records);
        std::string skus;
        for (int32 i = 0; i < records.Length(); ++i)
            skus += (skus.empty() ? "" : " ") +
                    records.GetAt(static_cast<uint32>(i))->GetUniqueIdentifier().GetUTF8String();
        return skus;
    }
    // The count includes the steps StoreSubset made, so a test takes it after storing its subsets
    // and compares the difference.
    int32 UndoSteps() const { return CmdUtils::GetUndoStepCount(fView.GetDataBase()); }

    UIDRef fProject;
    UIDRef fView;
    IControlView* fPanel = nullptr;
};

TEST_F(TBUIDynamicFilterMenuTest, ASubsetChosenFromTheFlyoutFiltersThePanelAndOneUndoShowsAllAgain)
{
    // Above 20 lie 49.90 and 24.50, so TB-300 at 12.00 is the record that must disappear.
    ASSERT_NO_FATAL_FAILURE(StoreSubset("Big", "Price", ITBDSVFilter::kGreaterThan, "20"));
    const int32 before = UndoSteps();
    // The menu path is the submenu's key, a colon and the item. A subset's item goes by the
    // subset's name, while the two fixed items go by their keys.
    ASSERT_TRUE(RunScript("panel Catalogue: flyout\nmenu \"0x53500kTBSavedSubsetMenuName:Big\"\n"));
    EXPECT_EQ(ShownSKUs(), "TB-100 TB-200");
    EXPECT_EQ(UndoSteps(), before + 1);
    ASSERT_TRUE(RunScript("undo 1\n"));
    EXPECT_EQ(ShownSKUs(), "TB-100 TB-200 TB-300");
}

TEST_F(TBUIDynamicFilterMenuTest, WithShiftTheSubsetIsEditedInTheFilterDialogAndStoredThenApplied)
{
    ASSERT_NO_FATAL_FAILURE(StoreSubset("Big", "Price", ITBDSVFilter::kGreaterThan, "20"));
    const int32 before = UndoSteps();
    // The answer to dialog 250 stands before the menu line, because the dialog opens and waits
    // while that line runs.
    ASSERT_TRUE(
        RunScript("dialog 250: cancel\nhold shift\npanel Catalogue: flyout\n"
                  "menu \"0x53500kTBSavedSubsetMenuName:Big\"\n"));
    const auto dialogs = HeadlessUser::Get().GetRecord(UserEventKind::kDialog);
    ASSERT_FALSE(dialogs.empty());
    // One showing leaves four events, so index 2 below is the moment the dialog waits for the
    // user. The size is checked first because the index relies on it.
    ASSERT_EQ(dialogs.size(), 4u) << "made, opened, waiting, closed";
    EXPECT_EQ(dialogs[2].fNumber, 250);
    EXPECT_EQ(dialogs[2].fText.GetUTF8String(), "Filter(Big)") << "the title as it waits for the user";
    EXPECT_EQ(UndoSteps(), before) << "cancelled: nothing changes";
    EXPECT_EQ(SubsetNames(), "Big: Price 0 20");
    EXPECT_EQ(ShownSKUs(), "TB-100 TB-200 TB-300");

    // Shift is still held from the script before, which is why this one does not press it and
    // releases it at its end. With the value raised from 20 to 30, the cushion at 24.50 drops out
    // as well.
    ASSERT_TRUE(
        RunScript("dialog 250: set 0x8cc28 \"30\"; ok\npanel Catalogue: flyout\n"
                  "menu \"0x53500kTBSavedSubsetMenuName:Big\"\nhold none\n"));
    EXPECT_EQ(SubsetNames(), "Big: Price 0 30");
    EXPECT_EQ(ShownSKUs(), "TB-100");
    EXPECT_EQ(UndoSteps(), before + 2) << "the subset stored, then applied";
}

TEST_F(TBUIDynamicFilterMenuTest, TheItemsFollowTheSubsetsAndTheLockAndShowNamesAsStored)
{
    // With nothing to delete the first item is off, but creating subsets needs no existing one and
    // stays on.
    EXPECT_EQ(SubsetItems(),
              (std::vector<std::string>{"Delete All Saved Subsets... (off)", "Create Subsets from a Field..."}))
        << "no subsets: no items and no separator";

    // This subset's name has the form of a string key. It must appear in the menu as it is, not
    // translated into the text of that key.
    ASSERT_NO_FATAL_FAILURE(StoreSubset("0x53500kTBTitleKey", "Name", ITBDSVFilter::kContains, "oak"));
    ASSERT_NO_FATAL_FAILURE(StoreSubset("Big", "Price", ITBDSVFilter::kGreaterThan, "20"));
    EXPECT_EQ(SubsetItems(), (std::vector<std::string>{"Delete All Saved Subsets...", "Create Subsets from a Field...",
                                                       "-", "0x53500kTBTitleKey", "Big"}));

    // The lock turns off even the items that the stored subsets had enabled, but it removes none,
    // so the list keeps its five entries.
    InterfacePtr<ITBDSVUtils>(fView, IID_ITBDSVUTILS)->SetLock(1);
    EXPECT_EQ(SubsetItems(),
              (std::vector<std::string>{"Delete All Saved Subsets... (off)", "Create Subsets from a Field... (off)",
                                        "-", "0x53500kTBTitleKey (off)", "Big (off)"}))
        << "a locked view: all off";
}

TEST_F(TBUIDynamicFilterMenuTest, ThreeHundredSubsetsGetTheRangesItemsOnly)
{
    // Appended directly because 300 is more than the new-filter command accepts.
    ASSERT_NO_FATAL_FAILURE(AppendSubsetsDirectly(300));
    ASSERT_EQ(Subsets()->Length(), 300);
    // Called for its effect, not its result: building the menu is what brings its subset items up
    // to date before their actions are read below.
    SubsetItems();
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    const std::vector<ActionID> actions =
        menus->GetMenuActions(PMString("0x53500kTBPopupMenuNameKey:0x53500kTBSavedSubsetMenuName"));
    // The subset items use the action IDs from 0x15ff00 to 0x15ffff, which makes 256. Filtering by
    // the lower bound leaves out the fixed items, and of the 300 subsets the last 44 get no item.
    std::vector<uint32> subsetItems;
    for (ActionID action : actions)
        if (action.Get() >= 0x15ff00) subsetItems.push_back(action.Get());
    ASSERT_EQ(subsetItems.size(), 256u);
    EXPECT_EQ(subsetItems.front(), 0x15ff00u);
    EXPECT_EQ(subsetItems.back(), 0x15ffffu);

    // Fewer subsets at the next showing: the items of those gone go with them.
    for (int32 i = 299; i >= 2; --i) Subsets()->Remove(Subsets()->GetNthUID(i));
    // Removing from index 299 down to 2 keeps the remaining indexes valid and leaves two subsets.
    // The five entries are the two fixed items, the separator and those two, so no item of the
    // earlier 256 lingers.
    EXPECT_EQ(SubsetItems().size(), 5u);
}

TEST_F(TBUIDynamicFilterMenuTest, DeleteAllAsksFirstAndIsOneUndoStep)
{
    ASSERT_NO_FATAL_FAILURE(StoreSubset("Big", "Price", ITBDSVFilter::kGreaterThan, "20"));
    ASSERT_NO_FATAL_FAILURE(StoreSubset("Lamps", "Name", ITBDSVFilter::kContains, "lamp"));
    const int32 before = UndoSteps();
    // Alert answer 2 is No and 1 is Yes. As with dialogs, the answer is given before the menu line
    // that raises the question.
    ASSERT_TRUE(
        RunScript("alert 2\npanel Catalogue: flyout\n"
                  "menu \"0x53500kTBSavedSubsetMenuName:0x53500kTBDeleteAllSubsetsMenuItemKey\"\n"));
    EXPECT_EQ(Subsets()->Length(), 2) << "No deletes nothing";
    EXPECT_EQ(AlertTexts(), std::vector<std::string>{"Delete all saved subsets of this panel?"});

    ASSERT_TRUE(
        RunScript("alert 1\npanel Catalogue: flyout\n"
                  "menu \"0x53500kTBSavedSubsetMenuName:0x53500kTBDeleteAllSubsetsMenuItemKey\"\n"));
    EXPECT_EQ(Subsets()->Length(), 0);
    // Two subsets are deleted but one step is added, so a single undo must bring both back, in
    // their old order and with their conditions.
    EXPECT_EQ(UndoSteps(), before + 1);
    ASSERT_TRUE(RunScript("undo 1\n"));
    EXPECT_EQ(SubsetNames(), "Big: Price 0 20; Lamps: Name 6 lamp");
}

TEST_F(TBUIDynamicFilterMenuTest, ARefusedDeletionIsShownAndTheDeletionsBeforeItStayAsOneStep)
{
    ASSERT_NO_FATAL_FAILURE(StoreSubset("Big", "Price", ITBDSVFilter::kGreaterThan, "20"));
    ASSERT_NO_FATAL_FAILURE(StoreSubset("Lamps", "Name", ITBDSVFilter::kContains, "lamp"));
    const int32 before = UndoSteps();
    {
        // Lets the first deletion through and refuses the second. The block ends this object's
        // life before the undo below runs.
        FailingCommand refuse(kSubsetTestDeleteFilterCmdBoss, 2);
        ASSERT_TRUE(
            RunScript("alert 1\npanel Catalogue: flyout\n"
                      "menu \"0x53500kTBSavedSubsetMenuName:0x53500kTBDeleteAllSubsetsMenuItemKey\"\n"));
        // Two deletions were attempted, so the refusal came at Lamps, after Big had gone.
        EXPECT_EQ(refuse.Seen(), 2);
    }
    EXPECT_EQ(SubsetNames(), "Lamps: Name 6 lamp");
    const std::vector<std::string> alerts = AlertTexts();
    ASSERT_EQ(alerts.size(), 2u) << "the question, then the refusal";
    EXPECT_FALSE(alerts[1].empty());
    // The deletion of Big is kept although the run stopped, and it can be undone as one step.
    EXPECT_EQ(UndoSteps(), before + 1);
    ASSERT_TRUE(RunScript("undo 1\n"));
    EXPECT_EQ(Subsets()->Length(), 2);
}

TEST_F(TBUIDynamicFilterMenuTest, ASubsetTheModelCannotApplyIsShownAndThePanelKeepsItsRecords)
{
    ASSERT_NO_FATAL_FAILURE(StoreSubset("Big", "Price", ITBDSVFilter::kGreaterThan, "20"));
    // Refuses the first attempt to apply a filter. Choosing a subset asks no question, so the
    // single alert counted below is the message about the refusal.
    FailingCommand refuse(kSubsetTestApplyFilterCmdBoss, 1);
    ASSERT_TRUE(RunScript("panel Catalogue: flyout\nmenu \"0x53500kTBSavedSubsetMenuName:Big\"\n"));
    EXPECT_EQ(refuse.Seen(), 1);
    EXPECT_EQ(AlertTexts().size(), 1u);
    EXPECT_EQ(ShownSKUs(), "TB-100 TB-200 TB-300");
}

TEST_F(TBUIDynamicFilterMenuTest, SubsetsAreMadeFromAFieldsValuesAfterItsSettingsAreStored)
{
    // Kept apart from the dialog's answer, which differs per run and must stand in front of these
    // lines.
    const char* create =
        "panel Catalogue: flyout\nmenu \"0x53500kTBSavedSubsetMenuName:0x53500kTBCreateSubsetsMenuItemKey\"\n";
    ASSERT_TRUE(RunScript(std::string("dialog 254: cancel\n") + create));
    EXPECT_EQ(Subsets()->Length(), 0) << "cancelled";

    ASSERT_TRUE(RunScript(std::string("dialog 254: choose 0x8cc41 \"Category\"; ok\n") + create));
    // Living occurs in two records but gives one subset. Kitchen comes first although Living is
    // the first value in the source, and each condition is equals, operand 5.
    EXPECT_EQ(SubsetNames(), "Kitchen: Category 5 Kitchen; Living: Category 5 Living");
    // The chosen field is kept in the view's own creator settings, not just in the dialog.
    EXPECT_EQ(InterfacePtr<ITBDSVFilterCreator>(fView, IID_ITBDSVFILTERCREATOR)->GetField().GetUTF8String(),
              "Category");
    // A subset made this way is an ordinary one: it has its item in the menu and filters the
    // panel.
    ASSERT_TRUE(RunScript("panel Catalogue: flyout\nmenu \"0x53500kTBSavedSubsetMenuName:Living\"\n"));
    EXPECT_EQ(ShownSKUs(), "TB-100 TB-200");
}

TEST_F(TBUIDynamicFilterMenuTest, SubsetsAValueWouldReplaceAreNamedInOneQuestionAndNoMakesNone)
{
    // Differs from the value Living in case alone, which is enough for the two to clash.
    ASSERT_NO_FATAL_FAILURE(StoreSubset("living", "Name", ITBDSVFilter::kContains, "oak"));
    const char* create =
        "dialog 254: choose 0x8cc41 \"Category\"; ok\npanel Catalogue: flyout\n"
        "menu \"0x53500kTBSavedSubsetMenuName:0x53500kTBCreateSubsetsMenuItemKey\"\n";
    // On No, Kitchen is not made either, although it clashes with nothing: the question decides
    // about the whole run.
    ASSERT_TRUE(RunScript(std::string("alert 2\n") + create));
    EXPECT_EQ(SubsetNames(), "living: Name 6 oak");
    EXPECT_EQ(AlertTexts(), std::vector<std::string>{
                            "Making subsets of this field replaces the saved subsets \"living\". Replace them?"});
    EXPECT_TRUE(InterfacePtr<ITBDSVFilterCreator>(fView, IID_ITBDSVFILTERCREATOR)->GetField().empty())
        << "No stores nothing";

    // On Yes the old subset is gone with its Name condition, and the new one is spelled as the
    // field's value.
    ASSERT_TRUE(RunScript(std::string("alert 1\n") + create));
    EXPECT_EQ(SubsetNames(), "Kitchen: Category 5 Kitchen; Living: Category 5 Living");
}

TEST_F(TBUIDynamicFilterMenuTest, ARefusedSettingsCommandMakesNoSubsets)
{
    // The settings are stored before the subsets are made, so refusing that command must stop the
    // run with the list still empty.
    FailingCommand refuse(kSubsetTestSetFilterCreatorCmdBoss, 1);
    ASSERT_TRUE(
        RunScript("dialog 254: choose 0x8cc41 \"Category\"; ok\npanel Catalogue: flyout\n"
                  "menu \"0x53500kTBSavedSubsetMenuName:0x53500kTBCreateSubsetsMenuItemKey\"\n"));
    EXPECT_EQ(refuse.Seen(), 1);
    EXPECT_EQ(Subsets()->Length(), 0);
}
