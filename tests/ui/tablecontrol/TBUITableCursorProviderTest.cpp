// The cursor over the panel table: the resize cursor on column borders and, with the add
// modifier and no fixed column, on the first column's left edge; the sort cursor of the
// first criterion naming a column over its header; the default everywhere else.

#include "ITBDSVFieldViewList.h"
#include "ITBDSVSortOptions.h"
#include "ITBField.h"
#include "ITBProject.h"
#include "PanelTableFixture.h"
#include "TBTableRow.h"
#include "TBUIFieldExpansion.h"
#include "TBUITableCursorProvider.h"
#include "ui/CursorUtils.h"
#include "user/HeadlessUser.h"
#include "user/ModifierKeys.h"

#include <vector>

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

// An opened tabular field's rows below its record: over a border of its cells the resize
// cursor, found in the table's own rows whatever their height and wherever the table sits
// in its window.
TEST_F(TBUITableCursorProviderTest, TheBordersOfAnOpenedTabularFieldsCellsShowTheResizeCursor)
{
    ITBFieldDefinition* pictures = Definition("Pictures");
    pictures->SetType(ITBFieldDefinition::kTabular);
    pictures->SetTabularSourceType(ITBFieldDefinition::kTabularSourceContent);
    pictures->SetTabularSourceFormat(ITBFieldDefinition::kTabularFormatDelimited);
    pictures->SetTabularRow(PMString("|"));
    pictures->SetTabularColumn(PMString(";"));
    ITBRecord* chair = Record("1");
    chair->GetFieldByName(PMString("Pictures"))
        ->SetContent(PMString("a;b;c|d;e;f"), ITBField::kContentSourceDefault, chair);
    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
    ASSERT_TRUE(TBUIFieldExpansion::ToggleFieldExpansion(project, fModel.get(), fModel->GetRow(0),
                                                         chair->GetFieldByName(PMString("Pictures")), kTrue, nullptr));
    ASSERT_GT(fTable->GetBBox().Top(), 0) << "the table sits below its window's top";
    for (const int32 height : {20, 24}) {
        fModel->SetCellHeight(height);
        Paint();
        ASSERT_EQ(fModel->GetRow(2)->GetRowType(), TBTableRow::kUncountedRow);
        // Along the middle of the component's last row, and of the record row after it.
        auto resizing = [&](int32 row) {
            std::vector<int32> at;
            const double y = fModel->GetHeaderHeight() + row * height + height / 2;
            for (int32 x = ColumnLeft(0); x < ColumnRight(2) + 10; ++x)
                if (At(x, y) == Provider::kResizeCursor) at.push_back(x);
            return at;
        };
        EXPECT_FALSE(resizing(2).empty()) << height << "-unit rows";
        EXPECT_TRUE(resizing(3).empty()) << height << "-unit rows: a record row";
    }
}

}  // namespace
