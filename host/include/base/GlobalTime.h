#pragma once
// The host's time value with its text forms. All texts are UTC and locale-free:
//   DateToString short: "2021-12-24"
//   DateToString long:  "Friday, 24 December 2021"
//   TimeToString:       "14:05:09" (24 hours)

#include "base/IDTime.h"

class PMString;

class GlobalTime : public IDTime {
public:
    GlobalTime() = default;
    explicit GlobalTime(uint64 raw) : IDTime(raw) {}
    GlobalTime(const IDTime& time) : IDTime(time) {}  // NOLINT

    // Takes the time from the host clock (fixed in tests).
    void CurrentTime();
    void DateToString(PMString& text, bool16 longFormat = kFalse) const;
    void TimeToString(PMString& text) const;
};
