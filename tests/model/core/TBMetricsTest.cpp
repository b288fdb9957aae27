// The profiling timers and the report they append to the workspace's metrics file. The
// host clock is fixed and moved by hand, so every duration is exact.

#include "FilesHostFixture.h"
#include "ITBMetrics.h"
#include "TBMetricsStat.h"

#include "base/IDTime.h"
#include "objectmodel/Utils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The exact bytes of a report without timers, with CRLF line ends. The date and time are those of
// the fixture's start, and the overhead is zero because the clock stands still while it is
// measured.
constexpr const char* kHeaderLines =
    "Tabrova metrics @ 13:05:09 on 29/02/2024 overhead:       0.000000\r\n"
    "Name                                    |       Shortest|        Longest|        Average|          Total|"
    "     Call Count\r\n"
    "----------------------------------------|---------------|---------------|---------------|---------------|"
    "---------------\r\n";

class MetricsTest : public FilesHostFixture {
protected:
    void SetUp() override
    {
        FilesHostFixture::SetUp();
        IDTime start;
        // The moment printed in kHeaderLines. Changing one without the other breaks every
        // comparison with the file.
        start.SetTime(2024, 2, 29, 13, 5, 9);
        fStart = start.GetTime();
        SetClock(0);
    }

    // The fixed clock, `ticks` after the start.
    void SetClock(uint64 ticks) { HostClock::SetFixedTime(IDTime(fStart + ticks)); }
    // Converts whole seconds to clock ticks, the unit SetClock and the timers work in.
    static uint64 Seconds(uint64 n) { return n * IDTime::kTicksPerSecond; }

    std::filesystem::path MetricsFile() const { return fSandbox / "ws" / "Tabrova Zodi Metrics.txt"; }

    // Times `timer` once from `from` to `to` (ticks after the start), then puts the clock back.
    void Time(Utils<ITBMetrics>& metrics, ITBMetrics::eTimer timer, uint64 from, uint64 to)
    {
        SetClock(from);
        metrics->StartTimer(timer);
        SetClock(to);
        metrics->StopTimer(timer);
        // Without this the next report would carry a later time in its header and no longer match
        // kHeaderLines.
        SetClock(0);
    }

    uint64 fStart = 0;
};

TEST_F(MetricsTest, UnusedServiceReportsOnlyTheHeaderLines)
{
    SetWorkspace(fSandbox / "ws");
    Utils<ITBMetrics> metrics;
    ASSERT_TRUE(metrics) << "the utility boss carries the metrics";
    metrics->Log(kFalse);
    // Timers that were never started get no line, not even one of zeros.
    EXPECT_EQ(ReadBytes(MetricsFile()), kHeaderLines);
}

TEST_F(MetricsTest, ReportsUsedTimersInIndexOrderAndAppends)
{
    SetWorkspace(fSandbox / "ws");
    Utils<ITBMetrics> metrics;
    ASSERT_TRUE(metrics);
    // Timed first but expected last in the report, which shows that lines follow the timer index
    // and not the order of use.
    Time(metrics, ITBMetrics::eRegularExpression, 0, Seconds(1));
    Time(metrics, ITBMetrics::eImportImage, 0, Seconds(1));
    Time(metrics, ITBMetrics::eImportImage, Seconds(5), Seconds(7));
    // The third image call. The durations are 1, 2 and 4 seconds: shortest 1, longest 4, total 7,
    // average 7 / 3 = 2.333333.
    Time(metrics, ITBMetrics::eImportImage, 0, Seconds(4));
    // Nested starts: one call spanning the outer pair.
    SetClock(0);
    metrics->StartTimer(ITBMetrics::eCutAndPasteRecordMarkers);
    metrics->StartTimer(ITBMetrics::eCutAndPasteRecordMarkers);
    SetClock(Seconds(1));
    // The inner stop at 1 second closes only the inner start and records nothing. The outer stop
    // at 3 seconds records one call of 3 seconds.
    metrics->StopTimer(ITBMetrics::eCutAndPasteRecordMarkers);
    SetClock(Seconds(3));
    metrics->StopTimer(ITBMetrics::eCutAndPasteRecordMarkers);
    SetClock(0);

    const std::string report =
        std::string(kHeaderLines) +
        "Import Image                            |       1.000000|       4.000000|       2.333333|       7.000000|"
        "              3\r\n"
        "Cut & Paste Record Markers              |       3.000000|       3.000000|       3.000000|       3.000000|"
        "              1\r\n"
        "Regular Expression                      |       1.000000|       1.000000|       1.000000|       1.000000|"
        "              1\r\n";
    metrics->Log(kFalse);
    metrics->Log(kFalse);
    EXPECT_EQ(ReadBytes(MetricsFile()), report + report) << "the file is appended to, the figures kept";

    // The report is written first and the figures are reset after it, so this call adds a third
    // full report and the next one only the header.
    metrics->Log(kTrue);
    metrics->Log(kFalse);
    EXPECT_EQ(ReadBytes(MetricsFile()), report + report + report + kHeaderLines) << "Log(true) resets afterwards";
}

