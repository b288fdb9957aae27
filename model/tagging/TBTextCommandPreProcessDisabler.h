#pragma once
// Suspends the field markers' text command pre-process for as long as it lives.

#include "TBTextCommandPreProcess.h"

class TBTextCommandPreProcessDisabler {
public:
    TBTextCommandPreProcessDisabler() { TBTextCommandPreProcess::Suspend(); }
    ~TBTextCommandPreProcessDisabler() { TBTextCommandPreProcess::Resume(); }
    TBTextCommandPreProcessDisabler(const TBTextCommandPreProcessDisabler&) = delete;
    TBTextCommandPreProcessDisabler& operator=(const TBTextCommandPreProcessDisabler&) = delete;
};
