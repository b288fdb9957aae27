// Rows dragged from one panel onto another of the same data source: copied with Alt, moved
// without; where they land, what is skipped, the locked, grouped and filtered targets, and a
// drop that fails part-way leaving both panels and their undo histories as they were.

#include "FailingCommand.h"
#include "ITBDSVFilter.h"
#include "ITBDSVGroupOptions.h"
#include "TBID.h"
#include "TwoPanelsFixture.h"
#include "commands/CmdUtils.h"

namespace {

using DragResult = IDragDropController::DragResult;

// A component row, as an opened field shows below its record.
class RowsDropComponentRow : public TBTableRow {
public:
    RowsDropComponentRow() { SetRowType(kUncountedRow); }
};

class TBUITableRowsDropTest : public TwoPanelsTest {
protected:
    int32 UndoSteps(const Panel& panel) const { return CmdUtils::GetUndoStepCount(panel.fView.GetDataBase()); }
    std::vector<std::string> Alerts() const { return RecordLines(UserEventKind::kAlert); }
    static bool Mentions(const std::vector<std::string>& lines, const std::string& text)
    {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace

TEST_F(TBUITableRowsDropTest, ACopyGoesAboveTheDropRowInSelectionOrderSelectedAndAMoveTakesTheRowsOut)
{
    // B and C, selected C first: the panel's order is what counts, not the clicks'.
    Select(fFirst, {"TB-102", "TB-101"});
    const int32 steps = UndoSteps(fSecond);
    ASSERT_EQ(DragRows(fFirst, fSecond, 1, ModifierKeys::kOptionAlt), DragResult::kDropped)
        << Joined(RecordLines(UserEventKind::kDrag));
    EXPECT_EQ(Keys(fSecond), "TB-100 TB-101 TB-102 TB-104");
    EXPECT_EQ(SelectedKeys(fSecond), "TB-101 TB-102");
    EXPECT_EQ(fSecond.fModel->CountSelectedColumns(), fSecond.fModel->GetNumberOfColumns());
    EXPECT_EQ(Keys(fFirst), "TB-100 TB-101 TB-102 TB-103 TB-104") << "a copy leaves the source as it was";
    EXPECT_EQ(UndoSteps(fSecond), steps + 1) << "the drop is one undoable step";

    // Without Alt the rows move; TB-102 is listed already and is only taken out.
    Select(fFirst, {"TB-102", "TB-103"});
    ASSERT_EQ(DragRows(fFirst, fSecond, 0), DragResult::kDropped);
    EXPECT_EQ(Keys(fSecond), "TB-103 TB-100 TB-101 TB-102 TB-104");
    EXPECT_EQ(Keys(fFirst), "TB-100 TB-101 TB-104");
}

TEST_F(TBUITableRowsDropTest, BelowTheLastRowTheRowsAreAppendedInSelectionOrder)
{
    Select(fFirst, {"TB-101", "TB-102", "TB-103"});
    ASSERT_EQ(DragRows(fFirst, fSecond, 5, ModifierKeys::kOptionAlt), DragResult::kDropped);
    EXPECT_EQ(Keys(fSecond), "TB-100 TB-104 TB-101 TB-102 TB-103");
}

TEST_F(TBUITableRowsDropTest, OntoAComponentRowTheRowsGoBelowItsRun)
{
    // TB-100 with two component rows under it, then TB-104.
    for (int32 i = 0; i < 2; ++i) fSecond.fModel->Insert(1, new RowsDropComponentRow());
    ASSERT_EQ(fSecond.fModel->GetRow(1)->GetRowType(), TBTableRow::kUncountedRow);
    Select(fFirst, {"TB-102"});
    ASSERT_EQ(DragRows(fFirst, fSecond, 1, ModifierKeys::kOptionAlt), DragResult::kDropped);
    ASSERT_EQ(fSecond.fModel->GetNumberOfRows(), 5);
    EXPECT_EQ(fSecond.fModel->GetRow(3)->GetRowRecord(), Record("TB-102"));
    EXPECT_EQ(Keys(fSecond), "TB-100 TB-102 TB-104");
}

TEST_F(TBUITableRowsDropTest, RecordRowsDroppedWithinTheirOwnPanelChangeNothing)
{
    Select(fFirst, {"TB-101"});
    const int32 steps = UndoSteps(fFirst);
    EXPECT_NE(DragRows(fFirst, fFirst, 3), DragResult::kDropped);
    EXPECT_EQ(Keys(fFirst), "TB-100 TB-101 TB-102 TB-103 TB-104");
    EXPECT_EQ(UndoSteps(fFirst), steps);
}

TEST_F(TBUITableRowsDropTest, ALockedTargetWarnsUntilToldNotToAndALockedSourceKeepsItsRows)
{
    fSecond.fUtils->SetLock(1);
    Select(fFirst, {"TB-101"});
    EXPECT_NE(DragRows(fFirst, fSecond, 0), DragResult::kDropped);
    EXPECT_EQ(Keys(fSecond), "TB-100 TB-104");
    EXPECT_TRUE(Mentions(Alerts(), "This panel is locked")) << Joined(Alerts());
    HeadlessUser::Get().SetDontShowAgainTicked(0x8cc03, true);
    HeadlessUser::Get().ClearRecord();
    EXPECT_NE(DragRows(fFirst, fSecond, 0), DragResult::kDropped);
    EXPECT_TRUE(Mentions(Alerts(), "not shown, ticked before")) << Joined(Alerts());
    fSecond.fUtils->SetLock(0);

    // A move out of a locked panel is a copy.
    fFirst.fUtils->SetLock(1);
    ASSERT_EQ(DragRows(fFirst, fSecond, 0), DragResult::kDropped);
    EXPECT_EQ(Keys(fSecond), "TB-101 TB-100 TB-104");
    EXPECT_EQ(Keys(fFirst), "TB-100 TB-101 TB-102 TB-103 TB-104");
}

TEST_F(TBUITableRowsDropTest, AGroupedTargetRefusesAndAFilteredOneTakesTheRowsWithItsFiltersReset)
{
    InterfacePtr<ITBDSVGroupOptions> groups(fSecond.fView, IID_ITBDSVGROUPOPTIONS);
    ITBDSVGroupOptions::GroupCriteria criterion;
    criterion.fField = PMString("Room");
    criterion.fDisplay = PMString("Room");
    groups->SetCriteriaList({criterion});
    Select(fFirst, {"TB-101"});
    const std::string before = Keys(fSecond);
    EXPECT_NE(DragRows(fFirst, fSecond, 0), DragResult::kDropped);
    EXPECT_TRUE(Mentions(Alerts(), "This panel is grouped")) << Joined(Alerts());
    EXPECT_EQ(Keys(fSecond), before);
    groups->SetCriteriaList({});

    // Shelves only, by a filter over the whole data source.
    InterfacePtr<ITBDSVFilter> filter(fSecond.fView, IID_ITBDSVFILTER);
    ASSERT_TRUE(filter);
    fSecond.fUtils->FlushCache();
    filter->SetSearchEntire(kTrue);
    filter->SetParameterCount(1);
    filter->SetParameter(0, PMString("Name"), ITBDSVFilter::kEquals, PMString("Shelf"));
    fSecond.fUtils->ApplyFilter();
    ASSERT_TRUE(fSecond.fUtils->IsFiltered());
    ASSERT_EQ(Keys(fSecond), "TB-104");
    HeadlessUser::Get().ClearRecord();
    ASSERT_EQ(DragRows(fFirst, fSecond, 0, ModifierKeys::kOptionAlt), DragResult::kDropped);
    EXPECT_TRUE(Mentions(Alerts(), "filters were turned off")) << Joined(Alerts());
    EXPECT_FALSE(fSecond.fUtils->IsFiltered());
    EXPECT_NE(Keys(fSecond).find("TB-101"), std::string::npos) << Keys(fSecond);
}

TEST_F(TBUITableRowsDropTest, ADropWhoseSortIsRefusedLeavesBothPanelsAndTheirUndoAsTheyWere)
{
    Select(fFirst, {"TB-101", "TB-102"});
    const int32 firstSteps = UndoSteps(fFirst);
    const int32 secondSteps = UndoSteps(fSecond);
    {
        FailingCommand refuse(kTBDSVSetSortOptionsCmdBoss, 1);
        EXPECT_EQ(DragRows(fFirst, fSecond, 1), DragResult::kDropFailed);
        EXPECT_EQ(refuse.Seen(), 1);
    }
    EXPECT_EQ(Keys(fFirst), "TB-100 TB-101 TB-102 TB-103 TB-104");
    EXPECT_EQ(SelectedKeys(fFirst), "TB-101 TB-102");
    EXPECT_EQ(Keys(fSecond), "TB-100 TB-104");
    EXPECT_EQ(SelectedKeys(fSecond), "");
    EXPECT_EQ(UndoSteps(fFirst), firstSteps);
    EXPECT_EQ(UndoSteps(fSecond), secondSteps);

    // Nothing stayed half done: the same drop goes through afterwards.
    ASSERT_EQ(DragRows(fFirst, fSecond, 1), DragResult::kDropped);
    EXPECT_EQ(Keys(fSecond), "TB-100 TB-101 TB-102 TB-104");
    EXPECT_EQ(Keys(fFirst), "TB-100 TB-103 TB-104");
}
