// Paths over a data source that must grow with their input, each at 1x and 10x: a project's
// unique image URL list, the pre-update image pass over tagged frames, comparing the records
// read with the project's across many fields, the wrapper restriction of a filtered update
// (finding each marker's record and listing the wrapper's records), and the tables of every
// record drawn from a linked data source. Runs in a headless host with a workspace of its own.

#include "../tests/model/project/TBTestProjects.h"
#include "BenchHost.h"
#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBImageURLCaching.h"
#include "ITBPageItemData.h"
#include "ITBPreferences.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "TBField.h"
#include "TBFilteredUpdateTagProcessor.h"
#include "TBFrameProcessorManager.h"
#include "TBPictureOptions.h"
#include "TBPreUpdateTagProcessor.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"
#include "TBTabularData.h"

#include "base/FileUtils.h"
#include "commands/CmdUtils.h"
#include "layout/FrameUtils.h"
#include "layout/ILayerList.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace DataPathsBench {

// Ended (KeptHostEnd) as the next host starts or main ends, while the host's own singletons
// still live.
std::unique_ptr<BenchHost>& HostSlot()
{
    static std::unique_ptr<BenchHost> host;
    return host;
}

BenchHost& Host()
{
    if (HostSlot()) return *HostSlot();
    HostSlot() = std::make_unique<BenchHost>("tz-bench-datapaths");
    KeptHostEnd() = [] { HostSlot().reset(); };
    std::filesystem::create_directories(HostSlot()->Sandbox() / "Workspace");
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    if (preferences)
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(HostSlot()->Sandbox() / "Workspace")));
    return *HostSlot();
}

PMString Text(const std::string& text)
{
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

// The data source `name` of one record per row of `rows`, each row the contents of `fields`.
InterfacePtr<ITBProject> SourceOfRows(const std::string& name, const std::vector<std::string>& fields,
                                      const std::vector<std::vector<std::string>>& rows)
{
    InterfacePtr<ITBProject> project(OpenTestProject(Text(name)), IID_ITBPROJECT);
    if (!project) return project;
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    for (const std::string& fieldName : fields) {
        ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
        definition->SetName(Text(fieldName));
        definitions->Append(definition);
    }
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    for (size_t i = 0; i < rows.size(); ++i) {
        auto* record = new TBRecord(Text(std::to_string(i + 1)));
        record->SetIndex(static_cast<int32>(i));
        for (uint32 f = 0; f < fields.size(); ++f) {
            auto* field = new TBField(definitions->GetByIndex(f)->GetName(), Text(rows[i][f]));
            field->SetFieldDefinition(definitions->GetByIndex(f));
            record->AddField(field);
        }
        records->Append(record);
    }
    if (auto* made = dynamic_cast<TBProject*>(project.get())) made->BuildIndex();
    return project;
}

// The data source `name` with `count` records "1".."count" of an "ID" field and an "Image"
// field holding a URL of its own, pictures found by URL.
InterfacePtr<ITBProject> ImageSource(const std::string& name, int32 count)
{
    std::vector<std::vector<std::string>> rows;
    for (int32 i = 0; i < count; ++i)
        rows.push_back({std::to_string(i + 1), "http://127.0.0.1:9/images/" + std::to_string(i) + ".jpg"});
    InterfacePtr<ITBProject> project = SourceOfRows(name, {"ID", "Image"}, rows);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!definitions) return project;
    TBPictureOptions options;
    options.SetLocationType(TBPictureOptions::kLocationURL);
    definitions->GetByIndex(1)->SetPictureOptions(options);
    return project;
}

