// A custom report run in the custom reports dialog: a report of N rows × 5 columns read from
// the bench product file, its rows filled and aligned in the result table, then one paint,
// for 10,000 and 100,000 records; the baseline, in the same run, is ITBUtils::QueryLUATable
// of the same script alone. Targets: within 1.5x of the baseline; the time per row the same
// (within 10%) at 10,000 and at 100,000 rows; the paint flat.

#include "PanelBenchHost.h"

#include "ITBHTMLTable.h"
#include "ITBProject.h"
#include "ITBUIDialogs.h"
#include "ITBUIUtils.h"
#include "ITBUtils.h"
#include "TBUIID.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IWidgetParent.h"
#include "ui/ScriptedDialogUser.h"
#include "user/DialogScript.h"
#include "user/HeadlessUser.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace CustomReportRunBench {

constexpr int32 kCustomReportDialog = 490;
constexpr uint32 kCustomReportEditor = 0xa4214;
constexpr uint32 kCustomReportRun = 0xa4213;
constexpr uint32 kCustomReportResults = 0x8cc02;
// The commands a report may use, as the dialog gives them.
constexpr int32 kCustomReportAvailability = 0x85FDEE;

PanelBenchHost* CustomReportHost(benchmark::State& state)
{
    return PanelBenchHost::For(
        "CustomReportRunBench",
        state.range(0),
        [](int64_t records) {
            PanelBenchSetup setup = PanelBenchSetup::Products("tz-custom-report-bench", records);
            setup.fLibraries = PanelBenchSetup::AllLibraries();
            return setup;
        },
        state);
}

// Five columns of each line of the data source's file, printed: one report row a line.
std::string CustomReportScript(PanelBenchHost* host)
{
    return "for line in io.lines('" + (host->Sandbox() / "products.csv").string() +
           "') do\n"
           "  local a, b, c, d, e = line:match('^([^,]*),([^,]*),([^,]*),([^,]*),([^,]*)')\n"
           "  if a then print(a, b, c, d, e) end\n"
           "end\n";
}

void CustomReportCounters(benchmark::State& state, int64_t rows)
{
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["ns/row"] = benchmark::Counter(static_cast<double>(rows) / 1e9,
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}

void BM_CustomReportInDialog(benchmark::State& state)
{
    PanelBenchHost* host = CustomReportHost(state);
    if (!host) return;
    const std::string script = CustomReportScript(host);
    int64_t rows = 0;
    double paintSeconds = 0;
    int64_t paints = 0;
    bool shown = false;
    HeadlessUser::Get().QueueDialogCallback(kCustomReportDialog, [&](IPMUnknown* panel) {
        shown = true;
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
        InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
        InterfacePtr<IControlView> results(utils ? utils->QueryWidget(WidgetID(kCustomReportResults)) : nullptr);
        InterfacePtr<ITBTableController> table(results, IID_ITBTABLECONTROLLER);
        if (!utils || !dialog || !table) return state.SkipWithError("the dialog has no result table");
        PMString text;
        text.SetUTF8String(script);
        text.SetTranslatable(kFalse);
        utils->SetText(WidgetID(kCustomReportEditor), text, kFalse);
        DialogStep run;
        run.fKind = DialogStep::Kind::kClick;
        run.fWidget = WidgetID(kCustomReportRun);
        for (auto _ : state) {
            ScriptedDialogUser::PerformStep(dialog.get(), run);
            const auto start = std::chrono::steady_clock::now();
            results->ForceRedraw(nullptr, kTrue);
            paintSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++paints;
        }
        for (rows = 0; table->GetRow(static_cast<int32>(rows)); ++rows) {
        }
        DialogStep cancel;
        cancel.fKind = DialogStep::Kind::kCancel;
        ScriptedDialogUser::PerformStep(dialog.get(), cancel);
    });
    Utils<ITBUIDialogs>()->ShowPanelViewDialog(host->GetPanel().fView);
    HeadlessUser::Get().ClearRecord();
    if (!shown) return state.SkipWithError("the custom reports dialog did not open");
    if (rows < state.range(0)) return state.SkipWithError("the report gave fewer rows than records");
    CustomReportCounters(state, rows);
    state.counters["paint_ms"] = paints ? paintSeconds * 1e3 / static_cast<double>(paints) : 0;
}

void BM_QueryLUATableBaseline(benchmark::State& state)
{
    PanelBenchHost* host = CustomReportHost(state);
    if (!host) return;
    PMString script;
    script.SetUTF8String(CustomReportScript(host));
    script.SetTranslatable(kFalse);
    InterfacePtr<ITBProject> project(host->Project(), IID_ITBPROJECT);
    Utils<ITBUtils> utils;
    if (!project || !utils) return state.SkipWithError("no project");
    int64_t rows = 0;
    for (auto _ : state) {
        PMString error;
        ITBUtils::Variables variables;
        InterfacePtr<ITBHTMLTable> result(utils->QueryLUATable(
            script, project, nullptr, nullptr, &error, &variables,
            static_cast<ITBUtils::Availability>(kCustomReportAvailability)));
        if (!result || !error.IsEmpty()) return state.SkipWithError(error.GetUTF8String().c_str());
        rows = result->GetRowCount();
        benchmark::DoNotOptimize(rows);
    }
    CustomReportCounters(state, rows);
}

BENCHMARK(BM_CustomReportInDialog)->ArgName("records")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryLUATableBaseline)->ArgName("records")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace CustomReportRunBench
}  // namespace
