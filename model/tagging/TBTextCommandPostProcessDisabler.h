#pragma once
// Suspends the field markers' text command post-process for as long as it lives.

#include "TBTextCommandPostProcess.h"

class TBTextCommandPostProcessDisabler {
public:
    TBTextCommandPostProcessDisabler() { TBTextCommandPostProcess::Suspend(); }
    ~TBTextCommandPostProcessDisabler() { TBTextCommandPostProcess::Resume(); }
    TBTextCommandPostProcessDisabler(const TBTextCommandPostProcessDisabler&) = delete;
    TBTextCommandPostProcessDisabler& operator=(const TBTextCommandPostProcessDisabler&) = delete;
};
