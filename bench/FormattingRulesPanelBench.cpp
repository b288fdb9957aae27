// The formatting rules panel over a document of 500 or 5,000 rules and 500 rule sets of 10:
// the lazy rebuild of its rules table after a rule was added, with no row and with every row
// selected (the selected rows are kept, found by name), a filter keystroke and the paint of
// the rules table. The baseline, in the same run over the same document, is what the rebuild
// must ask of the model: GetFilteredRules and QueryRuleByName of every name. Targets: the
// rebuild within 2x of the baseline, all selected within 1.2x of none, the time per rule flat
// (10%) from 500 to 5,000, a keystroke linear and a paint flat in the rule count.

#include <benchmark/benchmark.h>

#include "BenchSandbox.h"
#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBRuleData.h"
#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "ITBUIUtils.h"
#include "TBID.h"
#include "TBTableRow.h"
#include "TBUIFormattingRulesPanelObserver.h"
#include "TBUIID.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "session/IApplication.h"
#include "session/IObserver.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "testing/HeadlessHost.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"

#include <map>
#include <memory>
#include <string>

extern "C" PlugIn* GetPlugIn();

namespace {

constexpr int kRuleSets = 500;
constexpr int kSetSize = 10;

std::unique_ptr<BenchSandbox>& RulesPanelSandbox()
{
    static std::unique_ptr<BenchSandbox> sandbox;
    return sandbox;
}

IControlView* RulesPanelWidget(const WidgetID& id)
{
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IPanelMgr> panels(application, IID_IPANELMGR);
    if (panels->ShowPanelByWidgetID(kTBUIFormattingRulesPanelWidgetID, kFalse) != kSuccess) return nullptr;
    IControlView* panel = panels->GetPanelFromWidgetID(kTBUIFormattingRulesPanelWidgetID);
    if (id == kTBUIFormattingRulesPanelWidgetID) return panel;
    InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
    return widgets ? widgets->FindWidget(id, 9999) : nullptr;
}

TBUIFormattingRulesPanelObserver* RulesPanelObserver()
{
    InterfacePtr<IObserver> observer(RulesPanelWidget(kTBUIFormattingRulesPanelWidgetID), IID_IOBSERVER);
    return static_cast<TBUIFormattingRulesPanelObserver*>(observer.get());
}

// One document per rule count, made at its first use, put in front for each benchmark.
UIDRef RulesPanelDocument(int rules)
{
    static std::map<int, UIDRef> documents;
    auto found = documents.find(rules);
    if (found == documents.end()) {
        const UIDRef document = DocumentBuilder().Pages(1).Build();
        InterfacePtr<ITBFormattingRulesMgr> manager(document, IID_ITBFORMATTINGRULESMGR);
        InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
        for (int k = 0; k < rules; ++k)
            manager->P_ProcessNewRuleCmd(WideString(("Rule " + std::to_string(k)).c_str()), nullptr);
        for (int s = 0; s < kRuleSets; ++s) {
            K2Vector<WideString> members;
            for (int m = 0; m < kSetSize; ++m)
                members.push_back(WideString(("Rule " + std::to_string((s * kSetSize + m) % rules)).c_str()));
            sets->P_UpdateRuleSet(-1, WideString(("Set " + std::to_string(s)).c_str()), members);
        }
        // The rule added last, whose notice the benchmarks' rebuild answers.
        manager->P_ProcessNewRuleCmd(WideString("Added"), nullptr);
        found = documents.emplace(rules, document).first;
    }
    DocumentManager::Get().SetFrontDocument(found->second);
    return found->second;
}

void SelectAllRules(bool all)
{
    InterfacePtr<ITBTableController> model(RulesPanelWidget(kTBUIRulesPanelRulesTableWidgetID),
                                           IID_ITBTABLECONTROLLER);
    for (int32 i = 0; i < model->GetNumberOfRows(); ++i) model->GetRow(i)->SetSelected(all ? 1 : 0);
}

void PerRule(benchmark::State& state, int rules)
{
    state.counters["us_per_rule"] = benchmark::Counter(static_cast<double>(rules) * 1e-6,
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

void BM_LazyRebuildAfterAddedRule(benchmark::State& state)
{
    const int rules = static_cast<int>(state.range(0));
    RulesPanelDocument(rules);
    TBUIFormattingRulesPanelObserver* observer = RulesPanelObserver();
    if (!observer) {
        state.SkipWithError("no rules panel");
        return;
    }
    observer->RebuildTables(kTrue, kTrue, kTrue);
    SelectAllRules(state.range(1) != 0);
    for (auto _ : state) observer->LazyUpdate(nullptr, IID_ITBFORMATTINGRULESMGR, kTBRulesChangedMsg);
    PerRule(state, rules);
}
BENCHMARK(BM_LazyRebuildAfterAddedRule)
    ->Args({500, 0})
    ->Args({500, 1})
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->Unit(benchmark::kMillisecond);

void BM_FilteredRulesAndLookupsAlone(benchmark::State& state)
{
    const int rules = static_cast<int>(state.range(0));
    const UIDRef document = RulesPanelDocument(rules);
    InterfacePtr<ITBFormattingRulesMgr> manager(document, IID_ITBFORMATTINGRULESMGR);
    for (auto _ : state) {
        K2Vector<WideString> names;
        int32 total = 0;
        manager->GetFilteredRules(names, total);
        for (const WideString& name : names) {
            InterfacePtr<ITBRuleData> data(manager->QueryRuleByName(PMString(name), nullptr, nullptr));
            benchmark::DoNotOptimize(data.get());
        }
    }
    PerRule(state, rules);
}
BENCHMARK(BM_FilteredRulesAndLookupsAlone)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// One keystroke in the filter box: the filter set and the rules table rebuilt and redrawn.
void BM_FilterKeystroke(benchmark::State& state)
{
    const int rules = static_cast<int>(state.range(0));
    RulesPanelDocument(rules);
    TBUIFormattingRulesPanelObserver* observer = RulesPanelObserver();
    InterfacePtr<ITBUIUtils> utils(RulesPanelWidget(kTBUIFormattingRulesPanelWidgetID), IID_ITBUIUTILS);
    if (!observer || !utils) {
        state.SkipWithError("no rules panel");
        return;
    }
    bool one = false;
    for (auto _ : state) {
        one = !one;
        utils->SetUntranslatedText(kTBUIRulesPanelFilterWidgetID,
                                   PMString(one ? "1" : "", PMString::kDontTranslateDuringCall), kFalse);
        observer->ApplyFilter();
    }
    utils->SetUntranslatedText(kTBUIRulesPanelFilterWidgetID, PMString(), kFalse);
    observer->ApplyFilter();
    PerRule(state, rules);
}
BENCHMARK(BM_FilterKeystroke)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// The rules table painted as its widget shows it (the rows in view).
void BM_PaintRulesTable(benchmark::State& state)
{
    RulesPanelDocument(static_cast<int>(state.range(0)));
    RulesPanelObserver()->RebuildTables(kTrue, kTrue, kTrue);
    InterfacePtr<ITBUITableController> table(RulesPanelWidget(kTBUIRulesPanelRulesTableWidgetID),
                                             IID_ITBUITABLECONTROLLER);
    for (auto _ : state) table->ForceRedraw(nullptr, kTrue);
}
BENCHMARK(BM_PaintRulesTable)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RulesPanelSandbox() = std::make_unique<BenchSandbox>("tz-bench-rules-panel");
    const auto folder = HeadlessHost::DefaultPlugInFolder();
    HeadlessHostOptions options{RulesPanelSandbox()->Path(),
                                {folder / "Tabrova Zodi.so", folder / "Tabrova Zodi File Provider.so"},
                                {GetPlugIn()}};
    auto host = std::make_unique<HeadlessHost>(std::move(options));
    if (host->Start() != kSuccess) return 1;
    // Both documents are made before the panel shows: a shown panel follows the document
    // in front and would rebuild its tables after each of the thousands of commands that
    // make one, which is not what is measured.
    RulesPanelDocument(500);
    RulesPanelDocument(5000);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    host.reset();
    RulesPanelSandbox().reset();
    return 0;
}
