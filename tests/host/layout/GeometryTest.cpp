// Geometry: bounds in every space and of both kinds, resizing about reference points,
// scaling, moving and turning items, and the spreads' places on the pasteboard.

#include "GeometryTestFixture.h"

#include "layout/IGeometry.h"
#include "layout/IGraphicAttributeUtils.h"
#include "layout/IHierarchy.h"
#include "layout/IPasteboardUtils.h"
#include "layout/PageCommandUtils.h"
#include "layout/PageItemCommandUtils.h"
#include "layout/ISetMatrixCmdData.h"
#include "layout/ITransformFacade.h"

#include <cmath>

namespace {

using Transform::TransformOrigin;
using Transform::TransformValue;

UIDList One(const UIDRef& item)
{
    return UIDList(item);
}

// The size and the reference point are measured on the box of `kind` in pasteboard space. The
// result is saved before the global error code is cleared, so a test can expect a failure here and
// leave no error behind for the commands after it.
ErrorCode ResizeTo(const UIDRef& item, PMRect::PointIndex point, PMReal width, PMReal height,
                   Geometry::BoundsKind kind = Geometry::kPathBounds)
{
    const ErrorCode result = Utils<IGeometryFacade>()->ResizeItems(One(item), Transform::PasteboardCoordinates(), kind,
                                                                   TransformOrigin::FromPointIndex(point),
                                                                   Geometry::ResizeValue::To(width, height));
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

// Clears the error state as ResizeTo does. The default origin serves the moves and the pure
// translation matrix, whose result does not depend on a fixed point; the tests that scale or turn
// name their own.
ErrorCode TransformBy(const UIDRef& item, const TransformValue& value,
                      const TransformOrigin& origin = TransformOrigin())
{
    const ErrorCode result =
        Utils<ITransformFacade>()->TransformItems(One(item), Transform::PasteboardCoordinates(), origin, value);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

}  // namespace

TEST_F(GeometryTest, ResizeKeepsEachReferencePointWhereItWas)
{
    struct Case {
        PMRect::PointIndex point;
        PMRect expected;
    };
    // A 50 x 20 frame at (100, 100) becomes 100 x 40.
    const Case cases[] = {
        {PMRect::kTopLeft, PMRect(100, 100, 200, 140)},   {PMRect::kTopCenter, PMRect(75, 100, 175, 140)},
        {PMRect::kTopRight, PMRect(50, 100, 150, 140)},   {PMRect::kLeftCenter, PMRect(100, 90, 200, 130)},
        {PMRect::kCenter, PMRect(75, 90, 175, 130)},      {PMRect::kRightCenter, PMRect(50, 90, 150, 130)},
        {PMRect::kBottomLeft, PMRect(100, 80, 200, 120)}, {PMRect::kBottomCenter, PMRect(75, 80, 175, 120)},
        {PMRect::kBottomRight, PMRect(50, 80, 150, 120)},
    };
    NewDocument();
    for (const Case& c : cases) {
        const UIDRef frame = Spline(PMRect(100, 100, 150, 120));
        const std::string before = Dump();
        ASSERT_EQ(ResizeTo(frame, c.point, 100, 40), kSuccess) << c.point;
        // The reference point keeps its coordinates and the new size spreads from it: for
        // kRightCenter, (150, 110) stays, so left = 150 - 100 = 50 and top = 110 - 40 / 2 = 90.
        EXPECT_EQ(Bounds(frame), c.expected) << "reference point " << c.point;
        ExpectUndoRedo(before, Dump());
    }
}

TEST_F(GeometryTest, ResizeOfOneSideOrByFactors)
{
    NewDocument();
    const UIDRef frame = Spline(PMRect(100, 100, 150, 120));
    auto* facade = Utils<IGeometryFacade>().get();
    ASSERT_EQ(
        facade->ResizeItems(One(frame), Transform::PasteboardCoordinates(), Geometry::kPathBounds,
                            TransformOrigin::FromPointIndex(PMRect::kRightCenter), Geometry::ResizeValue::ToWidth(80)),
        kSuccess);
    // ToWidth leaves the height at 20; the right edge stays at 150, so left becomes 150 - 80 = 70.
    EXPECT_EQ(Bounds(frame), PMRect(70, 100, 150, 120));
    ASSERT_EQ(facade->ResizeItems(One(frame), Transform::PasteboardCoordinates(), Geometry::kPathBounds,
                                  TransformOrigin::At(PMPoint(70, 100)), Geometry::ResizeValue::By(0.5, 3)),
              kSuccess);
    // The fixed point (70, 100) is now the frame's top left corner: 80 * 0.5 = 40 gives right 110,
    // and 20 * 3 = 60 gives bottom 160.
    EXPECT_EQ(Bounds(frame), PMRect(70, 100, 110, 160));
    // Its inner space keeps the path centred on the origin; the matrix takes the place.
    EXPECT_EQ(Bounds(frame, Transform::InnerCoordinates()), PMRect(-20, -30, 20, 30));
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DB()), 2);
}

