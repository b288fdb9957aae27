#pragma once
// The first bytes of image files, as real files begin: enough for any header reader (PNG
// with its IHDR and an optional pHYs, JPEG with JFIF and a start-of-frame, GIF, BMP).

#include "base/BaseTypes.h"

#include <filesystem>
#include <vector>

namespace ImageFiles {
using Bytes = std::vector<uint8>;
Bytes PNG(uint32 width, uint32 height, uint32 pixelsPerMetre = 0);
// `photoshopResources`: a resource block carried in a "Photoshop 3.0" segment before the frame.
Bytes JPEG(uint16 width, uint16 height, uint16 dotsPerInch = 0, const Bytes& photoshopResources = {});
Bytes GIF(uint16 width, uint16 height);
Bytes BMP(int32 width, int32 height, int32 pixelsPerMetre = 0);
void Write(const std::filesystem::path& file, const Bytes& bytes);
}  // namespace ImageFiles