void PerItem(benchmark::State& state, const char* name, int32 items)
{
    state.counters[name] = benchmark::Counter(
        static_cast<double>(items), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A project's unique image URL list, as every synchronisation with delete-on-synchronise
// builds it: `state.range(0)` records of distinct URLs.
void BM_ProjectImageURLList(benchmark::State& state)
{
    if (!Host().Started()) return state.SkipWithError("no host");
    const int32 count = static_cast<int32>(state.range(0));
    InterfacePtr<ITBProject> project = ImageSource("URLs" + std::to_string(count), count);
    Utils<ITBImageURLCaching> cache;
    if (!project || !cache) return state.SkipWithError("no data source");
    for (auto _ : state) {
        cache->BeginSession();
        benchmark::DoNotOptimize(cache->BuildListOfUniqueImageURLs(project.get()));
        cache->EndSession(kFalse, kFalse);
    }
    PerItem(state, "per URL", count);
}
BENCHMARK(BM_ProjectImageURLList)->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond);

// The pre-update image pass over a document of `state.range(0)` frames tagged with records
// of distinct image URLs.
void BM_PreUpdateImagePass(benchmark::State& state)
{
    if (!Host().Started()) return state.SkipWithError("no host");
    const int32 count = static_cast<int32>(state.range(0));
    const std::string name = "Frames" + std::to_string(count);
    InterfacePtr<ITBProject> project = ImageSource(name, count);
    const UIDRef document = DocumentBuilder().Build();
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    if (!project || !spreads) return state.SkipWithError("no document");
    InterfacePtr<ISpread> spread(document.GetDataBase(), spreads->GetNthSpreadUID(0), IID_ISPREAD);
    InterfacePtr<ILayerList> layers(document, IID_ILAYERLIST);
    const UIDRef layer(document.GetDataBase(), spread->GetSpreadLayerUID(layers->GetNthLayerUID(0)));
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    for (int32 i = 0; i < count; ++i) {
        const UIDRef frame = FrameUtils::CreateSpline(layer, PMRect(0, 0, 10, 10));
        InterfacePtr<ITBPageItemData> data(frame, IID_ITBPAGEITEMDATA);
        if (!data) break;
        data->SetProjectName(Text(name));
        data->SetUniqueIdentifier(Text(std::to_string(i + 1)));
        data->SetFieldName(Text("Image"));
        data->SetType(ITBPageItemData::kFieldFrame);
    }
    CmdUtils::EndCommandSequence(sequence);
    size_t listed = 0;
    for (auto _ : state) {
        TBPreUpdateTagProcessor processor;
        TBFrameProcessorManager frames(document);
        frames.ProcessFrames(&processor);
        listed = processor.GetImageURLs().size();
    }
    if (listed != static_cast<size_t>(count)) state.SkipWithError("not every frame's URL was listed");
    PerItem(state, "per frame", count);
}
BENCHMARK(BM_PreUpdateImagePass)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond)->Iterations(2);

// Comparing 1,000 records read with the project's when each has `state.range(0)` fields, one
// of them changed: the time per field has to stay flat.
void BM_RecordComparisonManyFields(benchmark::State& state)
{
    if (!Host().Started()) return state.SkipWithError("no host");
    constexpr int32 kRecords = 1'000;
    const int32 fields = static_cast<int32>(state.range(0));
    const std::string name = "Compare" + std::to_string(fields);
    InterfacePtr<ITBProject> project(OpenTestProject(Text(name)), IID_ITBPROJECT);
    auto* own = dynamic_cast<TBProject*>(project.get());
    if (!own) return state.SkipWithError("no data source");
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    for (int32 f = 0; f < fields; ++f) {
        ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
        definition->SetName(Text("Field " + std::to_string(f)));
        if (f == 0) definition->SetKeyField(kTrue);
        definitions->Append(definition);
    }
    const auto fill = [&](ITBRecordList* records, bool changed) {
        for (int32 r = 0; r < kRecords; ++r) {
            auto* record = new TBRecord(Text(std::to_string(r)));
            for (int32 f = 0; f < fields; ++f) {
                const std::string value = f == 0 ? std::to_string(r) : (changed && f == fields - 1 ? "new" : "old");
                auto* field = new TBField(definitions->GetByIndex(static_cast<uint32>(f))->GetName(), Text(value));
                field->SetFieldDefinition(definitions->GetByIndex(static_cast<uint32>(f)));
                record->AddField(field);
            }
            records->Append(record);
        }
    };
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    fill(records.get(), false);
    own->BuildIndex();
    uint32 updated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        InterfacePtr<ITBRecordList> read(
            static_cast<ITBRecordList*>(CreateObject(kTBRecordListBoss, IID_ITBRECORDLIST)));
        fill(read.get(), true);
        state.ResumeTiming();
        uint32 unchanged = 0, added = 0, deleted = 0;
        updated = 0;
        own->_CompareRecordSets(read.get(), definitions.get(), unchanged, added, updated, deleted);
    }
    if (updated != kRecords) state.SkipWithError("the changed field was not seen");
    PerItem(state, "per field", kRecords * fields);
}
BENCHMARK(BM_RecordComparisonManyFields)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(2);

