#pragma once
// The tag-processor suite of a table-cell selection: the text of each selected cell, in
// the table's order; page items are not walked.

#include "TBGenericTagProcessorCSB.h"

class TBGenericTagProcessorTableCSB : public TBGenericTagProcessorCSB {
public:
    explicit TBGenericTagProcessorTableCSB(IPMUnknown* boss) : TBGenericTagProcessorCSB(boss) {}

    ErrorCode DoGenericTagProcessor(TBTagProcessor* processor, int16 mode) const override;
    bool16 HasValidTableTarget() const;

protected:
    bool16 HasTarget() const override { return HasValidTableTarget(); }
};
