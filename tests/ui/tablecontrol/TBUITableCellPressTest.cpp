// The panel table's left presses as the user makes them, through the scripted pointer: the
// row gutter, twisties, the column header and its borders, the divider of the fixed columns,
// header buttons and the marquee; and the handler's tracking support (flushing, scopes).

#include "FileSource.h"
#include "ITBDSV.h"
#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVSortOptions.h"
#include "ITBDSVUtils.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPanelUtils.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUITableController.h"
#include "OpenPanel.h"
#include "TBMarqueeSelectSprite.h"
#include "TBTableRow.h"
#include "TBTwistableTableRow.h"
#include "TBUITableCellEventHandler.h"
#include "UIHostTest.h"
#include "commands/CmdUtils.h"
#include "drawing/RectRegion.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/EventDispatcher.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IWidgetParent.h"
#include "ui/IEvent.h"
#include "ui/IEventHandler.h"
#include "ui/IPanelControlData.h"
#include "ui/ITextControlData.h"
#include "ui/IWindow.h"
#include "ui/PendingEvents.h"
#include "ui/ScriptedPointerUser.h"
#include "ui/UIDumper.h"
#include "user/ModifierKeys.h"
#include "user/PointerStep.h"
#include "user/UserEvent.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using UITableCellPressController = ITBUITableController;
// These are bit flags, and the tests join them with | for presses such as kAlternate | kRange or
// kRange | kAdd.
constexpr uint32 kRange = ModifierKeys::kShift;
constexpr uint32 kAlternate = ModifierKeys::kOptionAlt;
constexpr uint32 kAdd = ModifierKeys::kCommand;
// Half of them in each Room, a third of those in each Size.
constexpr int kRecords = 120;

// SetUp makes only the source and the view. A test may then call GroupBy, and calls Open before it
// touches the table, because fTable, fModel and fController are null until then. Most presses go
// through Click and Drag in the table's own coordinates; a few tests hand events straight to a
// handler and convert the points to global ones.
class TBUITableCellPressTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        std::string csv = "Code,Name,Room,Size,Colour\n";
        // Record 0 is C100,Name0,Study,0,c0 and record 1 is C101,Name1,Hall,1,c1. As 120 is a
        // multiple of 6, every pair of Room and Size has exactly 20 records, which the row counts
        // of the grouped tests rely on.
        for (int r = 0; r < kRecords; ++r)
            csv += "C" + std::to_string(100 + r) + ",Name" + std::to_string(r) + "," + (r % 2 ? "Hall" : "Study") +
                   "," + std::to_string(r % 3) + ",c" + std::to_string(r) + "\n";
        fProject = MakeFileSource(fSandbox, "Items", csv);
        fView = MakeView(fProject, "Items", true);
        ASSERT_TRUE(fView.GetDataBase());
    }
    void TearDown() override
    {
        // The flags are static, so a test that ends early with one raised would make the handlers
        // of the next test ignore their presses.
        TBUITableCellEventHandler::fClickInProgress = 0;
        TBUITableCellEventHandler::fFlushingEvents = 0;
        if (fPanel) fPanel.Close();
        fPanel.reset();
        fModel.reset();
        fController.reset();
        UIHostTest::TearDown();
    }

    // Groups the view by the fields given, outermost first, before the panel opens.
    void GroupBy(const std::vector<const char*>& fields) const
    {
        InterfacePtr<ITBDSVGroupOptions> groups(fView, IID_ITBDSVGROUPOPTIONS);
        InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
        // A fatal assertion returns from this helper only, which is why the tests wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(groups && utils);
        K2Vector<ITBDSVGroupOptions::GroupCriteria> criteria;
        for (const char* field : fields) {
            ITBDSVGroupOptions::GroupCriteria criterion;
            criterion.fField = PMString(field);
            criterion.fDisplay = PMString(field);
            criteria.push_back(criterion);
        }
        groups->SetCriteriaList(criteria);
        // The sort is applied after the list is set, so that it works with the new criteria.
        utils->ApplySort();
    }

    // Leaves every column 100 wide and the gutter wider than 0. The expected widths in the drag
    // tests, such as 130 after a drag of 30, start from that 100.
    void Open()
    {
        fTable = StartPanelTable(fView, fPanel);
        ASSERT_TRUE(fTable);
        InterfacePtr<ITBTableControllerAccess> access(fTable, IID_ITBTABLECONTROLLERACCESS);
        fModel.reset(access ? access->QueryTableController() : nullptr);
        fController = InterfacePtr<ITBUITableController>(fTable, IID_ITBUITABLECONTROLLER);
        ASSERT_TRUE(fModel && fController);
        for (int32 c = 0; c < fModel->GetNumberOfColumns(); ++c) fModel->ResizeColumn(c, 100);
        fTable->ForceRedraw(nullptr, kTrue);
        fController->FitToFrame();
        // The gutter of a table its cache filled (an ungrouped one is filled without).
        if (fModel->GetLeftOffset() == 0) fModel->SetLeftOffset(40);
        // The bars come last, when the column widths, the frame size and the gutter are all
        // settled.
        fController->UpdateScrollBars();
    }

    InterfacePtr<ITBDSVFieldViewList> Views() const
    {
        return InterfacePtr<ITBDSVFieldViewList>(fView, IID_ITBDSVFIELDVIEWLIST);
    }
    IDataBase* DataBase() const { return fView.GetDataBase(); }

    // Points of the table in its own coordinates.
    int32 RowY(int32 rowOffset) const
    {
        // The offset counts from the top row on screen and equals the row's index only while the
        // table is not scrolled. With a header of 40 and cells of 20, offset 2 gives 40 + 40 + 10
        // = 90, the middle of that row.
        return fModel->GetHeaderHeight() + rowOffset * fModel->GetCellHeight() + fModel->GetCellHeight() / 2;
    }
    // Ten units above the header's lower edge, where the column titles and borders are pressed;
    // the header buttons are pressed at y 10 instead.
    int32 HeaderY() const { return fModel->GetHeaderHeight() - 10; }
    int32 ColumnMiddle(int32 column) const
    {
        int32 x = 0;
        int32 width = 0;
        // The controller writes the column's left edge and width into the two variables. An edge
        // at 140 and a width of 100 give 190.
        fController->ColumnInfoFromColumnNumber(column, &x, &width);
        return x + width / 2;
    }
    // The place where a border is grabbed. It moves with every width change, so the tests ask
    // again after a resize instead of keeping the old value.
    int32 ColumnRight(int32 column) const
    {
        int32 x = 0;
        int32 width = 0;
        fController->ColumnInfoFromColumnNumber(column, &x, &width);
        return x + width;
    }

    static PointerStep Step(PointerStep::Kind kind, double x, double y, uint32 modifiers = 0)
    {
        PointerStep step;
        step.fKind = kind;
        step.fWhere = PMPoint(x, y);
        step.fModifiers = modifiers;
        return step;
    }
    void Click(double x, double y, uint32 modifiers = 0) const
    {
        ScriptedPointerUser::Run(fTable, {Step(PointerStep::Kind::kClick, x, y, modifiers)});
    }
    // A press, moves through `path` and the release where the last move ended.
    void Drag(double x, double y, const std::vector<PMPoint>& path, uint32 modifiers = 0) const
    {
        std::vector<PointerStep> steps{Step(PointerStep::Kind::kPress, x, y, modifiers)};
        for (const PMPoint& p : path)
            steps.push_back(Step(PointerStep::Kind::kMove, ToDouble(p.X()), ToDouble(p.Y()), modifiers));
        // The zeros are not the point of release: the button comes up where the last move left the
        // pointer.
        steps.push_back(Step(PointerStep::Kind::kRelease, 0, 0, modifiers));
        ScriptedPointerUser::Run(fTable, steps);
    }
    std::vector<int32> SelectedRows() const
    {
        // Copied into a standard vector so that the tests can compare it with a plain list and a
        // failure prints both. The order is the model's own, and the expected lists are in
        // ascending order.
        const K2Vector<int32> rows = fModel->GetSelectedRowIndexes();
        return std::vector<int32>(rows.begin(), rows.end());
    }
    std::vector<int32> SelectedColumns() const
    {
        const K2Vector<int32>& columns = fModel->GetSelectedColumns();
        return std::vector<int32>(columns.begin(), columns.end());
    }
    std::vector<int32> AllColumns() const
    {
        std::vector<int32> all;
        for (int32 c = 0; c < fModel->GetNumberOfColumns(); ++c) all.push_back(c);
        return all;
    }
    // Half of the gutter's width, so 20 when the gutter is 40. It needs a gutter wider than 0,
    // which Open provides.
    int32 GutterX() const { return fModel->GetLeftOffset() / 2; }

    UIDRef fProject;
    UIDRef fView;
    ViewPanel fPanel;
    IControlView* fTable = nullptr;
    InterfacePtr<ITBTableController> fModel;
    InterfacePtr<ITBUITableController> fController;
};

