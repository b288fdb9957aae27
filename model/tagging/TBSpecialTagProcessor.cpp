/*
 * Records in a flag that a field marker or tagged frame was met. The flag is not reset here, so
 * reuse carries an earlier hit over.
 */
#include "TBSpecialTagProcessor.h"

bool16 TBSpecialTagProcessor::ProcessTag(ITextModel*, int32, int32, ITBTagBoundsAttrData*, ITBTagBoundsAttrData*,
                                         bool16)
{
    found = 1;
    return kFalse;
}

bool16 TBSpecialTagProcessor::ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*)
{
    return kTrue;
}

bool16 TBSpecialTagProcessor::ProcessAdornedFrame(const UIDRef&, ITBPageItemData*)
{
    found = 1;
    return kFalse;
}
