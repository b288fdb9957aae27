#pragma once
// Named profiling timers, on the utility boss. Callers start and stop a timer by its index;
// each collects the number of timed calls and their shortest, longest, average and total
// duration. Log appends one table of the used timers to "Tabrova Zodi Metrics.txt" in the
// workspace folder. Main thread only.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBMetrics : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBMETRICS;

    // The timers, in report order; each is named after its display name.
    enum eTimer : int32 {
        eGuideBasedPagination = 0,
        eLogging,
        eInitialisingLibraryCache,
        eFilterCurrentPageItems,
        eFilterNextPageItems,
        eDuplicateLibraryItem,
        ePopulateProductStyle,
        eImportImage,
        eUpdateCustomFields,
        eRemoveCacheItems,
        eMoveToNextPage,
        eLoadingLibraryItem,
        eFlowBasedPagination,
        eCopyContentIntoTextFlow,
        eCutAndPasteRecordMarkers,
        eAnchorInPaginationFlow,
        eRegularExpression,
        eCreateGroupedRecordList,
        eNumberOfTimers
    };

    virtual ~ITBMetrics() = default;
    // Nested starts of one timer measure only the outermost pair.
    virtual void StartTimer(eTimer timer) = 0;
    virtual void StopTimer(eTimer timer) = 0;
    // Appends the report; then, when `reset`, zeroes every timer.
    virtual void Log(bool16 reset) = 0;
};
