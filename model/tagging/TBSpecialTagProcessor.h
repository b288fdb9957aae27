#pragma once
// The probe: a walk with it tells whether it met any field marker or tagged frame. It
// never stops a walk; the walks go on regardless of what the callbacks answer. Every other
// callback keeps the framework's default.

#include "TBQuietTagProcessor.h"

class TBSpecialTagProcessor : public TBQuietTagProcessor {
public:
    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel* story, int32 lastIndex, ITBPageItemData* data) override;
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;

    int16 found = 0;
};
