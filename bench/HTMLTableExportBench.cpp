// Exporting an HTML table of products read from markup (a header row, then rows of a name
// with bold and a character reference, a code and a price) as the report document in the
// workspace's reports folder, and as CSV; 1,000, 10,000 and 100,000 rows: the time per row
// should stay flat.

#include "BenchHost.h"

#include "ITBClassFactory.h"
#include "ITBHTMLTable.h"
#include "ITBPreferences.h"
#include "TBRefCountedPtr.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace HTMLTableExportBench {

BenchHost& Host()
{
    return ProgramHost("htmltableexport");
}

ITBHTMLTable* NewTable(int64_t rows)
{
    std::string markup = "<table><tr><th>Name</th><th>Code</th><th>Price</th></tr>";
    for (int64_t r = 0; r < rows; ++r)
        markup += "<tr><td><b>Lamp</b> &amp; shade " + std::to_string(r) + "</td><td>C" + std::to_string(r * 7) +
                  "</td><td>" + std::to_string(r % 1000) + ".50</td></tr>";
    markup += "</table>";
    ITBHTMLTable* table = Utils<ITBClassFactory>()->NewHTMLTable();
    table->AddRef();
    table->SetGridLimits(static_cast<int32>(rows) + 1, 3);
    table->PopTable(PMString(markup, PMString::kDontTranslateDuringCall), kTrue);
    for (int32 c = 0; c < 3; ++c) table->GetCell(c, 0).fHeader = kTrue;
    return table;
}

void BM_ExportReportXML(benchmark::State& state)
{
    if (!Host().Started()) return state.SkipWithError("no host");
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    const std::filesystem::path home = Host().Sandbox() / "workspace";
    std::filesystem::create_directories(home);
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(home)));
    TBRefCountedPtr<ITBHTMLTable> table(NewTable(state.range(0)), kFalse);
    for (auto _ : state)
        if (!table->ExportToXML(PMString("parts.xml", PMString::kDontTranslateDuringCall)))
            return state.SkipWithError("export failed");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExportReportXML)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ExportCSVOfMarkup(benchmark::State& state)
{
    if (!Host().Started()) return state.SkipWithError("no host");
    TBRefCountedPtr<ITBHTMLTable> table(NewTable(state.range(0)), kFalse);
    const std::string path = (Host().Sandbox() / "t.csv").string();
    for (auto _ : state) {
        PMString error;
        if (!table->ExportToCSV(PMString(path, PMString::kDontTranslateDuringCall), error))
            return state.SkipWithError("export failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExportCSVOfMarkup)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace HTMLTableExportBench
}  // namespace
