/*
 * Turns the host clock's ticks into whole milliseconds, dropping any remainder.
 */
#include "IdleClock.h"

#include "base/HostClock.h"

namespace IdleClock {

uint64 Now()
{
    constexpr uint64 kTicksPerMillisecond = IDTime::kTicksPerSecond / 1000;
    return HostClock::Now().GetTime() / kTicksPerMillisecond;
}

}  // namespace IdleClock
