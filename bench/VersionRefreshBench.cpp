// The version data's refresh of 100,000 records in two versions and 50,000 slots against one
// pass that reads each record's version, page and position into a hash map; and the tag map's
// walk over a document of N placed Name markers (N from 2,000 to 20,000), which registers each
// as an instance of its family member in its frame's container, against a plain walk that
// only counts the markers.

#include "BenchHost.h"

#include "ITBProject.h"
#include "ITBRecordList.h"
#include "ITBVersionData.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBID.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBTagProcessor.h"
#include "TBVersionData.h"
#include "TagMapTagProcessor.h"
#include "project/TBTestProjects.h"
#include "text/MarkerData.h"

#include "ITBTagBoundsAttrData.h"
#include "ITBUtils.h"
#include "layout/IDocument.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace VersionRefreshBench {

constexpr int kRecords = 100000;
const char* const kFields[] = {"Name", "Version", "Page", "Position"};

BenchHost& Host()
{
    return ProgramHost("version-refresh");
}

PMString Text(const std::string& text)
{
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

std::string Key(int i)
{
    std::string key = std::to_string(i);
    key.insert(key.begin(), 'K');
    return key;
}

// Record i is version DE (even) or FR (odd) of slot i / 2: ten positions a page.
bool MakeRecords()
{
    static bool made = false;
    if (made) return true;
    InterfacePtr<ITBProject> project(OpenTestProject(PMString("Markets")), IID_ITBPROJECT);
    auto* markets = dynamic_cast<TBProject*>(project.get());
    if (!markets) return false;
    std::vector<TBFieldDefinition*> definitions;
    for (const char* name : kFields) {
        auto* definition = new TBFieldDefinition;
        definition->AddRef();
        definition->SetName(PMString(name));
        definitions.push_back(definition);
    }
    for (int i = 0; i < kRecords; ++i) {
        const int slot = i / 2;
        const std::string values[] = {"Name " + std::to_string(i), i % 2 ? "FR" : "DE", std::to_string(slot / 10 + 1),
                                      std::to_string(slot % 10 + 1)};
        auto* record = new TBRecord(Text(Key(i)));
        for (int f = 0; f < 4; ++f) {
            auto* field = new TBField(PMString(kFields[f]), Text(values[f]));
            field->SetFieldDefinition(definitions[f]);
            field->SetFormattedContentAsOK(Text(values[f]));
            record->AddField(field);
        }
        markets->AddRecord(record);
    }
    made = true;
    return true;
}

InterfacePtr<ITBVersionData> VersionData()
{
    InterfacePtr<ITBVersionData> data(
        static_cast<ITBVersionData*>(::CreateObject(kTBModifyVersionDataCmdBoss, IID_ITBVERSIONDATA)));
    if (!data) return data;
    data->SetDataSourceName(PMString("Markets"));
    data->SetVersionField(PMString("Version"));
    data->SetVersioningMethod(ITBVersionData::kFrameBased);
    data->SetPageField(PMString("Page"));
    data->SetPositionField(PMString("Position"));
    return data;
}

bool Refreshed(ITBVersionData* data)
{
    data->RefreshInternalData(kFalse, kTrue);
    // The markers' own layer is no version: it is listed as an error layer.
    K2Vector<PMString> versions;
    data->GetVersionNames(versions, kTrue);
    return !data->GetDataError(nullptr) && versions.size() == 2 &&
           data->GetSlotNames().size() == static_cast<size_t>(kRecords / 2);
}

void BM_Refresh(benchmark::State& state)
{
    if (!Host().Started() || !MakeRecords()) return state.SkipWithError("no host");
    InterfacePtr<ITBVersionData> data(VersionData());
    for (auto _ : state)
        if (!Refreshed(data)) return state.SkipWithError("refresh failed");
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_RefreshBaseline(benchmark::State& state)
{
    if (!Host().Started() || !MakeRecords()) return state.SkipWithError("no host");
    InterfacePtr<ITBProject> project(QueryTestProject(PMString("Markets")));
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    for (auto _ : state) {
        std::unordered_map<std::string, std::vector<ITBRecord*>> slots;
        for (ITBRecord* record : *records) {
            const std::string version =
                record->GetFieldByName(PMString("Version"))->GetFormattedContent().GetUTF8String();
            const std::string page = record->GetFieldByName(PMString("Page"))->GetFormattedContent().GetUTF8String();
            const std::string position =
                record->GetFieldByName(PMString("Position"))->GetFormattedContent().GetUTF8String();
            slots[version + '\0' + page + "::::" + position].push_back(record);
        }
        benchmark::DoNotOptimize(slots.size());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

constexpr int kPerStory = 90;

// A document whose stories show the Name markers of records K0 to K(markers - 1), 90 to a
// story, each story in a frame of its own; its version data is linked to Markets.
UIDRef MarkerDocument(int markers)
{
    static std::map<int, UIDRef> made;
    if (auto found = made.find(markers); found != made.end()) return found->second;
    DocumentBuilder builder;
    builder.Pages(1);
    for (int first = 0; first < markers; first += kPerStory) {
        std::u16string text;
        std::vector<int32> starts;
        for (int i = first; i < markers && i < first + kPerStory; ++i) {
            starts.push_back(static_cast<int32>(text.size()));
            text += u"\uFEFFx\uFEFF ";
        }
        builder.TextFrame(0, PMRect(36, 36, 576, 756), WideString(text));
        for (size_t n = 0; n < starts.size(); ++n) {
            const PMString key = Text(Key(first + static_cast<int>(n)));
            builder.Run(
                starts[n], 1,
                {MakeMarkerData(ITBTagBoundsAttrData::eFieldStart, PMString("Name"), key, PMString("Markets"))});
            builder.Run(starts[n] + 2, 1,
                        {MakeMarkerData(ITBTagBoundsAttrData::eFieldEnd, PMString("Name"), key, PMString("Markets"))});
        }
    }
    const UIDRef document = builder.Build();
    InterfacePtr<ITBVersionData> data(document, IID_ITBVERSIONDATA);
    if (data) {
        data->SetDataSourceName(PMString("Markets"));
        data->SetVersionField(PMString("Version"));
        data->SetVersioningMethod(ITBVersionData::kFrameBased);
        data->SetPageField(PMString("Page"));
        data->SetPositionField(PMString("Position"));
    }
    made[markers] = document;
    return document;
}

int32 CountInstances(const TBRefCountedList<TBContainerData>& containers)
{
    int32 count = 0;
    for (TBContainerData* container : containers) count += container->fInstances.Length();
    return count;
}

// The tag map's walk: containers and instances emptied, the document walked again, every
// marker registered with the family member it was given the first time.
void BM_TagMapWalk(benchmark::State& state)
{
    if (!Host().Started() || !MakeRecords()) return state.SkipWithError("no host");
    const int markers = static_cast<int>(state.range(0));
    const UIDRef document = MarkerDocument(markers);
    InterfacePtr<ITBVersionData> data(document, IID_ITBVERSIONDATA);
    if (!data || !Refreshed(data)) return state.SkipWithError("refresh failed");
    auto* versions = dynamic_cast<TBVersionData*>(data.get());
    InterfacePtr<IDocument> walked(document, IID_IDOCUMENT);
    for (auto _ : state) {
        versions->ClearContainers();
        versions->ClearAllInstances();
        TagMapTagProcessor map(versions);
        Utils<ITBUtils>()->DoTagProcessor(walked, &map);
        if (CountInstances(data->GetContainers()) != markers) return state.SkipWithError("a marker was not mapped");
    }
    state.SetItemsProcessed(state.iterations() * markers);
}

// The refresh of the errors alone: the placed counts checked against the document (which
// walks it and every record of the data source), then the tag map's walk.
void BM_ErrorRefresh(benchmark::State& state)
{
    if (!Host().Started() || !MakeRecords()) return state.SkipWithError("no host");
    const int markers = static_cast<int>(state.range(0));
    InterfacePtr<ITBVersionData> data(MarkerDocument(markers), IID_ITBVERSIONDATA);
    if (!data || !Refreshed(data)) return state.SkipWithError("refresh failed");
    for (auto _ : state) {
        data->RefreshInternalData(kTrue, kTrue);
        if (CountInstances(data->GetContainers()) != markers) return state.SkipWithError("a marker was not mapped");
    }
    state.SetItemsProcessed(state.iterations() * markers);
}

// Counts the markers of the versions' data source, as the tag map's walk meets them.
class MarkerCounter : public TBTagProcessor {
public:
    bool16 ProcessTag(ITextModel*, int32, int32, ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*,
                      bool16) override
    {
        if (startMarker && startMarker->GetProjectName() == PMString("Markets")) ++fCount;
        return kTrue;
    }
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef&, ITBPageItemData*) override { return kTrue; }
    int fCount = 0;
};

void BM_MarkerWalkBaseline(benchmark::State& state)
{
    if (!Host().Started() || !MakeRecords()) return state.SkipWithError("no host");
    const int markers = static_cast<int>(state.range(0));
    InterfacePtr<IDocument> document(MarkerDocument(markers), IID_IDOCUMENT);
    for (auto _ : state) {
        MarkerCounter counter;
        Utils<ITBUtils>()->DoTagProcessor(document, &counter);
        if (counter.fCount != markers) return state.SkipWithError("a marker was missed");
    }
    state.SetItemsProcessed(state.iterations() * markers);
}

BENCHMARK(BM_Refresh)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RefreshBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TagMapWalk)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ErrorRefresh)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MarkerWalkBaseline)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace VersionRefreshBench
}  // namespace
