#include "base/ImageHeaderReader.h"

#include "base/IPMStream.h"
#include "base/StreamUtil.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8>;

Bytes ReadBytes(IPMStream* stream, size_t count)
{
    Bytes bytes(count);
    const int32 read = count > 0 ? stream->XferBytes(bytes.data(), static_cast<int32>(count)) : 0;
    bytes.resize(static_cast<size_t>(std::max(read, 0)));
    return bytes;
}

// Passes over `count` bytes a few at a time, so that a length read from a damaged file
// costs no more memory than the bytes the file holds. False when the stream ends first.
bool Skip(IPMStream* stream, uint32 count)
{
    uint8 piece[4096];
    while (count > 0) {
        const int32 want = static_cast<int32>(std::min<uint32>(count, sizeof piece));
        if (stream->XferBytes(piece, want) != want) return false;
        count -= static_cast<uint32>(want);
    }
    return true;
}

uint32 BigEndian(const uint8* at, int32 count)
{
    uint32 value = 0;
    for (int32 i = 0; i < count; ++i) value = (value << 8) | at[i];
    return value;
}

uint32 LittleEndian(const uint8* at, int32 count)
{
    uint32 value = 0;
    for (int32 i = count - 1; i >= 0; --i) value = (value << 8) | at[i];
    return value;
}

bool Sized(ImageHeaderReader::Header* header)
{
    return header->fWidth > 0 && header->fHeight > 0;
}

bool ReadPNG(IPMStream* stream, const Bytes& start, ImageHeaderReader::Header* header)
{
    static const uint8 kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (!std::equal(start.begin(), start.end(), kSignature)) return false;
    header->fFormat = "PNG";
    bool sized = false;
    for (;;) {
        const Bytes chunk = ReadBytes(stream, 8);
        if (chunk.size() != 8) return sized;
        const uint32 length = BigEndian(chunk.data(), 4);
        const std::string type(chunk.begin() + 4, chunk.end());
        if (type == "IDAT" || type == "IEND" || length > (1u << 24)) return sized;
        // Only the first bytes of a chunk matter here; the rest and the CRC are passed over.
        const uint32 used = std::min<uint32>(length, 16);
        const Bytes data = ReadBytes(stream, used);
        if (data.size() != used || !Skip(stream, length - used + 4)) return sized;
        if (type == "IHDR" && length >= 8) {
            header->fWidth = static_cast<int32>(BigEndian(data.data(), 4));
            header->fHeight = static_cast<int32>(BigEndian(data.data() + 4, 4));
            sized = Sized(header);
            if (!sized) return false;
        } else if (type == "pHYs" && length >= 9 && data[8] == 1) {
            const uint32 perMetre = BigEndian(data.data(), 4);
            if (perMetre > 0) header->fResolution = perMetre * 0.0254;
        }
    }
}

