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
