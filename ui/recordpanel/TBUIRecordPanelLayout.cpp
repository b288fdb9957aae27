/*
 * Clamps the shared name column width and derives the image strip's measures from the current
 * preview size.
 */
#include "TBUIRecordPanelLayout.h"

#include "TBPanelImagePreviewSize.h"

#include <algorithm>

namespace TBUIRecordPanelLayout {

void SetNameWidth(int32 width)
{
    gRecordPanelNameWidth = std::clamp(width, kMinimumNameWidth, kMaximumNameWidth);
}

ImageStrip GetImageStrip()
{
    ImageStrip strip;
    strip.fPreviewSize = GetPanelImagePreviewSize();
    strip.fImageBox = strip.fPreviewSize - 10;
    // A preview size of 0 gives 0 lines, raised here to 1.
    strip.fLinesPerStrip = std::max(1, LinesPerImage(strip.fPreviewSize));
    return strip;
}

}  // namespace TBUIRecordPanelLayout
