// How content sits in its frame and how big frames are: fitting, crops, offsets and resizing,
// each observed on the document and on the undo steps the commands made.

#include "ModelHostTest.h"
#include "TBGraphicUtils.h"

#include "../../host/base/ImageFiles.h"

#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/FrameUtils.h"
#include "layout/IGeometry.h"
#include "layout/IGraphicAttributeUtils.h"
#include "layout/IGraphicAttributes.h"
#include "layout/IPageList.h"
#include "layout/LayoutIDs.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"

namespace {

// Runs the fitting, crop, offset and resize calls on a frame 200 wide and 100 high whose corner
// stands at (10, 10), and reads the geometry back. Place and Apply bring the frame into a starting
// state, Crop and Content look at the result, and Steps tells a call that issued a command from
// one that had nothing to do. Step counts are taken after the setup commands, since those add
// steps of their own. The corner away from the origin keeps offsets within the frame distinct from
// positions on the page.
class TBGraphicFittingTest : public ModelHostTest {
protected:
    TBGraphicFittingTest() : ModelHostTest("graphicfitting") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        // The document has to exist before DB() is used, as DB() reads it from fDocument.
        fDocument = DocumentBuilder().Build();
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        fLayer = PageItemUtils::GetPageItemParent(UIDRef(DB(), pages->GetNthPageUID(0)));
        fFrame = FrameUtils::CreateSpline(fLayer, PMRect(10, 10, 210, 110));
    }
    IDataBase* DB() const { return fDocument.GetDataBase(); }
    int32 Steps() const { return CmdUtils::GetUndoStepCount(DB()); }
    void Place(uint32 width, uint32 height)
    {
        ImageFiles::Write(fSandbox / "picture.png", ImageFiles::PNG(width, height));
        // A failed ASSERT leaves this helper alone and not the test, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(TBGraphicUtils::ImportGraphic(fFrame, IDFile(fSandbox / "picture.png"), 0, nullptr), 1);
    }
    void Apply(ClassID attribute, const PMReal& value)
    {
        InterfacePtr<ICommand> command(
            Utils<IGraphicAttributeUtils>()->CreateRealAttributeCmd(UIDList(fFrame), attribute, value));
        ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    }
    PMReal Crop(ClassID attribute) const
    {
        InterfacePtr<IGraphicAttributes> attributes(fFrame, IID_IGRAPHICATTRIBUTES);
        // The -1 remains if GetReal writes nothing, so a missing crop cannot pass for a crop of
        // 0.0.
        PMReal value = -1;
        attributes->GetReal(attribute, value);
        return value;
    }
    UIDRef Content() const
    {
        UIDRef content;
        TBGraphicUtils::GetContentUIDRef(fFrame, content);
        return content;
    }

    UIDRef fDocument;
    UIDRef fLayer;
    UIDRef fFrame;
};

TEST_F(TBGraphicFittingTest, AnEmptyFrameHasNothingToFitAndIssuesNoCommand)
{
    const int32 steps = Steps();
    // The fitting calls answer 1 for done and 0 for nothing done, while ApplyImageOffset answers
    // kSuccess or 1 for a failure. The two kinds of result must not be read alike.
    EXPECT_EQ(TBGraphicUtils::FitContentProportionally(fFrame, 1), 0);
    EXPECT_EQ(TBGraphicUtils::FillContentProportionally(fFrame, 0), 0);
    EXPECT_EQ(Steps(), steps);
}

TEST_F(TBGraphicFittingTest, FillingCoversTheFrameAndFittingShowsAllOfTheImage)
{
    ASSERT_NO_FATAL_FAILURE(Place(100, 100));
    // A square image needs a side of 200 to cover the width and 100 to cover the height. Filling
    // takes the larger, so the height overflows and y is (100 - 200) / 2 = -50.
    ASSERT_EQ(TBGraphicUtils::FillContentProportionally(fFrame, 1), 1);
    PMReal x, y;
    ASSERT_EQ(TBGraphicUtils::GetImageOffsets(fFrame, Content(), x, y), 1);
    EXPECT_EQ(PMPoint(x, y), PMPoint(0, -50)) << "200 x 200, centred on the 200 x 100 frame";
    // Fitting takes the smaller side, 100, which leaves (200 - 100) / 2 = 50 on the left. It
    // starts from the filled state, so it must shrink the image again.
    ASSERT_EQ(TBGraphicUtils::FitContentProportionally(fFrame, 1), 1);
    ASSERT_EQ(TBGraphicUtils::GetImageOffsets(fFrame, Content(), x, y), 1);
    EXPECT_EQ(PMPoint(x, y), PMPoint(50, 0)) << "100 x 100, centred";
}

