/*
 * Keeps one byte per pixel and builds the whole BMP in memory before the file is opened. The
 * constructor decides whether there is an image at all: a refused size leaves width and height 0
 * and the pixels empty, and SetPixel, GetPixel and Write all rely on that state. Write then
 * appends file header, info header, palette and rows in that order, with the sizes worked out
 * beforehand.
 */
#include "TBBMPWriter.h"

#include "base/IDFile.h"

#include <fstream>
#include <limits>

namespace {

constexpr uint32 kFileHeaderSize = 14;
constexpr uint32 kInfoHeaderSize = 40;
constexpr uint32 kPaletteSize = 256 * 4;
constexpr int32 kPixelsPerMetre = 2835;  // 72 pixels per inch

void PutLittleEndian(std::vector<uint8>& out, uint32 value, int bytes)
{
    // Lowest byte first: 1078 in four bytes becomes 54, 4, 0, 0.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8>((value >> (8 * i)) & 0xFF));
}

// Rows of a BMP are padded to whole 32-bit words.
uint32 RowStride(int32 width)
{
    // Adding 3 and clearing the two lowest bits rounds up: width 5 gives 8, width 8 stays 8.
    return (static_cast<uint32>(width) + 3u) & ~3u;
}

}  // namespace

TBBMPWriter::TBBMPWriter(int32 width, int32 height)
{
    if (width < 1 || height < 1) return;
    // Keeps the file size inside the format's 32-bit fields.
    const uint64_t bytes = uint64_t(RowStride(width)) * uint64_t(height);
    // Headers and palette take 14 + 40 + 1024 = 1078 bytes. Passing this test is also what lets
    // Write do its sums in uint32 without wrapping.
    if (bytes > std::numeric_limits<uint32>::max() - (kFileHeaderSize + kInfoHeaderSize + kPaletteSize)) return;
    fWidth = width;
    fHeight = height;
    fPixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
}

void TBBMPWriter::SetPixel(int32 x, int32 y, uint8 grey)
{
    if (x < 0 || y < 0 || x >= fWidth || y >= fHeight) return;
    fPixels[static_cast<size_t>(y) * fWidth + x] = grey;
}

uint8 TBBMPWriter::GetPixel(int32 x, int32 y) const
{
    if (x < 0 || y < 0 || x >= fWidth || y >= fHeight) return 0;
    return fPixels[static_cast<size_t>(y) * fWidth + x];
}

bool16 TBBMPWriter::Write(const IDFile& file) const
{
    if (fPixels.empty()) return kFalse;
    const uint32 stride = RowStride(fWidth);
    const uint32 dataOffset = kFileHeaderSize + kInfoHeaderSize + kPaletteSize;
    const uint32 dataSize = stride * static_cast<uint32>(fHeight);

    std::vector<uint8> out;
    out.reserve(dataOffset + dataSize);
    out.push_back('B');
    out.push_back('M');
    PutLittleEndian(out, dataOffset + dataSize, 4);
    PutLittleEndian(out, 0, 4);  // reserved
    PutLittleEndian(out, dataOffset, 4);

    PutLittleEndian(out, kInfoHeaderSize, 4);
    PutLittleEndian(out, static_cast<uint32>(fWidth), 4);
    PutLittleEndian(out, static_cast<uint32>(fHeight), 4);  // positive: bottom row first
    PutLittleEndian(out, 1, 2);                             // planes
    PutLittleEndian(out, 8, 2);                             // bits per pixel
    PutLittleEndian(out, 0, 4);                             // no compression
    PutLittleEndian(out, dataSize, 4);
    PutLittleEndian(out, kPixelsPerMetre, 4);
    PutLittleEndian(out, kPixelsPerMetre, 4);
    PutLittleEndian(out, 256, 4);  // colours used
    PutLittleEndian(out, 0, 4);    // all important

    // An identity palette, so a pixel byte is its own grey level; the fourth byte of an entry is
    // reserved.
    for (uint32 grey = 0; grey < 256; ++grey) {
        out.push_back(static_cast<uint8>(grey));
        out.push_back(static_cast<uint8>(grey));
        out.push_back(static_cast<uint8>(grey));
        out.push_back(0);
    }

    for (int32 y = fHeight - 1; y >= 0; --y) {
        const uint8* row = fPixels.data() + static_cast<size_t>(y) * fWidth;
        out.insert(out.end(), row, row + fWidth);
        // Zero to three filler bytes: a 5 by 2 image has 16 bytes of rows and 1094 in the file.
        out.insert(out.end(), stride - static_cast<uint32>(fWidth), 0);
    }

    std::ofstream stream(file.GetPath(), std::ios::binary | std::ios::trunc);
    if (!stream) return kFalse;
    stream.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return stream.good() ? kTrue : kFalse;
}
