#pragma once
// A bitmap of grey levels written as an uncompressed 8-bit BMP file (a 256-entry grey
// palette), the form barcodes are handed to the host's image import in.

#include "base/BaseTypes.h"

#include <vector>

class IDFile;

class TBBMPWriter {
public:
    // A black image; a size below 1 in either direction gives an image that cannot be written.
    TBBMPWriter(int32 width, int32 height);

    int32 GetWidth() const { return fWidth; }
    int32 GetHeight() const { return fHeight; }
    // Column `x`, row `y` counted from the top; points outside the image are ignored.
    void SetPixel(int32 x, int32 y, uint8 grey);
    uint8 GetPixel(int32 x, int32 y) const;

    // Writes (or overwrites) the file; false when the image is empty or the file cannot be written.
    bool16 Write(const IDFile& file) const;

private:
    int32 fWidth = 0;
    int32 fHeight = 0;
    std::vector<uint8> fPixels;  // row after row, top row first
};
