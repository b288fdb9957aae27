// Clicks on a dialog's table: a cell is selected when its row and its column are; the add
// and range modifiers grow or shrink that selection, the space left of the columns selects
// whole rows, and presses outside the cells change nothing.

#include "ITBTableController.h"
#include "TBUITableCellEventHandler.h"
#include "TableTestPlugIn.h"
#include "UIHostTest.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"
#include "user/ModifierKeys.h"

#include <memory>
#include <vector>

namespace {

constexpr uint32 kRangeKey = ModifierKeys::kShift;
constexpr uint32 kAddKey = ModifierKeys::kCommand;
constexpr int32 kColumnWidth = 80;
constexpr int32 kRowHeight = 18;

class TBUICellSelectionTest : public UIHostTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override { return {TableTestPlugIn()}; }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        fTable = std::make_unique<TableUnderTest>(TableUnderTest::Kind::kPlain, 300, 220);
        fTable->Fill(8, 3, kColumnWidth, kRowHeight);
        fTable->fModel->SetLeftOffset(20);
        fTable->Paint();
    }
    void TearDown() override
    {
        fTable.reset();
        UIHostTest::TearDown();
    }

    // A press at a point of the table's own; -1 for the column is left of the columns.
    void PressAt(double x, double y, uint32 modifiers = 0) const
    {
        TBUITableCellEventHandler handler(fTable->fView);
        HostEvent press = HostEvent::Mouse(IEvent::kLButtonDn, fTable->fView->ViewToGlobal(PMPoint(x, y)), modifiers);
        EXPECT_TRUE(handler.LButtonDn(&press));
        EXPECT_EQ(TBUITableCellEventHandler::fClickInProgress, 0) << "the click's scope is over";
    }
    void PressCell(int32 row, int32 column, uint32 modifiers = 0) const
    {
        const double x = column < 0 ? 10 : 20 + column * kColumnWidth + kColumnWidth / 2;
        PressAt(x, fTable->fModel->GetHeaderHeight() + row * kRowHeight + kRowHeight / 2, modifiers);
    }
    std::vector<int32> Rows() const
    {
        const K2Vector<int32> rows = fTable->fModel->GetSelectedRowIndexes();
        return std::vector<int32>(rows.begin(), rows.end());
    }
    std::vector<int32> Columns() const
    {
        const K2Vector<int32>& columns = fTable->fModel->GetSelectedColumns();
        return std::vector<int32>(columns.begin(), columns.end());
    }

    std::unique_ptr<TableUnderTest> fTable;
};

using Ints = std::vector<int32>;

TEST_F(TBUICellSelectionTest, AClickSelectsOneCellAndAddOnASelectedCellDeselectsItsRowOnly)
{
    EXPECT_FALSE(TBUITableCellEventHandler(fTable->fView).IsInDataSourcePanel());
    PressCell(2, 1);
    EXPECT_EQ(Rows(), Ints{2});
    EXPECT_EQ(Columns(), Ints{1});
    PressCell(2, 1);
    EXPECT_EQ(Rows(), Ints{2}) << "the only selected cell stays the selection";
    EXPECT_EQ(Columns(), Ints{1});

    PressCell(4, 2, kAddKey);
    EXPECT_EQ(Rows(), (Ints{2, 4}));
    EXPECT_EQ(Columns(), (Ints{1, 2}));
    PressCell(4, 2, kAddKey);
    EXPECT_EQ(Rows(), Ints{2});
    EXPECT_EQ(Columns(), (Ints{1, 2})) << "the column stays";

    // A plain click on a selected cell leaves it alone selected.
    PressCell(4, 2, kAddKey);
    PressCell(2, 1);
    EXPECT_EQ(Rows(), Ints{2});
    EXPECT_EQ(Columns(), Ints{1});
}

TEST_F(TBUICellSelectionTest, ARangeWithNothingSelectedReachesFromTheFirstRowAndColumn)
{
    PressCell(3, 2, kRangeKey);
    EXPECT_EQ(Rows(), (Ints{0, 1, 2, 3}));
    EXPECT_EQ(Columns(), (Ints{0, 1, 2}));

    fTable->fModel->SelectRow(5, kFalse);
    fTable->fModel->SelectColumn(2, kFalse);
    PressCell(7, 1, kRangeKey);
    EXPECT_EQ(Rows(), (Ints{5, 6, 7}));
    EXPECT_EQ(Columns(), (Ints{1, 2}));
}

TEST_F(TBUICellSelectionTest, LeftOfTheColumnsWholeRowsAndOutsideTheCellsNothing)
{
    PressCell(3, -1);
    EXPECT_EQ(Rows(), Ints{3});
    EXPECT_EQ(Columns(), (Ints{0, 1, 2}));
    PressCell(5, -1, kAddKey);
    EXPECT_EQ(Rows(), (Ints{3, 5}));
    // On the first selected row a plain click keeps the others; on another it replaces them.
    PressCell(3, -1);
    EXPECT_EQ(Rows(), (Ints{3, 5}));
    PressCell(5, -1);
    EXPECT_EQ(Rows(), Ints{5});

    const Ints before = Rows();
    PressAt(100, fTable->fModel->GetHeaderHeight() + 8 * kRowHeight + 5);       // below the rows shown
    PressAt(20 + 3 * kColumnWidth + 5, fTable->fModel->GetHeaderHeight() + 5);  // right of the columns
    PressAt(100, fTable->fModel->GetHeaderHeight() - 2);                        // in the header
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(Columns(), (Ints{0, 1, 2}));
}

}  // namespace
