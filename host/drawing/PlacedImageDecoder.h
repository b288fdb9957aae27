#pragma once
// The pixels of placed image files for pictures of layouts: PNG and JPEG decoded here, EPS
// drawn by Ghostscript. Formats are told by the files' first bytes, not by their names.

#include "base/BaseTypes.h"

#include <string>
#include <vector>

namespace PlacedImageDecoder {

struct Image {
    int32 fWidth = 0;
    int32 fHeight = 0;
    // Red, green, blue, alpha (not premultiplied), rows top to bottom.
    std::vector<uint8> fRGBA;
};

// False with the reason in `error` when the bytes are of no format read here or are
// damaged. An EPS file is drawn at `epsPixelsPerPoint` over its bounding box.
bool Decode(const std::vector<uint8>& bytes, double epsPixelsPerPoint, Image& image, std::string& error);

}  // namespace PlacedImageDecoder
