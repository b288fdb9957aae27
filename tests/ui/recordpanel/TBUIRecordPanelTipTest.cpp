// The record panel's tip over a tabular field's table, as the panel's population builds it:
// a cell's text under the pointer, nothing beside the table's cells.

#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBTableComponent.h"
#include "RecordPanelFixture.h"
#include "TBComponentRow.h"
#include "TBUIRecordPanelLayout.h"
#include "ui/ITip.h"

namespace {
namespace recordpaneltip {

class TBUIRecordPanelTipTest : public RecordPanelTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RecordPanelTest::SetUp());
        // With "|" between rows and ";" between columns, set below, Sizes becomes three rows of
        // two cells: S and 10, M and 12, L and 14.
        const UIDRef project = MakeFileSource(fSandbox, "Catalogue", "SKU,Sizes\nP-1,S;10|M;12|L;14\n");
        InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
        ASSERT_TRUE(definitions);
        ITBFieldDefinition* sizes = definitions->GetByName(PMString("Sizes"));
        sizes->SetType(ITBFieldDefinition::kTabular);
        sizes->SetTabularSourceType(ITBFieldDefinition::kTabularSourceContent);
        sizes->SetTabularSourceFormat(ITBFieldDefinition::kTabularFormatDelimited);
        sizes->SetTabularRow(PMString("|"));
        sizes->SetTabularColumn(PMString(";"));
        ASSERT_NO_FATAL_FAILURE(Show());
        // Bar 0 picks the first record, P-1, whose table the test points at.
        SetHitBar(0);
    }
};

TEST_F(TBUIRecordPanelTipTest, ATabularCellShowsItsTextAndNothingShowsBesideTheCells)
{
    InterfacePtr<ITBTableController> model = Model();
    IControlView* table = Widget(kTBUIRecordPanelTableWidgetID);
    ASSERT_TRUE(model && table);
    // The cells' draw rectangles come from painting, so the table is painted at once, before they
    // are read.
    table->ForceRedraw(nullptr, kTrue);
    int32 first = -1;
    // Searching by row type keeps the test free of a fixed row number, and the cast to
    // TBComponentRow below relies on that type.
    for (int32 i = 0; i < model->GetNumberOfRows() && first < 0; ++i)
        if (model->GetRow(i)->GetRowType() == TBTableRow::kUncountedRow) first = i;
    ASSERT_GE(first, 0) << "the table's rows follow its field";
    auto* row = static_cast<TBComponentRow*>(model->GetRow(first));
    ASSERT_FALSE(row->GetCells().empty());
    const PMRect drawn = row->GetCells()[0]->GetComponent()->GetDrawRect();
    ASSERT_GT(drawn.Width(), PMReal(0)) << "drawn by the last paint";
    InterfacePtr<ITip> tip(table, IID_ITIP);
    ASSERT_TRUE(tip);
    // Rows are 16 high and the pointer sits 5 below a row's top. With SKU and Sizes in rows 0 and
    // 1, the first table row is 2, so y is the table's top + 37, and adding 16 lands in the next
    // row.
    const PMReal y = table->GetBBox().Top() + first * 16 + 5;
    // The table's cells start at the divider.
    const PMReal cellsLeft = drawn.Left() + gRecordPanelNameWidth;
    EXPECT_EQ(tip->GetTipText(PMPoint(cellsLeft + 3, y)), PMString("S"));
    EXPECT_EQ(tip->GetTipText(PMPoint(cellsLeft + 3, y + 16)), PMString("M")) << "the next row of the table";
    EXPECT_EQ(tip->GetTipText(PMPoint(drawn.Left() + 3, y)), PMString()) << "beside the cells";
}

}  // namespace recordpaneltip
}  // namespace