TEST_F(GeometryTest, OuterStrokeBoundsFollowTheStrokeAndItsAlignment)
{
    struct Case {
        const char* name;
        IPathGeometry::PathKind kind;
        PMRect bounds;
        // How far the stroke reaches past a closed path follows from the alignment: half the
        // weight when centred, nothing inside, the full weight outside. With weight 4 that is 2, 0
        // and 4 points on each side.
        PMReal weight;
        IGraphicStyle::StrokeAlignment alignment;
        PMRect expected;
    };
    const Case cases[] = {
        {"centred", IPathGeometry::kRectangle, PMRect(100, 100, 200, 150), 4, IGraphicStyle::kStrokeCentered,
         PMRect(98, 98, 202, 152)},
        {"inside", IPathGeometry::kRectangle, PMRect(100, 100, 200, 150), 4, IGraphicStyle::kStrokeInside,
         PMRect(100, 100, 200, 150)},
        {"outside", IPathGeometry::kRectangle, PMRect(100, 100, 200, 150), 4, IGraphicStyle::kStrokeOutside,
         PMRect(96, 96, 204, 154)},
        {"oval as its box", IPathGeometry::kOval, PMRect(100, 100, 200, 150), 2, IGraphicStyle::kStrokeCentered,
         PMRect(99, 99, 201, 151)},
        // A line's stroke is centred on it whatever the alignment, and ends square.
        {"horizontal line", IPathGeometry::kLine, PMRect(100, 100, 200, 100), 2, IGraphicStyle::kStrokeOutside,
         PMRect(100, 99, 200, 101)},
        {"vertical line", IPathGeometry::kLine, PMRect(100, 100, 100, 200), 4, IGraphicStyle::kStrokeCentered,
         PMRect(98, 100, 102, 200)},
    };
    NewDocument();
    Utils<IGraphicAttributeUtils> strokes;
    for (const Case& c : cases) {
        const UIDRef item = Spline(c.bounds, c.kind);
        ASSERT_EQ(Run(strokes->CreateStrokeWeightCmd(One(item), c.weight)), kSuccess) << c.name;
        ASSERT_EQ(Run(strokes->CreateStrokeAlignmentCmd(One(item), c.alignment)), kSuccess) << c.name;
        EXPECT_EQ(Bounds(item), c.bounds) << c.name << ": the path";
        EXPECT_EQ(Bounds(item, Transform::PasteboardCoordinates(), Geometry::kOuterStrokeBounds), c.expected) << c.name;
    }

    // A diagonal line 30-40-50 with a 10 point stroke: the stroke's corners lie 5 points off it.
    const UIDRef diagonal = Spline(PMRect(0, 0, 30, 40), IPathGeometry::kLine);
    // The line runs along (0.6, 0.8), so the direction across it is (0.8, -0.6). Half the weight,
    // 5, puts the corners 4 points off in x and 3 in y: from -4 to 34 and from -3 to 43. The
    // square ends add nothing along the line.
    ASSERT_EQ(Run(strokes->CreateStrokeWeightCmd(One(diagonal), 10)), kSuccess);
    ExpectRect(Bounds(diagonal, Transform::PasteboardCoordinates(), Geometry::kOuterStrokeBounds),
               PMRect(-4, -3, 34, 43));
}

