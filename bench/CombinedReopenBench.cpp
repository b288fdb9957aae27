// Opening a combined data source "Shop" over two File sources, as the host program does:
// A (Code, Name) with N records and B (Code, Product, Price) with 3N records, three B records
// per A code in shuffled order, joined on B_Product = A_Code, merging the first match
// (join 0) or making a row per match (join 1).
//
// - FirstLoad: opening by name without Snapshot.dat and SnapshotFormatting.dat: both sources
//   gathered, joined, the formatted content made, and the snapshot saved (inside the load);
// - Save: writing the loaded rows again, the part of FirstLoad that is the save;
// - Reopen: opening by name from the snapshot and the formatted content cache, the two
//   source files moved away.
//
// Each case reports ns/row, rows and its peak memory (VmHWM, started over after the setup).
// Run one case per process (--benchmark_filter=Reopen/100000/1) for a peak of its own.

#include "ProductFile.h"
#include "SQLiteBaseline.h"

#include "BenchSandbox.h"
#include "ITBCommands.h"
#include "ITBDSVFilter.h"
#include "ITBExternalDataLink.h"
#include "ITBExternalDataLinkCondition.h"
#include "ITBExternalDataManager.h"
#include "ITBExternalDataSource.h"
#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecordList.h"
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
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Open() and ForgetSnapshot() look the combined source up by this name, so it has to equal the
// name the constructor saves it under and the first one Close() goes through.
const PMString kShop("Shop", PMString::kDontTranslateDuringCall);

// Holds one running host with its sandbox, the two source files and the saved data source for one
// pair of record count and join type. The constructor does all the setup and the benchmarks then
// drive Close(), ForgetSnapshot(), HideSources() and Open(). A setup that stops early leaves
// Ready() false, and callers check that before anything else, because the other methods use the
// project manager without testing it.
class Combined {
public:
    // Gives the kept fixture when both arguments match, so a filter that selects several
    // benchmarks with 100000/1 builds it once. A fixture whose setup failed is kept as well, and
    // the same arguments then report its error again without another try.
    static Combined& For(int64_t aCount, int32 joinType)
    {
        std::unique_ptr<Combined>& current = Current();
        if (!current || current->fCount != aCount || current->fJoinType != joinType) {
            // The old fixture has to be gone before the new one is constructed. With the second
            // reset alone, the new host would start while the old one was still running.
            current.reset();
            current.reset(new Combined(aCount, joinType));
        }
        return *current;
    }
    static void Stop() { Current().reset(); }