bool IsStartOfFrame(uint8 marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool ReadJPEG(IPMStream* stream, const Bytes& start, ImageHeaderReader::Header* header)
{
    if (start[0] != 0xFF || start[1] != 0xD8) return false;
    header->fFormat = "JPEG";
    // The bytes after the start-of-image marker already read.
    Bytes pending(start.begin() + 2, start.end());
    const auto next = [&]() -> int32 {
        if (!pending.empty()) {
            const uint8 byte = pending.front();
            pending.erase(pending.begin());
            return byte;
        }
        const Bytes one = ReadBytes(stream, 1);
        return one.empty() ? -1 : one[0];
    };
    const auto take = [&](size_t count) {
        Bytes bytes;
        while (bytes.size() < count) {
            const int32 byte = next();
            if (byte < 0) break;
            bytes.push_back(static_cast<uint8>(byte));
        }
        return bytes;
    };
    for (;;) {
        if (next() != 0xFF) return false;
        int32 code = next();
        while (code == 0xFF) code = next();  // fill bytes
        if (code < 0) return false;
        const uint8 marker = static_cast<uint8>(code);
        if (marker == 0xD9 || marker == 0xDA) return false;  // end of image or of the headers: no size
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
        const Bytes lengthBytes = take(2);
        if (lengthBytes.size() != 2) return false;
        const uint32 length = BigEndian(lengthBytes.data(), 2);
        if (length < 2) return false;
        const Bytes data = take(length - 2);
        if (data.size() != length - 2) return false;
        if (marker == 0xE0 && data.size() >= 12 &&
            std::string(data.begin(), data.begin() + 5) == std::string("JFIF\0", 5)) {
            const uint8 units = data[7];
            const uint32 density = BigEndian(data.data() + 8, 2);
            if (density > 0 && units == 1) header->fResolution = density;
            if (density > 0 && units == 2) header->fResolution = density * 2.54;
        } else if (marker == 0xED && data.size() >= 14 &&
                   std::string(data.begin(), data.begin() + 14) == std::string("Photoshop 3.0\0", 14)) {
            header->fPhotoshopResources.insert(header->fPhotoshopResources.end(), data.begin() + 14, data.end());
        } else if (IsStartOfFrame(marker) && data.size() >= 5) {
            header->fHeight = static_cast<int32>(BigEndian(data.data() + 1, 2));
            header->fWidth = static_cast<int32>(BigEndian(data.data() + 3, 2));
            return Sized(header);
        }
    }
}

bool ReadGIF(const Bytes& start, ImageHeaderReader::Header* header)
{
    const std::string signature(start.begin(), start.begin() + 6);
    if (signature != "GIF87a" && signature != "GIF89a") return false;
    header->fFormat = "GIF";
    header->fWidth = static_cast<int32>(LittleEndian(start.data() + 6, 2));
    header->fHeight = static_cast<int32>(LittleEndian(start.data() + 8, 2));
    return Sized(header);
}

bool ReadBMP(IPMStream* stream, const Bytes& start, ImageHeaderReader::Header* header)
{
    if (start[0] != 'B' || start[1] != 'M') return false;
    Bytes bytes = start;
    const Bytes rest = ReadBytes(stream, 54 - start.size());
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    if (bytes.size() < 26) return false;
    header->fFormat = "BMP";
    const uint32 infoSize = LittleEndian(bytes.data() + 14, 4);
    if (infoSize == 12) {  // the old core header: 16-bit sizes
        header->fWidth = static_cast<int32>(LittleEndian(bytes.data() + 18, 2));
        header->fHeight = static_cast<int32>(LittleEndian(bytes.data() + 20, 2));
        return Sized(header);
    }
    if (infoSize < 40 || bytes.size() < 54) return false;
    header->fWidth = static_cast<int32>(LittleEndian(bytes.data() + 18, 4));
    header->fHeight = std::abs(static_cast<int32>(LittleEndian(bytes.data() + 22, 4)));  // negative: top-down rows
    const int32 perMetre = static_cast<int32>(LittleEndian(bytes.data() + 38, 4));
    if (perMetre > 0) header->fResolution = perMetre * 0.0254;
    return Sized(header);
}

// Encapsulated PostScript: its size is the "%%BoundingBox:" comment of the header, in
// points, looked for in the first lines only.
bool ReadEPS(IPMStream* stream, Bytes start, ImageHeaderReader::Header* header)
{
    constexpr size_t kHeaderLimit = 4096;
    const Bytes more = ReadBytes(stream, kHeaderLimit - start.size());
    start.insert(start.end(), more.begin(), more.end());
    const std::string text(start.begin(), start.end());
    if (text.compare(0, 4, "%!PS") != 0) return false;
    const size_t box = text.find("%%BoundingBox:");
    if (box == std::string::npos) return false;
    long bounds[4] = {0, 0, 0, 0};
    const char* at = text.c_str() + box + 14;
    for (long& value : bounds) {
        char* end = nullptr;
        errno = 0;
        value = std::strtol(at, &end, 10);
        // A corner beyond any number would be read as the largest one, and a box between it
        // and a large corner would get a size it does not have.
        if (end == at || errno == ERANGE) return false;
        at = end;
    }
    long width = 0;
    long height = 0;
    if (__builtin_sub_overflow(bounds[2], bounds[0], &width) || __builtin_sub_overflow(bounds[3], bounds[1], &height))
        return false;
    if (width <= 0 || height <= 0 || width > 1000000 || height > 1000000) return false;
    header->fFormat = "EPS";
    header->fWidth = static_cast<int32>(width);
    header->fHeight = static_cast<int32>(height);
    header->fResolution = 72.0;
    return true;
}

// Whether the stream, from where its header ended, ends as a whole JPEG does: with the
// end-of-image marker, which the compressed data never holds (each 0xFF in it is followed by
// 0 or a restart marker). A file cut short, a download broken off, has none near its end;
// only its last bytes are read, however large the file. The position is kept.
bool EndsAsAWholeJPEG(IPMStream* stream)
{
    constexpr int64 kTail = 4096;
    const int64 at = stream->GetPosition();
    const int64 end = stream->Seek(0, IPMStream::kSeekFromEnd);
    const int64 from = std::max(at, end - kTail);
    stream->Seek(from, IPMStream::kSeekFromStart);
    const Bytes tail = ReadBytes(stream, static_cast<size_t>(std::max<int64>(end - from, 0)));
    stream->Seek(at, IPMStream::kSeekFromStart);
    for (size_t i = 1; i < tail.size(); ++i)
        if (tail[i - 1] == 0xFF && tail[i] == 0xD9) return true;
    return false;
}

}  // namespace

namespace ImageHeaderReader {

bool ReadHeader(IPMStream* stream, Header* header)
{
    if (!stream || !header) return false;
    Bytes start = ReadBytes(stream, 8);
    if (start.size() < 8) return false;
    Header read;
    bool found = false;
    if (start[0] == 0x89) {
        found = ReadPNG(stream, start, &read);
    } else {
        const Bytes more = ReadBytes(stream, 2);
        start.insert(start.end(), more.begin(), more.end());
        if (start.size() < 10) return false;
        if (start[0] == 0xFF) found = ReadJPEG(stream, start, &read) && EndsAsAWholeJPEG(stream);
        if (start[0] == 'G') found = ReadGIF(start, &read);
        if (start[0] == 'B') found = ReadBMP(stream, start, &read);
        if (start[0] == '%') found = ReadEPS(stream, start, &read);
    }
    if (!found) return false;
    *header = read;
    return true;
}

bool Read(const IDFile& file, Header* header)
{
    if (!header) return false;
    IPMStream* stream = StreamUtil::CreateFileStreamRead(file.GetPath());
    if (!stream) return false;
    const bool read = ReadHeader(stream, header);
    stream->Release();
    return read;
}

}  // namespace ImageHeaderReader
