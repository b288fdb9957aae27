#include "base/GlobalTime.h"

#include "base/HostClock.h"
#include "base/PMString.h"

#include <cstdio>

namespace {

constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

struct Fields {
    int32 year = 1601, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// The raw value 0 reads as its own instant, 1601-01-01 00:00:00.
Fields FieldsOf(const IDTime& time)
{
    Fields f;
    time.GetTime(f.year, f.month, f.day, f.hour, f.minute, f.second);
    return f;
}

int32 WeekDay(const IDTime& time)
{
    // 1970-01-01 was a Thursday (4); days before it count downwards.
    int64 seconds = time.GetUnixTime();
    int64 days = seconds / 86'400 - (seconds % 86'400 < 0 ? 1 : 0);
    return static_cast<int32>((days % 7 + 7 + 4) % 7);
}

}  // namespace

void GlobalTime::CurrentTime()
{
    SetTime(HostClock::Now().GetTime());
}

void GlobalTime::DateToString(PMString& text, bool16 longFormat) const
{
    Fields f = FieldsOf(*this);
    char buffer[64];
    if (longFormat) {
        std::snprintf(buffer, sizeof buffer, "%s, %d %s %04d", kDayNames[WeekDay(*this)], f.day,
                      kMonthNames[f.month - 1], f.year);
    } else {
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", f.year, f.month, f.day);
    }
    text = PMString(buffer);
    text.SetTranslatable(kFalse);
}

void GlobalTime::TimeToString(PMString& text) const
{
    Fields f = FieldsOf(*this);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", f.hour, f.minute, f.second);
    text = PMString(buffer);
    text.SetTranslatable(kFalse);
}
