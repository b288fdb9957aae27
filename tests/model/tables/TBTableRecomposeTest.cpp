// Tables composed again where what follows needs their layout: copies of rows holding pictures
// or anchored items, copies of columns, and merges that take in a picture.

#include "TableDocumentTest.h"

#include "ITBVerticalTableMerge.h"
#include "TBError.h"
#include "TBHostTableColumn.h"
#include "TBHostTableRow.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/FrameUtils.h"
#include "layout/IHierarchy.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/IRangeData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/CellContentUtils.h"
#include "tables/ITableLayout.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "tables/TableAnchorUtils.h"
#include "tables/TableCommandUtils.h"
#include "text/TextIDs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What a test puts in a cell: nothing beyond its text, a graphic cell with no frame in it, or a
// graphic cell with a frame. The middle one separates being a graphic cell from holding an object.
enum class Content { kText, kEmptyGraphicCell, kPicture };

// The tests look at the list of rows that the table's layout records for its recompositions. They
// check how often and how far a table was composed, not only the resulting cells.
class TBTableRecomposeTest : public TableDocumentTest {
protected:
    TBTableRecomposeTest() : TableDocumentTest("tablerecompose") {}

    // The rows the table was composed through, in order.
    static std::vector<int32> Recomposed(ITableModel* table)
    {
        // Without a layout the result is an empty list, which looks like a table never recomposed;
        // the expectation below makes that case fail.
        InterfacePtr<ITableLayout> layout(table, IID_ITABLELAYOUT);
        EXPECT_TRUE(layout);
        const K2Vector<int32> rows = layout ? layout->GetRecomposedRows() : K2Vector<int32>();
        return std::vector<int32>(rows.begin(), rows.end());
    }
    // Climbs from the text frame to the spread and takes the first page found there, then creates
    // a frame 20 wide and 10 high in the parent that page items of this page belong to.
    UIDRef NewFrame()
    {
        InterfacePtr<IHierarchy> textFrame(fBuilder.GetFrame(0), IID_IHIERARCHY);
        InterfacePtr<IHierarchy> spread(textFrame->QueryRoot());
        InterfacePtr<IHierarchy> pages(spread->QueryChild(0));
        const UIDRef page(fDocument.GetDataBase(), pages->GetChildUID(0));
        return FrameUtils::CreateSpline(PageItemUtils::GetPageItemParent(page), PMRect(400, 400, 420, 410));
    }
    void Give(ITableModel* table, const GridAddress& cell, Content content)
    {
        if (content == Content::kText) return;
        // A null reference makes the command convert the cell without placing anything in it,
        // which gives the empty graphic cell.
        const UIDRef item = content == Content::kPicture ? NewFrame() : UIDRef::gNull;
        InterfacePtr<ICommand> convert(CellContentUtils::CreateConvertToGraphicCellCmd(::GetUIDRef(table), cell, item));
        ASSERT_EQ(CmdUtils::ProcessCommand(convert), kSuccess);
    }
    // A new frame inline in the cell's text, in place of what it held.
    void Hang(ITableModel* table, const GridAddress& cell)
    {
        TableCellTexts::Set(table, cell, "\xEF\xBF\xBC");
        int32 start = 0, length = 0;
        // Looked up after the text was replaced, so that the position fits the text the command
        // will work on.
        ASSERT_TRUE(TBTableUtils::GetCellTextModelStartAndLength(table, cell, start, length));
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kChangeILGCmdBoss));
        InterfacePtr<IRangeData> range(command, IID_IRANGEDATA);
        InterfacePtr<IUIDData> target(command, IID_IUIDDATA);
        // An empty range at the first position of the cell. The frame travels in the UID data,
        // while the item list names the story that is changed.
        range->Set(start, start, 0);
        target->Set(NewFrame());
        command->SetItemList(UIDList(fStoryRef));
        ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    }
    // Grid areas are given as top, left, bottom and right, with the last two exclusive: (1, 1, 3,
    // 2) is column 1 in rows 1 and 2.
    static void Merge(ITableModel* table, const GridArea& area)
    {
        InterfacePtr<ICommand> merge(TableCommandUtils::CreateMergeCellsCmd(::GetUIDRef(table), area));
        ASSERT_EQ(CmdUtils::ProcessCommand(merge), kSuccess);
    }
};

}  // namespace

