#pragma once
// The profiling timers and their report. A further statistic measures the time spent in
// the timers' own operations, which the report shows as the overhead.

#include "ITBMetrics.h"
#include "TBMetricsStat.h"

#include "base/K2Vector.h"
#include "objectmodel/CPMUnknown.h"

#include <cstdarg>

class TBMetrics : public CPMUnknown<ITBMetrics> {
public:
    explicit TBMetrics(IPMUnknown* boss);

    void StartTimer(eTimer timer) override;
    void StopTimer(eTimer timer) override;
    void Log(bool16 reset) override;

    void Reset();
    // Appends the formatted text to "Tabrova Zodi Metrics.txt" in the workspace folder;
    // nothing without a workspace folder.
    void WriteToFile(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void WriteToFileV(const char* format, va_list arguments);

    // Display names by timer index, ending with an empty name.
    static const char* const fMetricNames[];

private:
    static bool IsTimer(eTimer timer) { return timer >= 0 && timer < eNumberOfTimers; }

    K2Vector<TBMetricsStat> fStats;
    TBMetricsStat fOverhead;
};