    bool Ready() const { return fReady; }
    const std::string& Error() const { return fError; }
    int32 Rows() const { return fRows; }
    InterfacePtr<ITBProjectManager> Manager() const
    {
        return InterfacePtr<ITBProjectManager>(QuerySessionPreferences<ITBProjectManager>());
    }
    // Shop goes first, ahead of the sources it joins. A name the manager gives no project for is
    // skipped, so calling this with nothing open does no harm.
    void Close()
    {
        InterfacePtr<ITBProjectManager> manager = Manager();
        for (const char* name : {"Shop", "A", "B"}) {
            InterfacePtr<ITBProject> open(manager->QueryProjectByName(PMString(name), 0));
            if (!open) continue;
            // The UIDRef is taken while the interface is still held, and the reference is dropped
            // before CloseProject() so that this method does not itself keep the project in use.
            const UIDRef ref = ::GetUIDRef(open);
            open.reset();
            manager->CloseProject(ref);
        }
    }
    // Makes the next Open() gather and join the sources again. Call it after Close(), since a
    // project that is still open could be handed back without any load.
    void ForgetSnapshot()
    {
        InterfacePtr<ITBProjectManager> manager = Manager();
        for (auto selector : {ITBProjectManager::eSnapshotFile, ITBProjectManager::eSnapshotFormattingFile}) {
            IDFile file;
            manager->GetPathToFile(kShop, selector, nullptr, &file);
            std::error_code error;
            // The error_code overload does not throw, and a file that is not there counts as
            // nothing to remove, as before the first load.
            fs::remove(file.GetPath(), error);
        }
    }
    // Renames a.csv to a.hidden and b.csv to b.hidden, or back again. A repeated call with the
    // same value finds no file under the old name, and the failed rename is ignored.
    void HideSources(bool hidden)
    {
        for (const char* name : {"a", "b"}) {
            const fs::path csv = fSandbox.Path() / (std::string(name) + ".csv");
            const fs::path away = fSandbox.Path() / (std::string(name) + ".hidden");
            std::error_code error;
            hidden ? fs::rename(csv, away, error) : fs::rename(away, csv, error);
        }
    }
    // Open by name; rows loaded, or nil.
    ITBProject* Open()
    {
        // The query hands over a reference. On success it passes on to the caller, who must put it
        // in an InterfacePtr; on failure it is released here.
        ITBProject* project = Manager()->QueryProjectByName(kShop, 1);
        InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
        // An empty list counts as a failed load. The first successful open fixes fRows, and each
        // later one must give the same number, so a reopen that lost or doubled rows is reported
        // as an error instead of being timed.
        if (!records || records->Length() == 0 || (fRows > 0 && records->Length() != fRows)) {
            if (project) project->Release();
            return nullptr;
        }
        fRows = records->Length();
        return project;
    }

private:
    static std::unique_ptr<Combined>& Current()
    {
        static std::unique_ptr<Combined> current;
        return current;
    }
    // The steps depend on each other: the files exist before the host starts, A and B are saved
    // before Shop refers to them by name, and fReady is set last. Each check that fails returns at
    // once.
    Combined(int64_t aCount, int32 joinType)
        : fCount(aCount),
          fJoinType(joinType),
          fSandbox("tz-combined-reopen-bench-" + std::to_string(aCount) + "-" + std::to_string(joinType))
    {
        fs::create_directories(fSandbox.Path() / "Workspace");
        WriteSources();
        fHost = std::make_unique<HeadlessHost>(
            HeadlessHostOptions{fSandbox.Path(), HeadlessHost::DefaultPlugInLibraries(), {}});
        if (fHost->Start() != kSuccess) {
            fError = "the host did not start: " + fHost->Summary();
            return;
        }
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        InterfacePtr<ITBPreferenceManager> settings(
            static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
        InterfacePtr<ITBProjectManager> manager = Manager();
        if (!preferences || !settings || !manager) {
            fError = "the model plug-in is missing";
            return;
        }
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox.Path() / "Workspace")));
        // Set before either File source is created. Code is unique in both files (P0, P1 and so on
        // in A, B0, B1 and so on in B), while the join column Product repeats three times per A
        // code.
        settings->SetKeyValue(PMString("KeyFields"), PMString("Code"), PMString("File"), kFalse);
        for (const char* name : {"A", "B"}) {
            // The name is compared as a std::string because comparing two char pointers would
            // compare addresses and not text.
            const fs::path csv = fSandbox.Path() / (std::string(name == std::string("A") ? "a" : "b") + ".csv");
            const UIDRef source =
                manager->CreateProject(PMString("File"), PMString(), FileUtils::SysFileToPMString(IDFile(csv)));
            if (!source.GetDataBase() || !Save(source, name)) return;
        }
        UIDRef shop;
        PMString error;
        if (manager->DoCommandNewProject(PMString("Combined"), shop, error) != kSuccess) {
            fError = "no combined data source: " + error.GetUTF8String();
            return;
        }
        InterfacePtr<ITBExternalDataManager> external(shop, IID_ITBEXTERNALDATAMANAGER);
        if (!external) {
            fError = "the combined data source has no external data";
            return;
        }
        for (const char* name : {"A", "B"}) {
            auto source = external->NewExternalDataSource();
            source->SetName(PMString(name));
            // Gives the prefixes A_ and B_. The join condition below names its fields with them,
            // as B_Product and A_Code, so a change here has to be made there too.
            source->SetFieldPrefix(PMString(name) + PMString("_"));
            source->SetKeyPrefix(PMString(name));
            external->AddExternalDataSource(source);
        }
        auto root = external->NewExternalDataLink();
        root->SetLinkID(1);
        // A is the root of the link tree and has no parent link, hence -1. The link to B names
        // link ID 1 as its parent, which makes B the joined side.
        root->SetParentLinkID(-1);
        root->SetDataSourceName(PMString("A"));
        external->AddExternalDataLink(root);
        auto prices = external->NewExternalDataLink();
        prices->SetLinkID(2);
        prices->SetParentLinkID(1);
        prices->SetJoinType(fJoinType);
        prices->SetDataSourceName(PMString("B"));
        prices->GetCondition()->AddChildComparison(ITBExternalDataLinkCondition::kFieldWithField, PMString("B_Product"),
                                                   ITBDSVFilter::kEquals, PMString("A_Code"));
        external->AddExternalDataLink(prices);
        if (!Save(shop, "Shop")) return;
        fReady = true;
    }
    // With 10,000 A records, b.csv gets 30,000 lines. The price comes from the code alone, so the
    // three records of P100 all cost 100 % 97 = 3. Both streams close on return, which puts the
    // full files on disk before the host reads them.
    void WriteSources() const
    {
        std::ofstream a(fSandbox.Path() / "a.csv", std::ios::binary | std::ios::trunc);
        a << "Code,Name\n";
        for (int64_t i = 0; i < fCount; ++i) a << "P" << i << ",Product " << i << "\n";
        std::vector<int64_t> codes;
        codes.reserve(static_cast<size_t>(fCount * 3));
        // Counting to three times fCount modulo fCount gives each code exactly three times, so
        // every A record has a match and no B record is left over.
        for (int64_t i = 0; i < fCount * 3; ++i) codes.push_back(i % fCount);
        // The fixed seed gives the same order on each run with the same standard library, which
        // keeps the timings comparable.
        std::shuffle(codes.begin(), codes.end(), std::mt19937(17));
        std::ofstream b(fSandbox.Path() / "b.csv", std::ios::binary | std::ios::trunc);
        b << "Code,Product,Price\n";
        for (size_t i = 0; i < codes.size(); ++i) b << "B" << i << ",P" << codes[i] << "," << codes[i] % 97 << "\n";
    }
    // Saves a project under the given name by command. On failure the reason goes into fError and
    // the constructor gives up.
    bool Save(UIDRef project, const char* name)
    {
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> save(commands ? commands->QueryTBSaveProjectCmd(project, PMString(name), kTrue)
                                             : nullptr);
        PMString error;
        // A non-null save implies that commands is non-null, so this one test covers both.
        if (save && commands->ProcessCommand(save, kFalse, &error) == kSuccess) return true;
        fError = std::string("the data source ") + name + " could not be made: " + error.GetUTF8String();
        return false;
    }

    int64_t fCount;
    int32 fJoinType;
    // Declared before fHost, so it is destroyed after it: the host shuts down while its folder
    // still exists.
    BenchSandbox fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
    bool fReady = false;
    int32 fRows = 0;
    std::string fError;
};

