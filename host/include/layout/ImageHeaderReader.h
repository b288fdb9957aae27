#pragma once
// The size of an image, read from its file's header without reading its pixels: PNG
// (IHDR, and pHYs for the resolution) and JPEG (the first start-of-frame marker, and the
// JFIF density for the resolution). Without a stated resolution, 72 pixels per inch.

#include "base/IDFile.h"
#include "base/PMReal.h"

namespace ImageHeaderReader {
struct Header {
    int32 fWidth = 0;
    int32 fHeight = 0;
    PMReal fResolution = 72.0;
};
// False when the file cannot be read or is neither a PNG nor a JPEG file.
bool Read(const IDFile& file, Header* header);
}  // namespace ImageHeaderReader
