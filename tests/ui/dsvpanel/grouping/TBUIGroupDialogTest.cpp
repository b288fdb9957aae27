// The grouping dialog on a panel's view: the available fields it lists, filters and sorts,
// the levels it adds, removes and edits on its working copy within the model's limits, the
// control states that follow the selection, and the one command that regroups the view.

#include "FileSource.h"
#include "ITBDSV.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVUtils.h"
#include "ITBPreferenceManager.h"
#include "ITBTableController.h"
#include "ITBUIDialogs.h"
#include "ITBUIUtils.h"
#include "TBGroupRow.h"
#include "TBUIColumnHeaderRow.h"
#include "TBUIGroupOptionsRow.h"
#include "TBUIID.h"
#include "OpenPanel.h"
#include "UIHostTest.h"
#include "commands/ICommandHistory.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IWidgetParent.h"
#include "ui/ScriptedDialogUser.h"
#include "ui/ScriptedPointerUser.h"
#include "ui/UIDumper.h"
#include "user/HeadlessUser.h"
#include "user/PointerStep.h"
#include "user/UserScript.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Drives the grouping dialog as a user would and checks three things: its lists and controls, the
// working copy on its panel, and the view behind it. Open queues a callback, shows the dialog and
// runs the test's steps inside it; the steps act through clicks and script lines and read back
// through the table models and the copy. The view's own grouping is compared after the dialog has
// closed, since edits stay in the copy until OK. Many helpers take the dialog's panel, so they are
// meant for use inside the callback.
constexpr WidgetID kFields{0x8cc02};
constexpr WidgetID kLevels{0x8cca6};
constexpr WidgetID kAdd{0x8cca7};
constexpr WidgetID kUIGroupDialogRemove{0x8cca8};
constexpr WidgetID kDisplayCheck{0x8ccd7};
constexpr WidgetID kDisplayList{0x8ccd6};
// The script lines in the tests spell widget IDs as hex text, for example "check 0xe5418" for this
// box, so a changed ID has to be changed there as well.
constexpr WidgetID kSortCheck{0xe5418};
constexpr WidgetID kSortList{0xe5419};
constexpr WidgetID kHideSingle{0x146c8e};
// The controls that must switch on and off together with the selected level. The display and sort
// lists are left out because they also depend on their boxes: with a level selected and its box
// unticked, the list is still off.
constexpr WidgetID kLevelControls[] = {WidgetID(0x8cca2), WidgetID(0x8cca3), WidgetID(0x8cca4), WidgetID(0x8cca8),
                                       WidgetID(0x8ccd8), WidgetID(0x8ccd7), WidgetID(0xe5418)};
// The working copy stores this key itself, so the tests compare against the key and not a
// translated text.
const char* const kSortAsFile = "0x53500kTBSortAsFilePriorToGroupTextKey";

using Criteria = ITBDSVGroupOptions::GroupCriteria;

// A level displays its own field unless told otherwise, which is the state the dialog shows as an
// unticked display box. Locking sets the match flag and the lock together; the match value is
// stored either way, but without a lock it is not flagged as present.
Criteria DialogLevel(const char* field, bool locked = false, const char* match = "")
{
    Criteria level;
    level.fField = level.fDisplay = PMString(field);
    level.fHasMatchValue = level.fMatchLock = locked ? kTrue : kFalse;
    level.fMatchValue = PMString(match);
    return level;
}

class TBUIGroupDialogTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        const UIDRef project = MakeFileSource(fSandbox, "Catalogue",
                                              "SKU,Name,Category,Price,Year\n"
                                              "TB-100,Oak Desk Lamp,Living,49.90,2024\n"
                                              "TB-200,Linen Cushion,Living,24.50,2023\n"
                                              "TB-300,Ceramic Mug,Kitchen,12.00,2024\n");
        fView = MakeView(project, "Catalogue");
        ASSERT_TRUE(fView.GetDataBase());
        InterfacePtr<ITBDSV>(fView, IID_ITBDSV)->Initialise(kFalse);
        // Alerts returns what has been recorded since this point, so anything raised while the
        // view was being made must not count.
        HeadlessUser::Get().ClearRecord();
    }

    // The grouping the view itself holds. Inside the dialog, Copy gives the one being edited;
    // comparing the two shows whether an edit has leaked out before OK.
    InterfacePtr<ITBDSVGroupOptions> ViewGroups() const
    {
        return InterfacePtr<ITBDSVGroupOptions>(fView, IID_ITBDSVGROUPOPTIONS);
    }
    // Opens the dialog on the view; `user` acts in it as it opens and leaves it as it likes
    // (a dialog it leaves open is cancelled afterwards).
    void Open(const std::function<void(IPMUnknown*)>& user)
    {
        IDialog* left = nullptr;
        // Queued before the dialog is shown, because the callback runs while ShowGroupingDialog is
        // still working. The local it fills is captured by reference and read once that call has
        // returned.
        HeadlessUser::Get().QueueDialogCallback(300, [&](IPMUnknown* panel) {
            // A failed ASSERT inside the test's steps returns from those steps alone, so the lines
            // after this one still run and the dialog is still cleaned up.
            user(panel);
            left = DialogOf(panel);
            // DialogOf hands back a pointer without a reference of its own, so one is taken here
            // to keep the dialog alive until the cancel below. A dialog already closed by OK or
            // cancel is dropped, and nothing is cancelled or released for it.
            if (left && left->IsOpen()) left->AddRef();
            else left = nullptr;
        });
        Utils<ITBUIDialogs> dialogs;
        ASSERT_TRUE(dialogs);
        EXPECT_EQ(dialogs->ShowGroupingDialog(ViewGroups()), 1);
        // An answer still pending means the callback never ran; without this check a test whose
        // expectations all sit in the callback would pass without testing anything.
        EXPECT_EQ(HeadlessUser::Get().CountPendingAnswers(), 0u) << "the dialog did not open";
        if (left) {
            left->CancelDialog(kCancelButtonWidgetID);
            left->Release();
        }
    }
    // The reference obtained here is released on return, so the result is good for immediate use.
    // A caller that keeps it longer has to add a reference, as Open does.
    static IDialog* DialogOf(IPMUnknown* panel)
    {
        InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
        InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
        return dialog.get();
    }
    // Performs one line of the user script language on the dialog that owns the panel. Callers
    // assert the result, so that a step that could not be carried out stops the sequence.
    static bool Step(IPMUnknown* panel, const std::string& line)
    {
        DialogStep step;
        std::string error;
        EXPECT_TRUE(UserScript::ParseStep(line, step, error)) << error;
        return ScriptedDialogUser::PerformStep(DialogOf(panel), step);
    }
    static InterfacePtr<IControlView> Widget(IPMUnknown* panel, const WidgetID& id)
    {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        return InterfacePtr<IControlView>(utils->QueryWidget(id));
    }
    // Reads the rows from the list's table controller instead of from painted text, so rows
    // scrolled out of sight count too.
    static InterfacePtr<ITBTableController> Model(IPMUnknown* panel, const WidgetID& list)
    {
        return InterfacePtr<ITBTableController>(Widget(panel, list), IID_ITBTABLECONTROLLER);
    }
    // A click on row `row` of a list (-1: its header), as the user clicks.
    static void Click(IPMUnknown* panel, const WidgetID& list, int32 row, bool twice = false)
    {
        PointerStep step;
        step.fKind = twice ? PointerStep::Kind::kDoubleClick : PointerStep::Kind::kClick;
        // Rows are taken as 20 high below a header of 20, and the click lands in the middle: the
        // header at 10, row 0 at 30, row 1 at 50. A change of row height in the dialog would send
        // these clicks to the wrong row.
        step.fWhere = PMPoint(50, row < 0 ? 10 : 20 + 20 * row + 10);
        ScriptedPointerUser::Run(Widget(panel, list), {step});
    }
    // The row of the available fields list showing `name`.
    static int32 FieldRow(IPMUnknown* panel, const char* name)
    {
        InterfacePtr<ITBTableController> model = Model(panel, kFields);
        for (int32 i = 0; i < model->GetNumberOfRows(); ++i)
            if (static_cast<TBUIColumnHeaderRow*>(model->GetRow(i))->GetName() == PMString(name)) return i;
        // Click takes -1 for the header, so a name that is not listed would lead to a click that
        // sorts the list instead of selecting a field.
        return -1;
    }
    // The names in their current row order, so one comparison covers both filtering and sorting.
    static std::string Fields(IPMUnknown* panel)
    {
        std::string names;
        InterfacePtr<ITBTableController> model = Model(panel, kFields);
        for (int32 i = 0; i < model->GetNumberOfRows(); ++i)
            names += (i ? "," : "") + static_cast<TBUIColumnHeaderRow*>(model->GetRow(i))->GetName().GetUTF8String();
        return names;
    }
    static std::string ListOf(IPMUnknown* panel, const WidgetID& list)
    {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        std::string entries;
        for (int32 i = 0; i < utils->GetListLength(list); ++i)
            entries += (i ? "," : "") + utils->GetListString(list, i).GetUTF8String();
        return entries;
    }
    static bool Enabled(IPMUnknown* panel, const WidgetID& id)
    {
        return InterfacePtr<ITBUIUtils>(panel, IID_ITBUIUTILS)->IsWidgetEnabled(id);
    }
    // The dialog's panel carries its own group options, and these are what the controls edit. A
    // test can therefore check an edit before OK, and cancel leaves the view as it was.
    static InterfacePtr<ITBDSVGroupOptions> Copy(IPMUnknown* panel)
    {
        return InterfacePtr<ITBDSVGroupOptions>(panel, IID_ITBDSVGROUPOPTIONS);
    }
    // The panel's top rows as the user reads them: a group as "value (records)".
    std::string PanelRows() const
    {
        InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
        InterfacePtr<ITBTableController> table(utils->QueryTableController());
        std::string rows;
        // Only rows without a parent are visited, so records inside a group appear as its count
        // and not as rows of their own.
        for (int32 i = 0; i < table->GetNumberOfRowsWithoutAParent(); ++i) {
            TBTableRow* row = table->GetNthRowWithoutAParent(i);
            if (!rows.empty()) rows += "; ";
            // The cast to a group row rests on this test: a row that can be twisted open is taken
            // as a group, any other as a record.
            if (row->IsTwistable()) {
                auto* group = static_cast<TBGroupRow*>(row);
                rows += group->GetGroupValue().GetUTF8String() + " (" + std::to_string(group->CountChildren()) + ")";
            } else {
                rows += "record";
            }
        }
        return rows;
    }
    // Takes back exactly one step, so a regrouping split into several commands would show up as a
    // view only partly restored.
    ErrorCode Undo() const
    {
        InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
        return history->Undo(fView, 1);
    }
    static std::vector<std::string> Alerts()
    {
        std::vector<std::string> texts;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(event.fText.GetUTF8String());
        return texts;
    }

    UIDRef fView;
};