TEST_F(TBUITableCellPressTest, TrackingScopesAndTheFlushPutBackWhatTheyRaisedAndKeepKeys)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TBUITableCellEventHandler handler(fTable);
    EXPECT_TRUE(handler.IsInDataSourcePanel());
    // A start value other than 0 shows that the scopes put back what they found and do not simply
    // clear the counter.
    TBUITableCellEventHandler::fClickInProgress = 3;
    try {
        // The counter goes from 3 to 1 here, to 2 in the inner block, back to 1 at its end and
        // back to 3 when the throw unwinds this block. The scopes need names: an unnamed one would
        // be destroyed at the end of its own statement.
        const ClickInProgressScope outer(1);
        {
            const ClickInProgressScope inner(2);
            EXPECT_EQ(TBUITableCellEventHandler::fClickInProgress, 2);
        }
        EXPECT_EQ(TBUITableCellEventHandler::fClickInProgress, 1);
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(TBUITableCellEventHandler::fClickInProgress, 3) << "restored on the way out of a throw too";

    // Moves go, keys and clicks wait for the end of the loop.
    PendingEvents::Post(HostEvent::Mouse(IEvent::kMouseMove, PMPoint(1, 1)));
    PendingEvents::Post(HostEvent::Key(IEvent::kKeyDown, VirtualKey('x')));
    PendingEvents::Post(HostEvent::Mouse(IEvent::kMouseMove, PMPoint(2, 2)));
    // Of the move, the key and the move posted above, only the key is left, so the count below is
    // 1. The flag is raised for the length of the flush alone and reads 0 again afterwards.
    handler.FlushPendingEvents();
    EXPECT_EQ(TBUITableCellEventHandler::fFlushingEvents, 0);
    EXPECT_EQ(PendingEvents::Count(), 1);
    // The key is removed so that nothing later in the test receives it.
    PendingEvents::Clear();

    {
        // Suppression lasts as long as this object. The checks compare with 0 only, so they hold
        // whatever non-zero value the controller reports meanwhile.
        const TransientSpriteShownScope shown(fController);
        EXPECT_NE(fController->IsImagePreviewSuppressed(), 0);
    }
    EXPECT_EQ(fController->IsImagePreviewSuppressed(), 0);

    // The widget found answers for the panel's view, as every widget of the panel does.
    InterfacePtr<ITBPanelUtils> found(handler.FindPanelWidget(), IID_ITBPANELUTILS);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetDSVUIDRef(), fView);
}

