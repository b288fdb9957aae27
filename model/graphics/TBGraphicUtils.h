#pragma once
// Graphics services of the plug-in. Only the image measure the utility service needs is
// here so far; placing, links and barcodes arrive with their own subsystem.

#include "base/BaseTypes.h"
#include "base/PMReal.h"

class IDFile;

class TBGraphicUtils {
public:
    // Width over height of the image in `file`, read from its header (PNG, JPEG, GIF).
    // False, with `ratio` unchanged, when the file cannot be read, is none of those
    // formats or names a zero size.
    static bool16 GetAspectRatio(IDFile& file, PMReal& ratio);
    // The pixel size from the header, as above.
    static bool16 GetImageSize(const IDFile& file, int32& width, int32& height);
};