TEST_F(TBUIGroupDialogTest, FiltersAndSortsTheFieldsAndGroupsTheViewInOneUndoableCommand)
{
    InterfacePtr<ITBPreferenceManager> settings(
        static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
    ASSERT_TRUE(settings);
    // With live search off, typing alone must not filter. That lets the test tell the typed text
    // from the Return that applies it.
    settings->SetKeyValue(PMString("LiveQuickSearch"), PMString("false"), PMString("Tabrova"), kFalse);
    Open([&](IPMUnknown* panel) {
        EXPECT_EQ(Fields(panel), "SKU,Name,Category,Price,Year");
        ASSERT_TRUE(Step(panel, "type 0xe54b2 \"NAM\""));
        EXPECT_EQ(Fields(panel), "SKU,Name,Category,Price,Year") << "not live: nothing before Return";
        ASSERT_TRUE(Step(panel, "key 0xe54b2 \"Return\""));
        // "NAM" finds "Name", so the search ignores case.
        EXPECT_EQ(Fields(panel), "Name");
        // Clearing the text does not bring the fields back by itself here; the Return that follows
        // applies the empty search.
        InterfacePtr<ITBUIUtils>(panel, IID_ITBUIUTILS)->SetText(WidgetID(0xe54b2), PMString(), kFalse);
        ASSERT_TRUE(Step(panel, "key 0xe54b2 \"Return\""));
        // Header clicks go round three orders: ascending, descending and file order. The fourth
        // click shows the cycle starting again, and it leaves the list ascending for the steps
        // below, which is why they look rows up by name.
        for (const char* expected : {"Category,Name,Price,SKU,Year", "Year,SKU,Price,Name,Category",
                                     "SKU,Name,Category,Price,Year", "Category,Name,Price,SKU,Year"}) {
            Click(panel, kFields, -1);
            EXPECT_EQ(Fields(panel), expected);
        }
        // A double click on a field adds it as a level, with no need for the add button.
        Click(panel, kFields, FieldRow(panel, "Category"), true);
        EXPECT_EQ(Copy(panel)->CountCriteria(), 1);
        Click(panel, kFields, FieldRow(panel, "Category"));
        EXPECT_FALSE(Enabled(panel, kAdd)) << "a field is grouped once";
        Click(panel, kFields, FieldRow(panel, "Name"));
        EXPECT_TRUE(Enabled(panel, kAdd));
        EXPECT_EQ(ViewGroups()->CountCriteria(), 0) << "the view waits for OK";
        ASSERT_TRUE(Step(panel, "ok"));
    });
    EXPECT_EQ(PanelRows(), "Kitchen (1); Living (2)");
    // One undo must remove the whole regrouping, and the three products stand ungrouped again.
    EXPECT_EQ(Undo(), kSuccess);
    EXPECT_EQ(ViewGroups()->CountCriteria(), 0);
    EXPECT_EQ(PanelRows(), "record; record; record");

    // The same kinds of edit, this time cancelled: a level added, its order changed and the hide
    // box ticked must all leave the view untouched.
    Open([&](IPMUnknown* panel) {
        Click(panel, kFields, FieldRow(panel, "Price"), true);
        // The first level is at row 1 of the levels list, not row 0.
        Click(panel, kLevels, 1);
        ASSERT_TRUE(Step(panel, "check 0x8cca4"));
        ASSERT_TRUE(Step(panel, "check 0x146c8e"));
        EXPECT_FALSE(Copy(panel)->GetHideSingleEmptyGroups()) << "read on OK only";
        ASSERT_TRUE(Step(panel, "cancel"));
    });
    EXPECT_EQ(ViewGroups()->CountCriteria(), 0);
    EXPECT_FALSE(ViewGroups()->GetHideSingleEmptyGroups());
    EXPECT_EQ(PanelRows(), "record; record; record");
}

TEST_F(TBUIGroupDialogTest, AddsLevelsUpToTheLimitAndRemovesOnlyThoseBelowTheLastLockedOne)
{
    K2Vector<Criteria> many;
    // F0 to F997 fill the list to one short of the limit. Category then becomes level 999, and
    // Name is the first to be refused, with one alert and no change to the copy.
    for (int32 i = 0; i < 998; ++i) many.push_back(DialogLevel(("F" + std::to_string(i)).c_str()));
    ViewGroups()->SetCriteriaList(many);
    Open([&](IPMUnknown* panel) {
        Click(panel, kFields, FieldRow(panel, "Category"), true);
        EXPECT_EQ(Copy(panel)->CountCriteria(), 999);
        EXPECT_TRUE(Alerts().empty());
        Click(panel, kFields, FieldRow(panel, "Name"), true);
        EXPECT_EQ(Copy(panel)->CountCriteria(), 999);
        EXPECT_FALSE(Copy(panel)->IsGroupedBy(PMString("Name")));
        EXPECT_EQ(Alerts(), std::vector<std::string>{"No more grouping levels can be added: 999 is the limit."});
        ASSERT_TRUE(Step(panel, "cancel"));
    });

    // The two lists run in parallel, one entry per level from the top. A level can be removed when
    // neither it nor any level below it is locked.
    struct Case {
        std::vector<bool> fLocked;
        std::vector<bool> fRemovable;
    };
    // The third case separates this rule from a plain check of the level's own lock: Category is
    // unlocked but sits above the locked Name, so it has to stay, while Price below can go.
    for (const Case& c : {Case{{true, false, false}, {false, true, true}}, Case{{true, true, false}, {false, false, true}},
                          Case{{false, true, false}, {false, false, true}}}) {
        const char* names[] = {"Category", "Name", "Price"};
        K2Vector<Criteria> levels;
        for (int32 i = 0; i < 3; ++i) levels.push_back(DialogLevel(names[i], c.fLocked[i], "x"));
        ViewGroups()->SetCriteriaList(levels);
        Open([&](IPMUnknown* panel) {
            for (int32 i = 0; i < 3; ++i) {
                // Level i is at row i + 1, a mapping that holds only while all three levels are
                // present.
                Click(panel, kLevels, i + 1);
                EXPECT_EQ(Enabled(panel, kUIGroupDialogRemove), c.fRemovable[i]) << names[i];
                for (const WidgetID& id : kLevelControls)
                    EXPECT_EQ(Enabled(panel, id), c.fRemovable[i]) << names[i] << " " << id.Get();
                // A double click on a level removes it under the same rule as the button: a level
                // that may not go must survive it.
                Click(panel, kLevels, i + 1, true);
                EXPECT_EQ(Copy(panel)->IsGroupedBy(PMString(names[i])), !c.fRemovable[i]) << names[i];
                // A level that stayed leaves the list as it was. A removed one has to be restored
                // before the next turn, or the rows below would have moved up: without Name, Price
                // would be at row 2 instead of 3.
                if (!c.fRemovable[i]) continue;
                // Put back, the list shows the levels again once told of the change.
                Copy(panel)->SetCriteriaList(levels);
                InterfacePtr<ISubject>(Widget(panel, kLevels), IID_ISUBJECT)
                    ->Change(MessageID(0), IID_ITBTABLECONTROLLER, nullptr);
                // Three levels do not fill the list; it is padded with filler rows to 15.
                EXPECT_EQ(Model(panel, kLevels)->GetNumberOfRows(), 15);
            }
            // A locked level leaves the add button to the fields list.
            Click(panel, kLevels, 1);
            Click(panel, kFields, FieldRow(panel, "Year"));
            EXPECT_TRUE(Enabled(panel, kAdd));
            ASSERT_TRUE(Step(panel, "cancel"));
        });
    }
}

TEST_F(TBUIGroupDialogTest, TheSelectedLevelsOrderDisplayAndSortGoToTheWorkingCopy)
{
    K2Vector<Criteria> levels;
    levels.push_back(DialogLevel("Category"));
    Criteria year = DialogLevel("Year");
    year.fSort = PMString(kSortAsFile);
    levels.push_back(year);
    ViewGroups()->SetCriteriaList(levels);
    Open([&](IPMUnknown* panel) {
        InterfacePtr<ITBDSVGroupOptions> copy = Copy(panel);
        Criteria level;
        EXPECT_EQ(Model(panel, kLevels)->GetNumberOfRows(), 15);
        // Sorted as file: the box ticked on the first entry; the names sorted.
        Click(panel, kLevels, 2);
        // Selecting a level loads its state into the controls: Year has a sort stored, so the box
        // shows ticked without the user touching it.
        EXPECT_TRUE(InterfacePtr<ITBUIUtils>(panel, IID_ITBUIUTILS)->IsChecked(kSortCheck));
        EXPECT_EQ(InterfacePtr<ITBUIUtils>(panel, IID_ITBUIUTILS)->GetSelectedIndex(kSortList), 0);
        // The selected level's own field, Year, is not offered. The other fields follow the
        // file-order entry and a separator, sorted by name.
        EXPECT_EQ(ListOf(panel, kSortList), std::string(kSortAsFile) + ",-,Category,Name,Price,SKU");

        Click(panel, kLevels, 1);
        // Category displays itself and has no sort, so both boxes are unticked and their lists are
        // off.
        EXPECT_FALSE(Enabled(panel, kDisplayList));
        EXPECT_FALSE(Enabled(panel, kSortList));
        ASSERT_TRUE(Step(panel, "check 0x8cca4"));
        // The level is fetched again after every step, because the local holds the values of the
        // last fetch and does not follow the copy.
        ASSERT_TRUE(copy->GetCriteria(PMString("Category"), level));
        // Ticking 0x8cca4 means descending, so the flag in the copy goes the opposite way to the
        // box.
        EXPECT_FALSE(level.fAscending);
        ASSERT_TRUE(Step(panel, "check 0xe5418"));
        ASSERT_TRUE(copy->GetCriteria(PMString("Category"), level));
        // Ticking the box is itself a choice: the first entry goes into the copy before the user
        // picks anything from the list.
        EXPECT_EQ(level.fSort.GetUTF8String(), kSortAsFile) << "the key, not its translation";
        EXPECT_TRUE(Enabled(panel, kSortList));
        ASSERT_TRUE(Step(panel, "choose 0xe5419 \"Price\""));
        ASSERT_TRUE(copy->GetCriteria(PMString("Category"), level));
        EXPECT_EQ(level.fSort.GetUTF8String(), "Price");
        ASSERT_TRUE(Step(panel, "uncheck 0xe5418"));
        ASSERT_TRUE(copy->GetCriteria(PMString("Category"), level));
        // Unticking clears the stored sort, here "Price", and does not merely switch the list off.
        EXPECT_TRUE(level.fSort.IsEmpty());

        ASSERT_TRUE(Step(panel, "check 0x8ccd7"));
        EXPECT_EQ(ListOf(panel, kDisplayList), "SKU,Name,Price,Year") << "column order";
        ASSERT_TRUE(copy->GetCriteria(PMString("Category"), level));
        // As with the sort, ticking takes the first entry at once. Category itself is not offered,
        // so that entry is SKU.
        EXPECT_EQ(level.fDisplay.GetUTF8String(), "SKU");
        ASSERT_TRUE(Step(panel, "choose 0x8ccd6 \"Name\""));
        ASSERT_TRUE(copy->GetCriteria(PMString("Category"), level));
        EXPECT_EQ(level.fDisplay.GetUTF8String(), "Name");
        ASSERT_TRUE(Step(panel, "uncheck 0x8ccd7"));
        ASSERT_TRUE(copy->GetCriteria(PMString("Category"), level));
        // Without a separate display field, the level shows its own field again; the name is not
        // left empty.
        EXPECT_EQ(level.fDisplay.GetUTF8String(), "Category");

        // A filler row: every level control off.
        Click(panel, kLevels, 5);
        // There are two levels, at rows 1 and 2, so row 5 is padding and must offer nothing to
        // edit.
        for (const WidgetID& id : kLevelControls) EXPECT_FALSE(Enabled(panel, id)) << id.Get();
        // A rebuild leaves nothing selected.
        Click(panel, kLevels, 1);
        Click(panel, kFields, FieldRow(panel, "Name"));
        ASSERT_TRUE(Step(panel, "click 0x8cca7"));
        EXPECT_EQ(copy->CountCriteria(), 3);
        // Adding Name rebuilt the levels list. The earlier selection of Category is gone, so the
        // remove button has no level to act on.
        EXPECT_FALSE(Enabled(panel, kUIGroupDialogRemove));
        ASSERT_TRUE(Step(panel, "check 0x146c8e"));
        ASSERT_TRUE(Step(panel, "ok"));
    });
    EXPECT_TRUE(ViewGroups()->GetHideSingleEmptyGroups());
    EXPECT_EQ(ViewGroups()->CountCriteria(), 3);

    K2Vector<Criteria> twenty;
    for (int32 i = 0; i < 20; ++i) twenty.push_back(DialogLevel(("F" + std::to_string(i)).c_str()));
    ViewGroups()->SetCriteriaList(twenty);
    // Twenty levels exceed the minimum of 15 rows, so the list grows to the levels plus the one
    // row above them. The callback leaves the dialog open and Open cancels it.
    Open([&](IPMUnknown* panel) { EXPECT_EQ(Model(panel, kLevels)->GetNumberOfRows(), 21); });
}

TEST_F(TBUIGroupDialogTest, ThePanelMenusGroupingItemOpensTheDialogOnThePanelsView)
{
    const UIDRef project = MakeFileSource(fSandbox, "Shelf",
                                          "SKU,Category\nTB-100,Living\nTB-200,Living\nTB-300,Kitchen\n");
    // The fixture's view is replaced, so that PanelRows below reads the view shown in this panel.
    fView = MakeView(project, "Shelf", true);
    ASSERT_TRUE(fView.GetDataBase());
    ViewPanel panel;
    IControlView* table = StartPanelTable(fView, panel);
    ASSERT_TRUE(table);
    // The menu choice and the dialog's steps are both queued before the right click, because the
    // menu and the dialog come up while that click is being run.
    HeadlessUser::Get().QueueMenuChoice(PMString("Grouping...", PMString::kDontTranslateDuringCall));
    bool opened = false;
    // Open is not used here, since it would show the dialog directly and bypass the menu. The flag
    // proves that the menu item led to the dialog.
    HeadlessUser::Get().QueueDialogCallback(300, [&](IPMUnknown* dialog) {
        opened = true;
        Click(dialog, kFields, FieldRow(dialog, "Category"), true);
        ASSERT_TRUE(Step(dialog, "ok"));
    });
    PointerStep step;
    step.fKind = PointerStep::Kind::kRightClick;
    step.fWhere = PMPoint(80, 50);
    ScriptedPointerUser::Run(table, {step});
    EXPECT_TRUE(opened);
    EXPECT_EQ(PanelRows(), "Kitchen (1); Living (2)");
    panel.Close();
}

TEST_F(TBUIGroupDialogTest, OnAViewOfOneColumnTickingEitherBoxActsAsUnticking)
{
    const UIDRef project = MakeFileSource(fSandbox, "Names", "Name\nOak\nLinen\n");
    fView = MakeView(project, "Names");
    ASSERT_TRUE(fView.GetDataBase());
    InterfacePtr<ITBDSV>(fView, IID_ITBDSV)->Initialise(kFalse);
    Criteria level = DialogLevel("Name");
    // The only column is also the level's sort, so the sort box starts out ticked; that is why it
    // is unticked first below and then ticked again.
    level.fSort = PMString("Name");
    K2Vector<Criteria> levels;
    levels.push_back(level);
    ViewGroups()->SetCriteriaList(levels);
    Open([&](IPMUnknown* panel) {
        Click(panel, kLevels, 1);
        // No other column is left to display, so the tick has nothing to choose: the level keeps
        // showing Name and the list stays off.
        ASSERT_TRUE(Step(panel, "check 0x8ccd7"));
        ASSERT_TRUE(Copy(panel)->GetCriteria(PMString("Name"), level));
        EXPECT_EQ(level.fDisplay.GetUTF8String(), "Name");
        EXPECT_FALSE(Enabled(panel, kDisplayList));
        ASSERT_TRUE(Step(panel, "uncheck 0xe5418"));
        ASSERT_TRUE(Step(panel, "check 0xe5418"));
        ASSERT_TRUE(Copy(panel)->GetCriteria(PMString("Name"), level));
        // Ticking again does not bring back the old "Name", nor does it store the file-order key.
        EXPECT_TRUE(level.fSort.IsEmpty());
        // With no other field to offer, the list is wholly empty; even the file-order entry and
        // the separator are missing.
        EXPECT_EQ(ListOf(panel, kSortList), "");
        ASSERT_TRUE(Step(panel, "cancel"));
    });
}

}  // namespace
