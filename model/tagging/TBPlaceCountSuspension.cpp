/*
 * Pairs each suspension of placed-count tracking with one resume, and resumes nothing if the
 * constructor found no tag utilities.
 */
#include "TBPlaceCountSuspension.h"

#include "ITBTagUtils.h"

#include "objectmodel/Utils.h"

TBPlaceCountSuspension::TBPlaceCountSuspension(int16)
{
    Utils<ITBTagUtils> tags;
    if (!tags) return;
    tags->SuspendPlaceCountTracking();
    fSuspended = kTrue;
}

TBPlaceCountSuspension::~TBPlaceCountSuspension()
{
    if (!fSuspended) return;
    if (Utils<ITBTagUtils> tags; tags) tags->ResumePlaceCountTracking();
}
