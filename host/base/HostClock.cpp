#include "base/HostClock.h"

#include <atomic>
#include <chrono>

namespace {

// 0 = follow the system clock; a worker thread may read the clock, hence atomic.
std::atomic<uint64> gFixedTime{0};

}  // namespace

namespace HostClock {

IDTime Now()
{
    uint64 fixed = gFixedTime.load();
    if (fixed != 0) return IDTime(fixed);
    using namespace std::chrono;
    auto ticks = duration_cast<duration<int64, std::ratio<1, IDTime::kTicksPerSecond>>>(
        system_clock::now().time_since_epoch());
    return IDTime(static_cast<uint64>(ticks.count() + IDTime::kUnixEpochSeconds * static_cast<int64>(IDTime::kTicksPerSecond)));
}

void SetFixedTime(const IDTime& time)
{
    // A fixed "no time" would read as the system clock; the earliest tick stands in.
    gFixedTime.store(time.IsValid() ? time.GetTime() : 1);
}

void UseSystemClock()
{
    gFixedTime.store(0);
}

bool IsFixed()
{
    return gFixedTime.load() != 0;
}

}  // namespace HostClock
