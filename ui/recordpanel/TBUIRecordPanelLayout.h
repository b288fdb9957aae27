#pragma once
// The record panel's layout shared by its population and drawing: the width of its field
// name column, one value for every record panel of the process (120 at start, kept within
// 50 to 500 by the divider's drag, never saved), and the height of a row.

#include "base/BaseTypes.h"

extern int32 gRecordPanelNameWidth;

namespace TBUIRecordPanelLayout {
constexpr int32 kRowHeight = 16;
constexpr int32 kMinimumNameWidth = 50;
constexpr int32 kMaximumNameWidth = 500;
// The lines one image preview of `previewSize` pixels takes: 80 gives 5, 120 gives 8.
constexpr int32 LinesPerImage(int32 previewSize)
{
    return (previewSize + kRowHeight - 1) / kRowHeight;
}
}  // namespace TBUIRecordPanelLayout

// How the renderer, the mouse handlers and the cursor find the divider and the image strips.
namespace TBUIRecordPanelLayout {
// How near the divider a point still grabs it.
inline constexpr int32 kDividerReach = 6;
inline bool IsOnDivider(int32 x)
{
    const int32 distance = x - gRecordPanelNameWidth;
    return distance >= -kDividerReach && distance <= kDividerReach;
}
// The column width kept within its limits.
void SetNameWidth(int32 width);

// The image strip of a picture field at the preview size of the moment.
struct ImageStrip {
    int32 fPreviewSize = 80;
    // The side of the square one preview is drawn in.
    int32 fImageBox = 70;
    // The rows one strip spans.
    int32 fLinesPerStrip = 5;
};
ImageStrip GetImageStrip();
}  // namespace TBUIRecordPanelLayout