TEST_F(TBGraphicFittingTest, OnlyCropAmountsThatAreNotZeroAreCleared)
{
    const int32 steps = Steps();
    TBGraphicUtils::ClearCrops(fFrame);
    EXPECT_EQ(Steps(), steps) << "no crop amounts at all";
    // A crop set to zero differs from a crop never set: the attribute is there, and clearing must
    // still pass over it.
    ASSERT_NO_FATAL_FAILURE(Apply(kCropTopAttrBoss, 0.0));
    ASSERT_NO_FATAL_FAILURE(Apply(kCropRightAttrBoss, 12.5));
    const int32 before = Steps();
    TBGraphicUtils::ClearCrops(fFrame);
    EXPECT_EQ(Steps(), before + 1) << "one command, for the one crop that is not zero";
    EXPECT_EQ(Crop(kCropRightAttrBoss), 0.0);
    EXPECT_EQ(Crop(kCropTopAttrBoss), 0.0);
}

TEST_F(TBGraphicFittingTest, AnOffsetAppliedIsTheOffsetReadBack)
{
    ASSERT_NO_FATAL_FAILURE(Place(40, 20));
    ASSERT_EQ(TBGraphicUtils::ApplyImageOffset(fFrame, 10, 20), kSuccess);
    PMReal x, y;
    ASSERT_EQ(TBGraphicUtils::GetImageOffsets(fFrame, Content(), x, y), 1);
    EXPECT_EQ(PMPoint(x, y), PMPoint(10, 20));
    const PMRect image = PageItemUtils::GetPasteboardBounds(Content());
    const PMRect frame = PageItemUtils::GetPasteboardBounds(fFrame);
    // The frame's corner is at (10, 10), so the image's corner lands at (20, 30) on the
    // pasteboard.
    EXPECT_EQ(image.LeftTop() - frame.LeftTop(), PMPoint(10, 20)) << "on the page too";

    // The offset is a position and not a distance to move by: applying (10, 20) again must not
    // lead to (20, 40).
    ASSERT_EQ(TBGraphicUtils::ApplyImageOffset(fFrame, x, y), kSuccess);
    EXPECT_EQ(PageItemUtils::GetPasteboardBounds(Content()), image) << "what was read back leaves it there";

    const UIDRef empty = FrameUtils::CreateSpline(fLayer, PMRect(300, 10, 400, 110));
    EXPECT_EQ(TBGraphicUtils::ApplyImageOffset(empty, 10, 20), 1);
}

TEST_F(TBGraphicFittingTest, AFramesSizeIncludesItsStroke)
{
    InterfacePtr<ICommand> stroke(Utils<IGraphicAttributeUtils>()->CreateStrokeWeightCmd(UIDList(fFrame), 2.0));
    ASSERT_EQ(CmdUtils::ProcessCommand(stroke), kSuccess);
    // The first value of the pair is a status, 0 for the frame and 2 for the layer; the second is
    // the weight.
    EXPECT_EQ(TBGraphicUtils::GetStroke(fFrame), std::make_pair(int32(0), PMReal(2.0)));
    EXPECT_EQ(TBGraphicUtils::GetStroke(fLayer).first, 2);

    ASSERT_EQ(TBGraphicUtils::ProcessResizeFrameCommand(fFrame, 100, 50), 1);
    InterfacePtr<IGeometry> geometry(fFrame, IID_IGEOMETRY);
    // The requested size counts the stroke, so the path gets 100 - 2 = 98 by 50 - 2 = 48.
    EXPECT_EQ(geometry->GetPathBoundingBox().Width(), 98.0);
    EXPECT_EQ(geometry->GetPathBoundingBox().Height(), 48.0);
    EXPECT_EQ(PageItemUtils::GetPasteboardBounds(fFrame).LeftTop(), PMPoint(10, 10)) << "its top-left corner kept";

    const int32 steps = Steps();
    // The result is 1 although nothing is issued, so 1 means that the size holds, not that a
    // command ran.
    EXPECT_EQ(TBGraphicUtils::ProcessResizeFrameCommand(fFrame, 100, 50), 1);
    EXPECT_EQ(Steps(), steps) << "already that size: no command";

    ASSERT_EQ(TBGraphicUtils::ProcessResizeContentWidthCommand(fFrame, 60), 1);
    // The content width goes to the path as given: 60 stays 60 and is not reduced to 58 for the
    // stroke.
    EXPECT_EQ(geometry->GetPathBoundingBox().Width(), 60.0);
    EXPECT_EQ(geometry->GetPathBoundingBox().Height(), 48.0);
}

}  // namespace
