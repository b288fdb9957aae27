#pragma once
// Image files known by their headers, read without their pixels: PNG (IHDR; pHYs for the
// resolution), JPEG (the first start-of-frame marker; the JFIF density), GIF (the logical
// screen), BMP (the info header; its pixels per metre) and EPS (its bounding box, in points).
// Without a stated resolution, 72 pixels per inch.

#include "base/BaseTypes.h"
#include "base/IDFile.h"
#include "base/PMReal.h"

#include <string>
#include <vector>

class IPMStream;

namespace ImageHeaderReader {
struct Header {
    std::string fFormat;  // "PNG", "JPEG", "GIF", "BMP", "EPS"
    int32 fWidth = 0;
    int32 fHeight = 0;
    PMReal fResolution = 72.0;
    // A JPEG's Photoshop resource block (its "Photoshop 3.0" segments before the frame, in
    // turn); empty for the other formats.
    std::vector<uint8> fPhotoshopResources;
};
// Reads from the stream's current position. False when it is none of these formats or its
// header is cut short or names an empty image, or when it is a JPEG whose data is cut short
// (no end-of-image marker at its end).
bool ReadHeader(IPMStream* stream, Header* header);
// The same, from the start of a file; false also when the file cannot be read.
bool Read(const IDFile& file, Header* header);
}  // namespace ImageHeaderReader
