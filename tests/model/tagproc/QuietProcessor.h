#pragma once
// A processor that supplies only the three walk callbacks every processor must have, and
// does nothing in them: tests drive the base class's own operations through it.

#include "TBTagProcessor.h"

template <class Base = TBTagProcessor>
class QuietProcessor : public Base {
public:
    using Base::Base;
    bool16 ProcessTag(ITextModel*, int32, int32, ITBTagBoundsAttrData*, ITBTagBoundsAttrData*, bool16) override
    {
        return kTrue;
    }
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef&, ITBPageItemData*) override { return kTrue; }
};
