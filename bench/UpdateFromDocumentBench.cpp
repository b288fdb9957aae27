// Updating a data source from a document through the project utilities: 100,000 records, of
// which 10,000 have their Price placed in one story and 1,000 or 10,000 of those are edited.
// (a) UpdateFromDocumentAll, which writes the edits back, rebuilds what they change once and
// saves the snapshot and formatted-content cache once; (b) the least the same run must do:
// read the text of every placed field and save once. (a) should stay within a few times
// (b), and what (a) costs beyond (b) per edited field should stay flat.
// Run twice: on a data source of Price alone, and on one whose custom field Label is computed
// from Price. What the second costs beyond the first should be one rebuild of Label, which
// BM_OneCustomFieldRebuild measures alone.

#include "ITBClassFactory.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferences.h"
#include "ITBProjectUtils.h"
#include "TBRefCountedPtr.h"

#include "BenchHost.h"
#include "PriceFields.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace UpdateFromDocumentBench {

constexpr int kRecords = 100000;
constexpr int kPlaced = 10000;
const PMString kName("FromDocument", PMString::kDontTranslateDuringCall);
const PMString kComputedName("FromDocumentComputed", PMString::kDontTranslateDuringCall);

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

// Price joins the definitions, so that what reads it is known, and Label = FIELDSTR(Price) is
// added and computed for every record; false when it cannot be.
bool AddComputedLabel(ITBProject* project)
{
    auto* catalogue = dynamic_cast<TBProject*>(project);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    ITBRecord* first = project ? project->FindRecord(PMString("0")) : nullptr;
    ITBField* price = first ? first->GetFieldByName(PMString("Price")) : nullptr;
    if (!catalogue || !definitions || !price) return false;
    definitions->Append(price->GetFieldDefinition());
    TBRefCountedPtr<ITBFieldDefinition> label(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
    label->SetName(PMString("Label"));
    label->SetIsCustomField(kTrue);
    label->SetCustomFieldContent(PMString("FIELDSTR(Price)"));
    return catalogue->AddCustomField(label.get()) == 0;
}

// The data source of that name, made on first use: kName has Price alone, kComputedName
// Label computed from it too.
InterfacePtr<ITBProject>& Project(const PMString& name = kName)
{
    static std::map<std::string, InterfacePtr<ITBProject>> projects;
    InterfacePtr<ITBProject>& project = projects[name.GetUTF8String()];
    if (project) return project;
    const std::filesystem::path workspace = FromDocumentHost().Sandbox() / "Workspace";
    std::filesystem::create_directories(workspace / name.GetUTF8String() / "Data");
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    if (!preferences) return project;
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(workspace)));
    // The automatic check after each update is no part of this measure.
    preferences->SetAutoCheckForErrors(kFalse);
    if (!AddPriceRecords(name, kRecords, StoredPrice)) return project;
    InterfacePtr<ITBProject> made(QueryTestProject(name));
    if (name == kComputedName && !AddComputedLabel(made.get())) return project;
    project = made;
    return project;
}

std::map<std::pair<std::string, int>, PlacedPrices>& Documents()
{
    static std::map<std::pair<std::string, int>, PlacedPrices> made;
    return made;
}

// The first kPlaced prices of the data source placed, every (kPlaced / edited)-th shown edited.
PlacedPrices& DocumentFor(int edited, const PMString& name = kName)
{
    PlacedPrices& placed = Documents()[{name.GetUTF8String(), edited}];
    if (placed.fStory) return placed;
    const int every = kPlaced / edited;
    const auto shown = [every](int i) { return i % every == 0 ? EditedPrice(i) : StoredPrice(i); };
    DocumentBuilder builder;
    BuildThreadedPriceStory(builder, name, kPlaced, 500, shown, &placed.fFields);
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

std::string LabelOf(ITBRecord* record)
{
    ITBField* label = record ? record->GetFieldByName(PMString("Label")) : nullptr;
    return label ? label->GetFormattedContent().GetUTF8String() : std::string();
}

// range(1) 1: on the data source whose Label is computed from Price.
void BM_UpdateFromDocumentAll(benchmark::State& state)
{
    if (!FromDocumentHost().Started()) return state.SkipWithError("no host");
    const int edited = static_cast<int>(state.range(0));
    const bool computed = state.range(1) != 0;
    const PMString& name = computed ? kComputedName : kName;
    InterfacePtr<ITBProject>& project = Project(name);
    PlacedPrices& placed = DocumentFor(edited, name);
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    if (!utils || !placed.fStory) return state.SkipWithError("no data source or document");
    const std::filesystem::path snapshot =
        FromDocumentHost().Sandbox() / "Workspace" / name.GetUTF8String() / "Data/Snapshot.dat";
    for (auto _ : state) {
        std::filesystem::remove(snapshot);
        utils->UpdateFromDocumentAll(placed.fDocument, kFalse);
        state.PauseTiming();
        ITBRecord* first = project->FindRecord(PMString("0"));
        if (!std::filesystem::exists(snapshot) ||
            first->GetFieldByName(PMString("Price"))->GetContent() != PMString(EditedPrice(0).c_str()))
            return state.SkipWithError("the edits were not written and saved");
        if (computed && LabelOf(first) != EditedPrice(0)) return state.SkipWithError("Label was not rebuilt");
        RestoreStoredPrices(project);
        state.ResumeTiming();
    }
    state.counters["per edited"] = benchmark::Counter(
        static_cast<double>(edited), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The rebuild a write-back of Price asks for when it ends: Label computed again for every
// record.
void BM_OneCustomFieldRebuild(benchmark::State& state)
{
    if (!FromDocumentHost().Started()) return state.SkipWithError("no host");
    InterfacePtr<ITBProject>& project = Project(kComputedName);
    if (!project) return state.SkipWithError("no data source");
    ITBRecord* first = project->FindRecord(PMString("0"));
    for (auto _ : state) {
        project->ClearUpdatedFieldsQueue();
        project->AddFieldToUpdatedQueue(PMString("Price"));
        project->FlushUpdatedFieldContentQueue(0, 0, 257);
        state.PauseTiming();
        if (LabelOf(first) != StoredPrice(0)) return state.SkipWithError("Label was not rebuilt");
        state.ResumeTiming();
    }
}

// Reading each placed field's text and one save of the snapshot and formatted content;
// range(1) as above.
void BM_ReadEveryFieldAndSave(benchmark::State& state)
{
    if (!FromDocumentHost().Started()) return state.SkipWithError("no host");
    const PMString& name = state.range(1) != 0 ? kComputedName : kName;
    InterfacePtr<ITBProject>& project = Project(name);
    PlacedPrices& placed = DocumentFor(static_cast<int>(state.range(0)), name);
    if (!project || !placed.fStory) return state.SkipWithError("no data source or document");
    for (auto _ : state) {
        size_t read = 0;
        for (const auto& [start, length] : placed.fFields) read += placed.fStory->GetText(start, length).Length();
        benchmark::DoNotOptimize(read);
        PMString error;
        if (project->Save(0x101, error, kFalse) != kSuccess) return state.SkipWithError("the save failed");
    }
}

BENCHMARK(BM_UpdateFromDocumentAll)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ReadEveryFieldAndSave)->ArgsProduct({{1000}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OneCustomFieldRebuild)->Unit(benchmark::kMillisecond)->Iterations(3);

const ProgramHostRelease kKept{"tz-bench-fromdocument", [] {
    Documents().clear();
    Project(kName).reset();
    Project(kComputedName).reset();
}};

}  // namespace UpdateFromDocumentBench
}  // namespace
