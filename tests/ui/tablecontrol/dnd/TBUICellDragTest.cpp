// Cells by position and the drag of selected cells: the column under an x (scrolling and
// fixed columns apart), a marquee rectangle's selection, whether a point is on a selected
// cell, and a cell drag that dims the other cells while it lasts.

#include "DndPanelFixture.h"

#include "ITBUIDragState.h"
#include "TBUICellRangeSelection.h"
#include "TBUISelectedCellsHilighterSprite.h"
#include "TBUITableDrags.h"
#include "drawing/IFlavorHolder.h"

#include <algorithm>

namespace {

using namespace TBUICellRangeSelection;

class TBUICellDragTest : public DndPanelTest {};

}  // namespace

TEST_F(TBUICellDragTest, TheColumnUnderAnXFollowsTheScrollButTheFixedColumnsDoNot)
{
    // Widths of 50, 80, 60, 100 and 100, a left offset of 20 and a view scrolled by 30 put column
    // 0's left edge at 20 - 30 = -10.
    fModel->ResizeColumn(0, 50);
    fModel->ResizeColumn(1, 80);
    fModel->ResizeColumn(2, 60);
    fModel->SetLeftOffset(20);
    fModel->SetViewLeft(30);
    // Shifted by the scroll the columns span -10..40, 40..120, 120..180, 180..280, 280..380.
    const struct {
        double fX;
        int32 fColumn;
    } scrolling[] = {{45, 1}, {5, 0}, {59, 1}, {60, 1}, {140, 2}, {0, 0}, {-50, 0}, {1000, 4}};
    // An x left of the first column or right of the last answers the nearest one: -50 gives 0 and
    // 1000 gives 4.
    for (const auto& c : scrolling) EXPECT_EQ(GetColumnAtX(fTable, c.fX), c.fColumn) << c.fX;

    // For the two fixed columns the scroll drops out but the left offset stays: column 0 spans
    // 20..70 and column 1 spans 70..150. A left edge belongs to its own column (70 gives 1), and
    // an x outside both takes the nearer (10 gives 0, 500 gives 1).
    Columns()->SetHeaderCount(2);
    const struct {
        double fX;
        int32 fColumn;
    } fixed[] = {{25, 0}, {69, 0}, {70, 1}, {149, 1}, {500, 1}, {10, 0}};
    for (const auto& c : fixed) EXPECT_EQ(GetHeaderColumnAtX(fTable, c.fX), c.fColumn) << c.fX;
}

TEST_F(TBUICellDragTest, AMarqueeSelectsTheRowsAndColumnsItMeetsAndNothingWhenUpsideDown)
{
    // These are row middles, so the rectangle covers rows 2 and 4 in part; a row or column it
    // meets partly is still selected.
    const double top = RowY(2);
    const double bottom = RowY(4);
    int32 count = -1;
    SelectInRect(fTable, PMRect(Left(1) + 5, top, Right(2) - 5, bottom), &count, kFalse);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(fModel->GetSelectedRowIndexes(), (K2Vector<int32>{2, 3, 4}));
    EXPECT_EQ(fModel->GetSelectedColumns(), (K2Vector<int32>{1, 2}));

    SelectInRect(fTable, PMRect(Left(1) + 5, top, Right(3) - 5, RowY(5)), &count, kFalse);
    EXPECT_EQ(count, 1) << "only row 5 is new; nothing is deselected";

    // Selections add up from call to call, so rows and columns are both cleared before the next
    // case.
    fModel->SetSelectedColumns({});
    for (int32 row = 0; row < fModel->GetNumberOfRows(); ++row) fModel->DeselectRow(row);
    // The top edge is the middle of row 4 and the bottom edge the middle of row 1.
    SelectInRect(fTable, PMRect(Left(1) + 5, bottom, Right(2) - 5, top - fModel->GetCellHeight()), &count, kFalse);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(fModel->CountSelectedRows(), 0);
    EXPECT_EQ(fModel->CountSelectedColumns(), 0) << "an upside-down rectangle selects no column";

    // Scrolled down, a band pulled half a row above the first visible row reaches the row
    // above it, and the span it answers is the rows it visited.
    fModel->SetViewTopRow(3);
    std::vector<int32> added;
    // RowY() counts from the view's top row, now 3, so row 4's middle lies one and a half cells
    // below the header, while half a cell above the header's lower edge falls in row 2.
    const auto span = SelectInRect(
        fTable, PMRect(Left(1) + 5, fModel->GetHeaderHeight() - fModel->GetCellHeight() / 2.0, Right(1) - 5, RowY(4)),
        &count, kFalse, &added);
    EXPECT_EQ(span, std::make_pair(2, 4));
    EXPECT_EQ(added, (std::vector<int32>{2, 3, 4}));
    EXPECT_EQ(count, 3);
}

