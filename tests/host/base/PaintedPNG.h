#pragma once
// A whole PNG file, pixels included, for tests whose code decodes what it reads (previews).

#include "base/BaseTypes.h"

#include <vector>

namespace PaintedPNG {
// `width` by `height` RGB pixels, all red (no pixel is black or near it).
std::vector<uint8> Red(uint32 width, uint32 height);
}  // namespace PaintedPNG