TEST_F(TBUITableCellPressTest, GutterClicksSelectRowsByTheirModifiers)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    const int32 x = GutterX();
    // A plain click replaces the selection with this row and selects every column with it.
    Click(x, RowY(3));
    EXPECT_EQ(SelectedRows(), (std::vector<int32>{3}));
    EXPECT_EQ(SelectedColumns(), AllColumns());

    Click(x, RowY(5), kAdd);
    EXPECT_EQ(SelectedRows(), (std::vector<int32>{3, 5}));
    // Inside the selected range: first..last.
    Click(x, RowY(4), kRange);
    // With 3 and 5 selected, a range click on row 4 does not end the range there: it fills from
    // the first selected row to the last.
    EXPECT_EQ(SelectedRows(), (std::vector<int32>{3, 4, 5}));
    // Add on a selected row with all columns selected: it goes.
    Click(x, RowY(4), kAdd);
    EXPECT_EQ(SelectedRows(), (std::vector<int32>{3, 5}));
    // With only some columns it stays, and every column is selected again.
    fModel->SetSelectedColumns(K2Vector<int32>{1});
    // The same click removed row 4 a moment ago. Here only column 1 is selected, so the click
    // completes row 5 instead of dropping it.
    Click(x, RowY(5), kAdd);
    EXPECT_EQ(SelectedRows(), (std::vector<int32>{3, 5}));
    EXPECT_EQ(SelectedColumns(), AllColumns());

    // A range with nothing selected: rows 0 to the row.
    fModel->SelectRow(-1, kFalse);
    Click(x, RowY(2), kRange);
    EXPECT_EQ(SelectedRows(), (std::vector<int32>{0, 1, 2}));
}

TEST_F(TBUITableCellPressTest, APressWhileTheQueueIsDrainedOrOnAViewNotLoadedDoesNothing)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TBUITableCellEventHandler handler(fTable);
    // This event goes straight to the handler, so its point is converted to global coordinates,
    // which Click does not ask of its caller. The one event serves for all the presses in this
    // test.
    HostEvent press = HostEvent::Mouse(IEvent::kLButtonDn, fTable->ViewToGlobal(PMPoint(GutterX(), RowY(2))));
    TBUITableCellEventHandler::fFlushingEvents = 1;
    // The handler answers true, so the press counts as dealt with and yet selects nothing. The
    // same event selects row 2 once the flag is down, which shows that the flag alone held it
    // back.
    EXPECT_TRUE(handler.LButtonDn(&press));
    TBUITableCellEventHandler::fFlushingEvents = 0;
    EXPECT_TRUE(SelectedRows().empty());
    EXPECT_TRUE(handler.LButtonDn(&press));
    EXPECT_EQ(SelectedRows(), (std::vector<int32>{2}));

    // A view that shows no field is not loaded: the press is taken and changes nothing.
    fModel->SelectRow(-1, kFalse);
    Views()->EmptyList();
    InterfacePtr<ITBDSV> dsv(fView, IID_ITBDSV);
    // Confirms that emptying the field list has unloaded the view; without this the empty
    // selection below could have another cause.
    ASSERT_FALSE(dsv->IsLoaded());
    EXPECT_TRUE(handler.LButtonDn(&press));
    EXPECT_TRUE(SelectedRows().empty());
}

TEST_F(TBUITableCellPressTest, ATwistyTogglesItsGroupAndWithAlternateTheSubtree)
{
    // Two Rooms with three Sizes each, and 20 records in every Size.
    ASSERT_NO_FATAL_FAILURE(GroupBy({"Room", "Size"}));
    ASSERT_NO_FATAL_FAILURE(Open());
    // Two top groups, collapsed: Hall, Study.
    ASSERT_EQ(fModel->GetNumberOfRows(), 2);
    // The cast is not checked at run time, so the row type is asserted before anything that only a
    // twistable row has is called.
    auto* hall = static_cast<TBTwistableTableRow*>(fModel->GetRow(0));
    ASSERT_EQ(hall->GetRowType(), TBTableRow::kTwistableRow);

    // With the gutter at 40, x 10 falls on the twisty and x 30, used further down, falls beside
    // it.
    Click(10, RowY(0));
    EXPECT_EQ(hall->GetExpanded(), TBTwistableTableRow::kExpanded);
    EXPECT_EQ(fModel->GetNumberOfRows(), 2 + 3) << "its three Size groups, closed";
    EXPECT_TRUE(SelectedRows().empty()) << "a twisty selects nothing";
    Click(10, RowY(0));
    EXPECT_EQ(hall->GetExpanded(), TBTwistableTableRow::kCollapsed);
    EXPECT_EQ(fModel->GetNumberOfRows(), 2);

    // Right of the twisty the group row is selected instead.
    Click(30, RowY(0));
    EXPECT_EQ(hall->GetExpanded(), TBTwistableTableRow::kCollapsed);
    EXPECT_EQ(SelectedRows(), (std::vector<int32>{0}));

    Click(10, RowY(0), kAlternate);
    // 2 Rooms, Hall's 3 Sizes and Hall's 60 records make 65 rows. Study stays closed.
    EXPECT_EQ(fModel->GetNumberOfRows(), 2 + 3 + kRecords / 2) << "the whole subtree opens";

    // Without a gutter the twisty is drawn in the cell, and a press there still takes it.
    fModel->SetLeftOffset(0);
    // The redraw lays the table out without a gutter before the next press.
    fTable->ForceRedraw(nullptr, kTrue);
    // Closing Hall hides its Sizes and records together, so the count falls from 65 straight to 2.
    Click(10, RowY(0));
    EXPECT_EQ(hall->GetExpanded(), TBTwistableTableRow::kCollapsed);
    EXPECT_EQ(fModel->GetNumberOfRows(), 2);
}

