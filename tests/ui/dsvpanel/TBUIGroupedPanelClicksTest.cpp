// The panel table's expand control in a panel grouped by a field: a record's picture rows
// open under the record, inside its group.

#include "ClicksPanelFixture.h"
#include "ITBRecord.h"
#include "TBComponentRow.h"
#include "TBExpandedRecordRow.h"
#include "TBGroupRow.h"

#include <string>

namespace {

class TBUIGroupedPanelClicksTest : public ClicksPanelTest {
protected:
    // The catalogue grouped by Category; Picture shows pictures.
    void OpenGrouped()
    {
        fProject = MakeFileSource(fSandbox, "Catalogue",
                                  "Code,Name,Category,Picture\n"
                                  "TB-100,Oak Desk Lamp,Living,a.png\n"
                                  "TB-200,Linen Cushion,Living,b.png\n"
                                  "TB-300,Ceramic Mug,Kitchen,c.png\n");
        ASSERT_TRUE(fProject.GetDataBase());
        ASSERT_NO_FATAL_FAILURE(ShowPictures("Picture"));
        fView = MakeView(fProject, "Catalogue", true);
        ASSERT_TRUE(fView.GetDataBase());
        ASSERT_NO_FATAL_FAILURE(GroupBy("Category", "Category"));
        ASSERT_NO_FATAL_FAILURE(StartTable());
        fController->UpdateScrollBars();
        HeadlessUser::Get().ClearRecord();
    }

    // The rows are the model plug-in's, their type information in its library: told apart
    // by their row type (groups twist, a record's open-field rows go uncounted).
    TBGroupRow* GroupAt(int32 i) const
    {
        TBTableRow* row = fModel->GetRow(i);
        return row->GetRowType() == TBTableRow::kTwistableRow ? static_cast<TBGroupRow*>(row) : nullptr;
    }
    TBComponentRow* FieldRowAt(int32 i) const
    {
        TBTableRow* row = fModel->GetRow(i);
        return row->GetRowType() == TBTableRow::kUncountedRow ? static_cast<TBComponentRow*>(row) : nullptr;
    }
    // One word a row: a group's value, a record's code, "+" for a row of an open field.
    std::string Rows() const
    {
        std::string rows;
        for (int32 i = 0; i < fModel->GetNumberOfRows(); ++i) {
            if (!rows.empty()) rows += " ";
            ITBRecord* record = fModel->GetRow(i)->GetRowRecord();
            if (TBGroupRow* group = GroupAt(i))
                rows += group->GetGroupValue().GetUTF8String();
            else if (FieldRowAt(i))
                rows += "+";
            else
                rows += record ? record->GetUniqueIdentifier().GetUTF8String() : "?";
        }
        return rows;
    }
    int32 RowOf(const char* code) const
    {
        for (int32 i = 0; i < fModel->GetNumberOfRows(); ++i) {
            ITBRecord* record = fModel->GetRow(i)->GetRowRecord();
            if (record && record->GetUniqueIdentifier() == ClicksText(code)) return i;
        }
        return -1;
    }
};

TEST_F(TBUIGroupedPanelClicksTest, APicturesExpandControlOpensItsRowsInsideTheRecordsGroup)
{
    ASSERT_NO_FATAL_FAILURE(OpenGrouped());
    for (int32 i = 0; i < fModel->GetNumberOfRows(); ++i)
        if (TBGroupRow* group = GroupAt(i); group && !group->IsExpanded()) fModel->Expand(i, 0);
    ASSERT_EQ(Rows(), "Kitchen TB-300 Living TB-100 TB-200");
    const int32 row = RowOf("TB-200");
    Click(ColumnLeft(Column("Picture")) + 5, RowY(row));
    EXPECT_TRUE(IsOpen(row, "Picture"));
    // The picture's rows follow the record, the last of its group's.
    EXPECT_EQ(Rows().rfind("Kitchen TB-300 Living TB-100 TB-200 +", 0), 0u) << Rows();
    ASSERT_GT(fModel->GetNumberOfRows(), row + 1);
    for (int32 i = row + 1; i < fModel->GetNumberOfRows(); ++i) {
        TBComponentRow* picture = FieldRowAt(i);
        ASSERT_TRUE(picture && picture->GetOwner()) << i;
        EXPECT_EQ(picture->GetOwner()->GetRowRecord()->GetUniqueIdentifier(), ClicksText("TB-200")) << i;
    }
    TBGroupRow* living = GroupAt(2);
    ASSERT_TRUE(living);
    EXPECT_EQ(living->CountPanelDisplayChildren(), 2) << "the picture's rows count as no record of the group";
    EXPECT_TRUE(Alerts().empty());

    // In the first group the rows stay above the next group's row.
    const int32 rowsBefore = fModel->GetNumberOfRows();
    Click(ColumnLeft(Column("Picture")) + 5, RowY(RowOf("TB-300")));
    const int32 added = fModel->GetNumberOfRows() - rowsBefore;
    ASSERT_GT(added, 0);
    EXPECT_EQ(Rows().rfind("Kitchen TB-300 +", 0), 0u) << Rows();
    EXPECT_TRUE(GroupAt(2 + added) && GroupAt(2 + added)->GetGroupValue() == ClicksText("Living")) << Rows();
}

}  // namespace