TEST_F(GeometryTest, StrokesAreSetByUndoableCommandsAndRead)
{
    NewDocument();
    const UIDRef item = Spline(PMRect(10, 10, 20, 20));
    Utils<IGraphicAttributeUtils> strokes;
    const std::string before = Dump();
    ASSERT_EQ(Run(strokes->CreateStrokeWeightCmd(One(item), 3)), kSuccess);
    PMReal weight;
    ASSERT_EQ(strokes->GetStrokeWeight(item, &weight), kSuccess);
    EXPECT_EQ(weight, 3.0);
    EXPECT_NE(Dump().find("spline uid " + std::to_string(item.GetUID().Get()) + " bounds 10 10 20 20 stroke 3\n"),
              std::string::npos)
        << Dump();
    ExpectUndoRedo(before, Dump());
    // The command refuses a weight below zero, while the getter reports an item without a stroke
    // through its return value; `weight` is not read after that.
    EXPECT_EQ(Run(strokes->CreateStrokeWeightCmd(One(item), -1)), kFailure);
    EXPECT_EQ(strokes->GetStrokeWeight(UIDRef(DB(), DB()->GetRootUID()), &weight), kFailure) << "no stroke there";
}

TEST_F(GeometryTest, ResizeOnOuterStrokeBoundsLeavesRoomForTheStroke)
{
    NewDocument();
    const UIDRef frame = Spline(PMRect(100, 100, 150, 120));
    ASSERT_EQ(Run(Utils<IGraphicAttributeUtils>()->CreateStrokeWeightCmd(One(frame), 4)), kSuccess);
    // With a centred stroke of 4, the outer box starts as (98, 98, 152, 122). Its corner (98, 98)
    // is the one that stays, and this box, not the path, becomes 100 x 40.
    ASSERT_EQ(ResizeTo(frame, PMRect::kTopLeft, 100, 40, Geometry::kOuterStrokeBounds), kSuccess);
    EXPECT_EQ(Bounds(frame, Transform::PasteboardCoordinates(), Geometry::kOuterStrokeBounds),
              PMRect(98, 98, 198, 138));
    // The stroke keeps its weight, so the path gives up 2 points on each side: 100 - 4 = 96 wide
    // and 40 - 4 = 36 high.
    EXPECT_EQ(Bounds(frame), PMRect(100, 100, 196, 136));
}

TEST_F(GeometryTest, TurnedItemsMeasureTheBoxRoundTheirCorners)
{
    NewDocument();
    const UIDRef frame = Spline(PMRect(150, 175, 250, 225));  // 100 x 50 round (200, 200)
    ASSERT_EQ(TransformBy(frame, TransformValue::RotateBy(45), TransformOrigin::FromPointIndex(PMRect::kCenter)),
              kSuccess);
    // At 45 degrees the half width and half height both count in each direction: (50 + 25) /
    // sqrt(2), about 53.03, so the box is a square.
    const double half = 75.0 / std::sqrt(2.0);
    ExpectRect(Bounds(frame), PMRect(200 - half, 200 - half, 200 + half, 200 + half));
    EXPECT_NE(Dump().find(" angle 45"), std::string::npos) << Dump();
    // The path itself is unchanged in the item's own space.
    EXPECT_EQ(Bounds(frame, Transform::InnerCoordinates()), PMRect(-50, -25, 50, 25));

    // Turned by a quarter, resizing in pasteboard space is exact: its height on the page is its width.
    const UIDRef quarter = Spline(PMRect(100, 100, 200, 150));
    ASSERT_EQ(TransformBy(quarter, TransformValue::RotateBy(90), TransformOrigin::FromPointIndex(PMRect::kTopLeft)),
              kSuccess);
    // Positive angles turn counterclockwise as seen on the page, where y grows downwards: the side
    // that ran right from (100, 100) now runs up to y = 0.
    ExpectRect(Bounds(quarter), PMRect(100, 0, 150, 100));
    ASSERT_EQ(ResizeTo(quarter, PMRect::kBottomLeft, 60, 200), kSuccess);
    ExpectRect(Bounds(quarter), PMRect(100, -100, 160, 100));
    // The 200 points of height on the pasteboard are the item's own width and the 60 of width its
    // own height, so the inner box is 200 x 60 round the origin.
    ExpectRect(Bounds(quarter, Transform::InnerCoordinates()), PMRect(-100, -30, 100, 30));

    // Unequal factors on a 45 degree item grow it along its own sides.
    ASSERT_EQ(Utils<IGeometryFacade>()->ResizeItems(
                  One(frame), Transform::PasteboardCoordinates(), Geometry::kPathBounds,
                  TransformOrigin::FromPointIndex(PMRect::kCenter), Geometry::ResizeValue::By(2, 1)),
              kSuccess);
    // The item's own width doubles from 100 to 200 and its height stays 50. Applying the factors
    // along the pasteboard's axes would shear the rectangle instead.
    ExpectRect(Bounds(frame, Transform::InnerCoordinates()), PMRect(-100, -25, 100, 25));
}

