// Any bytes as an image file either give a header of a known format with a size, or none,
// never a crash or a runaway read; the stream is left where the reader stopped, within its
// bytes.

#include "base/ImageHeaderReader.h"
#include "base/MemoryStream.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MemoryStream stream(std::vector<uint8>(data, data + size));
    ImageHeaderReader::Header header;
    const bool read = ImageHeaderReader::ReadHeader(&stream, &header);
    if (stream.GetPosition() < 0 || stream.GetPosition() > static_cast<int64>(size)) __builtin_trap();
    if (!read) return 0;
    if (header.fFormat.empty() || header.fWidth <= 0 || header.fHeight <= 0) __builtin_trap();
    return 0;
}
