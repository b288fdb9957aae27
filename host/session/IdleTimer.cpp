/*
 * Tells a running idle task how many milliseconds remain until its deadline, and 0 once that has
 * passed.
 */
#include "session/IdleTimer.h"

#include "IdleClock.h"

uint32 IdleTimer::operator()() const
{
    const uint64 now = IdleClock::Now();
    return now >= fDeadline ? 0 : static_cast<uint32>(fDeadline - now);
}
