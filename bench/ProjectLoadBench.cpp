// Loading a data source of N product records (ProductFile.h, each case's second argument its
// shape: 0 repeating, 1 distinct, 2 numeric) through the File provider, as the host program does: the plug-ins loaded from their
// libraries, a workspace in a temporary folder, the data source "Catalogue" keyed by SKU with masked numbers and dates
// and cleansed texts.
//
// - FirstLoad: opening by name without Snapshot.dat and SnapshotFormatting.dat, so the
//   records are read from the file, formatted and saved (the save is inside the load);
// - Save: writing the loaded records again whole (the files removed first: a save of records
//   the files already hold appends next to nothing), the part of FirstLoad that is the save;
// - Reopen: opening by name from the snapshot, the data source not read;
// - CreateProject: making a new data source over the file, which reads its header line
//   ("MB added" is the peak above what the process held before).
//
// Each case reports records/s and its peak memory (VmHWM, started over after the setup and
// the project closed) and that peak over the file's size: run one case per process
// (--benchmark_filter=FirstLoad/1000000/1/) so that no earlier case's retained memory counts. Beside them, its CPU
// seconds per iteration and the yardstick of SQLiteBaseline.h on the same file.

#include "ProductFile.h"
#include "SQLiteBaseline.h"

#include "BenchSandbox.h"
#include "ITBClassFactory.h"
#include "ITBCommands.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecordList.h"
#include "ITBTextOptions.h"
#include "TBNumericOptions.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/HeadlessHost.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

const PMString kCatalogue("Catalogue", PMString::kDontTranslateDuringCall);

// Masks as the formatted-content benchmark sets them: numbers with masks, dates parsed
// with an input format, texts with cleansing pairs.
void SetOptions(ITBFieldDefinitionList* definitions)
{
    Utils<ITBClassFactory> factory;
    for (int32 i = 0; factory && i < definitions->Length(); ++i) {
        ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        const std::string name = definition->GetName().GetUTF8String();
        if (name == "Price" || name == "Weight") {
            definition->SetType(ITBFieldDefinition::kNumeric);
            std::unique_ptr<TBNumericOptions> mask(factory->NewNumericOptions());
            mask->SetCategory(name == "Price" ? TBNumericOptions::kFormatCategoryCurrency
                                              : TBNumericOptions::kFormatCategoryNumber);
            mask->SetMask(PMString(name == "Price" ? "$###,###.##;-$###,###.##" : "###,###.###"));
            definition->SetNumericOptions(*mask);
        } else if (std::find(std::begin(kNumericProductFields), std::end(kNumericProductFields), name) !=
                   std::end(kNumericProductFields)) {
            definition->SetType(ITBFieldDefinition::kNumeric);
        } else if (name == "Created" || name == "Changed") {
            definition->SetType(ITBFieldDefinition::kDateTime);
            definition->SetDateTimeInputFormat(PMString("%Y-%m-%d"));
            definition->SetDateTimeOutputFormat(PMString(name == "Created" ? "%d.%m.%Y" : "%d %B %Y"));
        } else if (name == "Colour") {
            definition->GetTextOptionsPtr()->SetCleansingOptions(PMString("colour=color;grey=gray;"));
        } else if (name == "Description") {
            definition->GetTextOptionsPtr()->SetCleansingOptions(PMString(" cm= centimetres;"));
        }
    }
    definitions->SetDirty(kTrue, kTrue);
}

ProductShape ShapeOf(const benchmark::State& state)
{
    return ProductShapeOf(state.range(1));
}

// One host with the catalogue made from N records of a shape; another N or shape starts a new host.
class Catalogue {
public:
    static Catalogue& For(const benchmark::State& state)
    {
        const int64_t records = state.range(0);
        const ProductShape shape = ShapeOf(state);
        std::unique_ptr<Catalogue>& current = Current();
        if (!current || current->fRecords != records || current->fShape != shape) {
            current.reset();
            current.reset(new Catalogue(records, shape));
        }
        return *current;
    }
    // The host stops before the program's statics go, while everything it needs is there.
    static void Stop() { Current().reset(); }

