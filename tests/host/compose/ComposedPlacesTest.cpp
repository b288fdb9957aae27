// Where composed things lie: each character's box under the fixed metric, and the rows of
// an inline table stacked through threaded frames.

#include "../StartedHostTest.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/IFrameListCompanion.h"
#include "tables/ITableFrame.h"
#include "tables/ITableLayout.h"
#include "tables/ITableModel.h"
#include "tables/TableAnchorUtils.h"
#include "tables/TableCommandUtils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <gtest/gtest.h>

namespace {

class ComposedPlacesTest : public StartedHostTest {
protected:
    ComposedPlacesTest() : StartedHostTest("composedplaces") {}
};

}  // namespace

TEST_F(ComposedPlacesTest, CharacterBoxesFollowTheMetricAndStopAtOverset)
{
    // 12 pt text: "a" 6 wide, a line 14.4 high; the frame holds two lines of 30 points.
    DocumentBuilder builder;
    // Positions used below: "ab cd " takes 0 to 5, "efghij " 6 to 12 and "klmn" 13 to 16. Two
    // lines need 28.8 points of the 30; a third would need 43.2.
    builder.Pages(1).TextFrame(0, PMRect(0, 0, 30, 30), "ab cd efghij klmn");
    ASSERT_NE(builder.Build(), UIDRef::gNull);
    InterfacePtr<IFrameListCompanion> companion(builder.GetStory(0), IID_IFRAMELISTCOMPANION);

    K2Vector<PMRect> boxes;
    // Seventeen characters are asked for, but the answer counts only the composed ones, 0 to 12,
    // the space after "efghij" included.
    ASSERT_EQ(companion->GetCharBounds(0, 17, &boxes), 13);  // "klmn" on the third line is overset
    EXPECT_DOUBLE_EQ(ToDouble(boxes[1].Left() - boxes[0].Left()), 6.0);
    EXPECT_DOUBLE_EQ(ToDouble(boxes[0].Width()), 6.0);
    EXPECT_NEAR(ToDouble(boxes[0].Height()), 14.4, 1e-9);
    // "efghij" starts the second line at the left edge, one line lower.
    EXPECT_DOUBLE_EQ(ToDouble(boxes[6].Left()), ToDouble(boxes[0].Left()));
    EXPECT_NEAR(ToDouble(boxes[6].Top() - boxes[0].Top()), 14.4, 1e-9);

    boxes.clear();
    // A range that lies wholly in the overset text gives 0 and adds no boxes. The vector is
    // cleared first so that old boxes cannot hide this.
    EXPECT_EQ(companion->GetCharBounds(13, 4, &boxes), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ComposedPlacesTest, TableRowsStackThroughThreadedFramesAndFollowResizes)
{
    DocumentBuilder builder;
    builder.Pages(2).TextFrame(0, PMRect(0, 0, 200, 50), "x").ThreadedFrame(1, PMRect(0, 0, 200, 100));
    ASSERT_NE(builder.Build(), UIDRef::gNull);
    // Anchors a table of three rows and two columns at position 1, right after the "x".
    const UIDRef table = TableAnchorUtils::CreateAnchoredTable(builder.GetStory(0), 1, 3, 2);
    ASSERT_NE(table, UIDRef::gNull);
    InterfacePtr<ITableLayout> layout(table, IID_ITABLELAYOUT);
    ASSERT_TRUE(layout && layout->GetAnchorUID().IsValid());

    // Rows are 18 high: the text line (14.4) and one row fill the first frame, the other two go on.
    K2Vector<ITableLayout::Part> parts = layout->GetParts();
    // One part per frame the table reaches. The text line and one row take 32.4 of the first
    // frame's 50 points; a second row would need 50.4, so it moves on.
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].fRows, RowRange(0, 1));
    // RowRange holds a start and a count: this part begins at row 1 and covers rows 1 and 2.
    EXPECT_EQ(parts[1].fRows, RowRange(1, 2));
    EXPECT_NEAR(ToDouble(parts[0].fBounds.Bottom() - parts[0].fBounds.Top()), 18.0, 1e-9);
    PMRect cell;
    ASSERT_TRUE(layout->GetCellBounds(GridAddress(2, 1), &cell));
    // Row 2 is the second row of its part, so it lies one row height below the part's top.
    EXPECT_NEAR(ToDouble(cell.Top() - parts[1].fBounds.Top()), 18.0, 1e-9);

    // At 10 points a row the text line and all three rows need 44.4 points, so the table draws
    // back into the first frame.
    InterfacePtr<ICommand> resize(TableCommandUtils::CreateResizeRowsCmd(table, 0, 3, 10.0));
    ASSERT_EQ(CmdUtils::ProcessCommand(resize), kSuccess);
    // The parts are fetched again because the earlier vector describes the layout before the
    // resize.
    parts = layout->GetParts();
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].fRows, RowRange(0, 3));

    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    // The anchor character is still at position 1 after the table was split and joined again.
    EXPECT_EQ(story->GetChar(1), kTextChar_TableAnchor);
}

TEST_F(ComposedPlacesTest, TablesAreComposedThroughRowsOfTheirOwnOnly)
{
    DocumentBuilder builder;
    builder.Pages(2).TextFrame(0, PMRect(0, 0, 200, 50), "x").ThreadedFrame(1, PMRect(0, 0, 200, 100));
    ASSERT_NE(builder.Build(), UIDRef::gNull);
    const UIDRef table = TableAnchorUtils::CreateAnchoredTable(builder.GetStory(0), 1, 3, 2);
    InterfacePtr<ITableLayout> layout(table, IID_ITABLELAYOUT);
    ASSERT_TRUE(layout);
    const K2Vector<ITableLayout::Part> before = layout->GetParts();

    struct Case {
        int32 row;
        ErrorCode expected;
    };
    // Valid rows are 0 to 2; -1 and 3 lie just outside on either side. The order 2 before 0 lets
    // the next check show that rows are kept in call order, not sorted.
    for (const Case& c : {Case{-1, kFailure}, Case{2, kSuccess}, Case{3, kFailure}, Case{0, kSuccess}})
        EXPECT_EQ(layout->RecomposeThruModelRow(c.row), c.expected) << "row " << c.row;
    EXPECT_EQ(layout->GetRecomposedRows(), K2Vector<int32>({2, 0}));
    // A refused row is told by the return value alone and leaves the global error code untouched.
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);

    const K2Vector<ITableLayout::Part> after = layout->GetParts();
    ASSERT_EQ(after.size(), before.size());
    // Composing through a row again must not move rows between frames, so the row ranges are
    // compared part by part.
    for (size_t n = 0; n < after.size(); ++n) EXPECT_EQ(after[n].fRows, before[n].fRows);
}