TEST_F(TBUITableCellPressTest, AlternateRangeOnACollapsedGroupOpensItsParentsSubtreeAndKeepsTheRowOnScreen)
{
    ASSERT_NO_FATAL_FAILURE(GroupBy({"Room", "Size"}));
    ASSERT_NO_FATAL_FAILURE(Open());
    // Study is opened first, while it is still at row 1; opening Hall first would have moved it to
    // row 4.
    fModel->Expand(1, kFalse);  // Study shows its Size groups at rows 2..4
    fModel->Expand(0, kFalse);  // Hall's at rows 1..3, Study then at 4
    fController->UpdateScrollBars();
    fController->ScrollToRow(2);
    // Taken from the real top row, so it holds wherever the scroll stopped: with the top row at 2
    // it is 1. RowY needs this offset and not the row's index.
    const int32 offset = 3 - fModel->GetViewTopRow();  // Hall's third Size group, row 3
    auto* sizeGroup = static_cast<TBTwistableTableRow*>(fModel->GetRow(3));
    ASSERT_EQ(sizeGroup->GetExpanded(), TBTwistableTableRow::kCollapsed);
    Click(10, RowY(offset), kAlternate | kRange);
    EXPECT_EQ(sizeGroup->GetExpanded(), TBTwistableTableRow::kExpanded);
    EXPECT_EQ(static_cast<TBTwistableTableRow*>(fModel->GetRow(0))->GetExpanded(), TBTwistableTableRow::kExpanded);
    // The row is looked up by its pointer because its index changes. The two Size groups above it
    // open with 20 records each, which moves it from 3 to 43, and the top row has to move by the
    // same 40.
    const int32 now = fModel->IndexOfRow(sizeGroup);
    EXPECT_EQ(now - fModel->GetViewTopRow(), offset) << "the row keeps its height on screen";
    // Every Size group of Hall is open: its 20 records show.
    int32 records = 0;
    for (int32 i = 0; i < fModel->GetNumberOfRows(); ++i)
        if (fModel->GetRow(i)->GetRowType() == TBTableRow::kPlainRow) ++records;
    // Hall's three Size groups with 20 records each make 60. Study's groups stay closed and add
    // none.
    EXPECT_EQ(records, kRecords / 2);
}

TEST_F(TBUITableCellPressTest, ABorderDragIsOneUndoStepWithinTheColumnsLimits)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    InterfacePtr<ITBDSVFieldViewList> views = Views();
    const int32 border = ColumnRight(1);
    // Building the view may have left steps of its own, so the test counts from here.
    const int32 steps = CmdUtils::GetUndoStepCount(DataBase());

    Click(border, HeaderY());
    EXPECT_EQ(fModel->GetColumnWidth(1), 100) << "no move, no change";
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DataBase()), steps);

    // The width follows the last move, 100 + 30 = 130, and the two moves together leave a single
    // undo step.
    Drag(border, HeaderY(), {PMPoint(border + 10, HeaderY()), PMPoint(border + 30, HeaderY())});
    EXPECT_EQ(fModel->GetColumnWidth(1), 130);
    EXPECT_EQ(views->GetNthVisible(1)->GetWidth(), 130);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DataBase()), steps + 1);
    // Undo brings the saved width back to 100, where the next drag starts.
    ASSERT_EQ(CmdUtils::Undo(DataBase()), kSuccess);
    EXPECT_EQ(views->GetNthVisible(1)->GetWidth(), 100);

    const int32 minimum = fModel->GetColumnMinimumWidth(1);
    // Dragging 95 to the left would leave 5. A minimum of, say, 20 stops the column at 20, and
    // only a minimum of 5 or less lets it reach 5.
    Drag(ColumnRight(1), HeaderY(), {PMPoint(ColumnRight(1) - 95, HeaderY())});
    EXPECT_EQ(views->GetNthVisible(1)->GetWidth(), std::max<int32>(minimum, 5)) << "no narrower than its minimum";
}

TEST_F(TBUITableCellPressTest, HeaderClicksCycleTheSortOneUndoStepEachAndAddMakesLevels)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    InterfacePtr<ITBDSVSortOptions> sort(fView, IID_ITBDSVSORTOPTIONS);
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    ASSERT_TRUE(sort && definitions);
    // Reduces each criterion to its field index and direction, so that whole lists can be compared
    // at once.
    auto levels = [&] {
        std::vector<std::pair<int32, bool>> out;
        for (const auto& c : sort->GetCriteriaList()) out.emplace_back(c.fIndex, c.fAscending != 0);
        return out;
    };
    // Sort criteria name a field by its logical position in the definitions, not by its column on
    // screen. The way there goes from the visible column to its name and from the name to its
    // definition.
    auto position = [&](int32 column) {
        return int32(definitions->GetByName(Views()->GetNthVisible(column)->GetName())->GetLogicalPosition());
    };
    const int32 steps = CmdUtils::GetUndoStepCount(DataBase());
    // Clicks on one header go from ascending to descending to unsorted. Each is an undo step, the
    // one that clears the sort included, hence steps + 3 after the third.
    Click(ColumnMiddle(1), HeaderY());
    EXPECT_EQ(levels(), (std::vector<std::pair<int32, bool>>{{position(1), true}}));
    Click(ColumnMiddle(1), HeaderY());
    EXPECT_EQ(levels(), (std::vector<std::pair<int32, bool>>{{position(1), false}}));
    Click(ColumnMiddle(1), HeaderY());
    EXPECT_TRUE(levels().empty()) << "the third click unsorts";
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DataBase()), steps + 3);

    Click(ColumnMiddle(1), HeaderY());
    Click(ColumnMiddle(2), HeaderY(), kAdd);
    EXPECT_EQ(levels(), (std::vector<std::pair<int32, bool>>{{position(1), true}, {position(2), true}}));
    // A plain click on a new column drops both levels and starts again with one ascending level.
    Click(ColumnMiddle(3), HeaderY());
    EXPECT_EQ(levels(), (std::vector<std::pair<int32, bool>>{{position(3), true}})) << "another header replaces";

    // Twenty levels: the next one pushes out the first.
    K2Vector<ITBDSVSortOptions::SortCriteria> twenty;
    for (int32 i = 0; i < 20; ++i) {
        ITBDSVSortOptions::SortCriteria c;
        c.fIndex = position(i % 2 ? 2 : 3);
        twenty.push_back(c);
    }
    // Column 0 is put at the front and nowhere else, so its absence there after the click shows
    // which level was pushed out.
    twenty[0].fIndex = position(0);
    // Entries 1 to 19 alternate between columns 3 and 2. Column 1 is in none of them, so the click
    // on it below adds a level and does not change an existing one.
    for (int32 i = 1; i < 20; ++i) twenty[i].fIndex = position(2 + i % 2);
    sort->SetCriteriaList(twenty);
    // This would be level 21: the first is dropped, the count stays at 20 and column 1 is the
    // last.
    Click(ColumnMiddle(1), HeaderY(), kAdd);
    ASSERT_EQ(levels().size(), 20u);
    EXPECT_NE(levels().front().first, position(0));
    EXPECT_EQ(levels().back().first, position(1));
}