    bool Ready() const { return fReady; }
    const std::string& Error() const { return fError; }
    InterfacePtr<ITBProjectManager> Manager() const
    {
        return InterfacePtr<ITBProjectManager>(QuerySessionPreferences<ITBProjectManager>());
    }
    void Close()
    {
        InterfacePtr<ITBProjectManager> manager = Manager();
        InterfacePtr<ITBProject> open(manager->QueryProjectByName(kCatalogue, 0));
        if (!open) return;
        const UIDRef ref = ::GetUIDRef(open);
        open.reset();
        manager->CloseProject(ref);
    }
    void ForgetSnapshot()
    {
        InterfacePtr<ITBProjectManager> manager = Manager();
        for (auto selector : {ITBProjectManager::eSnapshotFile, ITBProjectManager::eSnapshotFormattingFile}) {
            IDFile file;
            manager->GetPathToFile(kCatalogue, selector, nullptr, &file);
            std::error_code error;
            fs::remove(file.GetPath(), error);
        }
    }
    // The product file moved away and back: a reopen that reads it fails instead.
    void HideSource(bool hidden)
    {
        std::error_code error;
        if (hidden)
            fs::rename(fSandbox.Path() / "products.csv", fSandbox.Path() / "products.hidden", error);
        else
            fs::rename(fSandbox.Path() / "products.hidden", fSandbox.Path() / "products.csv", error);
    }
    fs::path SourceFile() const { return fSandbox.Path() / "products.csv"; }
    // Open by name; records loaded, or nil.
    ITBProject* Open()
    {
        ITBProject* project = Manager()->QueryProjectByName(kCatalogue, 1);
        InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
        if (!records || records->Length() != fRecords) {
            if (project) project->Release();
            return nullptr;
        }
        return project;
    }

private:
    static std::unique_ptr<Catalogue>& Current()
    {
        static std::unique_ptr<Catalogue> current;
        return current;
    }
    Catalogue(int64_t records, ProductShape shape)
        : fRecords(records),
          fShape(shape),
          fSandbox("tz-project-load-bench-" + std::to_string(records) + "-" + ProductShapeName(shape))
    {
        fs::create_directories(fSandbox.Path() / "Workspace");
        const fs::path csv = fSandbox.Path() / "products.csv";
        fs::copy_file(GeneratedProductFile(records, shape), csv);
        fHost = std::make_unique<HeadlessHost>(
            HeadlessHostOptions{fSandbox.Path(), HeadlessHost::DefaultPlugInLibraries(), {}});
        if (fHost->Start() != kSuccess) {
            fError = "the host did not start: " + fHost->Summary();
            return;
        }
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        InterfacePtr<ITBPreferenceManager> settings(
            static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
        Utils<ITBCommands> commands;
        InterfacePtr<ITBProjectManager> manager = Manager();
        if (!preferences || !settings || !commands || !manager) {
            fError = "the model plug-in is missing";
            return;
        }
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox.Path() / "Workspace")));
        settings->SetKeyValue(PMString("KeyFields"), PMString("SKU"), PMString("File"), kFalse);
        UIDRef project =
            manager->CreateProject(PMString("File"), PMString(), FileUtils::SysFileToPMString(IDFile(csv)));
        InterfacePtr<ICommand> save(commands->QueryTBSaveProjectCmd(project, kCatalogue, kFalse));
        PMString error;
        if (!project.GetDataBase() || !save || commands->ProcessCommand(save, kFalse, &error) != kSuccess) {
            fError = "the catalogue could not be made: " + error.GetUTF8String();
            return;
        }
        InterfacePtr<ITBProject> catalogue(project, IID_ITBPROJECT);
        InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
        SetOptions(definitions);
        catalogue->RecreateFormattedContent(kFalse);
        if (catalogue->Save(0xFFFF, error, kFalse) != kSuccess) {
            fError = "the catalogue could not be saved: " + error.GetUTF8String();
            return;
        }
        fReady = true;
    }

    int64_t fRecords;
    ProductShape fShape;
    BenchSandbox fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
    bool fReady = false;
    std::string fError;
};

double ResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// The resident memory when the peak was last started over.
double& RestartedAt()
{
    static double megabytes = 0;
    return megabytes;
}

// Starts the peak over, noting what the process holds then.
void RestartPeak()
{
    RestartPeakResident();
    RestartedAt() = ResidentMegabytes();
}

