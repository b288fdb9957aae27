#pragma once
// The statistics of one profiling timer: the calls timed and their shortest, longest and
// total duration, in host clock ticks (100 ns). Nested starts count: only the outermost
// Start/Stop pair is measured.

#include "base/BaseTypes.h"

class TBMetricsStat {
public:
    TBMetricsStat();

    void Reset();
    void Start();
    void Stop();

    uint64 GetShortestDuration() const { return fShortest; }
    uint64 GetLongestDuration() const { return fLongest; }
    uint64 GetTotalTime() const { return fTotal; }
    uint32 GetCallCount() const { return fCallCount; }
    // Whole ticks; 0 before the first call.
    uint64 GetAverageDuration() const;

private:
    int64 fStartTime;  // 0 while not running
    uint64 fShortest;  // 0 until the first call
    uint64 fLongest;
    uint64 fTotal;
    uint32 fCallCount;
    int32 fDepth;
};