TEST_F(TBUITableCellPressTest, RangeClicksDimAColumnUntilTheNextClickAndRangeAddHidesOne)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    Click(ColumnMiddle(2), HeaderY(), kRange);
    EXPECT_FALSE(fModel->GetColumnEnabled(2));
    EXPECT_TRUE(fModel->GetLeftOffset() > 0);
    // The click lands in the gutter and not on the dimmed header, so enabling the columns does not
    // depend on where it falls.
    Click(GutterX(), RowY(1));
    EXPECT_TRUE(fModel->GetColumnEnabled(2)) << "any click enables the columns again";

    InterfacePtr<ITBDSVFieldViewList> views = Views();
    const int32 visible = views->CountVisible();
    // The name is kept because index 2 belongs to the next column once this one is hidden.
    const PMString third = views->GetNthVisible(2)->GetName();
    Click(ColumnMiddle(2), HeaderY(), kRange | kAdd);
    EXPECT_EQ(views->CountVisible(), visible - 1);
    EXPECT_EQ(views->GetByName(third)->GetVisible(), kFalse);

    // A fixed column is not hidden.
    views->SetHeaderCount(1);
    // Column 0 is the one fixed column here. The count stays at visible - 1, which is the column
    // hidden above.
    Click(ColumnMiddle(0), HeaderY(), kRange | kAdd);
    EXPECT_EQ(views->CountVisible(), visible - 1);
}

TEST_F(TBUITableCellPressTest, TheDividerMovesToTheBorderReleasedOnAsOneUndoStep)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    InterfacePtr<ITBDSVFieldViewList> views = Views();
    views->SetHeaderCount(2);
    fTable->ForceRedraw(nullptr, kTrue);
    const int32 steps = CmdUtils::GetUndoStepCount(DataBase());
    // With two fixed columns, 0 and 1, the divider stands on the right border of column 1.
    const int32 divider = ColumnRight(1);

    // Ten units into column 2, which is 100 wide, the nearest border is still the one grabbed, so
    // the count stays 2.
    Drag(divider, HeaderY(), {PMPoint(divider + 10, HeaderY())}, kAdd);
    EXPECT_EQ(views->GetHeaderCount(), 2) << "released on the grabbed border";
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DataBase()), steps) << "no command for no change";

    // Column 4's right border, reached low in the table.
    const int32 fifth = ColumnRight(4);
    // Five units short of column 4's right border the divider goes to that border, which makes
    // columns 0 to 4 fixed: a count of 5. The release is down in a row, so the pointer may leave
    // the header during the drag.
    Drag(divider, HeaderY(), {PMPoint(divider + 40, HeaderY()), PMPoint(fifth - 5, RowY(2))}, kAdd);
    EXPECT_EQ(views->GetHeaderCount(), 5);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DataBase()), steps + 1);
    ASSERT_EQ(CmdUtils::Undo(DataBase()), kSuccess);
    EXPECT_EQ(views->GetHeaderCount(), 2);

    // On another border the add press resizes that column.
    fTable->ForceRedraw(nullptr, kTrue);
    // Column 0's border is not the divider, so the drag widens it from 100 to 120 even with the
    // add key down. The undo above took the step count back, and this resize brings it to steps +
    // 1 again.
    Drag(ColumnRight(0), HeaderY(), {PMPoint(ColumnRight(0) + 20, HeaderY())}, kAdd);
    EXPECT_EQ(views->GetHeaderCount(), 2);
    EXPECT_EQ(fModel->GetColumnWidth(0), 120);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DataBase()), steps + 1);
}

