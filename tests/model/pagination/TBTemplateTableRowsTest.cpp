// The template rows of a table sorted into collections by their options and handed out in
// turn (A, B, B, ..., restarted for each parent's first child), logical rows stepped over by
// their row spans, and body columns handed out in turn past the ones marked as gone.

#include "TemplateTableFixture.h"

#include "TBHostTableColumn.h"
#include "TBHostTableRow.h"
#include "TBTemplateTableRows.h"

#include <gtest/gtest.h>

namespace {

using O = TBTableRowOptions;
using Structure = TBProductStyle::TBTableStructure;

// Builds small tables, lets the product style sort their rows or columns, and compares the row and
// column numbers handed out with expected sequences. Rows go into collections inside a structure
// object, each with its own cursor: it moves to the last row and stays there until a reset.
// Columns form one list whose cursor wraps round instead. The cursors keep their position between
// calls, so within a test each expected sequence depends on the calls before it.
class TBTemplateTableRowsTest : public TemplateTableFixture {
protected:
    TBTemplateTableRowsTest() : TemplateTableFixture("templatetablerows") {}

    static std::vector<int32> Numbers(const std::vector<TBHostTableRow*>& rows)
    {
        std::vector<int32> out;
        // A missing row becomes -1, which no real row number equals, so a null shows up in the
        // comparison instead of crashing.
        for (const TBHostTableRow* row : rows) out.push_back(row ? row->GetRowNumber() : -1);
        return out;
    }
};

TEST_F(TBTemplateTableRowsTest, RecordRowsShareOneCollectionAndGroupRowsAreKeptByExactName)
{
    ASSERT_NO_FATAL_FAILURE(BuildTable({{"<<Name>>"}, {"<<Price>>"}, {"<<Brand>>"}, {"<<Brand>>"}, {""}}));
    // The two record rows differ in both name and row type, yet must end up together. The two
    // group rows differ only in the case of one letter, yet must be kept apart.
    ASSERT_NO_FATAL_FAILURE(RowOptions(0, "X", O::kRowTypeBody, O::kPopulateWithRecord));
    ASSERT_NO_FATAL_FAILURE(RowOptions(1, "Y", O::kRowTypeHeader, O::kPopulateWithRecord));
    ASSERT_NO_FATAL_FAILURE(RowOptions(2, "Brand", O::kRowTypeBody, O::kPopulateWithGroup));
    ASSERT_NO_FATAL_FAILURE(RowOptions(3, "brand", O::kRowTypeBody, O::kPopulateWithGroup));
    Structure structure;
    EXPECT_EQ(structure.InspectTableStructureForVerticalPopulation(Table()), 0);
    // The empty record row is never classified.
    EXPECT_EQ(structure.TotalLength(), 4);
    // For record rows neither the name nor the row type takes part in the search: "anything" and a
    // footer still find the collection. It carries the name X from the first row put into it.
    auto* records = structure.FindCollection(PMString("anything"), O::kRowTypeFooter, O::kPopulateWithRecord);
    ASSERT_TRUE(records);
    EXPECT_EQ(records->Length(), 2);
    EXPECT_EQ(records->GetGroupName(), PMString("X"));
    auto* upper = structure.FindCollection(PMString("Brand"), O::kRowTypeBody, O::kPopulateWithGroup);
    auto* lower = structure.FindCollection(PMString("brand"), O::kRowTypeBody, O::kPopulateWithGroup);
    ASSERT_TRUE(upper && lower);
    EXPECT_NE(upper, lower);
    EXPECT_EQ(upper->GetNextRow()->GetRowNumber(), 2);
    EXPECT_EQ(lower->GetNextRow()->GetRowNumber(), 3);
    // For group rows the row type is part of the key as well, so the right name with another type
    // finds nothing, and asking for the next row then gives null.
    EXPECT_FALSE(structure.FindCollection(PMString("Brand"), O::kRowTypeHeader, O::kPopulateWithGroup));
    EXPECT_FALSE(structure.GetNextRow(PMString("Brand"), O::kRowTypeFooter, O::kPopulateWithGroup));
}

TEST_F(TBTemplateTableRowsTest, RowsComeInTurnTheFirstOnlyAfterARestartForEachParentsFirstChild)
{
    ASSERT_NO_FATAL_FAILURE(BuildTable({{"A <<Name>>"}, {"B <<Name>>"}, {"<<Brand>>"}}));
    ASSERT_NO_FATAL_FAILURE(RowOptions(2, "Brand", O::kRowTypeHeader, O::kPopulateWithGroup));
    Structure structure;
    structure.InspectTableStructureForVerticalPopulation(Table());
    // Two groups of three and two products. The first child of each restarts the cursor, giving 0,
    // 1, 1 for the first group and 0, 1 for the second.
    ITBProductGroupWrapper* top = Groups({{0, 1, 2}, {3, 4}});
    TBProductStyle* style = Style(top);
    std::vector<TBHostTableRow*> rows;
    for (ITBProductGroupWrapper* group : *top)
        for (ITBProductGroupWrapper* record : *group)
            rows.push_back(
                style->GetNextRow(structure, record, record->GetGroupName(), O::kRowTypeBody, O::kPopulateWithRecord));
    EXPECT_EQ(Numbers(rows), (std::vector<int32>{0, 1, 1, 0, 1}));

    // A collection of one row gives it every time; without a reset, B goes on for ever.
    auto* header = structure.FindCollection(PMString("Brand"), O::kRowTypeHeader, O::kPopulateWithGroup);
    EXPECT_EQ(Numbers({header->GetNextRow(), header->GetNextRow(), header->GetNextRow()}),
              (std::vector<int32>{2, 2, 2}));
    // This is the collection the loop above was using, not a fresh one. Its cursor already stands
    // on row 1, the last, so row 0 does not come back without a reset.
    auto* records = structure.FindCollection(PMString(), O::kRowTypeBody, O::kPopulateWithRecord);
    EXPECT_EQ(Numbers({records->GetNextRow(), records->GetNextRow()}), (std::vector<int32>{1, 1}));
    structure.ResetRowIterators();
    EXPECT_EQ(Numbers({records->GetNextRow(), records->GetNextRow(), records->GetNextRow()}),
              (std::vector<int32>{0, 1, 1}));
    // The wrapper decides whether to restart the cursor, so a null one is refused with an error.
    EXPECT_THROW(style->GetNextRow(structure, nullptr, PMString(), O::kRowTypeBody, O::kPopulateWithRecord), TBError);
}

TEST_F(TBTemplateTableRowsTest, LogicalRowsAndColumnsAreSteppedOverByTheirSpans)
{
    ASSERT_NO_FATAL_FAILURE(BuildTable({{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}, {"j", "k", "l"}}, 1));
    // The areas read as top, left, bottom, right with the ends excluded. The first joins rows 1
    // and 2 in column 0, the second joins columns 1 and 2 in row 0.
    for (const GridArea& area : {GridArea(1, 0, 3, 1), GridArea(0, 1, 1, 3)}) {
        InterfacePtr<ICommand> merge(TableCommandUtils::CreateMergeCellsCmd(fTable, area));
        ASSERT_EQ(CmdUtils::ProcessCommand(merge), kSuccess);
    }
    Structure structure;
    K2Vector<TBHostTableRow> rows;
    structure.GetBodyRows(Table(), rows);
    std::vector<int32> numbers;
    for (const TBHostTableRow& row : rows) numbers.push_back(row.GetRowNumber());
    // Row 1 spans two rows, so the walk steps from 1 straight to 3. Row 0 is not among the body
    // rows.
    EXPECT_EQ(numbers, (std::vector<int32>{1, 3}));
    const RowRange all(0, 4);
    // An explicit range of four rows from row 0 takes in the top row too, giving 0, 1 and 3. The
    // list is reused and holds three entries, not five, so the call replaces what was there.
    structure.GetBodyRows(Table(), rows, &all);
    EXPECT_EQ(rows.Length(), 3);

    K2Vector<TBHostTableColumn> columns;
    Style(Product(0))->GetBodyColumns(Table(), columns);
    // Columns 1 and 2 count as one because of the merged cell in row 0, leaving columns 0 and 1.
    ASSERT_EQ(columns.Length(), 2);
    EXPECT_EQ(columns[1].GetColumnNumber(), 1);
}

TEST_F(TBTemplateTableRowsTest, ColumnsComeInTurnPastTheOnesMarkedAsGone)
{
    ASSERT_NO_FATAL_FAILURE(BuildTable({{"a", "b", "c"}}));
    TBProductStyle* style = Style(Product(0));
    // The list is taken by reference because GetNextColumn moves its cursor, and a copy would lose
    // that position.
    const auto sequence = [](TBProductStyle::TBHostTableColumns& list, int32 n) {
        std::vector<int32> out;
        for (int32 i = 0; i < n; ++i) {
            const TBHostTableColumn* column = list.GetNextColumn();
            out.push_back(column ? column->GetColumnNumber() : -1);
        }
        return out;
    };
    const ColRange first(0, 1);
    TBProductStyle::TBHostTableColumns one = style->InspectTableStructureForHorizontalPopulation(Table(), &first);
    // A range limited to the first column leaves one candidate, which is given every time.
    EXPECT_EQ(sequence(one, 3), (std::vector<int32>{0, 0, 0}));

    TBProductStyle::TBHostTableColumns three = style->InspectTableStructureForHorizontalPopulation(Table());
    // Column 0 is handed out and then removed. The cursor carries on with 1 and 2 and wraps back
    // to 1, unlike rows, which stay on the last.
    three.erase(three.GetNextColumn());
    EXPECT_EQ(sequence(three, 4), (std::vector<int32>{1, 2, 1, 2}));

    // With the others gone, the cursor gives up after going round twice and stays on one of them.
    K2Vector<TBHostTableColumn> copy;
    style->GetBodyColumns(Table(), copy);
    // Marking leaves the column in the list, whereas the erase above took it out.
    copy[1].SetDeleted(kTrue);
    copy[2].SetDeleted(kTrue);
    TBProductStyle::TBHostTableColumns marked(copy);
    EXPECT_EQ(sequence(marked, 3), (std::vector<int32>{0, 1, 1}));

    // An empty list has nothing to go round and answers null, so callers must check the pointer
    // before using it.
    TBProductStyle::TBHostTableColumns none{K2Vector<TBHostTableColumn>()};
    EXPECT_EQ(none.GetNextColumn(), nullptr);
}

}  // namespace
