// Synchronising a data source of 1,000,000 products (ProductFile.h, the case's argument its
// shape: 0 repeating, 1 distinct, 2 numeric with its numbers declared numeric), read through the File provider, with its delimited file
// changed: 1% of the records changed, 0.1% removed and 0.1% added. Measured beside the
// project's own first load of the same file, which is the yardstick. The plug-ins are loaded
// from their libraries, as the host program loads them. Counters: records per second, the
// process's peak resident memory (MB, the case's own: run one case per process, as
// --benchmark_filter=SynchroniseChanged/distinct:1), the CPU seconds per iteration beside the
// yardstick of SQLiteBaseline.h on the file the case reads, and for a synchronisation its CPU
// time over the first load that set it up; a synchronisation after the data source was closed
// and opened again also its reopen's CPU time.

#include "BenchSandbox.h"
#include "ITBCommands.h"
#include "ITBDataProvider.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecordList.h"
#include "ProductFile.h"
#include "SQLiteBaseline.h"
#include "TBID.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/HeadlessHost.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// TZ_SYNC_BENCH_RECORDS sets another size, for profiling a smaller run.
const int32 kRecords = [] {
    const char* given = std::getenv("TZ_SYNC_BENCH_RECORDS");
    return given ? std::max(1000, std::atoi(given)) : 1'000'000;
}();

ProductShape ShapeOf(const benchmark::State& state)
{
    return ProductShapeOf(state.range(0));
}