// Composing takes both a request and a framed picture; the other three cases lack one of them and
// expect an empty list.
TEST_F(TBTableRecomposeTest, ARowCopyAskedToIsComposedThroughItsLastRowWhenTheRowHoldsAPicture)
{
    struct Case {
        const char* name;
        Content content;
        int16 recompose;
        std::vector<int32> expected;
    };
    const Case cases[] = {
        {"picture, asked", Content::kPicture, 1, {5}},
        {"picture, not asked", Content::kPicture, 0, {}},
        {"graphic cell without a frame, asked", Content::kEmptyGraphicCell, 1, {}},
        {"text, asked", Content::kText, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new table for each case, so the list holds only what this copy caused.
        InterfacePtr<ITableModel> table = NewTable(4, 2);
        Merge(table.get(), GridArea(1, 1, 3, 2));  // the logical row 1 runs over rows 1 and 2
        Give(table.get(), GridAddress(1, 0), c.content);
        // The logical row takes up two grid rows, so copying it behind row 3 fills rows 4 and 5.
        // The table grows from 4 to 6 rows, the copy reports 4 as its number, and composing goes
        // through 5, its last row.
        const std::unique_ptr<TBHostTableRow> copy =
            TBHostTableRow(table.get(), 1).InsertCopyOfRow(table.get(), 3, 15, c.recompose);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->GetRowNumber(), 4);
        EXPECT_EQ(table->GetTotalRows().count, 6);
        EXPECT_EQ(Recomposed(table.get()), c.expected);
    }
}

// An empty graphic cell does not count as holding an object, while a frame in a cell's text does.
// Row 3 stays untouched as the plain case.
TEST_F(TBTableRecomposeTest, ARowHoldsObjectsWithAFramedGraphicCellOrAnItemAnchoredInItsText)
{
    InterfacePtr<ITableModel> table = NewTable(4, 2);
    Give(table.get(), GridAddress(0, 0), Content::kPicture);
    Give(table.get(), GridAddress(1, 0), Content::kEmptyGraphicCell);
    ASSERT_NO_FATAL_FAILURE(Hang(table.get(), GridAddress(2, 1)));

    const bool expected[] = {true, false, true, false};
    for (int32 row = 0; row < 4; ++row)
        EXPECT_EQ(TBHostTableRow(table.get(), row).ContainsOwnedObjectsOrGraphicCellWithThrow() != kFalse,
                  expected[row])
            << "row " << row;
}

// Unlike a row copy, a column copy composes even when not asked to, and with cells that hold only
// text. The request adds one more pass to the two that happen anyway.
TEST_F(TBTableRecomposeTest, AColumnCopyIsComposedAroundItsCellsAndThroughTheLastRowWhenAsked)
{
    for (const int16 recompose : {int16(0), int16(1)}) {
        SCOPED_TRACE(recompose);
        InterfacePtr<ITableModel> table = NewTable(3, 2);
        const std::unique_ptr<TBHostTableColumn> copy =
            TBHostTableColumn(table.get(), 0).InsertCopyOfColumnWithThrow(nullptr, 1, recompose);
        ASSERT_TRUE(copy);
        // Column 0 is copied behind column 1, so the copy becomes column 2.
        EXPECT_EQ(copy->GetColumnNumber(), 2);
        // The row after the copied run lies past the table: its last row stands for it.
        EXPECT_EQ(Recomposed(table.get()), recompose ? std::vector<int32>({2, 2, 2}) : std::vector<int32>({2, 2}));
    }
}