TEST_F(TBUITableCellPressTest, FixedColumnsFarWiderThanTheTableKeepTheirCount)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    InterfacePtr<ITBDSVFieldViewList> views = Views();
    views->SetHeaderCount(2);
    // A table wide enough to show the divider behind two wide columns; the press is handed
    // to the handler itself, the panel's window being narrower.
    const PMRect frame = fTable->GetFrame();
    fTable->SetFrame(PMRect(frame.Left(), frame.Top(), frame.Left() + 3400, frame.Bottom()));
    struct Case {
        int32 width;
        int32 count;
    };
    // At 1300 each the two fixed columns take 2600 units, and the drag leaves the count at 2. At
    // 1000 each the same drag ends at the right border of column 3 and gives 4. The wider case
    // comes first because it changes nothing, so both start from two fixed columns.
    for (const Case& c : {Case{1300, 2}, Case{1000, 4}}) {
        fModel->SetColumnWidth(0, c.width);
        fModel->SetColumnWidth(1, c.width);
        fTable->ForceRedraw(nullptr, kTrue);
        fController->FitToFrame();
        const int32 steps = CmdUtils::GetUndoStepCount(DataBase());
        const int32 divider = ColumnRight(1);
        TBUITableCellEventHandler handler(fTable);
        // The samples are queued before the press because LButtonDn follows the mouse to the end
        // of the drag before it returns. Both have the button still down.
        HeadlessUser::Get().QueueMouseSamples({{fTable->ViewToGlobal(PMPoint(divider + 40, HeaderY())), true},
                                               {fTable->ViewToGlobal(PMPoint(ColumnRight(3) - 5, HeaderY())), true}});
        HostEvent press = HostEvent::Mouse(IEvent::kLButtonDn, fTable->ViewToGlobal(PMPoint(divider, HeaderY())), kAdd);
        EXPECT_TRUE(handler.LButtonDn(&press));
        EXPECT_EQ(views->GetHeaderCount(), c.count) << c.width;
        // A count left at 2 must leave no undo step behind, and a changed one exactly one.
        EXPECT_EQ(CmdUtils::GetUndoStepCount(DataBase()), steps + (c.count == 2 ? 0 : 1)) << c.width;
    }
}

TEST_F(TBUITableCellPressTest, AMarqueeSelectsWhatItSweepsAddAddsAndRangeFills)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    // The band runs from row 2 in column 1 to row 4 in column 2. The end of the last move decides,
    // and everything between the corners is selected.
    Drag(ColumnMiddle(1), RowY(2), {PMPoint(ColumnMiddle(2), RowY(3)), PMPoint(ColumnMiddle(2), RowY(4))});
    EXPECT_EQ(SelectedRows(), (std::vector<int32>{2, 3, 4}));
    EXPECT_EQ(SelectedColumns(), (std::vector<int32>{1, 2}));
    for (int32 i = 0; i < fModel->GetOverlaySprites().Length(); ++i)
        EXPECT_EQ(fModel->GetOverlaySprites().GetAt(i)->GetTypeMask() & TBMarqueeSelectSprite::kKind, 0)
            << "the band is gone after the release";

    // Sweeping back shrinks it again: only what the band covers at the release stays. (A press
    // on a selected cell would drag the cells instead: this sweep starts on a clear table.)
    for (int32 row = 0; row < fModel->GetNumberOfRows(); ++row) fModel->DeselectRow(row);
    // The columns are cleared as well as the rows, so the result below comes from this sweep
    // alone.
    fModel->SetSelectedColumns({});
    // The sweep reaches row 6 and column 2 and comes back to row 3 and column 1. Rows 4 to 6 and
    // column 2 have to drop out again while the button is still down.
    Drag(ColumnMiddle(1), RowY(2), {PMPoint(ColumnMiddle(2), RowY(6)), PMPoint(ColumnMiddle(1), RowY(3))});
    EXPECT_EQ(SelectedRows(), (std::vector<int32>{2, 3}));
    EXPECT_EQ(SelectedColumns(), (std::vector<int32>{1}));

    // Rows and columns are joined separately: rows 2, 3 with 6, 7 and column 1 with column 3.
    Drag(ColumnMiddle(3), RowY(6), {PMPoint(ColumnMiddle(3), RowY(7))}, kAdd);
    EXPECT_EQ(SelectedRows(), (std::vector<int32>{2, 3, 6, 7}));
    EXPECT_EQ(SelectedColumns(), (std::vector<int32>{1, 3}));

    // Range also fills the gaps. Rows 4, 5 and 8 and column 2 lie between what was selected and
    // what is swept now, so the result is rows 2 to 10 and columns 1 to 4.
    Drag(ColumnMiddle(4), RowY(9), {PMPoint(ColumnMiddle(4), RowY(10))}, kRange);
    EXPECT_EQ(SelectedRows(), (std::vector<int32>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(SelectedColumns(), (std::vector<int32>{1, 2, 3, 4}));
}

TEST_F(TBUITableCellPressTest, BelowTheLastRowTheTableScrollsWithTheStartAnchored)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    // 30 units past the lower edge of the frame, so every move of the drag is outside the table.
    const double below = ToDouble(fTable->GetFrame().Height()) + 30;
    Drag(ColumnMiddle(1), RowY(2),
         {PMPoint(ColumnMiddle(1), below), PMPoint(ColumnMiddle(1), below + 1), PMPoint(ColumnMiddle(1), below + 2)});
    EXPECT_GT(fModel->GetViewTopRow(), 0);
    const std::vector<int32> rows = SelectedRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), 2) << "the start stays on the row it was pressed on";
    // The selection has to keep up with the scrolling. With the top row at 4 and 20 rows exposed,
    // it must reach at least row 23.
    EXPECT_GE(rows.back(), fModel->GetViewTopRow() + fModel->GetNumberOfExposedRows() - 1);
}

