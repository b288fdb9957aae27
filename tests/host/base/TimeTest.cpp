/*
 * Pins down how times convert between calendar fields, raw ticks, Unix seconds, stream bytes and
 * display text, and how the host clock can be frozen. The display test freezes the clock at a
 * known moment and lets GlobalTime read it, so the expected strings can be literal. The clock is
 * set through static calls, so a test that fixes it also hands it back to the system.
 */
#include "base/GlobalTime.h"
#include "base/HostClock.h"
#include "base/MemoryStream.h"
#include "base/PMString.h"

#include <gtest/gtest.h>

namespace {

// The distance is 134,774 days of 86,400 seconds, at 10,000,000 ticks a second.
constexpr uint64 kUnixEpochRaw = 116'444'736'000'000'000;  // 1970-01-01 in 100 ns ticks since 1601

TEST(IDTimeTest, CalendarFieldsRoundTrip)
{
    // The 1969 row lies twelve hours before the Unix epoch, which is 432,000,000,000 ticks less;
    // the ull suffix keeps that product in 64 bits.
    const struct {
        int32 y, mo, d, h, mi, s;
        uint64 raw;  // 0: only the round trip is checked
    } cases[] = {
        {1970, 1, 1, 0, 0, 0, kUnixEpochRaw},
        {1970, 1, 1, 0, 0, 1, kUnixEpochRaw + 10'000'000},
        {1601, 1, 1, 0, 0, 1, 10'000'000},
        {2000, 2, 29, 23, 59, 59, 0},
        {2021, 12, 24, 14, 5, 9, 0},
        {1969, 12, 31, 12, 0, 0, kUnixEpochRaw - 12ull * 3600 * 10'000'000},
    };
    for (const auto& c : cases) {
        IDTime t;
        ASSERT_TRUE(t.SetTime(c.y, c.mo, c.d, c.h, c.mi, c.s)) << c.y << '-' << c.mo << '-' << c.d;
        if (c.raw) { EXPECT_EQ(t.GetTime(), c.raw); }
        int32 y, mo, d, h, mi, s;
        ASSERT_TRUE(t.GetTime(y, mo, d, h, mi, s));
        // The outer parentheses keep the commas of the braced lists from splitting the macro's
        // arguments.
        EXPECT_EQ((std::array<int32, 6>{y, mo, d, h, mi, s}), (std::array<int32, 6>{c.y, c.mo, c.d, c.h, c.mi, c.s}));
    }
    EXPECT_EQ(IDTime::FromUnixTime(0).GetTime(), kUnixEpochRaw);
    // The value is 1.5 seconds after the epoch; the fraction is dropped.
    EXPECT_EQ(IDTime(kUnixEpochRaw + 15'000'000).GetUnixTime(), 1);
}

TEST(IDTimeTest, ImpossibleDatesChangeNothing)
{
    // These cover a leap day in a common year, a 31st in a short month, fields just outside their
    // range, and a date before the 1601 start of the tick count.
    const int32 bad[][6] = {
        {2001, 2, 29, 0, 0, 0}, {2021, 4, 31, 0, 0, 0}, {2021, 13, 1, 0, 0, 0}, {2021, 0, 1, 0, 0, 0},
        {2021, 1, 1, 24, 0, 0}, {2021, 1, 1, 0, 60, 0}, {2021, 1, 1, 0, 0, -1}, {1600, 12, 31, 0, 0, 0},
    };
    for (const auto& f : bad) {
        // A recognisable starting value shows that a refused SetTime leaves the old time in place.
        IDTime t(12345);
        EXPECT_FALSE(t.SetTime(f[0], f[1], f[2], f[3], f[4], f[5])) << f[0] << '-' << f[1] << '-' << f[2];
        EXPECT_EQ(t.GetTime(), 12345u);
    }
    IDTime unset;
    // Only y is given a value, because it alone is read after the failed call.
    int32 y = -1, mo, d, h, mi, s;
    EXPECT_FALSE(unset.IsValid());
    EXPECT_FALSE(unset.GetTime(y, mo, d, h, mi, s));
    EXPECT_EQ(y, -1);
}

TEST(IDTimeTest, ReadWriteIsEightBigEndianBytes)
{
    IDTime t(0x0102030405060708ull);
    MemoryStream out;
    t.ReadWrite(&out);
    EXPECT_EQ(out.GetBytes(), (std::vector<uint8>{1, 2, 3, 4, 5, 6, 7, 8}));
    MemoryStream in(out.GetBytes());
    IDTime back;
    // The same call reads or writes depending on the direction of the stream it is given.
    back.ReadWrite(&in);
    EXPECT_EQ(back, t);
}

TEST(GlobalTimeTest, TextsOfAFixedClock)
{
    const struct {
        int32 y, mo, d, h, mi, s;
        const char *date, *longDate, *time;
    } cases[] = {
        {2021, 12, 24, 14, 5, 9, "2021-12-24", "Friday, 24 December 2021", "14:05:09"},
        {1970, 1, 1, 0, 0, 0, "1970-01-01", "Thursday, 1 January 1970", "00:00:00"},
        {1969, 12, 31, 23, 59, 59, "1969-12-31", "Wednesday, 31 December 1969", "23:59:59"},
        {2024, 2, 29, 9, 30, 0, "2024-02-29", "Thursday, 29 February 2024", "09:30:00"},
    };
    for (const auto& c : cases) {
        IDTime fixed;
        ASSERT_TRUE(fixed.SetTime(c.y, c.mo, c.d, c.h, c.mi, c.s));
        HostClock::SetFixedTime(fixed);
        GlobalTime now;
        now.CurrentTime();
        EXPECT_EQ(now, fixed);
        PMString date, longDate, time;
        now.DateToString(date);
        now.DateToString(longDate, kTrue);
        now.TimeToString(time);
        EXPECT_EQ(date.GetUTF8String(), c.date);
        EXPECT_EQ(longDate.GetUTF8String(), c.longDate);
        EXPECT_EQ(time.GetUTF8String(), c.time);
        EXPECT_FALSE(date.IsTranslatable());
    }
    HostClock::UseSystemClock();
}

TEST(HostClockTest, FixedUntilReleased)
{
    HostClock::SetFixedTime(IDTime(kUnixEpochRaw));
    EXPECT_TRUE(HostClock::IsFixed());
    EXPECT_EQ(HostClock::Now().GetTime(), kUnixEpochRaw);
    // The second call shows that a fixed clock stands still between calls.
    EXPECT_EQ(HostClock::Now().GetTime(), kUnixEpochRaw);
    HostClock::UseSystemClock();
    EXPECT_FALSE(HostClock::IsFixed());
    EXPECT_GT(HostClock::Now().GetUnixTime(), 1'600'000'000);  // after September 2020
}

}  // namespace
