// Previews: a valid PNG (pngcheck agrees) of the bounds' pixel size at the resolution asked,
// showing frames and their text, the same bytes every time: drawn by the layout draw pass
// when the drawing module is there, as a plain raster of frames and text bars without it.

#include "SnippetTestFixture.h"

#include "layout/PageItemUtils.h"
#include "snippets/SnippetPreview.h"
#include "testing/DocumentBuilder.h"

#include <png.h>

#include <cstdlib>

namespace {

struct Image {
    int32 fWidth = 0;
    int32 fHeight = 0;
    std::vector<uint8> fGrey;
    uint8 At(int32 x, int32 y) const { return fGrey[static_cast<size_t>(y * fWidth + x)]; }
};

Image Decode(const std::vector<uint8>& bytes)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Image decoded;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return decoded;
    image.format = PNG_FORMAT_GRAY;
    decoded.fGrey.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, decoded.fGrey.data(), 0, nullptr)) return Image{};
    decoded.fWidth = static_cast<int32>(image.width);
    decoded.fHeight = static_cast<int32>(image.height);
    return decoded;
}

std::vector<uint8> Preview(const UIDList& items, const PMRect& bounds, PMReal resolution)
{
    InterfacePtr<MemoryStream> stream(StreamUtil::CreateMemoryStreamWrite());
    if (SnippetPreview::WritePNG(stream.get(), items, bounds, resolution) != kSuccess) return {};
    return stream->GetBytes();
}

}  // namespace

TEST_F(SnippetTest, PreviewIsAValidPNGOfTheItemsAtTheResolutionAsked)
{
    DocumentBuilder builder;
    builder.TextFrame(0, PMRect(72, 72, 300, 200), "Hello snippet").Build();
    const UIDList items(builder.GetFrame(0));
    const PMRect frame = PageItemUtils::GetPasteboardBounds(builder.GetFrame(0));
    PMRect bounds = frame;
    bounds.Inset(-10, -10);

    // Without the drawing module's painter first.
    const SnippetPreview::ContentPainter painter = SnippetPreview::GetContentPainter();
    SnippetPreview::SetContentPainter(nullptr);
    const std::vector<uint8> bytes = Preview(items, bounds, 72);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(Preview(items, bounds, 72), bytes) << "the same items give the same bytes";
    {
        InterfacePtr<IPMStream> file(StreamUtil::CreateFileStreamWrite(File("preview.png").GetPath()));
        file->XferBytes(const_cast<uint8*>(bytes.data()), static_cast<int32>(bytes.size()));
        file->Close();
    }
    const std::string check = "pngcheck -q '" + File("preview.png").GetPathString() + "' > /dev/null";
    EXPECT_EQ(std::system(check.c_str()), 0);

    // At 72 dpi a pixel is a point: 10 points of white around the frame's outline, the
    // text as a bar from the frame's inset, the rest of the frame filled.
    const Image image = Decode(bytes);
    ASSERT_EQ(image.fWidth, 248);
    ASSERT_EQ(image.fHeight, 148);
    EXPECT_EQ(image.At(5, 5), 0xFF);
    EXPECT_EQ(image.At(10, 50), 0x00);
    EXPECT_EQ(image.At(10 + 2 + 40, 10 + 2 + 3), 0x99) << "13 characters of 6 points: a bar 78 points long";
    EXPECT_EQ(image.At(10 + 2 + 90, 10 + 2 + 3), 0xEE);
    EXPECT_EQ(image.At(100, 100), 0xEE);

    // With it, the frame shows its text in ink where the composer put it, and nothing else:
    // the frame has neither fill nor stroke.
    SnippetPreview::SetContentPainter(painter);
    ASSERT_TRUE(painter) << "the drawing module is linked";
    const std::vector<uint8> drawn = Preview(items, bounds, 72);
    EXPECT_EQ(Preview(items, bounds, 72), drawn);
    const Image content = Decode(drawn);
    ASSERT_EQ(content.fWidth, 248);
    int32 ink = 0;
    for (int32 y = 10; y < 10 + 15; ++y)
        for (int32 x = 10; x < 10 + 80; ++x) ink += content.At(x, y) < 0x80;
    EXPECT_GT(ink, 60) << "\"Hello snippet\" on the first line";
    EXPECT_EQ(content.At(10, 50), 0xFF);
    EXPECT_EQ(content.At(100, 100), 0xFF);

    // The size follows the resolution, rounded up to whole pixels.
    const Image fine = Decode(Preview(items, frame, 150));
    int32 width = 0, height = 0;
    SnippetPreview::GetPixelSize(frame, 150, width, height);
    EXPECT_EQ(width, 475);   // 228 points * 150 / 72 = 475
    EXPECT_EQ(height, 267);  // 128 points * 150 / 72 = 266.7
    EXPECT_EQ(fine.fWidth, width);
    EXPECT_EQ(fine.fHeight, height);
}
