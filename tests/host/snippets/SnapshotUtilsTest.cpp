// Snapshots of a page item: a valid PNG (pngcheck agrees) over the item's bounds grown by
// the bleed, at the scale and resolution asked, in RGB without alpha; what the renderer cannot
// draw fails before anything is written.

#include "SnippetTestFixture.h"

#include "layout/PageItemUtils.h"
#include "snippets/SnapshotUtilsEx.h"
#include "testing/DocumentBuilder.h"

#include <png.h>

#include <cstdlib>
#include <fstream>

namespace {

// Draws one text frame with SnapshotUtilsEx, exports it as PNG to a memory stream and reads the
// header back through libpng. Each case pairs scale, resolution, minimum resolution and bleed with
// the pixel size they must give. Draw() comes before ExportImageToPNG(): where Draw() refuses, the
// export must fail too and leave the stream empty. Header stays all zero when libpng cannot read
// the bytes, so the size checks then fail.
struct Header {
    uint32 fWidth = 0;
    uint32 fHeight = 0;
    uint32 fFormat = 0;
};

Header Read(const std::vector<uint8>& bytes)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Header header;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return header;
    header = Header{image.width, image.height, image.format};
    // No pixels are read, so png_image_finish_read() never runs to release libpng's state; this
    // call does it.
    png_image_free(&image);
    return header;
}

}  // namespace

TEST_F(SnippetTest, SnapshotsArePNGsOfTheItemAtTheScaleAndResolutionAsked)
{
    DocumentBuilder builder;
    const UIDRef document = builder.TextFrame(0, PMRect(72, 72, 300, 200), "Snapshot").Build();
    ASSERT_TRUE(document.GetDataBase());
    const UIDRef frame = builder.GetFrame(0);

    // The frame is 300 - 72 = 228 points wide and 200 - 72 = 128 high. A bleed of 10 goes on all
    // four sides: 248 by 148. In the last case the minimum of 144 wins over the resolution of 36:
    // 228 * 144 / 72 = 456.
    const struct {
        PMReal fScale, fResolution, fMinimum, fBleed;
        uint32 fWidth, fHeight;
    } cases[] = {
        {1.0, 72.0, 72.0, 0.0, 228, 128},
        {1.0, 72.0, 72.0, 10.0, 248, 148},
        {0.5, 72.0, 72.0, 0.0, 114, 64},
        {1.0, 36.0, 144.0, 0.0, 456, 256},
    };
    for (const auto& c : cases) {
        SnapshotUtilsEx snapshot(frame, c.fScale, c.fScale, c.fResolution, c.fMinimum, c.fBleed,
                                 SnapshotUtilsEx::kCsRGB, kFalse);
        ASSERT_EQ(snapshot.Draw(0x1000, 3, 7.0), kSuccess);
        InterfacePtr<MemoryStream> stream(StreamUtil::CreateMemoryStreamWrite());
        ASSERT_EQ(snapshot.ExportImageToPNG(stream.get(), 5), kSuccess);
        const std::vector<uint8> bytes = stream->GetBytes();
        const Header header = Read(bytes);
        EXPECT_EQ(header.fWidth, c.fWidth);
        EXPECT_EQ(header.fHeight, c.fHeight);
        EXPECT_NE(header.fFormat & PNG_FORMAT_FLAG_COLOR, 0u);
        EXPECT_EQ(header.fFormat & PNG_FORMAT_FLAG_ALPHA, 0u);
        EXPECT_EQ(snapshot.GetPixelWidth(), static_cast<int32>(c.fWidth));
        EXPECT_EQ(snapshot.GetDrawingFlags(), 0x1000);
        EXPECT_EQ(snapshot.GetPNGOptions(), 5);

        // The temporary file stream closes at the end of the statement, so pngcheck finds the
        // whole file.
        std::ofstream(File("snapshot.png").GetPath(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // The quotes keep a path with spaces in one piece. Output is dropped, as only the exit
        // status counts.
        const std::string check = "pngcheck -q '" + File("snapshot.png").GetPathString() + "' > /dev/null";
        EXPECT_EQ(std::system(check.c_str()), 0);
    }

    // Nothing is drawn, and nothing exported, for what the renderer cannot draw.
    const struct {
        UIDRef fItem;
        PMReal fXScale, fYScale;
        bool16 fAlpha;
        const char* fWhy;
    } refused[] = {
        {UIDRef(), 1.0, 1.0, kFalse, "no item"},      {document, 1.0, 1.0, kFalse, "the document has no geometry"},
        {frame, 1.0, 2.0, kFalse, "two scales"},      {frame, 0.0, 0.0, kFalse, "no scale"},
        {frame, 1.0, 1.0, kTrue, "an alpha channel"},
    };
    // Each entry differs from a drawable request in one respect, which fWhy names in the failure
    // message.
    for (const auto& r : refused) {
        SnapshotUtilsEx snapshot(r.fItem, r.fXScale, r.fYScale, 72.0, 72.0, 0.0, SnapshotUtilsEx::kCsRGB, r.fAlpha);
        EXPECT_NE(snapshot.Draw(0x1000, 3, 7.0), kSuccess) << r.fWhy;
        InterfacePtr<MemoryStream> stream(StreamUtil::CreateMemoryStreamWrite());
        EXPECT_NE(snapshot.ExportImageToPNG(stream.get(), 5), kSuccess) << r.fWhy;
        EXPECT_TRUE(stream->GetBytes().empty()) << r.fWhy;
    }
}
