#pragma once
// A point in time as the host keeps it: 100-nanosecond ticks since 1601-01-01 00:00 UTC
// in 8 bytes. The raw value 0 means "no time" (IsValid false), so an unset time equals
// no file time. Calendar fields are UTC.

#include "base/BaseTypes.h"

#include <compare>

class IPMStream;

class IDTime {
public:
    static constexpr uint64 kTicksPerSecond = 10'000'000;
    // Seconds from 1601-01-01 to 1970-01-01.
    static constexpr int64 kUnixEpochSeconds = 11'644'473'600;

    constexpr IDTime() = default;
    constexpr explicit IDTime(uint64 raw) : fTime(raw) {}

    constexpr uint64 GetTime() const { return fTime; }
    void GetTime(uint64& raw) const { raw = fTime; }
    void SetTime(uint64 raw) { fTime = raw; }
    // Month 1-12, day 1-31, hour 0-23, minute and second 0-59, year 1601-30827. Out of
    // range or impossible dates (31 April) change nothing and answer false.
    bool16 SetTime(int32 year, int32 month, int32 day, int32 hour, int32 minute, int32 second);
    // Whole seconds; false (fields untouched) for an invalid time.
    bool16 GetTime(int32& year, int32& month, int32& day, int32& hour, int32& minute, int32& second) const;
    constexpr bool16 IsValid() const { return fTime != 0 ? kTrue : kFalse; }

    // Seconds since 1970-01-01 UTC, whole seconds toward the past.
    int64 GetUnixTime() const;
    void SetUnixTime(int64 seconds);
    static IDTime FromUnixTime(int64 seconds);

    // Eight bytes in the stream's byte order.
    void ReadWrite(IPMStream* stream);

    constexpr auto operator<=>(const IDTime&) const = default;

private:
    uint64 fTime = 0;
};
