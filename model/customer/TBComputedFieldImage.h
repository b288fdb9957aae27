#pragma once
// A field's image placed as an inline graphic in text, carrying the command that computes
// it, through the customer-specific inline image placement.

#include "ITBComputedFieldImage.h"

#include "objectmodel/CPMUnknown.h"

class TBComputedFieldImage : public CPMUnknown<ITBComputedFieldImage> {
public:
    explicit TBComputedFieldImage(IPMUnknown* boss) : CPMUnknown<ITBComputedFieldImage>(boss) {}

    ErrorCode InsertComputedFieldImage(ITextModel* story, const RangeData& range, ITBProject* project,
                                       ITBRecord* record, ITBField* field, const PMString& command) const override;
};
