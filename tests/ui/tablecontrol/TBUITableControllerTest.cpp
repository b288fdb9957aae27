// The table controller over a dialog table of its own model: geometry, scroll bars with
// their multiplier, hit zones, sprites, activation stamps and redraws.

#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "TBUIFieldReference.h"
#include "TableTestPlugIn.h"
#include "UIHostTest.h"
#include "ui/IControlView.h"
#include "ui/ICounterControlData.h"
#include "ui/IDialog.h"
#include "ui/IPanelControlData.h"

namespace {

class TBUITableControllerTest : public UIHostTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override { return {TableTestPlugIn()}; }

    InterfacePtr<ICounterControlData> Bar(const TableUnderTest& table, const WidgetID& id) const
    {
        InterfacePtr<IPanelControlData> panel(table.fDialog->GetDialogPanel(), IID_IPANELCONTROLDATA);
        return InterfacePtr<ICounterControlData>(panel->FindWidget(id), IID_ICOUNTERCONTROLDATA);
    }
};

TEST_F(TBUITableControllerTest, RowsOfEighteenInTwoHundredPixelsGiveTheExposedRowsRectanglesAndRange)
{
    TableUnderTest table(false, 300, 220);
    ASSERT_TRUE(table.fModel && table.fController);
    table.Fill(100, 3, 80, 18);
    EXPECT_EQ(table.fModel->GetVisibleRowCount(), 11) << "(220 - 20) / 18";
    EXPECT_EQ(table.fModel->GetNumberOfExposedRows(), 11);
    EXPECT_EQ(table.fModel->GetTableWidth(), 300);

    const PMRect box = table.fView->GetBBox();
    PMRect row;
    ASSERT_TRUE(table.fController->GetRowRect(5, &row));
    EXPECT_EQ(row.Top(), box.Top() + 20 + 5 * 18 + 1);
    EXPECT_EQ(row.Bottom(), row.Top() + 18);
    EXPECT_EQ(row.Left(), box.Left());
    EXPECT_EQ(row.Right(), box.Right() + 1);
    EXPECT_FALSE(table.fController->GetRowRect(11, &row)) << "just below the last exposed row";

    auto vertical = Bar(table, kTestVerticalBarID);
    EXPECT_EQ(vertical->GetMaximum(), 100);
    EXPECT_EQ(vertical->GetVisibleSpan(), 11);
    EXPECT_EQ(vertical->GetSmallIncrement(), 1);
    auto horizontal = Bar(table, kTestHorizontalBarID);
    EXPECT_EQ(horizontal->GetMaximum(), 240);

    // Scrolling beyond the end keeps the last page full.
    table.fController->ScrollToRowKeepingPageFull(95);
    EXPECT_EQ(table.fModel->GetViewTopRow(), 89);
    EXPECT_EQ(vertical->GetValue(), 89);
    EXPECT_TRUE(table.fController->GetRowRect(99, &row));
    EXPECT_FALSE(table.fController->GetRowRect(88, &row)) << "above the top row";
    EXPECT_EQ(table.fController->ScrollToTop(), kSuccess);
    EXPECT_EQ(table.fModel->GetViewTopRow(), 0);
}

TEST_F(TBUITableControllerTest, ScrollBarsCountInCoarserUnitsPastTheirLimitAndDisableWhenAllFits)
{
    TableUnderTest table(false, 300, 220);
    table.Fill(70000, 1, 80, 18);
    EXPECT_EQ(table.fModel->GetVScrollBarMultiplier(), 3);
    EXPECT_EQ(Bar(table, kTestVerticalBarID)->GetMaximum(), 23333);
    // A row given in rows lands there, the bar at its own unit of three rows.
    ASSERT_EQ(table.fController->ScrollToRow(35000), kSuccess);
    EXPECT_EQ(table.fModel->GetViewTopRow(), 35000);
    EXPECT_EQ(Bar(table, kTestVerticalBarID)->GetValue(), 11666);
    table.fController->UpdateScrollBars();
    EXPECT_EQ(table.fModel->GetViewTopRow(), 35000) << "the next paint keeps it";

    TableUnderTest small(false, 300, 220);
    small.Fill(5, 1, 80, 18);
    auto bar = Bar(small, kTestVerticalBarID);
    EXPECT_EQ(bar->GetMaximum(), 0);
    EXPECT_EQ(bar->GetValue(), 0);
    InterfacePtr<IControlView> barView(bar, IID_ICONTROLVIEW);
    EXPECT_FALSE(barView->IsEnabled());
    small.fController->ScrollToRowKeepingPageFull(3);
    EXPECT_EQ(small.fModel->GetViewTopRow(), 0) << "fewer rows than fit scroll to the first";
}

