// Image sizes read from file headers, from streams and from files.

#include "ImageFiles.h"
#include "LargestAllocation.h"

#include "base/ImageHeaderReader.h"
#include "base/MemoryStream.h"

#include <gtest/gtest.h>

#include <string>

// Runs one table of header bytes through ReadHeader. Rows that must fail check only the returned
// flag; the others compare format, size and resolution as well.
TEST(ImageHeaderReaderTest, HeadersGiveFormatSizeAndResolution)
{
    struct Case {
        const char* name;
        ImageFiles::Bytes bytes;
        bool read;
        const char* format;
        int32 width;
        int32 height;
        double resolution;
    };
    // Twenty bytes are the 8-byte signature, the chunk length, the name IHDR and the width, so the
    // file stops just before the height.
    ImageFiles::Bytes cut = ImageFiles::PNG(10, 10);
    cut.resize(20);
    ImageFiles::Bytes noFrame = ImageFiles::JPEG(10, 10);
    // Eight bytes are too few for a frame's size even if the frame came straight after the 2-byte
    // start marker: marker, length and precision take it to byte 7, and the height needs two more.
    noFrame.resize(8);
    // Its header whole, its data broken off before the end-of-image marker.
    ImageFiles::Bytes cutData = ImageFiles::JPEG(300, 200);
    cutData.resize(cutData.size() - 2);
    // A start-of-scan segment of length 8, then four bytes of scan data. FF 00 in such data stands
    // for a plain FF byte and not for a marker, so a search for the end finds none and the row
    // must fail, though 300 by 200 can be read.
    cutData.insert(cutData.end(), {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x12, 0xFF, 0x00, 0x34});
    const std::string text = "just some text, long enough";
    const auto bytes = [](const std::string& t) { return ImageFiles::Bytes(t.begin(), t.end()); };
    // The size is the difference of the corners: 105 - 10 = 95 wide and 25 - 5 = 20 high.
    const std::string eps = "%!PS-Adobe-3.0 EPSF-3.0\r\n%%Creator: x\r\n%%BoundingBox: 10 5 105 25\r\n";
    const std::string emptyBox = "%!PS-Adobe-3.0 EPSF-3.0\r\n%%BoundingBox: 0 0 0 20\r\n";
    const std::string noBox = "%!PS-Adobe-3.0\r\n0 0 moveto\r\n";
    // Corners past any number: one was read as the largest number, 100 points from the other.
    const std::string hugeCorner = "%!PS-Adobe-3.0\r\n%%BoundingBox: 9223372036854775707 0 99999999999999999999 20\r\n";
    // Each corner fits in 64 signed bits, but their distance, 18000000000000000000, does not, so
    // the subtraction itself has to be guarded.
    const std::string farCorners = "%!PS-Adobe-3.0\r\n%%BoundingBox: -9000000000000000000 0 9000000000000000000 20\r\n";
    // Resolutions are in dots per inch. A file that gives pixels per metre is converted by 0.0254,
    // so 11811 becomes 299.9994 and 3780 becomes 96.012; a file that gives none is expected at 72.
    // The negative BMP height marks rows stored top-down and must come back as 32.
    const Case cases[] = {
        {"PNG", ImageFiles::PNG(640, 480), true, "PNG", 640, 480, 72.0},
        {"PNG with pHYs", ImageFiles::PNG(20, 10, 11811), true, "PNG", 20, 10, 299.9994},
        {"JPEG", ImageFiles::JPEG(300, 200), true, "JPEG", 300, 200, 72.0},
        {"JPEG with JFIF", ImageFiles::JPEG(300, 200, 150), true, "JPEG", 300, 200, 150.0},
        {"GIF", ImageFiles::GIF(33, 17), true, "GIF", 33, 17, 72.0},
        {"BMP bottom-up", ImageFiles::BMP(64, 32, 3780), true, "BMP", 64, 32, 96.012},
        {"BMP top-down", ImageFiles::BMP(64, -32), true, "BMP", 64, 32, 72.0},
        {"EPS", bytes(eps), true, "EPS", 95, 20, 72.0},
        {"EPS of no width", bytes(emptyBox), false, "", 0, 0, 0},
        {"PostScript without a bounding box", bytes(noBox), false, "", 0, 0, 0},
        {"EPS with a corner past any number", bytes(hugeCorner), false, "", 0, 0, 0},
        {"EPS with corners further apart than any number", bytes(farCorners), false, "", 0, 0, 0},
        {"PNG cut short", cut, false, "", 0, 0, 0},
        {"JPEG without a frame", noFrame, false, "", 0, 0, 0},
        {"JPEG cut short", cutData, false, "", 0, 0, 0},
        {"PNG of no pixels", ImageFiles::PNG(0, 10), false, "", 0, 0, 0},
        {"text", ImageFiles::Bytes(text.begin(), text.end()), false, "", 0, 0, 0},
        {"nothing", {}, false, "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStream stream(c.bytes);
        ImageHeaderReader::Header header;
        ASSERT_EQ(ImageHeaderReader::ReadHeader(&stream, &header), c.read);
        if (!c.read) continue;
        EXPECT_EQ(header.fFormat, c.format);
        EXPECT_EQ(header.fWidth, c.width);
        EXPECT_EQ(header.fHeight, c.height);
        EXPECT_NEAR(header.fResolution.GetValue(), c.resolution, 1e-3);
    }
}

TEST(ImageHeaderReaderTest, AChunkLengthTakesNoMoreMemoryThanTheFileHolds)
{
    // IHDR, then a chunk that claims 16 MB and holds four bytes.
    ImageFiles::Bytes damaged = ImageFiles::PNG(640, 480);
    // Keeps the 8-byte signature and the whole IHDR chunk, 4 + 4 + 13 + 4 = 25 bytes.
    damaged.resize(33);
    damaged.insert(damaged.end(), {0x00, 0xFF, 0xFF, 0xF0, 't', 'E', 'X', 't', 'a', 'b', 'c', 'd'});
    // A large real chunk before pHYs is passed over, and the resolution after it still read.
    ImageFiles::Bytes large = ImageFiles::PNG(20, 10, 11811);
    // The length bytes 00 03 0D 40 are 200000, matching the filler added next; the 4 further bytes
    // take the place of the checksum.
    ImageFiles::Bytes text = {0x00, 0x03, 0x0D, 0x40, 't', 'E', 'X', 't'};
    text.resize(text.size() + 200000 + 4, 'x');
    // Offset 33 is the end of IHDR, so the big chunk lies between it and pHYs, and the resolution
    // is reached only by skipping exactly the right count.
    large.insert(large.begin() + 33, text.begin(), text.end());

    for (const ImageFiles::Bytes* bytes : {&damaged, &large}) {
        MemoryStream stream(*bytes);
        ImageHeaderReader::Header header;
        size_t largest = 0;
        {
            // The watch begins after the stream has its copy of the bytes, so that copy is not
            // counted, and it ends before the comparison below builds a message.
            LargestAllocation watch;
            EXPECT_TRUE(ImageHeaderReader::ReadHeader(&stream, &header));
            largest = watch.Bytes();
        }
        // The limit of 65536 lies under both the 200000 real bytes and the 16 MB claimed, so a
        // buffer sized from either chunk length fails here.
        EXPECT_LT(largest, 64u * 1024) << "bytes taken for a file of " << bytes->size();
    }
    MemoryStream stream(large);
    ImageHeaderReader::Header header;
    ASSERT_TRUE(ImageHeaderReader::ReadHeader(&stream, &header));
    EXPECT_EQ(header.fWidth, 20);
    EXPECT_NEAR(header.fResolution.GetValue(), 299.9994, 1e-3);
}
