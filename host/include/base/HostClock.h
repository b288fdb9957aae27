#pragma once
// The one clock of the host. Tests fix it so that time stamps, file times set by the
// host and texts of the current date are the same on every run.

#include "base/IDTime.h"

namespace HostClock {

IDTime Now();
// From now on Now() answers `time` until UseSystemClock or another SetFixedTime.
void SetFixedTime(const IDTime& time);
void UseSystemClock();
bool IsFixed();

}  // namespace HostClock
