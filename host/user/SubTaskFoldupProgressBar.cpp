/*
 * Constructs a BaseProgressBar in sub-task style over the given range; the control data and the
 * last argument are ignored.
 */
#include "user/SubTaskFoldupProgressBar.h"

SubTaskFoldupProgressBar::SubTaskFoldupProgressBar(const PMString& title, int32 minimum, int32 maximum,
                                                   bool16 barOnly, bool16 cancellable,
                                                   const ProgressBarControlData*, int32)
    : BaseProgressBar(Style::kSubTask, title, minimum, maximum, barOnly, cancellable)
{
}
