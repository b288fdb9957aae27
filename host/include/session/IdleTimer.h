#pragma once
// The time left in the current idle slice, handed to every idle task the slice runs.

#include "base/BaseTypes.h"

class IdleTimer {
public:
    // A slice ending at `deadline` (milliseconds on the host clock).
    explicit IdleTimer(uint64 deadline) : fDeadline(deadline) {}
    // Milliseconds left, 0 once the slice is over.
    uint32 operator()() const;

private:
    uint64 fDeadline;
};
