// The file commands over a data source of up to 10,000 records: a folder search per record
// in a folder of 5,000 files, and a small file loaded per record. Each is measured beside a
// plain baseline of the same work in the same run: one listing with the names upper-cased
// once and a substring search per record; one buffered read per file. The time per record
// must stay flat from 1,000 to 10,000 records.

#include "../tests/model/project/TBTestProjects.h"
#include "../tests/model/providers/TBTestDataProvider.h"
#include "ITBClassFactory.h"
#include "ITBDataProvider.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "TBEmbeddedCommandParser.h"
#include "TBField.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"

#include "BenchHost.h"
#include "base/FileUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "objectmodel/Utils.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace FileCommandsBench {

namespace fs = std::filesystem;

constexpr int32 kMostRecords = 10'000;
constexpr int32 kFolderFiles = 5'000;

// Records "0" .. "9999" with the field SKU ("S<n>"); a folder of 5,000 images whose names
// hold every other SKU; one small text file per record in the data source's image folder.
class FileBenchSource {
public:
    FileBenchSource()
    {
        if (!fHost.Started()) return;
        // The data source's folders lie in a workspace of the sandbox.
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        if (!preferences) return;
        fs::create_directories(fHost.Sandbox() / "Workspace");
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fHost.Sandbox() / "Workspace")));
        // LOADFILE reads only for a data source that has a provider.
        RegisterTestDataProviders({"Test"});
        fProject = InterfacePtr<ITBProject>(OpenTestProject(PMString("Files"), TestProviderClass(0)), IID_ITBPROJECT);
        if (!fProject) return;
        fImages = fHost.Sandbox() / "Images";
        fTexts = FileUtils::PMStringToSysFile(fProject->GetImageFolderLocation()).GetPath();
        if (fTexts.empty()) {
            fProject.reset();
            return;
        }
        fs::create_directories(fImages);
        fs::create_directories(fTexts);
        InterfacePtr<ITBDataProvider>(fProject, IID_ITBDATAPROVIDER)
            ->SetSpecifier(FileUtils::SysFileToPMString(IDFile(fTexts / "files.test")));
        for (int32 i = 0; i < kFolderFiles; ++i)
            std::ofstream(fImages / ("photo-s" + std::to_string(2 * i) + "x.jpg")) << "";
        for (int32 i = 0; i < kMostRecords; ++i)
            std::ofstream(fTexts / ("t" + std::to_string(i) + ".txt")) << "text " << i;
        Fill();
    }
    ~FileBenchSource() { fProject.reset(); }

    ITBProject* Project() const { return fProject.get(); }
    const fs::path& Images() const { return fImages; }
    const fs::path& Texts() const { return fTexts; }
    ITBRecord* const* Records() const { return fRecords.data(); }

private:
    void Fill()
    {
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        for (const char* name : {"SKU", "Number", "Result"}) {
            TBRefCountedPtr<ITBFieldDefinition> definition(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
            definition->SetName(PMString(name));
            if (std::string(name) == "Result") definition->SetIsCustomField(kTrue);
            definitions->Append(definition.get());
        }
        for (int32 i = 0; i < kMostRecords; ++i) {
            auto* record = new TBRecord(PMString(std::to_string(i)));
            record->SetIndex(i);
            const std::string values[] = {"S" + std::to_string(i) + "X", std::to_string(i), ""};
            for (uint32 f = 0; f < 3; ++f) {
                auto* field = new TBField(definitions->GetByIndex(f)->GetName(), PMString(values[f]));
                field->SetFieldDefinition(definitions->GetByIndex(f));
                record->AddField(field);
            }
            record->CreateRegularFieldsFormattedContent();
            records->Append(record);
            fRecords.push_back(record);
        }
    }

    BenchHost fHost{"tz-bench-filecommands"};
    InterfacePtr<ITBProject> fProject;
    fs::path fImages;
    fs::path fTexts;
    std::vector<ITBRecord*> fRecords;
};

// Made at the first call, ended (KeptHostEnd) as the next host starts or main ends, while the
// host's own singletons still live.
std::unique_ptr<FileBenchSource>& SourceSlot()
{
    static std::unique_ptr<FileBenchSource> source;
    return source;
}

FileBenchSource& Source()
{
    if (!SourceSlot()) {
        SourceSlot() = std::make_unique<FileBenchSource>();
        KeptHostEnd() = [] { SourceSlot().reset(); };
    }
    return *SourceSlot();
}

void RunOverRecords(benchmark::State& state, const std::string& text, const char* firstResult)
{
    FileBenchSource& source = Source();
    if (!source.Project()) return state.SkipWithError("the data source could not be built");
    const int32 count = static_cast<int32>(state.range(0));
    for (auto _ : state) {
        TBEmbeddedCommandParser parser(source.Project(), source.Records(), source.Records() + count, PMString("Result"),
                                       0);
        if (!parser.ParseAndExecuteProjectWideCommands(PMString(text))) state.SkipWithError("the text failed");
    }
    ITBField* result = source.Records()[0]->GetFieldByName(PMString("Result"));
    if (!result || result->GetContent().GetUTF8String() != firstResult) {
        const std::string got = result ? result->GetContent().GetUTF8String() : "no field";
        state.SkipWithError(("the first record got " + got).c_str());
    }
    state.counters["per record"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FolderSearch(benchmark::State& state)
{
    RunOverRecords(state, "FOLDERSEARCH('" + Source().Images().string() + "',FIELDSTR(SKU))", "photo-s0x.jpg");
}
BENCHMARK(BM_FolderSearch)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The same work done plainly: one listing, names upper-cased once, a substring search per record.
void BM_FolderSearchBaseline(benchmark::State& state)
{
    FileBenchSource& source = Source();
    if (!source.Project()) return state.SkipWithError("the data source could not be built");
    const int32 count = static_cast<int32>(state.range(0));
    for (auto _ : state) {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(source.Images()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        std::vector<std::string> upper = names;
        for (std::string& name : upper)
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
        size_t found = 0;
        for (int32 i = 0; i < count; ++i) {
            const std::string sku = "S" + std::to_string(i) + "X";
            for (const std::string& name : upper)
                if (name.find(sku) != std::string::npos) {
                    ++found;
                    break;
                }
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["per record"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FolderSearchBaseline)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

void BM_LoadFile(benchmark::State& state)
{
    RunOverRecords(state, "LOADFILE(CONCAT('" + Source().Texts().string() + "/t',FIELDSTR(Number),'.txt'))", "text 0");
}
BENCHMARK(BM_LoadFile)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// One buffered read of each file.
void BM_LoadFileBaseline(benchmark::State& state)
{
    FileBenchSource& source = Source();
    if (!source.Project()) return state.SkipWithError("the data source could not be built");
    const int32 count = static_cast<int32>(state.range(0));
    for (auto _ : state) {
        size_t bytes = 0;
        for (int32 i = 0; i < count; ++i) {
            std::ifstream in(source.Texts() / ("t" + std::to_string(i) + ".txt"), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            bytes += text.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["per record"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadFileBaseline)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace FileCommandsBench
}  // namespace
