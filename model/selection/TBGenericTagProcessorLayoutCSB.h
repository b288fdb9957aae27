#pragma once
// The tag-processor suite of a layout selection: the selected graphic frames, their own
// frames first and then the stories of the text frames, each story once however many of
// its frames are selected.

#include "TBGenericTagProcessorCSB.h"

class TBGenericTagProcessorLayoutCSB : public TBGenericTagProcessorCSB {
public:
    explicit TBGenericTagProcessorLayoutCSB(IPMUnknown* boss) : TBGenericTagProcessorCSB(boss) {}

    ErrorCode DoGenericTagProcessor(TBTagProcessor* processor, int16 mode) const override;
    bool16 HasValidLayoutTarget() const;

protected:
    bool16 HasTarget() const override { return HasValidLayoutTarget(); }
};
