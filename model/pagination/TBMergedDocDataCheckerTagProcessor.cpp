/*
 * Reduces whatever the document walk reports to one lasting flag: a call that brings its marker or
 * frame data sets fContainsTags, one without returns kFalse.
 */
#include "TBMergedDocDataCheckerTagProcessor.h"

bool16 TBMergedDocDataCheckerTagProcessor::ProcessTag(ITextModel* story, int32, int32,
                                                      ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*, bool16)
{
    if (!story || !startMarker) return kFalse;
    fContainsTags = 1;
    return kTrue;
}

bool16 TBMergedDocDataCheckerTagProcessor::ProcessAdornedFrame(const UIDRef&, ITBPageItemData* data)
{
    if (!data) return kFalse;
    fContainsTags = 1;
    return kTrue;
}