void Report(benchmark::State& state, double cpuSeconds, const Combined& combined)
{
    const double iterations = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
    state.counters["rows"] = combined.Rows();
    // Process CPU time per iteration and row, not wall time. For example, 1.2 s over 2 iterations
    // with 10,000 rows gives 60,000 ns/row. Without rows the result is 0, which avoids a division
    // by zero.
    state.counters["ns/row"] = combined.Rows() > 0 ? cpuSeconds / iterations * 1e9 / combined.Rows() : 0;
    state.counters["peak MB"] = PeakResidentMegabytes();
}

void BM_FirstLoad(benchmark::State& state)
{
    Combined& combined = Combined::For(state.range(0), static_cast<int32>(state.range(1)));
    if (!combined.Ready()) return state.SkipWithError(combined.Error().c_str());
    RestartPeakResident();
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The project opened in the previous iteration was released when its InterfacePtr left
        // scope, so it can be closed here. Closing comes before the snapshot is removed, and both
        // stay outside the measured time.
        combined.Close();
        combined.ForgetSnapshot();
        state.ResumeTiming();
        const double start = ProcessCPUSeconds();
        InterfacePtr<ITBProject> opened(combined.Open());
        // Added up before opened is released, so the ns/row figure leaves the release out, though
        // the library's own time includes it.
        cpu += ProcessCPUSeconds() - start;
        if (!opened) return state.SkipWithError("the combined data source did not load from its sources");
    }
    Report(state, cpu, combined);
}

