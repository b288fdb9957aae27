#pragma once
// The tag-processor suite of a text selection: the selected range, widened so that it cuts
// through no field; a caret inside a field walks that field. Without a story nothing is
// walked, which is no failure.

#include "TBGenericTagProcessorCSB.h"

class TBGenericTagProcessorTextCSB : public TBGenericTagProcessorCSB {
public:
    explicit TBGenericTagProcessorTextCSB(IPMUnknown* boss) : TBGenericTagProcessorCSB(boss) {}

    ErrorCode DoGenericTagProcessor(TBTagProcessor* processor, int16 mode) const override;
    bool16 HasValidTextTarget() const;

protected:
    bool16 HasTarget() const override { return HasValidTextTarget(); }
};