TEST_F(TBUITableCellPressTest, NoMarqueeStartsInTheHeaderAndFixedColumnsDoNotScroll)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TBUITableCellEventHandler handler(fTable);
    // The test calls TrackMarqueeSelection itself and not through LButtonDn, so it has the handler
    // read the table's measures first.
    handler.CacheTableMetrics();
    HostEvent header = HostEvent::Mouse(IEvent::kLButtonDn, fTable->ViewToGlobal(PMPoint(ColumnMiddle(1), HeaderY())));
    // The press is answered with true although no band starts and no row is selected.
    EXPECT_TRUE(handler.TrackMarqueeSelection(&header, kFalse, kFalse, kTrue));
    EXPECT_TRUE(SelectedRows().empty());

    // Five columns of 200 make the table wide enough to scroll sideways. The assertion on 60 below
    // confirms that the scroll was not cut short.
    for (int32 c = 0; c < fModel->GetNumberOfColumns(); ++c) fModel->ResizeColumn(c, 200);
    Views()->SetHeaderCount(1);
    fTable->ForceRedraw(nullptr, kTrue);
    fController->UpdateScrollBars();
    fController->ScrollToHorizontalPosition(60);
    ASSERT_EQ(fModel->GetViewLeftPosition(), 60);
    // From the fixed column out past the right edge: no scrolling, fixed columns selected.
    const double right = ToDouble(fTable->GetFrame().Width()) + 40;
    // The press is 50 units right of the gutter, inside the fixed column 0, which the scroll of 60
    // does not move. Although the pointer crosses all the other columns, only column 0 is
    // selected; the rows follow it as usual.
    Drag(fModel->GetLeftOffset() + 50, RowY(1), {PMPoint(right, RowY(2)), PMPoint(right + 5, RowY(2))});
    EXPECT_EQ(fModel->GetViewLeftPosition(), 60);
    EXPECT_EQ(SelectedColumns(), (std::vector<int32>{0}));
    EXPECT_EQ(SelectedRows(), (std::vector<int32>{1, 2}));
}

TEST_F(TBUITableCellPressTest, AKeyTypedDuringAMarqueeReachesTheQuickSearchBoxAfterTheRelease)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    InterfacePtr<IPanelControlData> widgets(fPanel.get(), IID_IPANELCONTROLDATA);
    IControlView* box = widgets->FindWidget(WidgetID(0xe54b2));
    ASSERT_TRUE(box);
    InterfacePtr<IWindow> window(EventDispatcher::GetKeyWindow(), IID_IWINDOW);
    ASSERT_TRUE(window);
    // Keys go to the view with the focus, so the box must hold it before the marquee starts.
    ASSERT_TRUE(window->SetKeyFocus(box));

    // While the queue is drained the box takes no key.
    InterfacePtr<IEventHandler> boxKeys(box, IID_IEVENTHANDLER);
    ASSERT_TRUE(boxKeys);
    HostEvent key = HostEvent::Key(IEvent::kKeyDown, VirtualKey('q'));
    TBUITableCellEventHandler::fFlushingEvents = 1;
    // Unlike the table's handler, which answers true to a press while the flag is up, the box
    // answers false and its text stays empty.
    EXPECT_FALSE(boxKeys->KeyDown(&key));
    TBUITableCellEventHandler::fFlushingEvents = 0;
    InterfacePtr<ITextControlData> text(box, IID_ITEXTCONTROLDATA);
    EXPECT_EQ(text->GetString(), PMString());

    // The key waits in the queue while the marquee follows the mouse.
    TBUITableCellEventHandler handler(fTable);
    handler.CacheTableMetrics();
    // The one sample holds the button down at row 3. With the press at row 1, the band covers rows
    // 1 to 3.
    HeadlessUser::Get().QueueMouseSamples({{fTable->ViewToGlobal(PMPoint(ColumnMiddle(1), RowY(3))), true}});
    PendingEvents::Post(HostEvent::Mouse(IEvent::kMouseMove, fTable->ViewToGlobal(PMPoint(5, 5))));
    PendingEvents::Post(HostEvent::Key(IEvent::kKeyDown, VirtualKey('x')));
    HostEvent press = HostEvent::Mouse(IEvent::kLButtonDn, fTable->ViewToGlobal(PMPoint(ColumnMiddle(1), RowY(1))));
    EXPECT_TRUE(handler.TrackMarqueeSelection(&press, kFalse, kFalse, kTrue));
    EXPECT_EQ(SelectedRows(), (std::vector<int32>{1, 2, 3}));
    // FlushPendingEvents alone drops moves and leaves keys in the queue. TrackMarqueeSelection
    // goes further and delivers them at its end, so both the move and the key are gone from the
    // queue.
    EXPECT_EQ(PendingEvents::Count(), 0);
    EXPECT_EQ(text->GetString(), PMString("x")) << "typed into the box after the release";
}

TEST_F(TBUITableCellPressTest, TheMarqueeSpriteShowsItsReadOutOnlyWhenItFits)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    // The sprite is handed to the model and not deleted here; the call to RemoveSprites at the end
    // takes it off the table.
    auto* sprite = new TBMarqueeSelectSprite();
    fModel->SetOverlaySprite(sprite, TBMarqueeSelectSprite::kKind);
    EXPECT_EQ(sprite->GetTypeMask(), 0x8);
    EXPECT_FALSE(sprite->HitTest(50, 50)) << "never takes a click";
    const PMRect box = fTable->GetBBox();
    // A band 140 wide and 60 high, set in from the table's corner so that the larger update area
    // also starts inside the table.
    const PMRect band(box.Left() + 60, box.Top() + 40, box.Left() + 200, box.Top() + 100);
    sprite->SetMarqueeRect(band);
    sprite->SetClipMode(ITBTableSprite::kClipAllColumns);
    // The region returned belongs to the caller, so the unique pointer deletes it.
    std::unique_ptr<RectRegion> update(sprite->QueryUpdateRegion());
    // The area to redraw is larger than the band, most of all to the left and above. Counted from
    // the table's corner, the band's 60, 40, 200, 100 become 6.5, 20.5, 203.5, 103.5.
    EXPECT_EQ(update->GetBounds(),
              PMRect(band.Left() - 53.5, band.Top() - 19.5, band.Right() + 3.5, band.Bottom() + 3.5));

    struct Case {
        int32 columns;
        int32 rows;
        double height;
        bool shown;
    };
    // Each case changes one thing from the first: no columns, no rows, then the height. A height
    // of 15 is still too low and 15.5 is enough.
    for (const Case& c : {Case{2, 3, 60, true}, Case{0, 3, 60, false}, Case{2, 0, 60, false}, Case{2, 3, 15, false},
                          Case{2, 3, 15.5, true}}) {
        sprite->SetCounts(c.columns, c.rows);
        sprite->SetMarqueeRect(PMRect(band.Left(), band.Top(), band.Right(), band.Top() + c.height));
        fTable->ForceRedraw(nullptr, kTrue);
        // The read-out is looked for in the dump of what was drawn, with its quotes, so that 2 x 3
        // is not found inside a longer text such as 12 x 3.
        const std::string drawn = UIDumper::DumpWindows();
        const bool has =
            drawn.find("\"" + std::to_string(c.columns) + " x " + std::to_string(c.rows) + "\"") != std::string::npos;
        EXPECT_EQ(has, c.shown) << c.columns << " x " << c.rows << " in " << c.height;
    }
    fModel->RemoveSprites(TBMarqueeSelectSprite::kKind);
}