class SynchroniseFixture {
public:
    explicit SynchroniseFixture(ProductShape shape)
        : fShape(shape),
          fOriginal(GeneratedProductFile(kRecords, shape)),
          fChanged(GeneratedChangedProductFile(kRecords, shape))
    {
        fHost = std::make_unique<HeadlessHost>(
            HeadlessHostOptions{fSandbox.Path() / "host", HeadlessHost::DefaultPlugInLibraries(), {}});
        if (fHost->Start() != kSuccess) return;
        InterfacePtr<ITBPreferenceManager> settings(
            static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
        if (settings) settings->SetKeyValue(PMString("KeyFields"), PMString("SKU"), PMString("File"), kFalse);
    }

    // A new File data source of the original file, loaded from it (a full refresh).
    InterfacePtr<ITBProject> Load(int32& result)
    {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        if (!manager) return {};
        const UIDRef ref =
            manager->CreateProject(PMString("File"), PMString(), FileUtils::SysFileToPMString(IDFile(fOriginal)));
        InterfacePtr<ITBProject> project(ref, IID_ITBPROJECT);
        if (!project) return {};
        // The numbers declared as a catalogue maker does before the first load.
        InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
        if (fShape == ProductShape::kNumeric && definitions)
            for (const char* name : kNumericProductFields)
                if (ITBFieldDefinition* field = definitions->GetByName(PMString(name)))
                    field->SetType(ITBFieldDefinition::kNumeric);
        result = Synchronise(project, ITBProject::eForceRefresh);
        return project;
    }
    static int32 Synchronise(ITBProject* project, ITBProject::eSynchronizeType type, uint32* counts = nullptr)
    {
        int16 fields = 0;
        uint32 c[4] = {};
        PMString error;
        const int32 result = project->DoSynchronize(fields, c[0], c[1], c[2], c[3], error, type, 0);
        if (counts) std::copy(c, c + 4, counts);
        return result;
    }
    void PointAtChanged(ITBProject* project)
    {
        InterfacePtr<ITBDataProvider> provider(project, IID_ITBDATAPROVIDER);
        if (provider) provider->SetSpecifier(FileUtils::SysFileToPMString(IDFile(fChanged)));
    }
    static void Drop(InterfacePtr<ITBProject>& project)
    {
        const UIDRef ref = ::GetUIDRef(project.get());
        project.reset();
        if (ref.GetDataBase()) ref.GetDataBase()->DeleteUID(ref.GetUID());
    }

    bool IsRunning() const { return fHost && fHost->IsRunning(); }
    const std::filesystem::path& Folder() const { return fSandbox.Path(); }
    ProductShape Shape() const { return fShape; }
    const std::filesystem::path& Original() const { return fOriginal; }
    const std::filesystem::path& Changed() const { return fChanged; }

private:
    ProductShape fShape;
    BenchSandbox fSandbox{"tz-bench-synchronise"};
    std::filesystem::path fOriginal;
    std::filesystem::path fChanged;
    std::unique_ptr<HeadlessHost> fHost;
};

std::unique_ptr<SynchroniseFixture>& CurrentFixture()
{
    static std::unique_ptr<SynchroniseFixture> fixture;
    return fixture;
}

SynchroniseFixture& Fixture(ProductShape shape)
{
    std::unique_ptr<SynchroniseFixture>& fixture = CurrentFixture();
    if (!fixture || fixture->Shape() != shape) {
        fixture.reset();
        fixture = std::make_unique<SynchroniseFixture>(shape);
    }
    return *fixture;
}

void BM_FirstLoad(benchmark::State& state)
{
    SynchroniseFixture& fixture = Fixture(ShapeOf(state));
    if (!fixture.IsRunning()) {
        state.SkipWithError("the host did not start");
        return;
    }
    RestartPeakResident();
    double cpu = 0;
    for (auto _ : state) {
        int32 result = -1;
        const double start = ProcessCPUSeconds();
        InterfacePtr<ITBProject> project = fixture.Load(result);
        cpu += ProcessCPUSeconds() - start;
        if (result != kSuccess) state.SkipWithError("the first load failed");
        state.PauseTiming();
        SynchroniseFixture::Drop(project);
        state.ResumeTiming();
    }
    state.counters["records/s"] = benchmark::Counter(kRecords, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak MB"] = PeakResidentMegabytes();
    ReportBesideSQLite(state, cpu / static_cast<double>(std::max<int64_t>(state.iterations(), 1)), fixture.Original());
}
BENCHMARK(BM_FirstLoad)
    ->ArgName("distinct")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

void BM_SynchroniseChanged(benchmark::State& state)
{
    SynchroniseFixture& fixture = Fixture(ShapeOf(state));
    if (!fixture.IsRunning()) {
        state.SkipWithError("the host did not start");
        return;
    }
    uint32 counts[4] = {};
    double cpu = 0;
    double loadCPU = 0;
    for (auto _ : state) {
        state.PauseTiming();
        int32 result = -1;
        const double loadStart = ProcessCPUSeconds();
        InterfacePtr<ITBProject> project = fixture.Load(result);
        loadCPU += ProcessCPUSeconds() - loadStart;
        fixture.PointAtChanged(project);
        RestartPeakResident();
        state.ResumeTiming();
        const double start = ProcessCPUSeconds();
        const bool synchronised =
            result == kSuccess && SynchroniseFixture::Synchronise(project, ITBProject::eNormal, counts) == kSuccess;
        cpu += ProcessCPUSeconds() - start;
        if (!synchronised) state.SkipWithError("the synchronisation failed");
        state.PauseTiming();
        SynchroniseFixture::Drop(project);
        state.ResumeTiming();
    }
    state.counters["records/s"] = benchmark::Counter(kRecords, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak MB"] = PeakResidentMegabytes();
    state.counters["new"] = counts[1];
    state.counters["updated"] = counts[2];
    state.counters["deleted"] = counts[3];
    // The yardstick of the goal: the same data source's first load, in the same run.
    if (loadCPU > 0) state.counters["x first load"] = cpu / loadCPU;
    ReportBesideSQLite(state, cpu / static_cast<double>(std::max<int64_t>(state.iterations(), 1)), fixture.Changed());
}
BENCHMARK(BM_SynchroniseChanged)
    ->ArgName("distinct")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// The same synchronisation of a data source saved in a workspace, as the user's door keeps it,
// saving what it changed: right after its first load (reopened:0), and with the data source
// closed after that load and opened again from its snapshot, as the next process finds it
// (reopened:1; `reopen CPU s` the opening's own). `x first load` is over the first load.
void BM_SynchroniseReopened(benchmark::State& state)
{
    SynchroniseFixture& fixture = Fixture(ShapeOf(state));
    if (!fixture.IsRunning()) {
        state.SkipWithError("the host did not start");
        return;
    }
    const bool reopens = state.range(1) == 1;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    Utils<ITBCommands> commands;
    if (!manager || !preferences || !commands) {
        state.SkipWithError("the model plug-in is missing");
        return;
    }
    // Saved in a workspace of the case's own, where the other cases keep theirs in memory.
    const PMString home = preferences->GetProjectHome();
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fixture.Folder() / "Workspace")));
    const auto close = [&manager](InterfacePtr<ITBProject>& project) {
        if (!project) return;
        const UIDRef ref = ::GetUIDRef(project.get());
        project.reset();
        manager->CloseProject(ref);
    };
    uint32 counts[4] = {};
    double cpu = 0;
    double loadCPU = 0;
    double reopenCPU = 0;
    int32 turn = 0;
    std::string failed;
    for (auto _ : state) {
        state.PauseTiming();
        int32 result = -1;
        const double loadStart = ProcessCPUSeconds();
        InterfacePtr<ITBProject> loaded = fixture.Load(result);
        loadCPU += ProcessCPUSeconds() - loadStart;
        const PMString name(("Reopened " + std::to_string(++turn)).c_str(), PMString::kDontTranslateDuringCall);
        UIDRef ref = loaded ? ::GetUIDRef(loaded.get()) : UIDRef();
        InterfacePtr<ICommand> save(loaded ? commands->QueryTBSaveProjectCmd(ref, name, kFalse) : nullptr);
        PMString error;
        if (result != kSuccess || !save || commands->ProcessCommand(save, kFalse, &error) != kSuccess)
            failed = "the first load could not be saved: " + error.GetUTF8String();
        InterfacePtr<ITBProject> project;
        if (reopens) {
            close(loaded);
            const double reopenStart = ProcessCPUSeconds();
            project.reset(failed.empty() ? manager->QueryProjectByName(name, 1) : nullptr);
            reopenCPU += ProcessCPUSeconds() - reopenStart;
        } else {
            project = std::move(loaded);
        }
        if (project) fixture.PointAtChanged(project);
        RestartPeakResident();
        state.ResumeTiming();
        const double start = ProcessCPUSeconds();
        const bool synchronised =
            project && SynchroniseFixture::Synchronise(project, ITBProject::eNormal, counts) == kSuccess;
        cpu += ProcessCPUSeconds() - start;
        if (!synchronised && failed.empty()) failed = "the synchronisation after the reopen failed";
        state.PauseTiming();
        close(project);
        state.ResumeTiming();
        if (!failed.empty()) break;
    }
    preferences->SetProjectHome(home);
    if (!failed.empty()) {
        state.SkipWithError(failed.c_str());
        return;
    }
    const auto iterations = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["records/s"] = benchmark::Counter(kRecords, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak MB"] = PeakResidentMegabytes();
    state.counters["new"] = counts[1];
    state.counters["updated"] = counts[2];
    state.counters["deleted"] = counts[3];
    if (reopens) state.counters["reopen CPU s"] = reopenCPU / iterations;
    if (loadCPU > 0) state.counters["x first load"] = cpu / loadCPU;
    ReportBesideSQLite(state, cpu / iterations, fixture.Changed());
}
BENCHMARK(BM_SynchroniseReopened)
    ->ArgNames({"distinct", "reopened"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    // The host stops, and its sandbox goes, before the program's statics do: among them, the
    // sandbox was left behind with the workspace's files in it.
    CurrentFixture().reset();
    benchmark::Shutdown();
    return 0;
}