TEST_F(TBUICellDragTest, APointIsOverASelectedCellOnlyOnASelectedRowInASelectedColumn)
{
    int32 count = 0;
    // Top and bottom are equal here; a band of no height still selects the row it lies in.
    SelectInRect(fTable, PMRect(Left(1) + 5, RowY(2), Left(1) + 10, RowY(2)), &count, kFalse);
    EXPECT_TRUE(IsOverSelectedCell(fTable, PMPoint(Left(1) + 30, RowY(2))));
    EXPECT_FALSE(IsOverSelectedCell(fTable, PMPoint(Left(2) + 30, RowY(2)))) << "an unselected column";
    EXPECT_FALSE(IsOverSelectedCell(fTable, PMPoint(Left(1) + 30, RowY(3)))) << "an unselected row";
}

TEST_F(TBUICellDragTest, DraggingSelectedCellsDimsTheOthersAndCarriesProductsWithCodeTwo)
{
    int32 count = 0;
    SelectInRect(fTable, PMRect(Left(1) + 5, RowY(1), Left(1) + 10, RowY(2)), &count, kFalse);
    DragWatch watch;
    int32 code = -1;
    PMFlavor word = 0;
    int32 dimmed = 0;
    size_t starts = 0;
    DragStartHook() = [&] {
        // The hook may run again at the drag's end, when the drag state may have been reset, so
        // only the first call takes readings.
        if (starts++) return;
        code = TBUIDragStateAccess::Query()->GetCurrentDragSource();
        InterfacePtr<IFlavorHolder> holder(fTable, IID_IFLAVORHOLDER);
        word = holder->GetDragFlavor();
        ITBTableSprite* sprite = SpriteOfKind(TBUISelectedCellsHilighterSprite::kKind);
        if (!sprite) return;
        // The sprite paints a fill at opacity 0.15 over each dimmed cell, so counting these fills
        // counts the cells.
        for (const IDisplayList::Paint& paint : PaintsOf(sprite))
            if (paint.fOperation == "fill" && paint.fOpacity == 0.15) ++dimmed;
    };
    QueuePath({PMPoint(Left(1) + 30, RowY(1) + 40), PMPoint(Left(1) + 60, RowY(1) + 80)});
    HostEvent press = Press(Left(1) + 30, RowY(1));
    EXPECT_TRUE(TBUITableDrags::DragSelectedCells(fTable, &press));

    EXPECT_GE(starts, 1u) << "a drag ran";
    EXPECT_EQ(code, ITBUIDragState::kDragPageItems);
    EXPECT_EQ(word, MakeFlavor("PROD"));
    // Limited by the view's height and by the rows left from its top row on: with 10 rows, the top
    // at 0 and room for 6, this gives 6.
    const int32 rows = std::min(fModel->GetVisibleRowCount(), fModel->GetNumberOfRows() - fModel->GetViewTopRow());
    const int32 columns =
        static_cast<int32>(std::count_if(Columns()->begin(), Columns()->end(), [&](ITBDSVFieldView* view) {
            const int32 at = Columns()->GetVisibleIndex(view);
            // A column counts if its left edge is within the table, even when its right part is
            // cut off; a negative index marks a column that is not visible.
            return at >= 0 && Left(at) < fModel->GetTableWidth();
        }));
    EXPECT_EQ(dimmed, rows * columns - 2) << "every visible cell but the two selected ones";
    EXPECT_EQ(SpriteOfKind(TBUISelectedCellsHilighterSprite::kKind), nullptr) << "the highlight goes with the drag";
    EXPECT_EQ(TBUIDragStateAccess::Query()->GetCurrentDragSource(), 0);
}

TEST_F(TBUICellDragTest, ARowDragHandOffSetsCodeAndFlagOnlyWhileItRunsEvenWhenTheDropFails)
{
    fModel->SelectRow(2, kTrue);
    fModel->SelectRow(3, kTrue);
    DragWatch watch;
    int32 code = -1;
    int32 flag = -1;
    bool seen = false;
    DragStartHook() = [&] {
        if (seen) return;
        seen = true;
        code = TBUIDragStateAccess::Query()->GetCurrentDragSource();
        flag = TBUIDragStateAccess::Query()->IsTableRowDragInProgress();
    };
    // Released on the table itself, which takes no drop: the drag fails.
    QueuePath({PMPoint(Left(1) + 30, RowY(6)), PMPoint(Left(1) + 30, RowY(8))});
    HostEvent press = Press(Left(1) + 30, RowY(2));
    TBUITableDrags::HandOffRowDrag(fTable, &press, kFalse);
    EXPECT_TRUE(seen);
    EXPECT_EQ(code, ITBUIDragState::kDragRows);
    EXPECT_EQ(flag, 1);
    // Both values are back at 0 although the drop failed, so the reset does not depend on success.
    EXPECT_EQ(TBUIDragStateAccess::Query()->GetCurrentDragSource(), 0);
    EXPECT_EQ(TBUIDragStateAccess::Query()->IsTableRowDragInProgress(), 0);
    InterfacePtr<IFlavorHolder> holder(fTable, IID_IFLAVORHOLDER);
    // Unlike the drag state, the flavor word is still there after the drag.
    EXPECT_EQ(holder->GetDragFlavor(), MakeFlavor("PROD"));
}
