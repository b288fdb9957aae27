// Vertical merges of planned areas: areas moving for deleted rows, refused areas left alone,
// group columns limiting the areas to their right, merges kept within text frames, and the
// table label's group columns.

#include "TableDocumentTest.h"

#include "ITBVerticalTableMerge.h"
#include "TBID.h"
#include "TBTableUtils.h"
#include "TBTextUtils.h"
#include "TBVerticalTableMerge.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "tables/ITableLayout.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "tables/TableAnchorUtils.h"
#include "tables/TableCommandUtils.h"
#include "tables/TableUtils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<GridArea> Areas(const K2Vector<GridArea>& areas)
{
    return std::vector<GridArea>(areas.begin(), areas.end());
}

GridArea Rows(int32 top, int32 bottom, int32 column = 0)
{
    return GridArea(top, column, bottom, column + 1);
}

}  // namespace

class TBVerticalTableMergeTest : public TableDocumentTest {
protected:
    TBVerticalTableMergeTest() : TableDocumentTest("vmerge") {}

    void Fill(ITableModel* table, const std::vector<std::vector<const char*>>& rows)
    {
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                TableCellTexts::Set(table, GridAddress(static_cast<int32>(r), static_cast<int32>(c)), rows[r][c]);
    }
    static GridArea CellArea(ITableModel* table, int32 row, int32 column)
    {
        InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
        return spans->GetCellArea(GridAddress(row, column));
    }
    // The service on the utility boss of the running host.
    static ITBVerticalTableMerge* Merge()
    {
        Utils<ITBVerticalTableMerge> merge;
        EXPECT_TRUE(merge);
        return merge.get();
    }
};

TEST_F(TBVerticalTableMergeTest, AreasMoveForTheRowsEarlierMergesDeleted)
{
    K2Vector<GridArea> areas{Rows(2, 5), Rows(6, 10), Rows(11, 13)};
    TBVerticalTableMerge::AdjustRowRangesBasedOnDeletedRows({5, 7}, areas.data(), areas.data() + areas.size());
    EXPECT_EQ(Areas(areas), (std::vector<GridArea>{Rows(2, 5), Rows(5, 8), Rows(9, 11)}));

    // An area over every column leaves its lower rows without cells of their own.
    InterfacePtr<ITableModel> table = NewTable(4, 2);
    K2Vector<int32> deleted;
    TBVerticalTableMerge::DetermineRowsThatWillBeDeletedByMerge(table.get(), GridArea(1, 0, 3, 2), deleted);
    EXPECT_EQ(std::vector<int32>(deleted.begin(), deleted.end()), (std::vector<int32>{2}));
    deleted.clear();
    TBVerticalTableMerge::DetermineRowsThatWillBeDeletedByMerge(table.get(), Rows(1, 3), deleted);
    EXPECT_TRUE(deleted.empty()) << "column 1 keeps the rows";
}

// The host refuses an area that cuts a merged cell: it is skipped and keeps its texts; an
// area of one row is never merged.
TEST_F(TBVerticalTableMergeTest, TheNormalMergeSkipsWhatTheHostRefuses)
{
    InterfacePtr<ITableModel> table = NewTable(4, 2);
    Fill(table.get(), {{"a", "x"}, {"a", "y"}, {"b", "y"}, {"b", "z"}});
    InterfacePtr<ICommand> span(TableCommandUtils::CreateMergeCellsCmd(::GetUIDRef(table.get()), GridArea(2, 0, 3, 2)));
    ASSERT_EQ(CmdUtils::ProcessCommand(span), kSuccess);
    K2Vector<GridArea> areas{Rows(0, 2), Rows(1, 3, 1), Rows(3, 4, 1)};
    PMString error;
    ASSERT_EQ(Merge()->NormalVerticalMerge(table.get(), areas, &error), 0) << error.GetUTF8String();
    EXPECT_EQ(CellArea(table.get(), 1, 0), Rows(0, 2));
    EXPECT_EQ(TableCellTexts::Get(table.get(), GridAddress(0, 0)), "a");
    EXPECT_EQ(CellArea(table.get(), 1, 1), Rows(1, 2, 1)) << "refused";
    EXPECT_EQ(TableCellTexts::Get(table.get(), GridAddress(1, 1)), "y");
    EXPECT_EQ(CellArea(table.get(), 3, 1), Rows(3, 4, 1));
}