TEST_F(GeometryTest, ScalingDoublesTheFrameAndWhatItHolds)
{
    NewDocument();
    const UIDRef frame = Spline(PMRect(100, 100, 150, 120));
    const UIDRef image = FrameUtils::CreateImageItem(DB(), 50, 20);
    ASSERT_EQ(Run(FrameUtils::CreatePlaceItemInFrameCmd(image, frame)), kSuccess);
    CmdUtils::DiscardHistory(DB());
    const std::string before = Dump();

    ASSERT_EQ(TransformBy(frame, TransformValue::ScaleBy(2, 2), TransformOrigin::At(PMPoint(100, 100))), kSuccess);
    EXPECT_EQ(Bounds(frame), PMRect(100, 100, 200, 140));
    EXPECT_EQ(Bounds(image), PMRect(100, 100, 200, 140)) << "the content goes along";
    // The frame's matrix took the scale and the image's did not, so the image measured in its
    // parent still fills the 50 x 20 box round the frame's origin.
    EXPECT_EQ(Bounds(image, Transform::ParentCoordinates()), PMRect(-25, -10, 25, 10)) << "unchanged in its frame";
    ExpectUndoRedo(before, Dump());

    // "Scale to" sets the item's own scale: back to 100%, about the same corner.
    ASSERT_EQ(TransformBy(frame, TransformValue::ScaleTo(1, 1), TransformOrigin::FromPointIndex(PMRect::kTopLeft)),
              kSuccess);
    // The frame stood at scale 2, so setting 1 halves it; scaling by 1 would have left it at 100 x
    // 40.
    EXPECT_EQ(Bounds(frame), PMRect(100, 100, 150, 120));
    ASSERT_EQ(TransformBy(frame, TransformValue::TranslateBy(10, -5)), kSuccess);
    EXPECT_EQ(Bounds(frame), PMRect(110, 95, 160, 115));
    // This matrix is applied on top of the present placement: 95 + 7 = 102. The command of
    // kSetTransformMatrixCmdBoss replaces the placement instead.
    ASSERT_EQ(TransformBy(frame, TransformValue::Matrix(PMMatrix(1, 0, 0, 1, 0, 7))), kSuccess);
    EXPECT_EQ(Bounds(frame), PMRect(110, 102, 160, 122));
}

TEST_F(GeometryTest, SetMatrixCommandGivesItemsTheirInnerToParentMatrix)
{
    NewDocument();
    const UIDRef a = Spline(PMRect(0, 0, 10, 10));
    const UIDRef b = Spline(PMRect(0, 0, 20, 20));
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetTransformMatrixCmdBoss));
    InterfacePtr<ISetMatrixCmdData> data(command, IID_ISETMATRIXCMDDATA);
    ASSERT_TRUE(data);
    // Matrices go to the items by position, so this list and the item list must have the same
    // order. The paths lie round their inner origin: -5 to 5 moved by 100 gives 95 to 105, and -10
    // to 10 doubled and moved by 50 gives 30 to 70.
    data->Set(K2Vector<PMMatrix>{PMMatrix(1, 0, 0, 1, 100, 100), PMMatrix(2, 0, 0, 2, 50, 50)});
    UIDList items(a);
    items.Append(b.GetUID());
    command->SetItemList(items);
    const std::string before = Dump();
    ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    EXPECT_EQ(Bounds(a), PMRect(95, 95, 105, 105));
    EXPECT_EQ(Bounds(b), PMRect(30, 30, 70, 70));
    ExpectUndoRedo(before, Dump());
}

