/*
 * Builds small PNG, JPEG, GIF and BMP files in memory for code that reads size and resolution from
 * the headers; they hold no picture of the stated size. Each builder appends fields in file order
 * to one byte vector, high byte first for PNG and JPEG, low byte first for GIF and BMP. Write then
 * puts the bytes on disk.
 */
#include "ImageFiles.h"

#include <fstream>
#include <string>

namespace {

using ImageFiles::Bytes;

void BigEndian(Bytes& out, uint32 value, int count)
{
    for (int i = count - 1; i >= 0; --i) out.push_back(static_cast<uint8>(value >> (8 * i)));
}

void LittleEndian(Bytes& out, uint32 value, int count)
{
    for (int i = 0; i < count; ++i) out.push_back(static_cast<uint8>(value >> (8 * i)));
}

// The CRC-32 that PNG uses, taken from the given offset to the end of the bytes.
uint32 Crc(const Bytes& bytes, size_t from)
{
    uint32 crc = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        // 0 - (crc & 1) is all ones when the low bit is set and 0 otherwise, so the constant is
        // mixed in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

void Chunk(Bytes& out, const char* type, const Bytes& data)
{
    // The length counts the data alone, while the CRC also covers the four type letters. That is
    // why start is taken after the length is written.
    BigEndian(out, static_cast<uint32>(data.size()), 4);
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    BigEndian(out, Crc(out, start), 4);
}

}  // namespace

namespace ImageFiles {

Bytes PNG(uint32 width, uint32 height, uint32 pixelsPerMetre)
{
    Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes header;
    BigEndian(header, width, 4);
    BigEndian(header, height, 4);
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    Chunk(out, "IHDR", header);
    if (pixelsPerMetre > 0) {
        Bytes physical;
        BigEndian(physical, pixelsPerMetre, 4);
        BigEndian(physical, pixelsPerMetre, 4);
        // Unit 1 means the metre; with 0 the two numbers would give only a pixel ratio.
        physical.push_back(1);
        Chunk(out, "pHYs", physical);
    }
    Chunk(out, "IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    Chunk(out, "IEND", {});
    return out;
}

Bytes JPEG(uint16 width, uint16 height, uint16 dotsPerInch, const Bytes& photoshopResources)
{
    Bytes out;
    out.insert(out.end(), {0xFF, 0xD8});
    if (dotsPerInch > 0) {
        // The segment length 0x0010 counts its own two bytes and everything up to the thumbnail
        // size. The last 0x01 sets the unit to dots per inch.
        out.insert(out.end(), {0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0x01, 0x01, 0x01});
        BigEndian(out, dotsPerInch, 2);
        BigEndian(out, dotsPerInch, 2);
        out.insert(out.end(), {0x00, 0x00});
    }
    if (!photoshopResources.empty()) {
        const char signature[] = "Photoshop 3.0";
        out.insert(out.end(), {0xFF, 0xED});
        // sizeof takes in the closing zero, which belongs to the signature: ten resource bytes
        // give 2 + 14 + 10 = 26. The field has two bytes, so the resources must not exceed 65519.
        BigEndian(out, static_cast<uint32>(2 + sizeof signature + photoshopResources.size()), 2);
        out.insert(out.end(), signature, signature + sizeof signature);
        out.insert(out.end(), photoshopResources.begin(), photoshopResources.end());
    }
    out.insert(out.end(), {0xFF, 0xDB, 0x00, 0x04, 0x00, 0x00});  // a (short) quantisation table first
    out.insert(out.end(), {0xFF, 0xC0, 0x00, 0x0B, 0x08});
    // Height comes before width here, the reverse of the parameters and of the other formats.
    BigEndian(out, height, 2);
    BigEndian(out, width, 2);
    out.insert(out.end(), {0x01, 0x01, 0x11, 0x00});
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

Bytes GIF(uint16 width, uint16 height)
{
    const std::string signature = "GIF89a";
    Bytes out(signature.begin(), signature.end());
    LittleEndian(out, width, 2);
    LittleEndian(out, height, 2);
    out.insert(out.end(), {0x00, 0x00, 0x00, 0x3B});
    return out;
}

Bytes BMP(int32 width, int32 height, int32 pixelsPerMetre)
{
    Bytes out = {'B', 'M'};
    LittleEndian(out, 54, 4);  // file size: headers only
    LittleEndian(out, 0, 4);
    // The pixels would start after both headers, 14 + 40 = 54 bytes, which is also the file size.
    LittleEndian(out, 54, 4);
    LittleEndian(out, 40, 4);
    LittleEndian(out, static_cast<uint32>(width), 4);
    LittleEndian(out, static_cast<uint32>(height), 4);
    LittleEndian(out, 1, 2);
    LittleEndian(out, 24, 2);
    LittleEndian(out, 0, 4);
    LittleEndian(out, 0, 4);
    LittleEndian(out, static_cast<uint32>(pixelsPerMetre), 4);
    LittleEndian(out, static_cast<uint32>(pixelsPerMetre), 4);
    LittleEndian(out, 0, 4);
    LittleEndian(out, 0, 4);
    return out;
}

void Write(const std::filesystem::path& file, const Bytes& bytes)
{
    // Binary mode keeps the 0x0A bytes from being widened on Windows. The file is closed on return
    // and can be read at once; a failed open or write is not reported.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace ImageFiles
