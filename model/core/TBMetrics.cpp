/*
 * Times operations by index and appends a table of the results to a text file. StartTimer and
 * StopTimer pass each call to the statistic at that index, bracketed by fOverhead, which so
 * collects what the measuring itself costs. Log writes the overhead first, then one row for each
 * timer that has completed a call, through WriteToFile and WriteToFileV, and resets the statistics
 * afterwards if asked. The name table and fStats share their index and must stay in step.
 */
#include "TBMetrics.h"

#include "ITBPreferences.h"
#include "TBID.h"

#include "base/FileUtils.h"
#include "base/GlobalTime.h"
#include "base/IDTime.h"
#include "base/IPMStream.h"
#include "base/PMString.h"
#include "base/StreamUtil.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"

#include <cstdio>
#include <string>

// The order must be that of the eTimer values, since Log takes the name at the statistic's index;
// a name in the wrong place would label another timer's row.
const char* const TBMetrics::fMetricNames[] = {
    "Guide Based Pagination",
    "Logging",
    "Initialising Library Cache",
    "Filter Current Page Items",
    "Filter Next Page Items",
    "Duplicate Library Item",
    "Populate Product Style",
    "Import Image",
    "Update Custom Fields",
    "Remove Cache Items",
    "Move To Next Page",
    "Loading Library Item",
    "Flow based Pagination",
    "Copy Content Into Text Flow",
    "Cut & Paste Record Markers",
    "Anchor In Pagination Flow",
    "Regular Expression",
    "Create Grouped Record List",
    "",
};
// 18 names and the empty end entry make 19, so this holds only while eNumberOfTimers is 18. It
// checks the count, not the order.
static_assert(sizeof TBMetrics::fMetricNames / sizeof TBMetrics::fMetricNames[0] == ITBMetrics::eNumberOfTimers + 1);

namespace {

constexpr const char* kMetricsFileName = "Tabrova Zodi Metrics.txt";

// With ticks of 100 ns, 25,000,000 ticks give 2.5. Both operands are converted first, as an
// integer division would drop the fraction.
long double Seconds(uint64 ticks)
{
    return static_cast<long double>(ticks) / static_cast<long double>(IDTime::kTicksPerSecond);
}

// The workspace folder of the application's workspace; empty when there is none yet.
PMString WorkspaceFolder()
{
    ISession* session = GetExecutionContextSession();
    if (!session) return PMString();
    InterfacePtr<IWorkspace> workspace(session->QueryWorkspace());
    if (!workspace) return PMString();
    InterfacePtr<ITBPreferences> preferences(workspace, IID_ITBPREFERENCES);
    if (!preferences) return PMString();
    return preferences->GetProjectHome();
}

}  // namespace

TBMetrics::TBMetrics(IPMUnknown* boss) : CPMUnknown<ITBMetrics>(boss), fStats(eNumberOfTimers) {}

void TBMetrics::StartTimer(eTimer timer)
{
    // A value out of range would index outside fStats, so it is ignored.
    if (!IsTimer(timer)) return;
    fOverhead.Start();
    fStats[static_cast<size_t>(timer)].Start();
    fOverhead.Stop();
}

void TBMetrics::StopTimer(eTimer timer)
{
    if (!IsTimer(timer)) return;
    fOverhead.Start();
    fStats[static_cast<size_t>(timer)].Stop();
    fOverhead.Stop();
}

void TBMetrics::Reset()
{
    fOverhead.Start();
    // This clears start times and depths too, so a call still being timed is not counted.
    // fOverhead is not part of fStats and keeps its total.
    for (TBMetricsStat& stat : fStats) stat.Reset();
    fOverhead.Stop();
}

void TBMetrics::Log(bool16 reset)
{
    GlobalTime now;
    now.CurrentTime();
    int32 year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    now.GetTime(year, month, day, hour, minute, second);

    WriteToFile("Tabrova metrics @ %02ld:%02ld:%02ld on %02ld/%02ld/%02ld overhead:%15.6Lf\r\n",
                static_cast<long>(hour), static_cast<long>(minute), static_cast<long>(second), static_cast<long>(day),
                static_cast<long>(month), static_cast<long>(year), Seconds(fOverhead.GetTotalTime()));
    WriteToFile("%-40s|%15s|%15s|%15s|%15s|%15s\r\n", "Name", "Shortest", "Longest", "Average", "Total", "Call Count");
    WriteToFile("%s|%s|%s|%s|%s|%s\r\n", std::string(40, '-').c_str(), std::string(15, '-').c_str(),
                std::string(15, '-').c_str(), std::string(15, '-').c_str(), std::string(15, '-').c_str(),
                std::string(15, '-').c_str());
    for (size_t i = 0; i < fStats.size(); ++i) {
        const TBMetricsStat& stat = fStats[i];
        // A timer that has not completed a call since the last reset, even one running now, gets
        // no row.
        if (stat.GetCallCount() == 0) continue;
        WriteToFile("%-40s|%15.6Lf|%15.6Lf|%15.6Lf|%15.6Lf|%15d\r\n", fMetricNames[i],
                    Seconds(stat.GetShortestDuration()), Seconds(stat.GetLongestDuration()),
                    Seconds(stat.GetAverageDuration()), Seconds(stat.GetTotalTime()),
                    static_cast<int>(stat.GetCallCount()));
    }
    if (reset) Reset();
}

void TBMetrics::WriteToFile(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    WriteToFileV(format, arguments);
    va_end(arguments);
}

void TBMetrics::WriteToFileV(const char* format, va_list arguments)
{
    const PMString folder = WorkspaceFolder();
    if (folder.IsEmpty()) return;
    PMString path(folder);
    path.Append(":");
    path.Append(kMetricsFileName);
    const IDFile file = FileUtils::PMStringToSysFile(path);
    if (file.IsEmpty()) return;

    // The arguments are read twice, once to learn the length and once to write the text, and a
    // va_list cannot be read again after vsnprintf has used it.
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0) return;
    // The extra byte takes the terminating null that vsnprintf writes; the resize below removes
    // it, so that it does not reach the file.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, arguments);
    text.resize(static_cast<size_t>(length));

    InterfacePtr<IPMStream> stream(StreamUtil::CreateFileStreamWrite(file.GetPath(), /*append=*/true));
    if (!stream) return;
    stream->XferBytes(text.data(), static_cast<int32>(text.size()));
    stream->Close();
}

REGISTER_IMPLEMENTATION(TBMetrics, kTBMetricsImpl)
