#include "TBRecordMarkerFacade.h"

#include "ITBDebugUtils.h"
#include "ITBRecordMarkerAttrData.h"

#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/IAttributeStrand.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"
#include "text/TextIterator.h"

#include <algorithm>
#include <vector>

REGISTER_IMPLEMENTATION(TBRecordMarkerFacade, kETBRecordMarkerFacadeImpl)

ErrorCode TBRecordMarkerFacade::GetRecordMarkersInRange(ITextModel* story, int32 start, int32 length,
                                                        K2Vector<RangeData>& ranges, bool16 outermostOnly) const
{
    ranges.clear();
    int32 threadStart = 0;
    const int32 threadSpan = story ? story->GetStoryThreadSpan(start, &threadStart) : 0;
    if (threadSpan <= 0) return kFailure;
    InterfacePtr<IAttributeStrand> chars(
        static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    if (!chars) return kSuccess;

    Utils<ITBDebugUtils> debug;
    const bool logging = debug && debug->IsLogging();
    const int32 end = start + length;
    const int32 walkStart = outermostOnly ? start : threadStart;
    const int32 walkEnd = outermostOnly ? std::min(end, story->TotalLength()) : threadStart + threadSpan - 1;
    std::vector<int32> opened;
    for (TextIterator it(story, walkStart); it.Position() < walkEnd; ++it) {
        const int32 i = it.Position();
        if (i >= end && opened.empty()) break;
        if (*it != 0xFEFF) continue;
        InterfacePtr<ITBRecordMarkerAttrData> marker(static_cast<ITBRecordMarkerAttrData*>(
            chars->QueryAttributeByClass(i, 1, kTBRecordMarkerAttrBoss, IID_ITBRECORDMARKERATTRDATA)));
        if (!marker) continue;
        if (marker->IsStartMarker()) {
            // Of the records opened at or before the start only the one opened last counts.
            if (i <= start) opened.clear();
            opened.push_back(i);
        } else if (marker->IsEndMarker()) {
            if (opened.empty()) {
                if (logging)
                    debug->SuperLog(ITBDebugUtils::kLogNormal,
                                    "TBRecordMarkerFacade::GetRecordMarkersInRange  found an end marker without a "
                                    "start marker(%ld)\n",
                                    static_cast<long>(i));
                continue;
            }
            if (i > start) {
                const RangeData record(opened.back(), i + 1);
                if (outermostOnly)
                    ranges.erase(std::remove_if(ranges.begin(), ranges.end(),
                                                [&](const RangeData& inner) {
                                                    return record.Start() <= inner.Start() &&
                                                           inner.End() <= record.End();
                                                }),
                                 ranges.end());
                ranges.push_back(record);
                if (logging)
                    debug->SuperLog(ITBDebugUtils::kLogNormal, "pRanges.push_back(RangeData(%ld,%ld))\n",
                                    static_cast<long>(record.Start()), static_cast<long>(record.End()));
            }
            opened.pop_back();
        }
    }
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const RangeData& a, const RangeData& b) { return a.Start() < b.Start(); });
    return kSuccess;
}
