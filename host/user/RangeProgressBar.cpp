/*
 * Constructs a BaseProgressBar in range style; the control data and last argument are ignored.
 */
#include "user/RangeProgressBar.h"

RangeProgressBar::RangeProgressBar(const PMString& title, int32 minimum, int32 maximum, bool16 barOnly,
                                   bool16 cancellable, const ProgressBarControlData*, int32)
    : BaseProgressBar(Style::kRange, title, minimum, maximum, barOnly, cancellable)
{
}
