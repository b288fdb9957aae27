#pragma once
// The record marker service on the utility boss: where the records placed by formatting
// rules begin and end in a story. Record markers are U+FEFF characters carrying the
// record-marker attribute (kTBRecordMarkerAttrBoss). Only the range query is offered so far.

#include "TBID.h"
#include "base/K2Vector.h"
#include "base/RangeData.h"
#include "objectmodel/IPMUnknown.h"

class ITextModel;

class ITBRecordMarkerFacade : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBRECORDMARKERFACADE;

    // Fills `ranges` (cleared first) with the records, start marker to end marker included,
    // sorted by start. With `outermostOnly` the walk covers [start, start + length) and keeps
    // only records no other one contains; without it the walk covers the story thread holding
    // `start`, so a record may begin before `start` or end after the range. Answers 1 when no
    // thread holds `start`, else 0.
    virtual ErrorCode GetRecordMarkersInRange(ITextModel* story, int32 start, int32 length,
                                              K2Vector<RangeData>& ranges, bool16 outermostOnly) const = 0;
};
