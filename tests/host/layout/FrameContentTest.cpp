// Frames and their content: images made from a size or a file header, placed in frames,
// and the fitting family with the numbers each gives.

#include "GeometryTestFixture.h"

#include "../base/ImageFiles.h"

#include "base/ImageHeaderReader.h"

#include "layout/IAlignContentData.h"
#include "layout/IFrameType.h"
#include "layout/IHierarchy.h"
#include "layout/IImagePixelBounds.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IIntData.h"

#include <fstream>
#include <functional>
#include <vector>

namespace {

// The caller hands the result to Run, which processes and releases it. A null command is passed
// through and Run answers kFailure for it, so a class that cannot be created shows as a failed
// expectation.
ICommand* ContentCommand(ClassID cls, const UIDRef& item)
{
    ICommand* command = CmdUtils::CreateCommand(cls);
    if (command) command->SetItemList(UIDList(item));
    return command;
}

ICommand* ProportionalCommand(const UIDRef& item, bool16 fill)
{
    ICommand* command = ContentCommand(kFitContentPropCmdBoss, item);
    InterfacePtr<IBoolData> data(command, IID_IPROPORTIONALFITDATA);
    if (data) data->Set(fill);
    return command;
}

// Positions run row by row from 0 at the top left, as 3 * row + column: 2 is top right, 3 centre
// left, 7 bottom centre. The value is handed on unchecked, which lets a test send 9 and see the
// command refuse it.
ICommand* AlignCommand(const UIDRef& item, int32 position)
{
    ICommand* command = ContentCommand(kAlignContentInFrameCmdBoss, item);
    InterfacePtr<IAlignContentData> data(command, IID_IALIGNCONTENTDATA);
    if (data) data->Set(position);
    return command;
}

void WriteBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

class FrameContentTest : public GeometryTest {
protected:
    // A 100 x 100 frame at (100, 100) holding a 200 x 100 point image.
    void MakeFrameWithImage()
    {
        NewDocument();
        fFrame = Spline(PMRect(100, 100, 200, 200));
        // Twice as wide as the frame but just as high, so fitting and filling give different
        // sizes, and alignment shows horizontally but has no room to show vertically.
        fImage = FrameUtils::CreateImageItem(DB(), 200, 100);
        ASSERT_EQ(Run(FrameUtils::CreatePlaceItemInFrameCmd(fImage, fFrame)), kSuccess);
        // Makes the placed image the starting state: the undo count begins at 0, and Undo takes
        // back the test's own command.
        CmdUtils::DiscardHistory(DB());
    }