TEST_F(TBVerticalTableMergeTest, GroupColumnsAloneLimitTheAreasToTheirRight)
{
    const K2Vector<GridArea> areas{Rows(0, 8, 0), Rows(0, 3, 1), Rows(5, 9, 2), Rows(0, 10, 3)};
    const auto cut = [&](const K2Vector<int32>& groups) {
        K2Vector<GridArea> output;
        TBVerticalTableMerge::MergesToTheRightCantBeDeeperThanThoseToTheLeft(areas, output, groups);
        std::vector<GridArea> column3;
        for (const GridArea& area : output)
            if (area.Left() == 3) column3.push_back(area);
        return column3;
    };
    EXPECT_EQ(cut({0, 2}), (std::vector<GridArea>{Rows(0, 8, 3), Rows(8, 9, 3), Rows(9, 10, 3)}));
    EXPECT_EQ(cut({}), (std::vector<GridArea>{Rows(0, 3, 3), Rows(3, 8, 3), Rows(8, 9, 3), Rows(9, 10, 3)}));

    K2Vector<GridArea> output;
    TBVerticalTableMerge::MergesToTheRightCantBeDeeperThanThoseToTheLeft({Rows(2, 10, 1), Rows(0, 6, 0)}, output, {});
    EXPECT_EQ(Areas(output), (std::vector<GridArea>{Rows(0, 6, 0), Rows(2, 6, 1), Rows(6, 10, 1)}));
}

TEST_F(TBVerticalTableMergeTest, TheLabelNamesTheGroupColumns)
{
    InterfacePtr<ITableModel> table = NewTable(2, 3);
    const auto label = [&](const char* text) {
        ASSERT_EQ(TBTableUtils::SetTableScriptLabel(table.get(), Str(text), Str(IScriptLabel::kDefaultScriptLabelKey)),
                  kSuccess);
    };
    label("<tbscript><grouping><column number=\"3\"/><column number=\"1\"/></grouping></tbscript>");
    K2Vector<int32> columns;
    TBVerticalTableMerge::GetSpecialMergeGroupColumns(table.get(), columns);
    EXPECT_EQ(std::vector<int32>(columns.begin(), columns.end()), (std::vector<int32>{0, 2}));
    label("<tbscript version=\"2\"><grouping><column number=\"1\"/></grouping></tbscript>");
    columns.clear();
    TBVerticalTableMerge::GetSpecialMergeGroupColumns(table.get(), columns);
    EXPECT_TRUE(columns.empty()) << "an opening tag with attributes";

    label("<tbscript><grouping>");
    PMString error;
    EXPECT_EQ(Merge()->SpecialVerticalTableMerge(table.get(), {Rows(0, 2)}, kTrue, &error), kTBTableLabelParseErr);
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(CellArea(table.get(), 0, 0), Rows(0, 1)) << "nothing merged";
}

// An area running from one frame into the next merges per frame, the continuation starting
// with the area's content; a column headed "keepmergedcellstogether" merges whole.
TEST_F(TBVerticalTableMergeTest, TheSpecialMergeKeepsMergesWithinFrames)
{
    DocumentBuilder threaded;
    ASSERT_NE(threaded.TextFrame(0, PMRect(36, 36, 300, 95), "").ThreadedFrame(0, PMRect(36, 130, 300, 700)).Build(),
              UIDRef::gNull);
    InterfacePtr<ITextModel> story(threaded.GetStory(0), IID_ITEXTMODEL);
    InterfacePtr<ITableModel> table(TableAnchorUtils::CreateAnchoredTable(::GetUIDRef(story.get()), 0, 6, 2),
                                    IID_ITABLEMODEL);
    ASSERT_TRUE(table);
    InterfacePtr<ITableLayout> layout(table, IID_ITABLELAYOUT);
    ASSERT_EQ(layout->GetParts().size(), 2u);
    ASSERT_EQ(layout->GetParts()[0].fRows.count, 3);
    Fill(table.get(), {{"head", "keepmergedcellstogether"}, {"A", "k"}, {"A", "k"}, {"A", "k"}, {"A", "k"}, {"A", "k"}});

    PMString error;
    ASSERT_EQ(Merge()->SpecialVerticalTableMerge(table.get(), {Rows(1, 6, 0), Rows(1, 6, 1)}, kFalse, &error), 0)
        << error.GetUTF8String();
    EXPECT_EQ(CellArea(table.get(), 1, 0), Rows(1, 3));
    EXPECT_EQ(CellArea(table.get(), 3, 0), Rows(3, 6));
    EXPECT_EQ(TableCellTexts::Get(table.get(), GridAddress(1, 0)), "A");
    EXPECT_EQ(TableCellTexts::Get(table.get(), GridAddress(3, 0)), "A") << "repeated in the next frame";
    EXPECT_EQ(CellArea(table.get(), 1, 1), Rows(1, 6, 1));
    EXPECT_EQ(TableCellTexts::Get(table.get(), GridAddress(1, 1)), "k");
}
