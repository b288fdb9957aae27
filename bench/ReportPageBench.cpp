// A report's HTML page made from its XML through the host's XML services and the plug-in's
// handler, against xsltproc on the same files: entries of 8 pairs, 10,000 and 100,000 of
// them. The page should take about as long as xsltproc's, and the time per entry stay flat.

#include "BenchHost.h"

#include "ITBPreferences.h"
#include "TBLogFile.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace ReportPageBench {

namespace fs = std::filesystem;

BenchHost& Host()
{
    return ProgramHost("reportpage");
}

PMString Text(const std::string& text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// The report of `entries` records written into the reports folder once per size.
fs::path Report(int64_t entries)
{
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    const fs::path home = Host().Sandbox() / "workspace";
    fs::create_directories(home);
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(home)));
    const std::string name = "Records " + std::to_string(entries);
    const fs::path xml = home / "Tabrova Zodi Reports" / (name + ".xml");
    if (fs::exists(xml)) return xml;
    TBLogFile log(Text(name));
    for (int64_t e = 0; e < entries; ++e) {
        log.NewEntry(nullptr);
        for (int f = 0; f < 8; ++f) {
            ITBXMLNode* pair = log.AppendToEntry(Text("Field " + std::to_string(f)),
                                                 Text("Value " + std::to_string(e * 8 + f) + " & more"));
            if (f == 3) log.SetAttribute("docstate", e % 3 ? "uptodate" : "outofdate", pair);
        }
    }
    if (!log.WriteToWorkspaceReportsFolder(Text(name + ".xml"))) return fs::path();
    return xml;
}

void BM_ReportPage(benchmark::State& state)
{
    if (!Host().Started()) return state.SkipWithError("no host");
    const fs::path xml = Report(state.range(0));
    if (xml.empty()) return state.SkipWithError("no report");
    const IDFile sheet(xml.parent_path() / "xslt.xml"), page(xml.parent_path() / "page.html");
    for (auto _ : state)
        if (!TBLogFile::Transform(IDFile(xml), sheet, page)) return state.SkipWithError("no page");
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["bytes"] = static_cast<double>(fs::file_size(page.GetPath()));
}
BENCHMARK(BM_ReportPage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_XsltprocPage(benchmark::State& state)
{
    if (!Host().Started()) return state.SkipWithError("no host");
    const fs::path xml = Report(state.range(0));
    if (xml.empty()) return state.SkipWithError("no report");
    const std::string command = "xsltproc -o '" + (xml.parent_path() / "xsltproc.html").string() + "' '" +
                                (xml.parent_path() / "xslt.xml").string() + "' '" + xml.string() + "'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) return state.SkipWithError("xsltproc failed");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_XsltprocPage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace ReportPageBench
}  // namespace
