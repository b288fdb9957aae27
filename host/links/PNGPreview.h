#pragma once
// Previews of PNG images: the pixels decoded and scaled into a caller's RGB buffer.

#include "base/BaseTypes.h"

#include <vector>

namespace PNGPreview {
// Decodes the PNG in `bytes` and paints it, scaled by the nearest pixel to fit within
// maxWidth x maxHeight keeping its proportions (never enlarged), into the top-left corner of
// `pixels` (rows of `bytesPerRow` bytes, 3 bytes R, G, B a pixel). Transparent pixels are
// composed over white. False, with nothing painted, when the bytes are no readable PNG.
bool Paint(const std::vector<uint8>& bytes, uint8* pixels, uint32 bytesPerRow, uint32 maxWidth, uint32 maxHeight,
           uint32& width, uint32& height);
}  // namespace PNGPreview