// Runs each merge with text and with a picture, since a merge of text alone is expected to compose
// nothing.
TEST_F(TBTableRecomposeTest, AMergeTakingInAPictureIsComposedBeforeThePictureIsFitted)
{
    for (const Content content : {Content::kText, Content::kPicture}) {
        SCOPED_TRACE(content == Content::kPicture ? "picture" : "text");
        // Across: the merged row is composed.
        InterfacePtr<ITableModel> across = NewTable(3, 2);
        Give(across.get(), GridAddress(1, 0), content);
        // The area covers both columns of row 1, so the number of columns stays at 2 and only row
        // 1 needs its layout.
        TBHostTableRow(across.get(), 1).MergeCellsForMergeCellAttrib(GridArea(1, 0, 2, 2));
        EXPECT_EQ(across->GetTotalCols().count, 2);
        EXPECT_EQ(Recomposed(across.get()),
                  content == Content::kPicture ? std::vector<int32>({1}) : std::vector<int32>());

        // Down: the table is composed through the row below the deepest merge with a picture.
        InterfacePtr<ITableModel> down = NewTable(6, 2);
        Give(down.get(), GridAddress(0, 0), content);
        // The areas cover rows 0 to 1 and rows 3 to 4. Only the first holds the picture, so
        // composing goes through row 2, just below it, and not through row 5 below the second.
        K2Vector<GridArea> areas{GridArea(0, 0, 2, 1), GridArea(3, 0, 5, 1)};
        PMString error;
        ASSERT_EQ(Utils<ITBVerticalTableMerge>()->NormalVerticalMerge(down.get(), areas, &error), 0)
            << error.GetUTF8String();
        EXPECT_EQ(Recomposed(down.get()),
                  content == Content::kPicture ? std::vector<int32>({2}) : std::vector<int32>());
    }
}

TEST_F(TBTableRecomposeTest, TheSpecialMergeLooksUpFramesInAComposedTableAndComposesItToTheEnd)
{
    // Builds its own document, because the merge has to meet a break between two threaded frames,
    // the first of them only 59 high.
    DocumentBuilder threaded;
    ASSERT_NE(threaded.TextFrame(0, PMRect(36, 36, 300, 95), "").ThreadedFrame(0, PMRect(36, 130, 300, 700)).Build(),
              UIDRef::gNull);
    InterfacePtr<ITextModel> story(threaded.GetStory(0), IID_ITEXTMODEL);
    InterfacePtr<ITableModel> table(TableAnchorUtils::CreateAnchoredTable(::GetUIDRef(story.get()), 0, 6, 2),
                                    IID_ITABLEMODEL);
    ASSERT_TRUE(table);
    PMString error;
    // One area over rows 1 to 5 is requested. As the table runs on into the second frame, the
    // merge must divide it where the frames change.
    ASSERT_EQ(
        Utils<ITBVerticalTableMerge>()->SpecialVerticalTableMerge(table.get(), {GridArea(1, 0, 6, 1)}, kFalse, &error),
        0)
        << error.GetUTF8String();
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    // The requested area has become two cells, rows 1 to 2 and rows 3 to 5. These are assertions
    // because the list checked next only makes sense with the break at row 3. That list is seven
    // entries of 5, the parentheses giving count and value, where braces would give the two
    // entries 7 and 5.
    ASSERT_EQ(spans->GetCellArea(GridAddress(1, 0)), GridArea(1, 0, 3, 1));
    ASSERT_EQ(spans->GetCellArea(GridAddress(3, 0)), GridArea(3, 0, 6, 1));
    // Rows 1 to 5 are looked up in their frames, the first part merged at row 3 and the rest
    // looked up again from there; each lookup, and the end, sees the table composed to row 5.
    EXPECT_EQ(Recomposed(table.get()), std::vector<int32>(7, 5));
}
