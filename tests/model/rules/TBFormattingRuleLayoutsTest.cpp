// The rule frame layouts: flows by name and in visual order, packed rows, fitted cells,
// positioned blocks and aligned edges, each one undo step or nothing; and a python3
// reference over random rectangles.

#include "RuleFramesFixture.h"
#include "RuleLayoutsReference.h"

#include "FailingCommand.h"
#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPageItemData.h"
#include "ITBProject.h"
#include "TBField.h"
#include "TBPictureOptions.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "project/TBTestProjects.h"

#include "layout/LayoutIDs.h"
#include "objectmodel/Utils.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

namespace {

// Each test fills a manipulator with frames that stand away from the target rectangle, runs one
// layout and compares the bounds in the document. Failures are checked against a dump taken
// beforehand, and the last test compares many random layouts with an independent script.
class TBFormattingRuleLayoutsTest : public RuleFramesFixture {
protected:
    TBFormattingRuleLayoutsTest() : RuleFramesFixture("rulelayouts") {}

    // Frames of the given bounds, labelled by `labels` in order, added to `list` as the
    // scripting object adds them: under their names.
    std::vector<UIDRef> Add(TBFormattingRuleManipulator& list, const std::vector<PMRect>& bounds,
                            const char* labels = "abcdefghijklmnopqrstuvwxyz")
    {
        // Returned in the order of `bounds`, whatever the labels say. `labels` needs a character
        // for each frame; the default is enough for 26.
        std::vector<UIDRef> frames;
        for (size_t i = 0; i < bounds.size(); ++i) {
            const std::string label(1, labels[i]);
            frames.push_back(Frame(bounds[i], label.c_str()));
            list.AddFrame(new FormattingRuleSplineItem(frames.back(), PMString(label.c_str())));
        }
        return frames;
    }
};

TEST_F(TBFormattingRuleLayoutsTest, FlowsGoByNameFromTheCornerInRowsOrColumns)
{
    const PMRect rect(100, 100, 400, 300);
    TBFormattingRuleManipulator rows;
    // The labels make the second frame "a" and the first one "b", so an order by name can be told
    // from the order of adding.
    const auto frames = Add(rows, {PMRect(0, 400, 50, 420), PMRect(60, 400, 110, 420), PMRect(0, 500, 50, 530)}, "bac");
    const int32 steps = Steps();
    // Position 1 keeps the block in the top left corner. The frames take 50 + 10 + 50 + 10 + 50 =
    // 170 of the 300 across, hence a single row.
    EXPECT_TRUE(rows.AlignWithin(rect, 10.0, 5.0, "left-right", 1, false));
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(Bounds(frames[1]), PMRect(100, 100, 150, 120)) << "a at the corner";
    EXPECT_EQ(Bounds(frames[0]), PMRect(160, 100, 210, 120));
    EXPECT_EQ(Bounds(frames[2]), PMRect(220, 100, 270, 130));
    ASSERT_EQ(rows.GetRowCount(), 1);
    EXPECT_EQ(rows.GetRow(0)->Length(), 3);
    // The row's bounds reach down to its tallest frame, the 30 high "c".
    EXPECT_EQ(rows.GetRow(0)->GetBounds(), PMRect(100, 100, 270, 130));

    // Puts the frames back where they were. A new manipulator is used since the items of the first
    // one were made for the layout just undone.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    TBFormattingRuleManipulator columns;
    columns.AddFrame(new FormattingRuleSplineItem(frames[0], PMString("b")));
    columns.AddFrame(new FormattingRuleSplineItem(frames[1], PMString("a")));
    columns.AddFrame(new FormattingRuleSplineItem(frames[2], PMString("c")));
    // The height is 60: "a" and "b" take 20 + 5 + 20 = 45, and "c" would need 80. It starts a
    // second column at 100 + 50 + 10 = 160. The vertical gap separates frames and the horizontal
    // one columns.
    EXPECT_TRUE(columns.AlignWithin(PMRect(100, 100, 400, 160), 10.0, 5.0, "top-bottom", 1, false));
    EXPECT_EQ(Bounds(frames[1]), PMRect(100, 100, 150, 120));
    EXPECT_EQ(Bounds(frames[0]), PMRect(100, 125, 150, 145));
    EXPECT_EQ(Bounds(frames[2]), PMRect(160, 100, 210, 130)) << "a new column beside the widest";
    // For a flow from top to bottom the "rows" counted are the columns.
    EXPECT_EQ(columns.GetRowCount(), 2);
}

TEST_F(TBFormattingRuleLayoutsTest, AFirstFrameWiderThanTheRectangleIsPlacedAllTheSame)
{
    TBFormattingRuleManipulator list;
    const auto frames = Add(list, {PMRect(0, 400, 500, 420), PMRect(0, 500, 50, 520)});
    // The first frame of a row is placed even if it is too wide, here 500 in 300, and the next
    // wraps to 120 + 10 = 130. Position 5 would centre the block, but nothing is shifted, not even
    // down, where 150 points are spare.
    EXPECT_TRUE(list.AlignWithin(PMRect(100, 100, 400, 300), 10.0, 10.0, "left-right", 5, false));
    EXPECT_EQ(Bounds(frames[0]), PMRect(100, 100, 600, 120)) << "not shifted: the block is too wide";
    EXPECT_EQ(Bounds(frames[1]), PMRect(100, 130, 150, 150));

    TBFormattingRuleManipulator tooTall;
    // The second frame does not fit beside the first, and below it the rows would need 100 + 10 +
    // 100 = 210 of the 200 points.
    Add(tooTall, {PMRect(0, 600, 50, 700), PMRect(0, 700, 400, 800)});
    const std::string dump = Dump();
    EXPECT_FALSE(tooTall.AlignWithin(PMRect(100, 100, 400, 300), 10.0, 10.0, "left-right", 1, false));
    EXPECT_EQ(Dump(), dump) << "the second row would pass the bottom";
}

TEST_F(TBFormattingRuleLayoutsTest, KeepingTheOrderKeepsTheVisualRowsAndFailsForOneTooWide)
{
    TBFormattingRuleManipulator list;
    // Two rows as they stand, their names against their places.
    const auto frames =
        Add(list, {PMRect(300, 400, 350, 420), PMRect(200, 402, 240, 430), PMRect(250, 500, 300, 510)}, "abc");
    // The first two frames overlap in height and so form one row, "b" standing left of "a". That
    // row is 28 high, which puts "c" at 28 + 10 = 38. With the last argument true, the direction
    // is not used.
    EXPECT_TRUE(list.AlignWithin(PMRect(0, 0, 200, 200), 10.0, 10.0, "ignored", 1, true));
    EXPECT_EQ(Bounds(frames[1]), PMRect(0, 0, 40, 28));
    EXPECT_EQ(Bounds(frames[0]), PMRect(50, 0, 100, 20));
    EXPECT_EQ(Bounds(frames[2]), PMRect(0, 38, 50, 48));
    ASSERT_EQ(list.GetRowCount(), 2);
    EXPECT_EQ(list.GetRow(0)->Length(), 2);
    EXPECT_EQ(list.GetRow(1)->Length(), 1);

    const std::string dump = Dump();
    TBFormattingRuleManipulator narrow;
    // The names are left empty, as the order comes from the places alone.
    for (const UIDRef& frame : frames) narrow.AddFrame(new FormattingRuleSplineItem(frame, PMString()));
    // The first row needs 40 + 10 + 50 = 100 and has 80. Where a flow would wrap, keeping the
    // order makes the layout fail.
    EXPECT_FALSE(narrow.AlignWithinKeepOrder(PMRect(0, 0, 80, 200), 10.0, 10.0, 1));
    EXPECT_EQ(Dump(), dump) << "a row too wide is never wrapped";
    // An empty list is a success here, in contrast to PositionWithin.
    EXPECT_TRUE(TBFormattingRuleManipulator().AlignWithinKeepOrder(PMRect(0, 0, 80, 200), 10.0, 10.0, 1));
}

TEST_F(TBFormattingRuleLayoutsTest, FittingMakesEqualCellsPerRowAndOneFailureLeavesEverything)
{
    const PMRect rect(100, 100, 400, 200);
    // Three frames share the upper band and the fourth stands below them, so fitting finds rows of
    // three and one. Both halves of the test add frames of their own.
    auto fill = [&](TBFormattingRuleManipulator& list) {
        return Add(list, {PMRect(0, 400, 30, 420), PMRect(40, 400, 70, 420), PMRect(80, 400, 120, 430),
                          PMRect(0, 500, 30, 520)});
    };
    {
        TBFormattingRuleManipulator list;
        fill(list);
        const std::string dump = Dump();
        const int32 steps = Steps();
        // Lets one resize through and fails the second. The failure lasts until the end of this
        // block, so the fitting below it runs undisturbed.
        FailingCommand failing(kResizeItemsCmdBoss, 2);
        EXPECT_FALSE(list.FitWithin(rect, 10.0, 10.0));
        EXPECT_EQ(Dump(), dump) << "the moves and the first resize are taken back";
        EXPECT_EQ(Steps(), steps);
    }
    TBFormattingRuleManipulator list;
    const auto frames = fill(list);
    const int32 steps = Steps();
    EXPECT_TRUE(list.FitWithin(rect, 10.0, 10.0));
    EXPECT_EQ(Steps(), steps + 1);
    // Three cells share 300 - 2 * 10 = 280 across, while the single frame of the second row gets
    // the full 300. Both rows are (100 - 10) / 2 = 45 high.
    const double third = 280.0 / 3.0;
    EXPECT_EQ(Bounds(frames[0]), PMRect(100, 100, 100 + third, 145));
    EXPECT_EQ(Bounds(frames[1]), PMRect(110 + third, 100, 110 + 2 * third, 145));
    EXPECT_EQ(Bounds(frames[2]), PMRect(120 + 2 * third, 100, 400, 145));
    EXPECT_EQ(Bounds(frames[3]), PMRect(100, 155, 400, 200));
}

TEST_F(TBFormattingRuleLayoutsTest, FittedPictureFieldsHaveTheirPictureFittingAppliedAgain)
{
    // A frame showing A1's Photo, whose picture options fill the frame, centred.
    InterfacePtr<ITBProject> project(OpenTestProject(PMString("Products")), IID_ITBPROJECT);
    auto* products = dynamic_cast<TBProject*>(project.get());
    ASSERT_TRUE(products);
    auto* record = new TBRecord("A1");
    auto* photo = new TBField("Photo", "lamp.png");
    record->AddField(photo);
    products->AddRecord(record);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
    definition->SetName(PMString("Photo"));
    definitions->Append(definition);
    // Links the value to its definition, which is where the picture options below are set.
    photo->SetFieldDefinition(definition);
    TBPictureOptions options;
    options.SetImageScale(TBPictureOptions::kScaleFill);
    options.SetImageAlign(TBPictureOptions::kAlignCentre);
    definition->SetPictureOptions(options);

    const UIDRef tagged = Picture(PMRect(0, 400, 40, 420), "tagged");
    const UIDRef plain = Picture(PMRect(50, 400, 90, 420), "plain");
    InterfacePtr<ITBPageItemData> tag(tagged, IID_ITBPAGEITEMDATA);
    ASSERT_TRUE(tag);
    // The tag names the project, the record's key and the field, which together lead back to the
    // Photo field and its options. The second frame has no such tag and stands for a picture
    // placed by hand.
    tag->SetProjectName("Products");
    tag->SetUniqueIdentifier(PMString("A1"));
    tag->SetFieldName("Photo");
    tag->SetType(ITBPageItemData::kFieldFrame);

    TBFormattingRuleManipulator list;
    list.AddFrame(new FormattingRuleSplineItem(tagged, PMString()));
    list.AddFrame(new FormattingRuleSplineItem(plain, PMString()));
    // Two cells of (210 - 10) / 2 = 100 by 50. The untagged picture shows the natural size, 20 by
    // 10; that has the same proportions as the cell, so filling it gives exactly the frame's
    // bounds.
    EXPECT_TRUE(list.FitWithin(PMRect(0, 0, 210, 50), 10.0, 10.0));
    EXPECT_EQ(Bounds(tagged), PMRect(0, 0, 100, 50));
    EXPECT_EQ(Bounds(FrameUtils::GetGraphicContent(tagged)), PMRect(0, 0, 100, 50)) << "filled again";
    EXPECT_EQ(Bounds(plain), PMRect(110, 0, 210, 50));
    EXPECT_EQ(Bounds(FrameUtils::GetGraphicContent(plain)), PMRect(110, 0, 130, 10))
        << "a picture of no field keeps its size at the frame's corner";
}

TEST_F(TBFormattingRuleLayoutsTest, AFrameWithoutHeightIsARowOfItsOwnWhenFitting)
{
    TBFormattingRuleManipulator list;
    const auto frames = Add(list, {PMRect(0, 400, 30, 420), PMRect(40, 400, 70, 420)});
    // A caller's record that no band meets: its own row, so the rows count two.
    list.AddFrame(new FormattingRuleSplineItem(PMRect(0, 900, 30, 900), UIDRef::gNull, PMString("line")));
    // With two rows each is (120 - 10) / 2 = 55 high; if the flat record were not counted, the two
    // frames would get the full 120.
    EXPECT_TRUE(list.FitWithin(PMRect(0, 0, 110, 120), 10.0, 10.0));
    // Rows are numbered from 1 here, so this is the second.
    EXPECT_EQ(list.GetFrame(2)->fRow, 2);
    EXPECT_EQ(Bounds(frames[0]), PMRect(0, 0, 50, 55));
    EXPECT_EQ(Bounds(frames[1]), PMRect(60, 0, 110, 55));
}

TEST_F(TBFormattingRuleLayoutsTest, PackedRowsAreAlignedAndCommittedAsOneStep)
{
    const PMRect rect(0, 0, 200, 300);
    auto fill = [&](TBFormattingRuleManipulator& list) {
        return Add(list, {PMRect(0, 400, 80, 420), PMRect(100, 400, 180, 440), PMRect(0, 500, 80, 520)});
    };
    const std::string dump = Dump();
    {
        TBFormattingRuleManipulator list;
        fill(list);
        // The third move fails, the one of the second row, after both moves of the first have been
        // made.
        FailingCommand failing(kTransformPageItemsCmdBoss, 3);
        EXPECT_FALSE(list.PackIntoRows(rect, 10.0, 10.0, "center", "right"));
    }
    TBFormattingRuleManipulator list;
    const auto frames = fill(list);
    EXPECT_EQ(Bounds(frames[0]), PMRect(0, 400, 80, 420)) << "the first row's moves are taken back too";
    // The first row takes 170 of 200, so centring starts it at 15. The second begins at 40 + 10 =
    // 50 and, as the last line, follows the second keyword to 200 - 80 = 120. Frames within a row
    // keep their tops level.
    EXPECT_TRUE(list.PackIntoRows(rect, 10.0, 10.0, "center", "right"));
    EXPECT_EQ(Bounds(frames[0]), PMRect(15, 0, 95, 20));
    EXPECT_EQ(Bounds(frames[1]), PMRect(105, 0, 185, 40));
    EXPECT_EQ(Bounds(frames[2]), PMRect(120, 50, 200, 70)) << "the last line ends at the right edge";
}

TEST_F(TBFormattingRuleLayoutsTest, APositionedBlockMovesIntoTheSpareRoomOrNotAtAll)
{
    TBFormattingRuleManipulator list;
    const auto frames = Add(list, {PMRect(500, 500, 540, 550), PMRect(560, 500, 600, 530)});
    const int32 steps = Steps();
    // The block spans 100 by 50. In a rectangle 200 by 50 that leaves 100 across and nothing down,
    // so position 5 moves it in by 50. The frames keep their distance of 20 from each other.
    EXPECT_TRUE(list.PositionWithin(PMRect(0, 0, 200, 50), 5));
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(Bounds(frames[0]), PMRect(50, 0, 90, 50)) << "50 across, 0 down";
    EXPECT_EQ(Bounds(frames[1]), PMRect(110, 0, 150, 30));
    EXPECT_TRUE(list.PositionWithin(PMRect(300, 300, 400, 350), 9)) << "an exact fit";
    EXPECT_EQ(Bounds(frames[0]), PMRect(300, 300, 340, 350));

    // One point too narrow, one too low, the codes just outside 1 to 9, and a rectangle without
    // width: each is refused and the frames stay as the last success left them.
    const std::string dump = Dump();
    for (const auto& [rect, position] : std::vector<std::pair<PMRect, int>>{{PMRect(0, 0, 99, 50), 1},
                                                                            {PMRect(0, 0, 200, 49), 5},
                                                                            {PMRect(0, 0, 200, 50), 0},
                                                                            {PMRect(0, 0, 200, 50), 10},
                                                                            {PMRect(0, 0, 0, 50), 1}}) {
        EXPECT_FALSE(list.PositionWithin(rect, position)) << rect << " " << position;
    }
    EXPECT_EQ(Dump(), dump);
    // With no frames there is no block to place, and the answer is false.
    EXPECT_FALSE(TBFormattingRuleManipulator().PositionWithin(PMRect(0, 0, 200, 50), 1));
}

TEST_F(TBFormattingRuleLayoutsTest, EdgesLineUpWithTheUnionOfAllFrames)
{
    TBFormattingRuleManipulator list;
    const auto frames = Add(list, {PMRect(0, 400, 40, 420), PMRect(50, 380, 90, 450), PMRect(100, 410, 140, 415)});
    // The union is 0..140 by 380..450. Code 4 brings the bottoms to 450, and the frame that
    // already ends there stays.
    EXPECT_TRUE(list.AlignFrames(4));
    EXPECT_EQ(Bounds(frames[0]), PMRect(0, 430, 40, 450));
    EXPECT_EQ(Bounds(frames[1]), PMRect(50, 380, 90, 450));
    EXPECT_EQ(Bounds(frames[2]), PMRect(100, 445, 140, 450));
    // Code 1 centres across on the middle of the union, 70, so a frame 40 wide runs from 50 to 90.
    // The heights reached by the earlier call are kept.
    EXPECT_TRUE(list.AlignFrames(1));
    EXPECT_EQ(Bounds(frames[0]), PMRect(50, 430, 90, 450));
    const std::string dump = Dump();
    EXPECT_TRUE(list.AlignFrames(7)) << "an unknown code commits the frames where they are";
    EXPECT_EQ(Dump(), dump);
}

// ---- Against the python3 reference.

struct ReferenceCase {
    // One of "flow", "keeporder", "fit" or "position"; it selects the function that is called and
    // is written to the script's input.
    std::string fLayout;
    PMRect fRect;
    double fHGap = 0, fVGap = 0;
    // Read by "flow" alone.
    std::string fDirection = "left-right";
    // A code from 1 to 9, used by the layouts other than "fit".
    int fPosition = 1;
    // Label and starting bounds of each frame, in the order they are added and in which the
    // script's results are read back.
    std::vector<std::pair<std::string, PMRect>> fFrames;
};

// Writes a frame as label, left, top, right, bottom, the same order in which the comparison reads
// the expected values.
std::string Row(const std::string& label, const PMRect& r)
{
    std::ostringstream line;
    line.precision(12);
    line << label << " " << r.Left() << " " << r.Top() << " " << r.Right() << " " << r.Bottom() << "\n";
    return line.str();
}

TEST_F(TBFormattingRuleLayoutsTest, LayoutsOverRandomRectanglesAgreeWithTheReference)
{
    // A fixed seed repeats the cases from run to run. The distributions and the shuffle are left
    // to the standard library, though, so another library may draw other cases.
    std::mt19937 random(85121);
    // A whole number from `low` to `high`, both included, returned as a double.
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random) * 1.0; };
    const char* const layouts[] = {"flow", "keeporder", "fit", "position"};
    std::vector<ReferenceCase> cases;
    std::ofstream input(fSandbox / "cases.txt");
    input.precision(12);
    for (int n = 0; n < 64; ++n) {
        ReferenceCase c;
        // Sixteen cases of each layout.
        c.fLayout = layouts[n % 4];
        c.fRect = PMRect(between(-50, 50), between(-50, 50), 0, 0);
        // Right and bottom are set from the corner drawn above, so the rectangle has a positive
        // size even where that corner is negative.
        c.fRect.Right() = c.fRect.Left() + between(150, 400);
        c.fRect.Bottom() = c.fRect.Top() + between(100, 300);
        c.fHGap = between(0, 12);
        c.fVGap = between(0, 12);
        // Changes every four cases, so each layout, and with it the flow that reads it, gets both
        // directions eight times.
        c.fDirection = n % 8 < 4 ? "left-right" : "top-bottom";
        c.fPosition = static_cast<int>(between(1, 9));
        // Frames in bands 100 apart, so that every pair compares one way in the visual order.
        const int count = static_cast<int>(between(1, 7));
        // Seven labels for at most seven frames, shuffled so that the order by name has nothing to
        // do with the places.
        std::string labels = "abcdefg";
        std::shuffle(labels.begin(), labels.end(), random);
        for (int i = 0; i < count; ++i) {
            // Tops in a band differ by 10 at most and heights are 20 or more, so frames of one
            // band do overlap. The lowest end in a band is 10 + 60 = 70 below its start, short of
            // the next band at 100.
            const double top = 1000 + 100 * between(0, 2) + between(0, 10);
            const double left = 1000 + between(0, 300);
            c.fFrames.push_back(
                {std::string(1, labels[i]), PMRect(left, top, left + between(10, 120), top + between(20, 60))});
        }
        // A header line with the layout and its parameters, followed by one line for each frame;
        // the next "case" line ends the list.
        input << "case " << c.fLayout << " " << c.fRect.Left() << " " << c.fRect.Top() << " " << c.fRect.Right() << " "
              << c.fRect.Bottom() << " " << c.fHGap << " " << c.fVGap << " " << c.fDirection << " " << c.fPosition
              << "\n";
        for (const auto& [label, bounds] : c.fFrames) input << Row(label, bounds);
        cases.push_back(c);
    }
    // Closed so that everything is on disk before the script opens the file.
    input.close();
    const auto script = fSandbox / "rule_layouts_reference.py";
    // The temporary stream is closed at the end of this statement, which leaves the script
    // complete for the command below.
    std::ofstream(script) << kRuleLayoutsReference;
    // The paths are in single quotes, so a sandbox path with spaces stays one argument.
    const std::string command = "python3 '" + script.string() + "' '" + (fSandbox / "cases.txt").string() + "' '" +
                                (fSandbox / "expected.txt").string() + "'";
    // A missing python3 or an error in the script ends the test here, since there would be nothing
    // to compare with.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream expected(fSandbox / "expected.txt");

    int failed = 0;
    for (size_t n = 0; n < cases.size(); ++n) {
        const ReferenceCase& c = cases[n];
        // Adds the case number and the layout to the failure messages, as all cases share the same
        // checks.
        SCOPED_TRACE("case " + std::to_string(n) + " " + c.fLayout);
        TBFormattingRuleManipulator list;
        std::vector<UIDRef> frames;
        for (const auto& [label, bounds] : c.fFrames) {
            frames.push_back(Frame(bounds, label.c_str()));
            list.AddFrame(new FormattingRuleSplineItem(frames.back(), PMString(label.c_str())));
        }
        bool done = false;
        if (c.fLayout == "flow")
            done = list.AlignWithin(c.fRect, c.fHGap, c.fVGap, c.fDirection, c.fPosition, false);
        else if (c.fLayout == "keeporder")
            done = list.AlignWithinKeepOrder(c.fRect, c.fHGap, c.fVGap, c.fPosition);
        else if (c.fLayout == "fit")
            done = list.FitWithin(c.fRect, c.fHGap, c.fVGap);
        else
            done = list.PositionWithin(c.fRect, c.fPosition);

        std::string verdict;
        expected >> verdict;
        // The expected file holds a verdict for each case and then one line for each of its
        // frames. Every value has to be read even if the layout failed, or the following cases
        // would be compared with the wrong lines.
        EXPECT_EQ(done ? "ok" : "fail", verdict);
        if (!done) ++failed;
        for (const UIDRef& frame : frames) {
            std::string label;
            double l, t, r, b;
            expected >> label >> l >> t >> r >> b;
            const PMRect now = Bounds(frame);
            // Compared with a tolerance: centred blocks and fitted cells give fractions, and the
            // expected values have passed through text.
            EXPECT_NEAR(ToDouble(now.Left()), l, 1e-6) << label;
            EXPECT_NEAR(ToDouble(now.Top()), t, 1e-6) << label;
            EXPECT_NEAR(ToDouble(now.Right()), r, 1e-6) << label;
            EXPECT_NEAR(ToDouble(now.Bottom()), b, 1e-6) << label;
        }
        // The next case starts from a document without this one's frames.
        UIDList made(DB());
        for (const UIDRef& frame : frames) made.Append(frame.GetUID());
        InterfacePtr<ICommand> remove(PageItemCommandUtils::CreateDeleteCmd(made));
        ASSERT_EQ(CmdUtils::ProcessCommand(remove), kSuccess);
    }
    // Both outcomes are exercised.
    EXPECT_GT(failed, 0);
    // Fewer than 50 of the 64 cases may fail, so at least 15 succeed and compare frames that were
    // laid out.
    EXPECT_LT(failed, 50);
}

}  // namespace
