// The cursor over the panel table: the resize cursor on column borders and, with the add
// modifier and no fixed column, on the first column's left edge; the sort cursor of the
// first criterion naming a column over its header; the default everywhere else.

#include "ITBDSVFieldViewList.h"
#include "ITBDSVSortOptions.h"
#include "PanelTableFixture.h"
#include "TBUITableCursorProvider.h"
#include "ui/CursorUtils.h"
#include "user/HeadlessUser.h"
#include "user/ModifierKeys.h"

namespace {

using Provider = TBUITableCursorProvider;

class TBUITableCursorProviderTest : public PanelTableTest {
protected:
    CursorSpec At(double x, double y) const { return CursorUtils::UpdateCursorAt(OnScreen(x, y)); }
    double HeaderRow() const { return fModel->GetHeaderHeight() - 10; }
    void SortBy(std::initializer_list<std::pair<const char*, bool16>> levels) const
    {
        InterfacePtr<ITBDSVSortOptions> sorting(fView, IID_ITBDSVSORTOPTIONS);
        K2Vector<ITBDSVSortOptions::SortCriteria> criteria;
        for (const auto& [name, ascending] : levels) {
            ITBDSVSortOptions::SortCriteria criterion;
            criterion.fIndex = Definition(name)->GetLogicalPosition();
            criterion.fAscending = ascending;
            criterion.fName = PMString(name);
            criteria.push_back(criterion);
        }
        sorting->SetCriteriaList(criteria);
    }
};

TEST_F(TBUITableCursorProviderTest, ColumnBordersShowTheResizeCursorAndTheFirstEdgeOnlyWithTheAddModifier)
{
    const double border = ColumnRight(1);
    EXPECT_EQ(At(border - 4, HeaderRow()), Provider::kResizeCursor) << "4 left of the border of columns 1 and 2";
    EXPECT_EQ(At(border + 4, HeaderRow()), Provider::kResizeCursor) << "4 right of it";
    EXPECT_EQ(At(border - 20, HeaderRow()), kDefaultCursor) << "inside the header cell";
    EXPECT_EQ(At(border - 4, HeaderRow() + 30), kDefaultCursor) << "over a row";

    const double edge = ColumnLeft(0) + 2;
    EXPECT_EQ(At(edge, HeaderRow()), kDefaultCursor) << "without the add modifier";
    HeadlessUser::Get().SetModifierKeys(ModifierKeys::kCommand);
    EXPECT_EQ(At(edge, HeaderRow()), Provider::kResizeCursor);
    InterfacePtr<ITBDSVFieldViewList> columns(fView, IID_ITBDSVFIELDVIEWLIST);
    columns->SetHeaderCount(1);
    EXPECT_EQ(At(edge, HeaderRow()), kDefaultCursor) << "a column is fixed already";
    HeadlessUser::Get().SetModifierKeys(0);
}

TEST_F(TBUITableCursorProviderTest, SortedColumnsShowTheirDirectionAndTheFirstCriterionDecides)
{
    SortBy({{"Name", kTrue}, {"Code", kFalse}, {"Name", kFalse}});
    EXPECT_EQ(At(ColumnLeft(1) + 20, HeaderRow()), Provider::kSortedAscendingCursor);
    EXPECT_EQ(At(ColumnLeft(0) + 20, HeaderRow()), Provider::kSortedDescendingCursor);
    EXPECT_EQ(At(ColumnLeft(2) + 20, HeaderRow()), kDefaultCursor) << "not a sort level";
    EXPECT_EQ(At(ColumnLeft(1) + 20, HeaderRow() + 30), kDefaultCursor) << "a cell of the column";

    // With the configuration tabs the header is 40 high: its upper strip has no column cursor.
    Preferences()->SetConfigurationTabSettings(1);
    Paint();
    ASSERT_EQ(fModel->GetHeaderHeight(), 40);
    EXPECT_EQ(At(ColumnLeft(1) + 20, 30), Provider::kSortedAscendingCursor);
    EXPECT_EQ(At(ColumnLeft(1) + 20, 10), kDefaultCursor);
    EXPECT_EQ(At(ColumnRight(1), 10), kDefaultCursor);
}

}  // namespace