TEST_F(GeometryTest, FailingResizeChangesNoItemOfItsList)
{
    NewDocument();
    const UIDRef frame = Spline(PMRect(100, 100, 150, 120));
    const std::string before = Dump();
    EXPECT_EQ(ResizeTo(frame, PMRect::kTopLeft, -10, 40), kFailure);
    UIDList withoutGeometry(frame);
    // The root has no geometry and stands after a frame that could be resized. The unchanged dump
    // shows that the frame is not left resized when the second item fails.
    withoutGeometry.Append(DB()->GetRootUID());
    EXPECT_NE(Utils<IGeometryFacade>()->ResizeItems(withoutGeometry, Transform::PasteboardCoordinates(),
                                                    Geometry::kPathBounds, TransformOrigin(),
                                                    Geometry::ResizeValue::To(10, 10)),
              kSuccess);
    // The call above bypasses ResizeTo, so the error code is cleared by hand.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DB()), 0);
    EXPECT_EQ(Bounds(UIDRef(DB(), DB()->GetRootUID())), kEmptyRect);
}

TEST_F(GeometryTest, SpreadsLieOneBelowTheOtherOnThePasteboard)
{
    NewDocument(3);  // three spreads of one 612 x 792 page
    const UIDRef frame = Spline(PMRect(36, 36, 136, 86), IPathGeometry::kRectangle, 2);
    // Each spread takes its page and 36 points above and below: 864 points down the pasteboard.
    EXPECT_EQ(Bounds(frame, Transform::SpreadCoordinates()), PMRect(36, 36, 136, 86));
    // Page 2 lies on the third spread, 2 * 864 = 1728 points down: 36 + 1728 = 1764 and 86 + 1728
    // = 1814.
    EXPECT_EQ(Bounds(frame), PMRect(36, 1764, 136, 1814));
    EXPECT_EQ(Bounds(Page(1)), PMRect(0, 864, 612, 1656));
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    const UIDRef spread(DB(), hierarchy->GetSpreadUID());
    // This is the page's box grown by 36 points on each side: the top is 1728 - 36 = 1692 and the
    // bottom 1728 + 792 + 36 = 2556.
    EXPECT_EQ(Bounds(spread), PMRect(-36, 1692, 648, 2556)) << "the spread's share of the pasteboard";
    EXPECT_EQ(Bounds(frame, Transform::ParentCoordinates()), PMRect(36, 36, 136, 86)) << "its parent is a layer";

    struct Case {
        PMPoint point;
        int32 spread;
    };
    // The spreads' shares meet at y = 828 and y = 1692. The x coordinate plays no part, as -500
    // shows; points past either end go to the first or last spread, and a point exactly on the
    // border at 828 belongs to the upper one.
    const Case cases[] = {{PMPoint(300, 400), 0},  {PMPoint(300, 1000), 1},  {PMPoint(-500, 1000), 1},
                          {PMPoint(300, 9000), 2}, {PMPoint(300, -9000), 0}, {PMPoint(300, 828), 0}};
    InterfacePtr<ISpreadList> spreads(DB(), DB()->GetRootUID(), IID_ISPREADLIST);
    Utils<IPasteboardUtils> pasteboard;
    for (const Case& c : cases) {
        EXPECT_EQ(pasteboard->GetSpreadNearestPoint(DB(), c.point).GetUID(), spreads->GetNthSpreadUID(c.spread))
            << c.point;
    }
    EXPECT_EQ(pasteboard->GetSpreadNearestPoint(nullptr, PMPoint()), UIDRef::gNull);
}

