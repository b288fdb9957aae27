// Placed-count tracking: the plug-in's own rebuilding of tagged content switches the text
// command hooks' counting off, one level at a time.

#include "TBTagUtils.h"

#include "TBTextCommandPostProcess.h"
#include "TBTextCommandPreProcess.h"

void TBTagUtils::SuspendPlaceCountTracking()
{
    TBTextCommandPostProcess::Suspend();
    TBTextCommandPreProcess::SuspendPlaceCountTracking();
}

void TBTagUtils::ResumePlaceCountTracking()
{
    TBTextCommandPostProcess::Resume();
    TBTextCommandPreProcess::ResumePlaceCountTracking();
}

bool16 TBTagUtils::IsPlaceCountTrackingSuspended()
{
    return TBTextCommandPreProcess::IsPlaceCountTrackingSuspended();
}