TEST_F(TBUITableCellPressTest, HeaderButtonsLoadTheirSavedViewOnlyWhenReleasedOnThem)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
    PMString error;
    // The preset is saved while Colour still shows and the field is hidden afterwards, so Colour
    // coming back is the sign that the saved view was loaded.
    ASSERT_EQ(project->SaveViewPreset(PMString("Summer"), fView, error, 0x1), kSuccess) << error.GetUTF8String();
    InterfacePtr<ITBPreferences>(QuerySessionPreferences<ITBPreferences>())->SetConfigurationTabSettings(1);
    InterfacePtr<ITBDSVUtils>(fView, IID_ITBDSVUTILS)->ShowHideField(PMString("Colour"), 0, 0);
    fTable->ForceRedraw(nullptr, kTrue);
    InterfacePtr<ITBDSVFieldViewList> views = Views();
    ASSERT_FALSE(views->GetByName(PMString("Colour"))->GetVisible());
    const int32 steps = CmdUtils::GetUndoStepCount(DataBase());

    // Pressed on the tab, released off it: nothing.
    Drag(45, 10, {PMPoint(45, 300)});
    // The release at y 300 is far below the tab. The press alone must load nothing, which leaves
    // the user a way to back out.
    EXPECT_FALSE(views->GetByName(PMString("Colour"))->GetVisible());
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DataBase()), steps);

    Click(45, 10);
    EXPECT_TRUE(views->GetByName(PMString("Colour"))->GetVisible()) << "the saved view is loaded";
    // Loading may take more than one undo step, so only an increase is checked.
    EXPECT_GT(CmdUtils::GetUndoStepCount(DataBase()), steps);
    const int32 loaded = CmdUtils::GetUndoStepCount(DataBase());
    Click(45, 10);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DataBase()), loaded) << "the view shown already: nothing";
    // One undo is enough to hide Colour again.
    ASSERT_EQ(CmdUtils::Undo(DataBase()), kSuccess);
    EXPECT_FALSE(views->GetByName(PMString("Colour"))->GetVisible()) << "undoable";

    // The unnamed button opens the save preset dialog on the view.
    fTable->ForceRedraw(nullptr, kTrue);
    PMString name;
    int32 add = 0;
    while (fController->GetConfigurationTabName(add + 1, name)) ++add;
    // The loop looks one index ahead and stops at the last one that exists: with tabs 0 and 1 it
    // ends at 1. It never asks for index 0 itself, so this line also covers the case of no tab at
    // all.
    ASSERT_TRUE(fController->GetConfigurationTabName(add, name) && name.empty());
    HeadlessUser::Get().ClearRecord();
    int32 x = 40;
    // Tries each x along the row of tabs until the hit test names the unnamed button, then goes 2
    // units further in from its edge. If none is found, x stays at 40.
    for (int32 i = 40; i < 584; ++i) {
        int32 index = -1;
        if (fController->HitTestGlobal(fTable->ViewToGlobal(PMPoint(i, 10)), UITableCellPressController::kTBUIHitConfigurationTab,
                                       &index) &&
            index == add) {
            x = i + 2;
            break;
        }
    }
    bool presetDialog = false;
    // Queued before the click because the dialog opens and closes inside it. The callback notes
    // whether the dialog's item is this view and then cancels, so no preset is saved. If no dialog
    // opens, presetDialog stays false and the test fails.
    HeadlessUser::Get().QueueDialogCallback(336, [&](IPMUnknown* panel) {
        InterfacePtr<IUIDData> item(panel, IID_IUIDDATA);
        presetDialog = item && item->Get() == fView;
        InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
        InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
        if (dialog) dialog->CancelDialog();
    });
    Click(x, 10);
    EXPECT_TRUE(presetDialog);
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty());
}

TEST_F(TBUITableCellPressTest, ALockedViewIsNotSortedByItsHeader)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
    utils->SetLock(1);
    // Makes sure that the lock took effect; otherwise the click below would add an ascending level
    // as on any other view.
    ASSERT_TRUE(utils->IsLocked());
    const int32 steps = CmdUtils::GetUndoStepCount(DataBase());
    Click(ColumnMiddle(1), HeaderY());
    InterfacePtr<ITBDSVSortOptions> sort(fView, IID_ITBDSVSORTOPTIONS);
    EXPECT_TRUE(sort->GetCriteriaList().empty());
    // The click must leave no step behind either, not even one that changes nothing.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DataBase()), steps);
}

}  // namespace
