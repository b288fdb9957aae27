#pragma once
// An image in memory as a graphics port draws it: its bounds in pixels, its pixel rows and
// their layout. The caller owns the pixels.

#include "base/BaseTypes.h"

struct AGMImageRecord {
    enum ColorSpace : int16 { kGray = 0, kRGB = 1 };

    // xMin, yMin, xMax, yMax in pixels.
    int16 bounds[4] = {0, 0, 0, 0};
    void* baseAddr = nullptr;
    int32 byteWidth = 0;
    int16 colorSpace = kRGB;
    int16 bitsPerPixel = 24;
    const float* decodeArray = nullptr;
    struct {
        int32 numColors = 0;
        void* theColors = nullptr;
    } colorTab;
};