    UIDRef fFrame;
    UIDRef fImage;
};

TEST_F(FrameContentTest, PlacedImageSitsAtTheFrameCornerAtFullSize)
{
    NewDocument();
    const UIDRef frame = Spline(PMRect(100, 100, 200, 200));
    const UIDRef image = FrameUtils::CreateImageItem(DB(), 400, 100, 144);  // 200 x 50 points
    CmdUtils::DiscardHistory(DB());
    const std::string before = Dump();
    ASSERT_EQ(Run(FrameUtils::CreatePlaceItemInFrameCmd(image, frame)), kSuccess);
    // Width and height are pixels * 72 / resolution: 400 * 72 / 144 = 200 and 100 * 72 / 144 = 50.
    // The image reaches 100 points past the frame's right edge, for placing neither scales it nor
    // grows the frame.
    EXPECT_EQ(Bounds(image), PMRect(100, 100, 300, 150));
    EXPECT_EQ(FrameUtils::GetGraphicContent(frame), image);
    const std::string after = Dump();
    EXPECT_NE(after.find("    spline uid " + std::to_string(frame.GetUID().Get()) +
                         " bounds 100 100 200 200\n      image uid " + std::to_string(image.GetUID().Get()) +
                         " bounds 100 100 300 150 pixels 400 100 at 144\n"),
              std::string::npos)
        << after;
    ExpectUndoRedo(before, after);

    // At a point given from the frame's corner.
    const UIDRef other = Spline(PMRect(300, 300, 400, 400));
    const K2Vector<PMPoint> points{PMPoint(10, 20)};
    // The point is an offset from the frame's top left corner: 300 + 10 and 300 + 20 give (310,
    // 320), and the size stays 200 x 50.
    ASSERT_EQ(Run(FrameUtils::CreatePlaceItemInFrameCmd(image, other, &points)), kSuccess);
    EXPECT_EQ(Bounds(image), PMRect(310, 320, 510, 370));
    EXPECT_EQ(FrameUtils::GetGraphicContent(frame), UIDRef::gNull) << "moved out of the first frame";
}

TEST_F(FrameContentTest, FittingCommandsGiveCheckableGeometry)
{
    struct Case {
        const char* name;
        std::function<ICommand*(const UIDRef& frame, const UIDRef& image)> command;
        PMRect frame;
        PMRect image;
    };
    // The image starts at (100, 100, 300, 200). Centring puts its middle on the frame's at x =
    // 150, so it runs from 50 to 250; aligning right puts its right edge at 200, so it begins at
    // 0. The proportional and align commands are tried with the image and with the frame as their
    // item.
    const Case cases[] = {
        {"fit content to frame", [](auto, auto image) { return ContentCommand(kFitContentToFrameCmdBoss, image); },
         PMRect(100, 100, 200, 200), PMRect(100, 100, 200, 200)},
        {"fit proportionally", [](auto, auto image) { return ProportionalCommand(image, kFalse); },
         PMRect(100, 100, 200, 200), PMRect(100, 100, 200, 150)},
        {"fill proportionally", [](auto frame, auto) { return ProportionalCommand(frame, kTrue); },
         PMRect(100, 100, 200, 200), PMRect(100, 100, 300, 200)},
        {"centre", [](auto, auto image) { return ContentCommand(kCenterContentInFrameCmdBoss, image); },
         PMRect(100, 100, 200, 200), PMRect(50, 100, 250, 200)},
        {"content-aware", [](auto, auto image) { return ContentCommand(kContentAwareFitCmdBoss, image); },
         PMRect(100, 100, 200, 200), PMRect(50, 100, 250, 200)},
        {"align top right", [](auto, auto image) { return AlignCommand(image, 2); }, PMRect(100, 100, 200, 200),
         PMRect(0, 100, 200, 200)},
        {"align centre left", [](auto, auto image) { return AlignCommand(image, 3); }, PMRect(100, 100, 200, 200),
         PMRect(100, 100, 300, 200)},
        {"align bottom centre", [](auto frame, auto) { return AlignCommand(frame, 7); }, PMRect(100, 100, 200, 200),
         PMRect(50, 100, 250, 200)},
        {"fit frame to content", [](auto frame, auto) { return ContentCommand(kFitFrameToContentCmdBoss, frame); },
         PMRect(100, 100, 300, 200), PMRect(100, 100, 300, 200)},
    };
    for (const Case& c : cases) {
        MakeFrameWithImage();
        // Filling and aligning centre left expect the starting rectangles again, so they reach the
        // branch that wants no undo step; the other cases change the dump and are undone and
        // redone.
        const std::string before = Dump();
        ASSERT_EQ(Run(c.command(fFrame, fImage)), kSuccess) << c.name;
        EXPECT_EQ(Bounds(fFrame), c.frame) << c.name;
        EXPECT_EQ(Bounds(fImage), c.image) << c.name;
        // A command that finds everything in place leaves no step to undo.
        if (Dump() == before)
            EXPECT_EQ(CmdUtils::GetUndoStepCount(DB()), 0) << c.name;
        else
            ExpectUndoRedo(before, Dump());
        DocumentManager::Get().Reset();
    }
}

TEST_F(FrameContentTest, FramesWithoutContentAndViewsChangeNothing)
{
    NewDocument();
    const UIDRef empty = Spline(PMRect(100, 100, 200, 200));
    const std::string before = Dump();
    for (ClassID cls : {kFitFrameToContentCmdBoss, kFitContentToFrameCmdBoss, kCenterContentInFrameCmdBoss,
                        kFitPageItemInWindowCmdBoss}) {
        // Having nothing to fit counts as success, and the one dump comparison after the loop
        // covers the four commands together.
        EXPECT_EQ(Run(ContentCommand(cls, empty)), kSuccess) << cls.Get();
    }
    EXPECT_EQ(Dump(), before);
    // Bad input is told apart from nothing to do: this is the same empty frame on which the
    // commands above succeed.
    EXPECT_EQ(Run(AlignCommand(empty, 9)), kFailure) << "no such position";
    EXPECT_EQ(Run(ContentCommand(kFitContentToFrameCmdBoss, Page(0))), kFailure) << "a page is no frame";
}

TEST_F(FrameContentTest, PlacingReplacesTheFormerContent)
{
    MakeFrameWithImage();
    const UIDRef second = FrameUtils::CreateImageItem(DB(), 10, 10);
    CmdUtils::DiscardHistory(DB());
    const std::string before = Dump();
    // Placing deletes the former image in the same step, so a single Undo must bring it back under
    // its old uid for the dumps to match.
    ASSERT_EQ(Run(FrameUtils::CreatePlaceItemInFrameCmd(second, fFrame)), kSuccess);
    EXPECT_FALSE(DB()->IsValidUID(fImage.GetUID())) << "the former image is deleted";
    EXPECT_EQ(FrameUtils::GetGraphicContent(fFrame), second);
    ExpectUndoRedo(before, Dump());

    // A frame cannot take itself or what holds it; a text frame takes no image.
    EXPECT_EQ(Run(FrameUtils::CreatePlaceItemInFrameCmd(fFrame, fFrame)), kFailure);
    DocumentBuilder builder;
    builder.TextFrame(0, PMRect(0, 0, 100, 100), "x");
    const UIDRef text = builder.Build();
    // Made in the text frame's own document, since a UID has meaning only within its database;
    // otherwise the refusal could not be put down to the text frame.
    const UIDRef image = FrameUtils::CreateImageItem(text.GetDataBase(), 10, 10);
    EXPECT_EQ(Run(FrameUtils::CreatePlaceItemInFrameCmd(image, builder.GetFrame(0))), kFailure);
}

TEST_F(FrameContentTest, ResizingAFrameLeavesItsContentWhereItIs)
{
    MakeFrameWithImage();
    ASSERT_EQ(Utils<IGeometryFacade>()->ResizeItems(
                  UIDList(fFrame), Transform::PasteboardCoordinates(), Geometry::kPathBounds,
                  Transform::TransformOrigin::FromPointIndex(PMRect::kBottomRight), Geometry::ResizeValue::To(50, 40)),
              kSuccess);
    EXPECT_EQ(Bounds(fFrame), PMRect(150, 160, 200, 200));
    // The frame's centre, the origin of its inner space, went from (150, 150) to (175, 180). For
    // the image to stay put on the pasteboard, its place within the frame has to shift by (-25,
    // -30) in return.
    EXPECT_EQ(Bounds(fImage), PMRect(100, 100, 300, 200));
}

TEST_F(FrameContentTest, FrameTypesFollowWhatFramesHold)
{
    MakeFrameWithImage();
    const UIDRef empty = Spline(PMRect(0, 0, 10, 10));
    const UIDRef line = Spline(PMRect(0, 0, 10, 0), IPathGeometry::kLine);
    struct Case {
        UIDRef item;
        IFrameType::FrameType type;
    };
    // The type follows the item's state: a spline with an image, one without, and a line, which is
    // a spline too but does not count as a frame.
    for (const Case& c : {Case{fFrame, IFrameType::kGraphicFrame}, Case{empty, IFrameType::kUnassignedFrame},
                          Case{line, IFrameType::kNotAFrame}}) {
        InterfacePtr<IFrameType> type(c.item, IID_IFRAMETYPE);
        ASSERT_TRUE(type);
        EXPECT_EQ(type->GetFrameType(), c.type);
    }
    DocumentBuilder builder;
    builder.TextFrame(0, PMRect(0, 0, 100, 100), "x").Build();
    InterfacePtr<IFrameType> text(builder.GetFrame(0), IID_IFRAMETYPE);
    EXPECT_EQ(text->GetFrameType(), IFrameType::kTextFrame);
    EXPECT_FALSE(text->IsGraphicFrame());
}

TEST_F(FrameContentTest, ImageSizesComeFromPngAndJpegHeaders)
{
    // JPEG: SOI, JFIF at 300 dots per inch, a comment, then SOF0 of 600 x 450.
    const std::vector<unsigned char> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0,    16,   'J', 'F',  'I',  'F',  0,    1,
                                             1,    1,    0x01, 0x2C, 0x01, 0x2C, 0,   0,    0xFF, 0xFE, 0,    4,
                                             'h',  'i',  0xFF, 0xC0, 0,    17,   8,   0x01, 0xC2, 0x02, 0x58, 3,
                                             1,    0x22, 0,    2,    0x11, 1,    3,   0x11, 1,    0xFF, 0xD9};
    ImageFiles::Write(fSandbox / "a.png", ImageFiles::PNG(300, 150, 3780));  // 96 pixels per inch
    WriteBytes(fSandbox / "b.jpg", jpeg);
    // This file exists but is neither PNG nor JPEG, so its refusal rests on the content, while
    // missing.png stands for a file that cannot be opened.
    WriteBytes(fSandbox / "c.gif", {'G', 'I', 'F', '8', '9', 'a'});

