// The rule item arranger: items of one or more frames flowed into rows, aligned against a
// rectangle or by an edge, their frames moving together, in one undo step or not at all.

#include "RuleFramesFixture.h"

#include "FailingCommand.h"
#include "FormattingRuleRow.h"

#include "layout/LayoutIDs.h"

namespace {

using ItemList = TBFormattingRuleManipulator::ItemList;

// Runs the manipulator's static functions on real frames and reads the outcome back from the
// document: the bounds for what moved, the dump for nothing having changed, and the number of undo
// steps for how it was committed.
class TBFormattingRuleArrangerTest : public RuleFramesFixture {
protected:
    TBFormattingRuleArrangerTest() : RuleFramesFixture("rulearranger") {}

    // One item of a frame for each of `bounds`.
    ItemList Items(const std::vector<PMRect>& bounds)
    {
        // PMRect takes left, top, right, bottom. The new frames are appended to fFrames, which is
        // not cleared between calls, so after several calls the latest ones are at its end.
        ItemList items;
        for (const PMRect& each : bounds) {
            fFrames.push_back(Frame(each, nullptr));
            items.push_back(boost::shared_ptr<FormattingRuleItem>(new FormattingRuleItem(UIDList(fFrames.back()))));
        }
        return items;
    }

    std::vector<UIDRef> fFrames;
};

TEST_F(TBFormattingRuleArrangerTest, ItemsFlowIntoLinesBelowTheTallestAndLinesAlign)
{
    // Three items 80 wide in a width of 200: two take 80 + 10 + 80 = 170, and a third would need
    // 260, so it starts a second line. The first line is 40 high, which puts the second at 40 + 10
    // = 50.
    const PMRect rect(0, 0, 200, 300);
    ItemList items = Items({PMRect(500, 500, 580, 520), PMRect(600, 500, 680, 540), PMRect(500, 600, 580, 610)});
    const std::string dump = Dump();
    // The last argument asks for a dry run: the items receive their new bounds while the frames
    // stay where they are.
    EXPECT_TRUE(TBFormattingRuleManipulator::Arrange(items, rect, 10.0, 10.0, "left", "left", "top", kTrue));
    EXPECT_EQ(Dump(), dump) << "a dry run moves nothing";
    EXPECT_EQ(items[2]->GetBounds(), PMRect(0, 50, 80, 60)) << "10 below the taller of the first line";

    const int32 steps = Steps();
    // The first keyword aligns the full lines, the second the last line and the third the items
    // within a line. The 20 high item drops to 40 - 20 = 20, and the last one starts at 200 - 80 =
    // 120.
    EXPECT_TRUE(TBFormattingRuleManipulator::Arrange(items, rect, 10.0, 10.0, "left", "right", "bottom", kFalse));
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(Bounds(fFrames[0]), PMRect(0, 20, 80, 40)) << "bottoms lined up in the line";
    EXPECT_EQ(Bounds(fFrames[1]), PMRect(90, 0, 170, 40));
    EXPECT_EQ(Bounds(fFrames[2]), PMRect(120, 50, 200, 60)) << "the last line ends at the right edge";

    // The first line leaves 200 - 170 = 30 spare, half of it on each side, so it starts at 15. The
    // 20 high item is centred in the 40 high line at 10.
    EXPECT_TRUE(TBFormattingRuleManipulator::Arrange(items, rect, 10.0, 10.0, "centre", "justified", "centre", kFalse));
    EXPECT_EQ(Bounds(fFrames[0]), PMRect(15, 10, 95, 30));
    EXPECT_EQ(Bounds(fFrames[1]), PMRect(105, 0, 185, 40));
    EXPECT_EQ(Bounds(fFrames[2]), PMRect(0, 50, 80, 60)) << "one justified item stays";

    ItemList none;
    // An empty list counts as arranged, not as a failure.
    EXPECT_TRUE(TBFormattingRuleManipulator::Arrange(none, rect, 10.0, 10.0, "left", "left", "top", kFalse));
}

TEST_F(TBFormattingRuleArrangerTest, ItemsThatDoNotFitMoveNothing)
{
    const std::string before = Dump();
    ItemList wide = Items({PMRect(500, 500, 750, 520)});
    const std::string dump = Dump();
    // The item is 250 wide and the rectangle 200. The dry run gives the same answer as the real
    // one, so it can be used to ask whether items fit.
    for (bool16 dry : {kTrue, kFalse}) {
        EXPECT_FALSE(
            TBFormattingRuleManipulator::Arrange(wide, PMRect(0, 0, 200, 300), 0.0, 0.0, "left", "left", "top", dry));
    }
    ItemList deep = Items({PMRect(500, 500, 580, 520), PMRect(600, 500, 680, 540), PMRect(500, 600, 580, 610)});
    const std::string deepDump = Dump();
    // The second line would run from 50 to 60, past the bottom at 55.
    EXPECT_FALSE(
        TBFormattingRuleManipulator::Arrange(deep, PMRect(0, 0, 200, 55), 10.0, 10.0, "left", "left", "top", kFalse))
        << "the second line would end below the rectangle";
    EXPECT_EQ(Dump(), deepDump);
    // Adding a frame does change the dump, so the equal dumps in this test say something.
    EXPECT_NE(dump, before);

    // The third move fails. The first two belong to the first line and have been made by then, so
    // this tries the rollback across lines.
    FailingCommand failing(kTransformPageItemsCmdBoss, 3);
    EXPECT_FALSE(
        TBFormattingRuleManipulator::Arrange(deep, PMRect(0, 0, 200, 300), 10.0, 10.0, "left", "left", "top", kFalse));
    EXPECT_EQ(Dump(), deepDump) << "a failed move takes back the lines before it";
}

TEST_F(TBFormattingRuleArrangerTest, AnItemOfSeveralFramesMovesAsOne)
{
    // Two frames 5 points apart, and a single one.
    const UIDRef left = Frame(PMRect(500, 500, 540, 520), nullptr);
    const UIDRef right = Frame(PMRect(545, 510, 585, 530), nullptr);
    // Together the pair spans 500..585 by 500..530. The item moves by -500 both ways, which takes
    // the right frame to 45, 10, and the single item follows at 85 + 10 = 95.
    UIDList pair(left);
    pair.Append(right.GetUID());
    ItemList items;
    items.push_back(boost::shared_ptr<FormattingRuleItem>(new FormattingRuleItem(pair)));
    ItemList single = Items({PMRect(700, 400, 720, 410)});
    items.push_back(single.front());
    EXPECT_TRUE(
        TBFormattingRuleManipulator::Arrange(items, PMRect(0, 0, 300, 100), 10.0, 10.0, "left", "left", "top", kFalse));
    EXPECT_EQ(Bounds(left), PMRect(0, 0, 40, 20));
    EXPECT_EQ(Bounds(right), PMRect(45, 10, 85, 30)) << "still 5 apart and 10 lower";
    EXPECT_EQ(Bounds(fFrames[0]), PMRect(95, 0, 115, 10));
}

TEST_F(TBFormattingRuleArrangerTest, AligningMovesTheWholeSetAgainstTheRectangle)
{
    const PMRect rect(0, 0, 200, 100);
    struct Case {
        const char* fKeyword;
        PMRect fFirst;
    };
    // A set 30 right of the left edge: 30..70 and 80..100 across, 10..30 and 20..40 down. The
    // centres shift by half the spare room, so the set ends 30 right of the centred place.
    const Case cases[] = {
        {"centre", PMRect(95, 10, 135, 30)},  {"center", PMRect(95, 10, 135, 30)},
        {"middle", PMRect(95, 10, 135, 30)},  {"left", PMRect(0, 10, 40, 30)},
        {"right", PMRect(130, 10, 170, 30)},  {"justified", PMRect(30, 10, 70, 30)},
        {"top", PMRect(30, 0, 70, 20)},       {"bottom", PMRect(30, 70, 70, 90)},
        {"vcentre", PMRect(30, 45, 70, 65)},  {"vcenter", PMRect(30, 45, 70, 65)},
        {"sideways", PMRect(30, 10, 70, 30)},
    };
    // The set spans 30..100 by 10..40. For "centre" half of the spare 130 is added to 30, giving
    // 95; "right" adds 200 - 100 = 100, and "bottom" adds 100 - 40 = 60 to the top of 10.
    for (const Case& c : cases) {
        ItemList items = Items({PMRect(30, 10, 70, 30), PMRect(80, 20, 100, 40)});
        const int32 steps = Steps();
        EXPECT_TRUE(TBFormattingRuleManipulator::Align(items, rect, c.fKeyword)) << c.fKeyword;
        // Each case adds two frames to fFrames, so the first of the current pair is the last but
        // one.
        EXPECT_EQ(Bounds(fFrames[fFrames.size() - 2]), c.fFirst) << c.fKeyword;
        // "justified" leaves the first frame in place and still makes an undo step; the unknown
        // keyword makes none.
        const bool moved = std::string(c.fKeyword) != "sideways";
        EXPECT_EQ(Steps(), steps + (moved ? 1 : 0)) << c.fKeyword << ": one step, none for the items kept in place";
    }
    ItemList none;
    EXPECT_TRUE(TBFormattingRuleManipulator::Align(none, rect, "left"));
}

TEST_F(TBFormattingRuleArrangerTest, EdgesLineUpWithTheBoundsOfAllItems)
{
    struct Case {
        int fEdge;
        PMRect fFirst, fSecond;
    };
    // 0..40 x 0..20 and 60..80 x 10..50: together 0..80 x 0..50.
    const Case cases[] = {
        {1, PMRect(20, 0, 60, 20), PMRect(30, 10, 50, 50)}, {2, PMRect(0, 15, 40, 35), PMRect(60, 5, 80, 45)},
        {3, PMRect(0, 0, 40, 20), PMRect(60, 0, 80, 40)},   {4, PMRect(0, 30, 40, 50), PMRect(60, 10, 80, 50)},
        {5, PMRect(0, 0, 40, 20), PMRect(0, 10, 20, 50)},   {6, PMRect(40, 0, 80, 20), PMRect(60, 10, 80, 50)},
        {9, PMRect(0, 0, 40, 20), PMRect(60, 10, 80, 50)},
    };
    // Codes 1 and 2 centre on 40 across and 25 down, 3 to 6 line up the top, bottom, left and
    // right edges, and 9 leaves the items alone.
    for (const Case& c : cases) {
        ItemList items = Items({PMRect(0, 0, 40, 20), PMRect(60, 10, 80, 50)});
        EXPECT_TRUE(TBFormattingRuleManipulator::AlignEdges(items, c.fEdge));
        EXPECT_EQ(Bounds(fFrames[fFrames.size() - 2]), c.fFirst) << c.fEdge;
        EXPECT_EQ(Bounds(fFrames.back()), c.fSecond) << c.fEdge;
    }
    ItemList items = Items({PMRect(0, 0, 40, 20), PMRect(60, 10, 80, 50)});
    const std::string dump = Dump();
    // Code 4 moves the first item by 30 while the second already touches the bottom. The second
    // command fails, and the first move must be taken back with it.
    FailingCommand failing(kTransformPageItemsCmdBoss, 2);
    EXPECT_FALSE(TBFormattingRuleManipulator::AlignEdges(items, 4));
    EXPECT_EQ(Dump(), dump);
}

// No document is needed: items without frames carry just their bounds. The braces around UIDList()
// keep the declarations from being read as functions.
TEST(FormattingRuleRowTest, ItemsWithoutPageItemsKeepTheirBoundsAndAlignDown)
{
    FormattingRuleItem tall{UIDList()};
    FormattingRuleItem low{UIDList()};
    tall.SetBounds(PMRect(0, 0, 10, 40));
    low.SetBounds(PMRect(20, 0, 30, 10));
    low.CalculateItemBounds();
    EXPECT_EQ(low.GetBounds(), PMRect(20, 0, 30, 10)) << "an empty item keeps its bounds";
    FormattingRuleRow row;
    row.Append(&tall);
    row.Append(&low);
    row.AlignItemsCenter();
    // The row is as high as its tallest item, 40, so the 10 high item starts at (40 - 10) / 2 =
    // 15.
    EXPECT_EQ(low.GetBounds(), PMRect(20, 15, 30, 25));
    EXPECT_EQ(FormattingRuleRow().GetBounds(), PMRect());
}

}  // namespace
