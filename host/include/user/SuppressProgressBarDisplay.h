#pragma once
// While one of these lives (and suppresses), progress bars that open are hidden: they
// are recorded as hidden and, since nobody sees their cancel button, never cancelled.

#include "base/BaseTypes.h"

class SuppressProgressBarDisplay {
public:
    explicit SuppressProgressBarDisplay(bool16 suppress = kTrue);
    ~SuppressProgressBarDisplay();
    SuppressProgressBarDisplay(const SuppressProgressBarDisplay&) = delete;
    SuppressProgressBarDisplay& operator=(const SuppressProgressBarDisplay&) = delete;

private:
    bool fSuppressing;
};