    ImageHeaderReader::Header header;
    ASSERT_TRUE(ImageHeaderReader::Read(IDFile(fSandbox / "a.png"), &header));
    EXPECT_EQ(header.fWidth, 300);
    EXPECT_EQ(header.fHeight, 150);
    // PNG stores pixels per metre: 3780 * 0.0254 = 96.012 per inch, so a whole 96 cannot be
    // expected.
    EXPECT_NEAR(header.fResolution.GetValue(), 96.012, 1e-9);
    ASSERT_TRUE(ImageHeaderReader::Read(IDFile(fSandbox / "b.jpg"), &header));
    EXPECT_EQ(header.fWidth, 600);
    EXPECT_EQ(header.fHeight, 450);
    EXPECT_EQ(header.fResolution, 300.0);
    EXPECT_FALSE(ImageHeaderReader::Read(IDFile(fSandbox / "c.gif"), &header));
    EXPECT_FALSE(ImageHeaderReader::Read(IDFile(fSandbox / "missing.png"), &header));

    NewDocument();
    const UIDRef image = FrameUtils::CreateImageItem(DB(), IDFile(fSandbox / "b.jpg"));
    InterfacePtr<IImagePixelBounds> pixels(image, IID_IIMAGEPIXELBOUNDS);
    ASSERT_TRUE(pixels);
    // The file's own resolution sets the size in points: 600 * 72 / 300 = 144 and 450 * 72 / 300 =
    // 108.
    EXPECT_EQ(pixels->GetPointBounds(), PMRect(0, 0, 144, 108));
    EXPECT_EQ(FrameUtils::CreateImageItem(DB(), IDFile(fSandbox / "c.gif")), UIDRef::gNull);
    EXPECT_EQ(FrameUtils::CreateImageItem(DB(), 0, 10), UIDRef::gNull);
    // The refused creations above do not go through Run, which clears the global error code, so it
    // is cleared here.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}