// `cpuSeconds` is what the timed parts of all iterations took together. "held MB" is what the
// process holds now above what it held when the peak was started over: for a first load and a
// reopen, the open project.
void Report(benchmark::State& state, double cpuSeconds)
{
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
    const fs::path file = GeneratedProductFile(state.range(0), ShapeOf(state));
    state.counters["peak MB"] = PeakResidentMegabytes();
    state.counters["x file"] = PeakResidentMegabytes() / (static_cast<double>(fs::file_size(file)) / (1 << 20));
    state.counters["held MB"] = ResidentMegabytes() - RestartedAt();
    const double iterations = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
    ReportBesideSQLite(state, cpuSeconds / iterations, file);
}

void BM_FirstLoad(benchmark::State& state)
{
    Catalogue& catalogue = Catalogue::For(state);
    if (!catalogue.Ready()) return state.SkipWithError(catalogue.Error().c_str());
    catalogue.Close();
    RestartPeak();
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        catalogue.Close();
        catalogue.ForgetSnapshot();
        state.ResumeTiming();
        const double start = ProcessCPUSeconds();
        InterfacePtr<ITBProject> opened(catalogue.Open());
        cpu += ProcessCPUSeconds() - start;
        if (!opened) return state.SkipWithError("the catalogue did not load from its file");
    }
    Report(state, cpu);
}

void BM_Save(benchmark::State& state)
{
    Catalogue& catalogue = Catalogue::For(state);
    if (!catalogue.Ready()) return state.SkipWithError(catalogue.Error().c_str());
    InterfacePtr<ITBProject> opened(catalogue.Open());
    if (!opened) return state.SkipWithError("the catalogue did not open");
    RestartPeak();
    PMString error;
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        catalogue.ForgetSnapshot();
        state.ResumeTiming();
        const double start = ProcessCPUSeconds();
        const int32 saved = opened->Save(0x01 | 0x100, error, kFalse);
        cpu += ProcessCPUSeconds() - start;
        if (saved != kSuccess) return state.SkipWithError("the save failed");
    }
    Report(state, cpu);
}

void BM_Reopen(benchmark::State& state)
{
    Catalogue& catalogue = Catalogue::For(state);
    if (!catalogue.Ready()) return state.SkipWithError(catalogue.Error().c_str());
    catalogue.HideSource(true);
    catalogue.Close();
    RestartPeak();
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        catalogue.Close();
        state.ResumeTiming();
        const double start = ProcessCPUSeconds();
        InterfacePtr<ITBProject> opened(catalogue.Open());
        cpu += ProcessCPUSeconds() - start;
        if (!opened) {
            catalogue.HideSource(false);
            return state.SkipWithError("the catalogue did not reopen from its snapshot");
        }
    }
    catalogue.HideSource(false);
    Report(state, cpu);
}

void BM_CreateProject(benchmark::State& state)
{
    Catalogue& catalogue = Catalogue::For(state);
    if (!catalogue.Ready()) return state.SkipWithError(catalogue.Error().c_str());
    catalogue.Close();
    RestartPeakResident();
    const double before = ResidentMegabytes();
    InterfacePtr<ITBProjectManager> manager = catalogue.Manager();
    const PMString file = FileUtils::SysFileToPMString(IDFile(catalogue.SourceFile()));
    double cpu = 0;
    for (auto _ : state) {
        const double start = ProcessCPUSeconds();
        const UIDRef made = manager->CreateProject(PMString("File"), PMString(), file);
        cpu += ProcessCPUSeconds() - start;
        if (!made.GetDataBase()) return state.SkipWithError("the data source was not made");
        state.PauseTiming();
        manager->CloseProject(made);
        state.ResumeTiming();
    }
    state.counters["peak MB"] = PeakResidentMegabytes();
    state.counters["MB added"] = PeakResidentMegabytes() - before;
    state.counters["CPU s"] = cpu / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

// Every shape at both sizes.
void Sizes(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"records", "distinct"});
    for (int64_t shape : {0, 1, 2})
        for (int64_t records : {100000, 1000000}) bench->Args({records, shape});
}

BENCHMARK(BM_FirstLoad)->Apply(Sizes)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Apply(Sizes)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reopen)->Apply(Sizes)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateProject)->Args({1000000, 0})->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    Catalogue::Stop();
    benchmark::Shutdown();
    return 0;
}
