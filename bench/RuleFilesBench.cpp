// Looking up every rule of a storage of 1,000 rule files: the first pass reads each file,
// the second is served by the cache (one existence test and one time read per rule).

#include "BenchHost.h"

#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBPreferences.h"
#include "ITBRuleData.h"
#include "TBID.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace RuleFilesBench {

constexpr int32 kRules = 1000;

ITBFormattingRulesMgr* gRules = nullptr;

// A document whose rules live in a storage of 1,000 rules, each with a 4 KB snippet.
ITBFormattingRulesMgr* Rules()
{
    static ITBFormattingRulesMgr* rules = [] {
        BenchHost& host = ProgramHost("tz-bench-rulefiles");
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(host.Sandbox())));
        std::filesystem::create_directories(host.Sandbox() / "Formatting Rules" / "Bench");
        const UIDRef document = DocumentBuilder().Pages(1).Build();
        InterfacePtr<ITBFormattingRuleSetMgr>(document, IID_ITBFORMATTINGRULESETMGR)->ProcessSetRuleSetCmd(PMString("Bench"));
        auto* manager = static_cast<ITBFormattingRulesMgr*>(
            InstantiateInterface(document.GetDataBase(), document.GetUID(), IID_ITBFORMATTINGRULESMGR));
        const std::filesystem::path snippet = std::filesystem::temp_directory_path() / "tz-bench-rule-snippet.idms";
        std::ofstream(snippet, std::ios::binary) << std::string(4096, 'x');
        for (int32 i = 0; i < kRules; ++i) {
            PMString error;
            const WideString name(("Rule " + std::to_string(i)).c_str());
            InterfacePtr<ITBRuleData> rule(manager->QueryNewRule(name, error));
            InterfacePtr<ITBRuleData> data(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
            data->SetName(name);
            data->ImportFromFile(IDFile(snippet));
            manager->UpdateRuleData(rule, data, error);
        }
        std::filesystem::remove(snippet);
        gRules = manager;
        return manager;
    }();
    return rules;
}

void LookUpAll(benchmark::State& state)
{
    for (int32 i = 0; i < kRules; ++i) {
        InterfacePtr<ITBRuleData> rule(
            Rules()->QueryRuleByName(PMString(("Rule " + std::to_string(i)).c_str()), nullptr, nullptr));
        if (!rule) state.SkipWithError("a rule was not found");
        benchmark::DoNotOptimize(rule.get());
    }
}

void BM_FirstLookupPass(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Rules()->F_RefreshRulesAndRuleSets();
        state.ResumeTiming();
        LookUpAll(state);
    }
}
BENCHMARK(BM_FirstLookupPass)->Unit(benchmark::kMillisecond);

void BM_CachedLookupPass(benchmark::State& state)
{
    LookUpAll(state);
    for (auto _ : state) LookUpAll(state);
}
BENCHMARK(BM_CachedLookupPass)->Unit(benchmark::kMillisecond);

const ProgramHostRelease kKept{"tz-bench-rulefiles", [] { if (gRules) gRules->Release(); }};

}  // namespace RuleFilesBench
}  // namespace
