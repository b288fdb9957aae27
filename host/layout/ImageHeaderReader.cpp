/*
 * Finds the pixel size of a PNG or JPEG file, and its resolution where one is given, by walking
 * the headers without decoding the image. Read tries PNG first, then rewinds the stream and tries
 * JPEG. Both walkers consume each block to its exact end, because the next read has to start on a
 * block boundary. The caller's header is written only on success.
 */
#include "layout/ImageHeaderReader.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Enough of a file for any header: JPEG files may carry large metadata segments first,
// so they are read segment by segment from the stream instead.
std::vector<uint8_t> ReadBytes(std::istream& in, size_t count)
{
    std::vector<uint8_t> bytes(count);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    // A short read shrinks the result, so callers notice the end of the file by comparing the size
    // with what they asked for.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

uint32_t BigEndian(const uint8_t* p, int bytes)
{
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = (value << 8) | p[i];
    return value;
}

bool ReadPNG(std::istream& in, ImageHeaderReader::Header* header)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    const std::vector<uint8_t> start = ReadBytes(in, 8);
    if (start.size() != 8 || !std::equal(start.begin(), start.end(), kSignature)) return false;
    bool sized = false;
    for (;;) {
        const std::vector<uint8_t> chunk = ReadBytes(in, 8);
        if (chunk.size() != 8) return sized;
        const uint32_t length = BigEndian(chunk.data(), 4);
        const std::string type(chunk.begin() + 4, chunk.end());
        // The walk ends at the image data, and a file cut short after a good IHDR still counts.
        // The limit of 16777216 bytes keeps a damaged length from causing a huge allocation.
        if (type == "IDAT" || type == "IEND" || length > (1u << 24)) return sized;
        const std::vector<uint8_t> data = ReadBytes(in, length + 4);  // with its CRC
        if (data.size() != length + 4) return sized;
        if (type == "IHDR" && length >= 8) {
            // A size with its top bit set turns negative here and is refused just below.
            header->fWidth = static_cast<int32>(BigEndian(data.data(), 4));
            header->fHeight = static_cast<int32>(BigEndian(data.data() + 4, 4));
            sized = header->fWidth > 0 && header->fHeight > 0;
            if (!sized) return false;
        } else if (type == "pHYs" && length >= 9 && data[8] == 1) {
            // Pixels per metre.
            const uint32_t perMetre = BigEndian(data.data(), 4);
            // An inch is 0.0254 metres: 2835 pixels per metre give about 72.01 per inch. Only the
            // horizontal value is used.
            if (perMetre > 0) header->fResolution = perMetre * 0.0254;
        }
    }
}

// C4, C8 and CC lie inside the range but do not start a frame, so their contents must not be read
// as a size.
bool IsStartOfFrame(uint8_t marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool ReadJPEG(std::istream& in, ImageHeaderReader::Header* header)
{
    const std::vector<uint8_t> start = ReadBytes(in, 2);
    if (start.size() != 2 || start[0] != 0xFF || start[1] != 0xD8) return false;
    for (;;) {
        if (in.get() != 0xFF) return false;
        int code = in.get();
        while (code == 0xFF) code = in.get();  // fill bytes
        if (code == std::char_traits<char>::eof()) return false;
        const uint8_t marker = static_cast<uint8_t>(code);
        if (marker == 0xD9 || marker == 0xDA) return false;  // end of image or of headers: no size
        // These markers stand alone. Reading a length after them would swallow the next marker.
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
        const std::vector<uint8_t> lengthBytes = ReadBytes(in, 2);
        if (lengthBytes.size() != 2) return false;
        const uint32_t length = BigEndian(lengthBytes.data(), 2);
        if (length < 2) return false;
        // The length includes its own two bytes: 16 means 14 bytes of data.
        const std::vector<uint8_t> data = ReadBytes(in, length - 2);
        if (data.size() != length - 2) return false;
        if (marker == 0xE0 && data.size() >= 12 &&
            std::string(data.begin(), data.begin() + 5) == std::string("JFIF\0", 5)) {
            const uint8_t units = data[7];
            const uint32_t density = BigEndian(data.data() + 8, 2);
            if (density > 0 && units == 1) header->fResolution = density;
            // Dots per centimetre become dots per inch: 118 gives 299.72.
            if (density > 0 && units == 2) header->fResolution = density * 2.54;
        } else if (IsStartOfFrame(marker) && data.size() >= 5) {
            // Byte 0 is the sample precision; the height comes before the width.
            header->fHeight = static_cast<int32>(BigEndian(data.data() + 1, 2));
            header->fWidth = static_cast<int32>(BigEndian(data.data() + 3, 2));
            return header->fWidth > 0 && header->fHeight > 0;
        }
    }
}

}  // namespace

namespace ImageHeaderReader {

bool Read(const IDFile& file, Header* header)
{
    if (!header) return false;
    Header read;
    std::ifstream in(file.GetPath(), std::ios::binary);
    if (!in) return false;
    if (!ReadPNG(in, &read)) {
        // A read that ran off the end leaves the stream failed, and seekg would then do nothing,
        // so the state is cleared first.
        in.clear();
        in.seekg(0);
        // Drops whatever the PNG attempt had already filled in.
        read = Header();
        if (!ReadJPEG(in, &read)) return false;
    }
    *header = read;
    return true;
}

}  // namespace ImageHeaderReader