TEST_F(TBUITableControllerTest, ATableJustRefilledScrollsToTheRowBeforeItIsPaintedAgain)
{
    TableUnderTest table(false, 300, 220);
    table.Fill(100, 1, 80, 18);
    // Refilled as a view fills its table: the model then counts every row as visible.
    table.fModel->Create(1, 100);
    for (int32 i = 0; i < 100; ++i) table.fModel->SetRow(i, new TestRow());
    ASSERT_EQ(table.fModel->GetVisibleRowCount(), 100);
    ASSERT_EQ(table.fController->ScrollToRow(50), kSuccess);
    EXPECT_EQ(table.fModel->GetViewTopRow(), 50);

    table.fModel->Create(1, 100);
    for (int32 i = 0; i < 100; ++i) table.fModel->SetRow(i, new TestRow());
    table.fController->ScrollToRowKeepingPageFull(95);
    EXPECT_EQ(table.fModel->GetViewTopRow(), 89) << "the last full page of 11";
}

TEST_F(TBUITableControllerTest, PointsFallIntoTheirZones)
{
    TableUnderTest table(false, 300, 220);
    table.Fill(100, 3, 80, 18);
    table.fModel->SetLeftOffset(20);
    const PMRect box = table.fView->GetBBox();
    auto at = [&](double x, double y) { return PMPoint(box.Left() + x, box.Top() + y); };
    struct Case {
        const char* fWhat;
        PMPoint fWhere;
        int32 fZone;
        bool16 fHit;
        int32 fIndex;
    };
    using Z = ITBUITableController::eHitZone;
    const Case cases[] = {
        {"header divider of column 0", at(20 + 78, 10), Z::kTBUIHitHeaderDivider, kTrue, 0},
        {"header divider, far from a border", at(20 + 40, 10), Z::kTBUIHitHeaderDivider, kFalse, -1},
        {"header column 1", at(20 + 120, 10), Z::kTBUIHitHeaderColumn, kTrue, 1},
        {"header column, below the header", at(20 + 120, 40), Z::kTBUIHitHeaderColumn, kFalse, -1},
        {"column divider at any height", at(20 + 165, 150), Z::kTBUIHitColumnDivider, kTrue, 1},
        {"row header", at(10, 50), Z::kTBUIHitRowHeader, kTrue, -1},
        {"row header, in the header", at(10, 10), Z::kTBUIHitRowHeader, kFalse, -1},
        {"no image sprite", at(100, 100), Z::kTBUIHitImageSprite, kFalse, -1},
        {"group path without a strip", at(100, 10), Z::kTBUIHitGroupPath, kFalse, -1},
        {"configuration tabs switched off", at(100, 10), Z::kTBUIHitConfigurationTab, kFalse, -1},
        {"no component row", at(100, 100), Z::kTBUIHitComponentResize, kFalse, -1},
        {"divider over the whole header", at(20 + 160, 2), Z::kTBUIHitHeaderDividerAnyHeight, kTrue, 1},
    };
    for (const Case& c : cases) {
        int32 index = -1;
        EXPECT_EQ(table.fController->HitTest(c.fWhere, c.fZone, &index), c.fHit) << c.fWhat;
        if (c.fHit && c.fIndex >= 0) {
            EXPECT_EQ(index, c.fIndex) << c.fWhat;
        }
    }
}

TEST_F(TBUITableControllerTest, ActivationStampsIncreaseAndRedrawsNeedAView)
{
    TableUnderTest first(false);
    TableUnderTest second(false);
    EXPECT_EQ(first.fController->GetActivationStamp(), 0u);
    first.fController->StampActivation();
    second.fController->StampActivation();
    EXPECT_LT(first.fController->GetActivationStamp(), second.fController->GetActivationStamp());

    first.Fill(3, 2, 80, 18);
    const int32 before = first.fView->GetRedrawCount();
    int dummy = 0;
    EXPECT_EQ(first.fController->ForceRedraw(&dummy, kTrue), kSuccess);
    EXPECT_EQ(first.fView->GetRedrawCount(), before + 1);
    EXPECT_EQ(first.fController->ClearImageSprites(), kSuccess);
    EXPECT_EQ(first.fView->GetRedrawCount(), before + 1) << "an empty list does not redraw";
    TBUIFieldReference field;
    EXPECT_TRUE(first.fController->GetImageSpriteField(field).IsEmpty());
}

}  // namespace
