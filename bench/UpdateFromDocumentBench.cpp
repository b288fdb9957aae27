// Updating a data source from a document through the project utilities: 100,000 records, of
// which 10,000 have their Price placed in one story and 1,000 or 10,000 of those are edited.
// (a) UpdateFromDocumentAll, which writes the edits back, rebuilds what they change once and
// saves the snapshot and formatted-content cache once; (b) the least the same run must do:
// read the text of every placed field and save once. (a) should stay within a few times
// (b), and what (a) costs beyond (b) per edited field should stay flat.

#include "ITBPreferences.h"
#include "ITBProjectUtils.h"

#include "BenchHost.h"
#include "PriceFields.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kRecords = 100000;
constexpr int kPlaced = 10000;
const PMString kName("FromDocument", PMString::kDontTranslateDuringCall);

std::string StoredPrice(int i)
{
    return std::to_string(100000 + i) + ".00";
}

std::string EditedPrice(int i)
{
    return std::to_string(900000 + i) + ".00";
}

BenchHost& FromDocumentHost()
{
    return ProgramHost("tz-bench-fromdocument");
}

struct PlacedPrices {
    UIDRef fDocument;
    InterfacePtr<ITextModel> fStory;
    std::vector<std::pair<int32, int32>> fFields;
};

InterfacePtr<ITBProject>& Project()
{
    static InterfacePtr<ITBProject> project;
    if (project) return project;
    const std::filesystem::path workspace = FromDocumentHost().Sandbox() / "Workspace";
    std::filesystem::create_directories(workspace / "FromDocument" / "Data");
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    if (!preferences) return project;
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(workspace)));
    // The automatic check after each update is no part of this measure.
    preferences->SetAutoCheckForErrors(kFalse);
    if (AddPriceRecords(kName, kRecords, StoredPrice)) project = InterfacePtr<ITBProject>(QueryTestProject(kName));
    return project;
}

std::map<int, PlacedPrices>& Documents()
{
    static std::map<int, PlacedPrices> made;
    return made;
}

// The first kPlaced prices placed, every (kPlaced / edited)-th shown edited.
PlacedPrices& DocumentFor(int edited)
{
    PlacedPrices& placed = Documents()[edited];
    if (placed.fStory) return placed;
    const int every = kPlaced / edited;
    const auto shown = [every](int i) { return i % every == 0 ? EditedPrice(i) : StoredPrice(i); };
    DocumentBuilder builder;
    BuildThreadedPriceStory(builder, kName, kPlaced, 500, shown, &placed.fFields);
    placed.fDocument = builder.Build();
    placed.fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
    return placed;
}

void RestoreStoredPrices(ITBProject* project)
{
    for (int i = 0; i < kPlaced; ++i) {
        ITBRecord* record = project->FindRecord(PMString(std::to_string(i).c_str()));
        ITBField* price = record ? record->GetFieldByName(PMString("Price")) : nullptr;
        if (price && price->GetContent() != PMString(StoredPrice(i).c_str()))
            price->SetContent(PMString(StoredPrice(i).c_str()), ITBField::kContentSourceDefault, record);
    }
}

void BM_UpdateFromDocumentAll(benchmark::State& state)
{
    if (!FromDocumentHost().Started()) return state.SkipWithError("no host");
    const int edited = static_cast<int>(state.range(0));
    InterfacePtr<ITBProject>& project = Project();
    PlacedPrices& placed = DocumentFor(edited);
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    if (!utils || !placed.fStory) return state.SkipWithError("no data source or document");
    const std::filesystem::path snapshot = FromDocumentHost().Sandbox() / "Workspace/FromDocument/Data/Snapshot.dat";
    for (auto _ : state) {
        std::filesystem::remove(snapshot);
        utils->UpdateFromDocumentAll(placed.fDocument, kFalse);
        state.PauseTiming();
        ITBRecord* first = project->FindRecord(PMString("0"));
        if (!std::filesystem::exists(snapshot) ||
            first->GetFieldByName(PMString("Price"))->GetContent() != PMString(EditedPrice(0).c_str()))
            return state.SkipWithError("the edits were not written and saved");
        RestoreStoredPrices(project);
        state.ResumeTiming();
    }
    state.counters["per edited"] = benchmark::Counter(
        static_cast<double>(edited), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Reading each placed field's text and one save of the snapshot and formatted content.
void BM_ReadEveryFieldAndSave(benchmark::State& state)
{
    if (!FromDocumentHost().Started()) return state.SkipWithError("no host");
    InterfacePtr<ITBProject>& project = Project();
    PlacedPrices& placed = DocumentFor(static_cast<int>(state.range(0)));
    if (!project || !placed.fStory) return state.SkipWithError("no data source or document");
    for (auto _ : state) {
        size_t read = 0;
        for (const auto& [start, length] : placed.fFields) read += placed.fStory->GetText(start, length).Length();
        benchmark::DoNotOptimize(read);
        PMString error;
        if (project->Save(0x101, error, kFalse) != kSuccess) return state.SkipWithError("the save failed");
    }
}

}  // namespace

BENCHMARK(BM_UpdateFromDocumentAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadEveryFieldAndSave)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    Documents().clear();
    Project().reset();
    ProgramHostSlot().reset();
    benchmark::Shutdown();
    return 0;
}
