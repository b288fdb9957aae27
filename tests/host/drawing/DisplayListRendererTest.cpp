// Pictures of a recording port's display list: what lands on which pixel.

#include "DrawingTest.h"
#include "TestPicture.h"

#include "drawing/AGMImageRecord.h"
#include "drawing/DisplayListRenderer.h"
#include "drawing/PNGIcon.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

namespace {

using Picture = TestPicture;

class DisplayListRendererTest : public DrawingTest {
protected:
    // Goes through a real file, so writing and reading a PNG are part of what is tested. A failed
    // write is reported but does not stop here, since an ASSERT cannot leave a function that
    // returns a value.
    Picture Render(const PMRect& area)
    {
        const std::filesystem::path file = fSandbox / "picture.png";
        std::string error;
        EXPECT_TRUE(DisplayListRenderer::WritePortPNG(fPort, area, file, error)) << error;
        return ReadTestPicture(file);
    }
};

using RGB = std::array<int, 3>;
constexpr RGB kWhite{255, 255, 255};
constexpr RGB kRed{255, 0, 0};

TEST_F(DisplayListRendererTest, PaintsLandWhereTheDumpSaysAtTheDisplayScale)
{
    // Two pixels to the point: drawing below is in points, the cases further down in pixels. The
    // pixel 85, 30 is the point 42.5, 15.
    ViewPort()->SetDisplayScale(2);
    fPort->setrgbcolor(1, 0, 0);
    fPort->fillrect(0, 0, 10, 10);  // pixels 0-19
    fPort->gsave();
    fPort->translate(30, 5);
    fPort->rotate(90);  // x turns upwards: the rectangle stands from y -5 to 5 on the page
    // Turned about 30, 5, its 10 points of width run up the page and its 5 of height to the right:
    // x 30 to 35, so pixels 60 to 69. The part above y 0 falls outside the picture.
    fPort->rectpath(0, 0, 10, 5);
    fPort->fill();
    fPort->grestore();
    fPort->setopacity(0.5);
    fPort->fillrect(0, 20, 10, 10);
    fPort->setopacity(1);
    fPort->gsave();
    // The clip spans x 40 to 45 and the fill 40 to 60. Pixel 85 (x 42.5) is therefore painted and
    // pixel 105 (x 52.5) is not.
    fPort->rectpath(40, 0, 5, 30);
    fPort->clip();
    fPort->fillrect(40, 0, 20, 30);  // half of it clipped away
    fPort->grestore();
    // Lengths are in points: 4 on and 4 off become 8 pixels each, so pixel 4 lies in the first
    // dash and pixel 12 in the first gap.
    const PMReal dash[] = {4, 4};
    fPort->setdash(2, dash, 0);
    fPort->setlinewidth(2);
    fPort->moveto(0, 40);
    fPort->lineto(40, 40);
    fPort->stroke();

    const Picture picture = Render(PMRect(0, 0, 60, 45));
    // 60 x 45 points at scale 2. Checked first, as the cases below would otherwise read outside
    // the picture.
    ASSERT_EQ(picture.fWidth, 120u);
    ASSERT_EQ(picture.fHeight, 90u);
    const struct {
        uint32 fX, fY;
        RGB fColour;
        const char* fWhat;
    } cases[] = {
        {10, 10, kRed, "the filled rectangle, doubled"},
        {25, 10, kWhite, "beside it"},
        {65, 5, kRed, "the rotated rectangle, above its origin"},
        {65, 15, kWhite, "nothing below the rotated rectangle's origin"},
        {10, 50, {255, 127, 127}, "half opaque over white"},
        {85, 30, kRed, "inside the clip"},
        {105, 30, kWhite, "outside the clip"},
        {4, 80, kRed, "a dash"},
        {12, 80, kWhite, "the gap after it"},
    };
    for (const auto& c : cases) {
        const RGB got = picture.At(c.fX, c.fY);
        // Within 2 steps, for rounding: half of 255 is 127.5 and may come out as 127 or 128.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], c.fColour[k], 2) << c.fWhat;
    }
}

TEST_F(DisplayListRendererTest, ImagesAndTextAreDrawnAndUnsoundPaintsAreLeftOut)
{
    // A 2 x 2 image: blue, green / black, white, drawn 10 times its size.
    uint8 pixels[] = {0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 255, 255};
    AGMImageRecord record;
    record.bounds[2] = 2;
    record.bounds[3] = 2;
    record.baseAddr = pixels;
    // Bytes in a row: 2 pixels of 3 bytes each, with no padding.
    record.byteWidth = 6;
    fPort->gsave();
    fPort->translate(20, 0);
    // The matrix makes each image pixel 10 x 10, so with the shift of 20 the image covers 20 to 40
    // across and 0 to 20 down.
    fPort->image(&record, PMMatrix(10, 0, 0, 10, 0, 0), 0);
    fPort->grestore();
    // A point that is not a number spoils the path. The stroke must be dropped without harm to the
    // paints before and after it.
    fPort->moveto(std::numeric_limits<double>::quiet_NaN(), 0);
    fPort->lineto(60, 60);
    fPort->stroke();
    fPort->selectfont(PMString("Interface"), 20);
    fPort->show(0, 55, PMString("MW"));

    const Picture picture = Render(PMRect(0, 0, 60, 60));
    // Smoothed where pixels meet: compared near each pixel's middle.
    const struct {
        uint32 fX, fY;
        RGB fColour;
    } image[] = {{25, 5, {0, 0, 255}}, {35, 5, {0, 255, 0}}, {25, 15, {0, 0, 0}}, {35, 15, kWhite}};
    for (const auto& c : image)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(picture.At(c.fX, c.fY)[k], c.fColour[k], 40) << c.fX << " " << c.fY;
    // Counts dark pixels rather than comparing shapes, which would depend on how the font is
    // smoothed. The rows reach from 38 to the baseline at 55.
    int inked = 0;
    for (uint32 y = 38; y < 56; ++y)
        for (uint32 x = 0; x < 36; ++x) inked += picture.At(x, y)[0] < 128;
    EXPECT_GT(inked, 40) << "the letters' ink on their baseline";
    // This pixel lies on the line from 0, 0 to 60, 60, which would appear if the bad point were
    // taken as zero.
    EXPECT_EQ(picture.At(50, 50), kWhite) << "a path with a point that is no number is not drawn";
}

// The test plug-in's marker icon is red-brown (200, 60, 40) along its top row.
TEST_F(DisplayListRendererTest, IconsShowTheirPixelsAndDimmedOnesFadeTowardsWhite)
{
    PNGIcon icon;
    ASSERT_TRUE(icon.LoadIcon(kDrawingTestPluginID, kMarkerIconRsrc));
    // Moves both icons 10 to the right. Pixel 5 staying white shows that the port's transform
    // applies to icons too.
    fPort->translate(10, 0);
    icon.Draw(ViewPort(), PMRect(0, 10, 24, 26));
    // Drawn dimmed, halfway to white: (200 + 255) / 2 = 227.5, and likewise 157.5 and 147.5 for
    // the other two channels.
    icon.Draw(ViewPort(), PMRect(30, 10, 54, 26), kFalse, kFalse);
    const Picture picture = Render(PMRect(0, 0, 80, 40));
    const struct {
        uint32 fX;
        RGB fColour;
    } cases[] = {{12, {200, 60, 40}}, {42, {227, 157, 147}}, {5, kWhite}};
    for (const auto& c : cases)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(picture.At(c.fX, 10)[k], c.fColour[k], 2) << c.fX;
}

TEST_F(DisplayListRendererTest, AnEmptyAreaOrAnUnwritableFileIsAnError)
{
    std::string error;
    // A width of 0 leaves no pixels to write, which is reported as an error instead of giving an
    // empty file.
    EXPECT_FALSE(DisplayListRenderer::WritePortPNG(fPort, PMRect(0, 0, 0, 10), fSandbox / "none.png", error));
    EXPECT_NE(error.find("pixels"), std::string::npos) << error;
    // The folder does not exist and the writer is expected not to create it.
    EXPECT_FALSE(
        DisplayListRenderer::WritePortPNG(fPort, PMRect(0, 0, 10, 10), fSandbox / "no folder" / "p.png", error));
    EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
}

// A PDF replaces the file of its name only once it is complete.
TEST_F(DisplayListRendererTest, APDFLeftUnfinishedLeavesTheFileThatWasThere)
{
    const std::filesystem::path file = fSandbox / "kept.pdf";
    // The stream is a temporary, closed at the end of this line, so the 14 characters are on disk
    // before a writer is made.
    std::ofstream(file) << "what was there";
    fPort->fillrect(0, 0, 10, 10);
    {
        // Goes out of scope with a page added but without Finish(), as when an export is given up
        // halfway.
        DisplayListPDFWriter abandoned(file);
        abandoned.AddPage(List().get(), PMRect(0, 0, 100, 100));
    }
    EXPECT_EQ(std::filesystem::file_size(file), 14u);
    // One entry in the folder, the kept file itself: an abandoned writer must also remove whatever
    // it wrote on the way.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(fSandbox), std::filesystem::directory_iterator()), 1)
        << "nothing left beside it";

    DisplayListPDFWriter writer(file);
    writer.AddPage(List().get(), PMRect(0, 0, 100, 100));
    // Each page brings its own area, so pages of different sizes can share one file.
    writer.AddPage(List().get(), PMRect(0, 0, 200, 50));
    std::string error;
    ASSERT_TRUE(writer.Finish(error)) << error;
    EXPECT_EQ(writer.GetPageCount(), 2);
    // Read while the writer still exists, so the file must be in place when Finish() returns and
    // not wait for the destructor.
    std::ifstream in(file);
    std::string start(4, ' ');
    in.read(start.data(), 4);
    EXPECT_EQ(start, "%PDF");
}

}  // namespace
