#include "TBMetricsStat.h"

#include "base/HostClock.h"

namespace {

int64 Now()
{
    return static_cast<int64>(HostClock::Now().GetTime());
}

}  // namespace

TBMetricsStat::TBMetricsStat()
{
    Reset();
}

void TBMetricsStat::Reset()
{
    fStartTime = 0;
    fShortest = 0;
    fLongest = 0;
    fTotal = 0;
    fCallCount = 0;
    fDepth = 0;
}

void TBMetricsStat::Start()
{
    if (fDepth++ == 0) fStartTime = Now();
}

void TBMetricsStat::Stop()
{
    // A Stop without its Start drives the depth below zero; the next Start then only
    // brings it back, so an unbalanced pair is never measured.
    if (fDepth-- != 1) return;
    // The host clock is the wall clock: set back during the call, it counts no time rather
    // than a negative duration read as a huge one.
    const int64 elapsed = Now() - fStartTime;
    const uint64 duration = elapsed > 0 ? static_cast<uint64>(elapsed) : 0;
    if (fShortest == 0 || duration < fShortest) fShortest = duration;
    if (fLongest == 0 || duration > fLongest) fLongest = duration;
    ++fCallCount;
    fTotal += duration;
    fStartTime = 0;
}

uint64 TBMetricsStat::GetAverageDuration() const
{
    return fCallCount == 0 ? 0 : fTotal / fCallCount;
}
