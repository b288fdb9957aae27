#pragma once
// The pixel buffers that previews are painted into: 3 bytes R, G, B a pixel, rows top to
// bottom. Before a painter runs, every pixel holds the marker (0, 1, 2); what still holds it
// afterwards was not painted, and the margins of such pixels are trimmed away.

#include "base/BaseTypes.h"

#include <cstring>

namespace TBPreviewPixels {

inline constexpr uint8 kMarker[3] = {0, 1, 2};

// The first `count` pixels become the marker.
inline void FillWithMarker(uint8* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i) std::memcpy(pixels + 3 * i, kMarker, 3);
}

inline bool IsMarker(const uint8* pixel)
{
    return pixel[0] == kMarker[0] && pixel[1] == kMarker[1] && pixel[2] == kMarker[2];
}

// Trims the untouched margins of the `width` x `height` pixels whose rows are `rowBytes`
// long, in place: the kept columns are packed into rows of 3 x the new width, the kept rows
// moved to the start. False, with nothing changed, when no pixel was painted.
inline bool Trim(uint8* pixels, uint32& width, uint32& height, size_t& rowBytes)
{
    auto columnUntouched = [&](uint32 x) {
        for (uint32 y = 0; y < height; ++y)
            if (!IsMarker(pixels + y * rowBytes + size_t{x} * 3)) return false;
        return true;
    };
    uint32 left = 0;
    while (left < width && columnUntouched(left)) ++left;
    if (left == width) return false;
    uint32 right = 0;
    while (width - 1 - right > left && columnUntouched(width - 1 - right)) ++right;
    if (left > 0 || right > 0) {
        const uint32 kept = width - left - right;
        const size_t keptBytes = size_t{kept} * 3;
        // Row y's kept bytes never lie before where they go, so moving in row order is safe.
        for (uint32 y = 0; y < height; ++y)
            std::memmove(pixels + y * keptBytes, pixels + y * rowBytes + size_t{left} * 3, keptBytes);
        width = kept;
        rowBytes = keptBytes;
    }
    auto rowUntouched = [&](uint32 y) {
        for (uint32 x = 0; x < width; ++x)
            if (!IsMarker(pixels + y * rowBytes + size_t{x} * 3)) return false;
        return true;
    };
    uint32 top = 0;
    while (top < height && rowUntouched(top)) ++top;
    uint32 bottom = height;
    while (bottom > top && rowUntouched(bottom - 1)) --bottom;
    if (top > 0) std::memmove(pixels, pixels + top * rowBytes, (bottom - top) * rowBytes);
    height = bottom - top;
    return true;
}

}  // namespace TBPreviewPixels
