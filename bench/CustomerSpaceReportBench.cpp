// The customers' space usage reports through the tag toolbox over documents of 100 and 1,000
// pages, ten priced product frames a page: the product block report (its file saved where
// the scripted chooser says) and the offer report (its log written to the reports folder).
// Time per page should stay flat as the document grows.

#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTagUtils.h"
#include "text/MarkerData.h"

#include "BenchHost.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "user/HeadlessUser.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace CustomerSpaceReportBench {

BenchHost& SpaceHost()
{
    BenchHost& host = ProgramHost("customerspace");
    static bool homed = false;
    if (!homed) {
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        std::filesystem::create_directories(host.Sandbox() / "Workspace");
        if (preferences) preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(host.Sandbox() / "Workspace")));
        homed = true;
    }
    return host;
}

// Ten frames a page, each one "Stock Code" field showing a dollar price.
UIDRef SpaceDocument(int pages)
{
    static std::map<int, UIDRef> built;
    if (built.count(pages)) return built[pages];
    DocumentBuilder builder;
    builder.Pages(pages);
    for (int page = 0; page < pages; ++page)
        for (int product = 0; product < 10; ++product) {
            const std::string price = "$" + std::to_string(product + 1) + ".50";
            std::u16string text(1, char16_t(kMarker));
            for (const char c : price) text += char16_t(c);
            text += char16_t(kMarker);
            const PMReal top = 36 + product * 70;
            builder.TextFrame(page, PMRect(72, top, 300, top + 60), WideString(std::u16string_view(text)));
            const PMString key(std::to_string(page * 10 + product).c_str());
            builder.Run(0, 1, {MakeMarkerData(ITBTagBoundsAttrData::eFieldStart, PMString("Stock Code"), key, PMString("Cat"))});
            builder.Run(static_cast<int32>(price.size()) + 1, 1,
                        {MakeMarkerData(ITBTagBoundsAttrData::eFieldEnd, PMString("Stock Code"), key, PMString("Cat"))});
        }
    built[pages] = builder.Build();
    return built[pages];
}

void SpaceVariant(const char* variant)
{
    InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
    if (settings) settings->SetKeyValue(PMString("CustomerVariant"), PMString(variant), PMString("Tabrova"), kFalse);
}

void SpaceRun(benchmark::State& state, const char* variant)
{
    BenchHost& host = SpaceHost();
    if (!host.Started()) {
        state.SkipWithError("no host");
        return;
    }
    const int pages = static_cast<int>(state.range(0));
    const UIDRef document = SpaceDocument(pages);
    SpaceVariant(variant);
    Utils<ITBTagUtils> tags;
    const std::string file = (host.Sandbox() / "publication.xml").string();
    for (auto _ : state) {
        if (std::string(variant) == "HARTOWE") HeadlessUser::Get().QueueChooserAnswer(PMString(file.c_str()));
        PMString text;
        if (!tags || !tags->ReportSpaceUsage(document, text)) state.SkipWithError("the report was not written");
        HeadlessUser::Get().ClearRecord();
    }
    state.counters["ms_per_page"] =
        benchmark::Counter(static_cast<double>(pages) / 1000.0, benchmark::Counter::kIsIterationInvariantRate |
                                                                     benchmark::Counter::kInvert);
}

void BM_ProductBlockReport(benchmark::State& state)
{
    SpaceRun(state, "HARTOWE");
}

void BM_OfferReport(benchmark::State& state)
{
    SpaceRun(state, "ZELK");
}

BENCHMARK(BM_ProductBlockReport)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OfferReport)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace CustomerSpaceReportBench
}  // namespace
