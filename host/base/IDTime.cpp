#include "base/IDTime.h"

#include "base/IPMStream.h"

#include <chrono>

namespace {

using namespace std::chrono;

constexpr int64 kSecondsPerDay = 86'400;

// Days since 1970-01-01 of a civil date; false when the date does not exist.
bool DaysFromCivil(int32 year, int32 month, int32 day, int64& days)
{
    year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                       std::chrono::day(static_cast<unsigned>(day))};
    if (month < 1 || month > 12 || day < 1 || day > 31 || !ymd.ok()) return false;
    days = sys_days(ymd).time_since_epoch().count();
    return true;
}

int64 FloorDiv(int64 a, int64 b)
{
    int64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

bool16 IDTime::SetTime(int32 year, int32 month, int32 day, int32 hour, int32 minute, int32 second)
{
    if (year < 1601 || year > 30827) return kFalse;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return kFalse;
    int64 days = 0;
    if (!DaysFromCivil(year, month, day, days)) return kFalse;
    SetUnixTime(days * kSecondsPerDay + hour * 3600 + minute * 60 + second);
    return kTrue;
}

bool16 IDTime::GetTime(int32& year, int32& month, int32& day, int32& hour, int32& minute, int32& second) const
{
    if (!IsValid()) return kFalse;
    int64 unix = GetUnixTime();
    int64 days = FloorDiv(unix, kSecondsPerDay);
    int64 rest = unix - days * kSecondsPerDay;
    year_month_day ymd{sys_days(std::chrono::days(days))};
    year = static_cast<int32>(static_cast<int>(ymd.year()));
    month = static_cast<int32>(static_cast<unsigned>(ymd.month()));
    day = static_cast<int32>(static_cast<unsigned>(ymd.day()));
    hour = static_cast<int32>(rest / 3600);
    minute = static_cast<int32>(rest / 60 % 60);
    second = static_cast<int32>(rest % 60);
    return kTrue;
}

int64 IDTime::GetUnixTime() const
{
    return static_cast<int64>(fTime / kTicksPerSecond) - kUnixEpochSeconds;
}

void IDTime::SetUnixTime(int64 seconds)
{
    int64 since1601 = seconds + kUnixEpochSeconds;
    fTime = since1601 <= 0 ? 0 : static_cast<uint64>(since1601) * kTicksPerSecond;
}

IDTime IDTime::FromUnixTime(int64 seconds)
{
    IDTime t;
    t.SetUnixTime(seconds);
    return t;
}

void IDTime::ReadWrite(IPMStream* stream)
{
    int64 raw = static_cast<int64>(fTime);
    stream->XferInt64(raw);
    fTime = static_cast<uint64>(raw);
}