// The places are kept between questions: spreads added, deleted, undone and redone before a
// frame's spread, and a page grown on one of them, move it at once, and only those move it.
TEST_F(GeometryTest, ASpreadsPlaceFollowsTheSpreadsAndPagesBeforeIt)
{
    NewDocument(3);
    const UIDRef frame = Spline(PMRect(36, 36, 136, 86), IPathGeometry::kRectangle, 2);
    const UIDRef document(DB(), DB()->GetRootUID());
    ASSERT_EQ(Bounds(frame), PMRect(36, 1764, 136, 1814));

    InterfacePtr<ICommand> added(PageCommandUtils::CreateNewSpreadCmd(document, 1, 0));
    ASSERT_EQ(CmdUtils::ProcessCommand(added), kSuccess);
    EXPECT_EQ(Bounds(frame), PMRect(36, 2628, 136, 2678)) << "one spread more above it";
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    // Undo and Redo change the row of spreads without a new command being processed, so places
    // kept from earlier questions must not outlive them either.
    EXPECT_EQ(Bounds(frame), PMRect(36, 1764, 136, 1814));
    ASSERT_EQ(CmdUtils::Redo(DB()), kSuccess);
    EXPECT_EQ(Bounds(frame), PMRect(36, 2628, 136, 2678));
    // Spline also discards the history, so the added spread can no longer be undone and the
    // deletion below becomes the step that the last Undo reaches.
    const UIDRef above = Spline(PMRect(0, 0, 10, 10), IPathGeometry::kRectangle, 0);
    EXPECT_EQ(Bounds(frame), PMRect(36, 2628, 136, 2678)) << "a frame above it moves nothing";

    InterfacePtr<IHierarchy> aboveHierarchy(above, IID_IHIERARCHY);
    const UIDRef added0(DB(), aboveHierarchy->GetSpreadUID());
    InterfacePtr<ICommand> deleted(PageCommandUtils::CreateDeleteSpreadCmd(UIDList(added0)));
    ASSERT_EQ(CmdUtils::ProcessCommand(deleted), kSuccess);
    EXPECT_EQ(Bounds(frame), PMRect(36, 1764, 136, 1814));

    // A page 100 points taller on the first spread: the spreads below it lie 100 points lower.
    InterfacePtr<IGeometry> page(Page(0), IID_IGEOMETRY);
    // Set straight on the interface and not through a command, so the later Undo passes it by.
    // Page(0) is the first page left after the deletion.
    page->SetPathBoundingBox(PMRect(0, 0, 612, 892));
    EXPECT_EQ(Bounds(frame), PMRect(36, 1864, 136, 1914));
    EXPECT_EQ(Bounds(Page(1)), PMRect(0, 964, 612, 1756));
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    // Undo takes back the deletion but not the growth: the three spreads before the frame take 864
    // + 964 + 864 = 2692 points, and 36 more give 2728.
    EXPECT_EQ(Bounds(frame), PMRect(36, 2728, 136, 2778)) << "the spread deleted is back, the page keeps its size";
}

TEST_F(GeometryTest, GroupsMeasureTheirMembersAndScaleWhenResized)
{
    NewDocument();
    const UIDRef left = Spline(PMRect(100, 100, 150, 120));
    const UIDRef right = Spline(PMRect(200, 110, 220, 140));
    ASSERT_EQ(Run(Utils<IGraphicAttributeUtils>()->CreateStrokeWeightCmd(One(right), 2)), kSuccess);
    UIDList members(left);
    members.Append(right.GetUID());
    // Held in an InterfacePtr and not passed to Run, because the item list is read from the
    // command after processing, when it holds the new group.
    InterfacePtr<ICommand> group(PageItemCommandUtils::CreateGroupCmd(members));
    ASSERT_EQ(CmdUtils::ProcessCommand(group), kSuccess);
    const UIDRef made = group->GetItemList()->GetRef(0);
    EXPECT_EQ(Bounds(made), PMRect(100, 100, 220, 140));
    // The centred stroke of 2 on the right frame adds 1 point at the group's right and bottom
    // edges, which that frame sets.
    EXPECT_EQ(Bounds(made, Transform::PasteboardCoordinates(), Geometry::kOuterStrokeBounds), PMRect(100, 100, 221, 141))
        << "its members' strokes show";

    // A group is scaled: its members keep their places in it.
    const PMRect inGroup = Bounds(right, Transform::ParentCoordinates());
    // 240 / 120 and 80 / 40 both give the factor 2 about (100, 100), so the right frame's left
    // edge goes to 100 + 100 * 2 = 300 and its top to 100 + 10 * 2 = 120.
    ASSERT_EQ(ResizeTo(made, PMRect::kTopLeft, 240, 80), kSuccess);
    EXPECT_EQ(Bounds(made), PMRect(100, 100, 340, 180));
    EXPECT_EQ(Bounds(right), PMRect(300, 120, 340, 180));
    EXPECT_EQ(Bounds(right, Transform::ParentCoordinates()), inGroup);
}
