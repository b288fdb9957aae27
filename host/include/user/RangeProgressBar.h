#pragma once
// A bar over a range of positions, moved by the caller.

#include "user/BaseProgressBar.h"

class RangeProgressBar : public BaseProgressBar {
public:
    // `barOnly` shows the bar without its texts; `controlData` and `flags` tune the look.
    RangeProgressBar(const PMString& title, int32 minimum, int32 maximum, bool16 barOnly = kFalse,
                     bool16 cancellable = kFalse, const ProgressBarControlData* controlData = nullptr,
                     int32 flags = 0);
};
