#pragma once
// Idle delays are measured on the host clock (HostClock), in milliseconds.

#include "base/BaseTypes.h"

namespace IdleClock {
uint64 Now();
}
