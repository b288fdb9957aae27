// Synchronising a data source of 1,000,000 records x 10 fields, read through the File
// provider, with its delimited file changed: 1% of the records changed, 0.1% removed and
// 0.1% added. Measured beside the project's own first load of the same file, which is the
// yardstick. The plug-ins are loaded from their libraries, as the host program loads them.
// Counters: records per second, the process's peak resident memory (MB), and the CPU seconds
// per iteration beside the yardstick of SQLiteBaseline.h on the file the case reads.

#include "BenchSandbox.h"
#include "ITBDataProvider.h"
#include "ITBPreferenceManager.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecordList.h"
#include "ProductFile.h"
#include "SQLiteBaseline.h"
#include "TBID.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "testing/HeadlessHost.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// TZ_SYNC_BENCH_RECORDS sets another size, for profiling a smaller run.
const int32 kRecords = [] {
    const char* given = std::getenv("TZ_SYNC_BENCH_RECORDS");
    return given ? std::max(1000, std::atoi(given)) : 1'000'000;
}();
constexpr int32 kFields = 10;

// The row of product `n`; `changed` alters one of its fields.
std::string Row(int32 n, bool changed)
{
    std::string row = "SKU-" + std::to_string(n);
    for (int32 f = 1; f < kFields; ++f) {
        row += ',';
        row += "value " + std::to_string(n % 977) + "-" + std::to_string(f);
        if (changed && f == 3) row += " (new)";
    }
    row += '\n';
    return row;
}

void WriteSource(const std::filesystem::path& file, bool changed)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "SKU";
    for (int32 f = 1; f < kFields; ++f) out << ",Field" << f;
    out << '\n';
    for (int32 n = 0; n < kRecords; ++n) {
        if (changed && n % 1000 == 500) continue;  // 0.1% removed
        out << Row(n, changed && n % 100 == 7);    // 1% changed
    }
    if (changed)
        for (int32 n = kRecords; n < kRecords + kRecords / 1000; ++n) out << Row(n, false);  // 0.1% added
}

class SynchroniseFixture {
public:
    SynchroniseFixture()
    {
        fOriginal = fSandbox.Path() / "products.csv";
        fChanged = fSandbox.Path() / "products-changed.csv";
        WriteSource(fOriginal, false);
        WriteSource(fChanged, true);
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
    const std::filesystem::path& Original() const { return fOriginal; }
    const std::filesystem::path& Changed() const { return fChanged; }

private:
    BenchSandbox fSandbox{"tz-bench-synchronise"};
    std::filesystem::path fOriginal;
    std::filesystem::path fChanged;
    std::unique_ptr<HeadlessHost> fHost;
};

SynchroniseFixture& Fixture()
{
    static SynchroniseFixture fixture;
    return fixture;
}

void BM_FirstLoad(benchmark::State& state)
{
    if (!Fixture().IsRunning()) {
        state.SkipWithError("the host did not start");
        return;
    }
    double cpu = 0;
    for (auto _ : state) {
        int32 result = -1;
        const double start = ProcessCPUSeconds();
        InterfacePtr<ITBProject> project = Fixture().Load(result);
        cpu += ProcessCPUSeconds() - start;
        if (result != kSuccess) state.SkipWithError("the first load failed");
        state.PauseTiming();
        SynchroniseFixture::Drop(project);
        state.ResumeTiming();
    }
    state.counters["records/s"] = benchmark::Counter(kRecords, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak MB"] = PeakResidentMegabytes();
    ReportBesideSQLite(state, cpu / static_cast<double>(std::max<int64_t>(state.iterations(), 1)),
                       Fixture().Original());
}
BENCHMARK(BM_FirstLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_SynchroniseChanged(benchmark::State& state)
{
    if (!Fixture().IsRunning()) {
        state.SkipWithError("the host did not start");
        return;
    }
    uint32 counts[4] = {};
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        int32 result = -1;
        InterfacePtr<ITBProject> project = Fixture().Load(result);
        Fixture().PointAtChanged(project);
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
    ReportBesideSQLite(state, cpu / static_cast<double>(std::max<int64_t>(state.iterations(), 1)), Fixture().Changed());
}
BENCHMARK(BM_SynchroniseChanged)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