void BM_Save(benchmark::State& state)
{
    Combined& combined = Combined::For(state.range(0), static_cast<int32>(state.range(1)));
    if (!combined.Ready()) return state.SkipWithError(combined.Error().c_str());
    // Opened once and held across all iterations, so only the writing is timed. The rows are in
    // memory before the peak starts over and therefore count towards it.
    InterfacePtr<ITBProject> opened(combined.Open());
    if (!opened) return state.SkipWithError("the combined data source did not open");
    RestartPeakResident();
    PMString error;
    double cpu = 0;
    for (auto _ : state) {
        const double start = ProcessCPUSeconds();
        const int32 saved = opened->Save(0x01 | 0x100, error, kFalse);
        cpu += ProcessCPUSeconds() - start;
        if (saved != kSuccess) return state.SkipWithError("the save failed");
    }
    Report(state, cpu, combined);
}

void BM_Reopen(benchmark::State& state)
{
    Combined& combined = Combined::For(state.range(0), static_cast<int32>(state.range(1)));
    if (!combined.Ready()) return state.SkipWithError(combined.Error().c_str());
    {
        // Made and saved once from the sources, then reopened without them.
        InterfacePtr<ITBProject> made(combined.Open());
        if (!made) return state.SkipWithError("the combined data source did not open");
    }
    // The reference in made has ended with its block. With the files away and the project closed,
    // a later Open() cannot fall back on gathering the sources, and fRows already holds the count
    // that each reopen must match.
    combined.HideSources(true);
    // Closing before the peak starts over keeps the first load's open project out of the starting
    // point. The Close() in the first iteration then finds nothing left to close.
    combined.Close();
    RestartPeakResident();
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        combined.Close();
        state.ResumeTiming();
        const double start = ProcessCPUSeconds();
        InterfacePtr<ITBProject> opened(combined.Open());
        cpu += ProcessCPUSeconds() - start;
        if (!opened) {
            // The fixture may be used again with the same arguments, so the files go back on the
            // failure path as well as at the normal end.
            combined.HideSources(false);
            return state.SkipWithError("the combined data source did not reopen from its snapshot");
        }
    }
    combined.HideSources(false);
    Report(state, cpu, combined);
}

// A records, join type.
BENCHMARK(BM_FirstLoad)->ArgsProduct({{10'000, 100'000}, {0, 1}})->Iterations(2)->Unit(benchmark::kMillisecond);
// The fixed count makes each case run exactly two iterations, where the library would otherwise
// repeat the benchmark to find a count of its own.
BENCHMARK(BM_Save)->ArgsProduct({{10'000, 100'000}, {0, 1}})->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reopen)->ArgsProduct({{10'000, 100'000}, {0, 1}})->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

// Written out rather than left to BENCHMARK_MAIN because the fixture has to be stopped after the
// last case.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    // Ends the host and its sandbox while main is still running. Left to the static pointer, that
    // would happen during program exit, among the destruction of other static objects.
    Combined::Stop();
    benchmark::Shutdown();
    return 0;
}
