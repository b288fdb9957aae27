#pragma once
// The record marker service (ITBRecordMarkerFacade on the utility boss). Keeps no state.

#include "ITBRecordMarkerFacade.h"
#include "objectmodel/CPMUnknown.h"

class TBRecordMarkerFacade : public CPMUnknown<ITBRecordMarkerFacade> {
public:
    explicit TBRecordMarkerFacade(IPMUnknown* boss) : CPMUnknown<ITBRecordMarkerFacade>(boss) {}

    ErrorCode GetRecordMarkersInRange(ITextModel* story, int32 start, int32 length, K2Vector<RangeData>& ranges,
                                      bool16 outermostOnly) const override;
};
