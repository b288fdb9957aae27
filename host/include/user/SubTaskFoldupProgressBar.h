#pragma once
// A range bar folded into the task of the bar that was open when it was made (its
// parent): the two are one bar on screen, so a cancel of either cancels both.

#include "user/BaseProgressBar.h"

class SubTaskFoldupProgressBar : public BaseProgressBar {
public:
    // Cancellable when asked or when the parent is.
    SubTaskFoldupProgressBar(const PMString& title, int32 minimum, int32 maximum, bool16 barOnly = kFalse,
                             bool16 cancellable = kFalse, const ProgressBarControlData* controlData = nullptr,
                             int32 flags = 0);
};