// A filtered update restricted to a wrapper of `state.range(0)` selected records, each asked
// about by its marker, and the wrapper's record list.
void BM_WrapperRestriction(benchmark::State& state)
{
    if (!Host().Started()) return state.SkipWithError("no host");
    const int32 count = static_cast<int32>(state.range(0));
    InterfacePtr<ITBProject> project = ImageSource("Wrapper" + std::to_string(count), count);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    Utils<ITBClassFactory> factory;
    if (!records || !factory) return state.SkipWithError("no data source");
    TBRefCountedPtr<ITBProductGroupWrapper> top(factory->NewTopLevelGroupWrapper(project.get()), kTrue);
    for (int32 i = 0; i < count; ++i) {
        TBRefCountedPtr<ITBProductGroupWrapper> product(factory->NewProductWrapper(project.get(), records->GetAt(i), 0),
                                                        kTrue);
        product->SetSelected(kTrue);
        product->SetSelectedColumns(K2Vector<int32>{0, 1});
        top->Append(product.get());
    }
    const PMString projectName = project->GetProjectName();
    std::vector<PMString> keys;
    for (int32 i = 0; i < count; ++i) keys.push_back(records->GetAt(i)->GetUniqueIdentifier());
    int32 found = 0;
    size_t listed = 0;
    for (auto _ : state) {
        TBPreUpdateTagProcessor restriction(top.get());
        found = 0;
        for (const PMString& key : keys) found += restriction.IsUpdateField(projectName, key, Text("Image")) ? 1 : 0;
        listed = restriction.CreateRecordListFromWrapper(top.get()).size();
    }
    if (found != count || listed != static_cast<size_t>(count)) state.SkipWithError("records missed");
    PerItem(state, "per record", count);
}
BENCHMARK(BM_WrapperRestriction)->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond)->Iterations(2);

// The tables of `state.range(0)` records, each drawn from a linked data source of two
// records per record matched by code, as an update of a document holding them all makes
// them: the time per record has to stay flat.
void BM_LinkedSourceTables(benchmark::State& state)
{
    if (!Host().Started()) return state.SkipWithError("no host");
    const int32 count = static_cast<int32>(state.range(0));
    const std::string suffix = std::to_string(count);
    std::vector<std::vector<std::string>> stock;
    std::vector<std::vector<std::string>> products;
    for (int32 i = 0; i < count; ++i) {
        const std::string code = "p" + std::to_string(i);
        for (const char* size : {"S", "L"}) stock.push_back({code, size, std::to_string(i)});
        products.push_back({code, ""});
    }
    InterfacePtr<ITBProject> linked = SourceOfRows("Stock" + suffix, {"Product", "Size", "Price"}, stock);
    InterfacePtr<ITBProject> project = SourceOfRows("Products" + suffix, {"Code", "Sizes"}, products);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    if (!linked || !definitions || !records) return state.SkipWithError("no data source");
    ITBFieldDefinition* sizes = definitions->GetByIndex(1);
    sizes->SetType(ITBFieldDefinition::kTabular);
    sizes->SetTabularSourceType(ITBFieldDefinition::kTabularSourceDataSource);
    sizes->SetTabularDataSource(Text("Stock" + suffix));
    sizes->SetTabularMatchField(Text("Product"));
    sizes->SetTabularWithField(Text("Code"));
    sizes->SetTabularFields({Text("Size"), Text("Price")});
    int32 rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (int32 i = 0; i < count; ++i) {
            ITBRecord* record = records->GetAt(i);
            TBRefCountedPtr<TBTabularData> table(new TBTabularData, kTrue);
            PMString error;
            if (table->Initialize_DataSource(project.get(), record, sizes, record->GetFieldByName(Text("Sizes")), 0,
                                             error) == 0)
                rows += table->RowCount() - 1;
        }
    }
    if (rows != 2 * count) state.SkipWithError("rows missed");
    PerItem(state, "per record", count);
}
BENCHMARK(BM_LinkedSourceTables)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace DataPathsBench
}  // namespace