TEST_F(MetricsTest, WithoutWorkspaceWritesNothingButStillResets)
{
    Utils<ITBMetrics> metrics;
    ASSERT_TRUE(metrics);
    Time(metrics, ITBMetrics::eLogging, 0, Seconds(2));
    // No workspace is set yet, so there is no file to write to, but the 2 seconds must still be
    // discarded or they would show up in the report below.
    metrics->Log(kTrue);

    SetWorkspace(fSandbox / "ws");
    EXPECT_FALSE(std::filesystem::exists(MetricsFile()));
    metrics->Log(kFalse);
    EXPECT_EQ(ReadBytes(MetricsFile()), kHeaderLines);
}

TEST_F(MetricsTest, TimerIndexOutsideTheTableIsIgnored)
{
    SetWorkspace(fSandbox / "ws");
    Utils<ITBMetrics> metrics;
    ASSERT_TRUE(metrics);
    // One index above the table and one below zero. Neither may reach a timer, so the report stays
    // at its header lines.
    metrics->StartTimer(static_cast<ITBMetrics::eTimer>(18));
    metrics->StopTimer(static_cast<ITBMetrics::eTimer>(-1));
    metrics->Log(kFalse);
    EXPECT_EQ(ReadBytes(MetricsFile()), kHeaderLines);
}

TEST_F(MetricsTest, StatisticAveragesInWholeTicksAndSkipsUnbalancedPairs)
{
    TBMetricsStat stat;
    // The durations are 1, 2 and 4 ticks, a total of 7. The average is an integer division: 7 / 3
    // gives 2.
    for (uint64 ticks : {1, 2, 4}) {
        SetClock(100);
        stat.Start();
        SetClock(100 + ticks);
        stat.Stop();
    }
    EXPECT_EQ(stat.GetCallCount(), 3u);
    EXPECT_EQ(stat.GetAverageDuration(), 2u);
    EXPECT_EQ(stat.GetShortestDuration(), 1u);
    EXPECT_EQ(stat.GetLongestDuration(), 4u);
    EXPECT_EQ(stat.GetTotalTime(), 7u);

    // A Stop without Start: the next Start only balances it, and its Stop measures nothing.
    stat.Stop();
    stat.Start();
    // The clock moves from 104 to 500, so a measurement taken here by mistake would add 396 ticks
    // to the total of 7.
    SetClock(500);
    stat.Stop();
    EXPECT_EQ(stat.GetCallCount(), 3u);
    EXPECT_EQ(stat.GetTotalTime(), 7u);

    stat.Reset();
    EXPECT_EQ(stat.GetCallCount(), 0u);
    // With no calls the average has to be 0 and must not divide by the call count.
    EXPECT_EQ(stat.GetAverageDuration(), 0u);
}

TEST_F(MetricsTest, ClockSetBackDuringACallCountsNoTime)
{
    // The host clock is the wall clock, which the system may set back while a timer runs.
    TBMetricsStat stat;
    SetClock(Seconds(10));
    stat.Start();
    SetClock(Seconds(4));
    // The clock went from 10 back to 4 seconds. Ticks are unsigned, so a bare subtraction would
    // wrap to a huge value; the call is counted with a duration of 0 instead.
    stat.Stop();
    SetClock(Seconds(4));
    stat.Start();
    SetClock(Seconds(6));
    stat.Stop();
    EXPECT_EQ(stat.GetCallCount(), 2u);
    EXPECT_EQ(stat.GetTotalTime(), Seconds(2));
    // The second call, from 4 to 6 seconds, is the only one with a duration, so it is both the
    // total and the longest.
    EXPECT_EQ(stat.GetLongestDuration(), Seconds(2));
}

}  // namespace
