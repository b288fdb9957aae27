// The version data's refresh of 100,000 records in two versions and 50,000 slots against one
// pass that reads each record's version, page and position into a hash map; and the family
// lookups that a walk over N placed Name markers makes (N from 2,000 to 20,000) against a
// plain walk that finds each marker's record in a hash map and reads its field.

#include "BenchHost.h"

#include "ITBProject.h"
#include "ITBRecordList.h"
#include "ITBVersionData.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBID.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBVersionData.h"
#include "project/TBTestProjects.h"

#include "objectmodel/ObjectModel.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace {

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
    return !data->GetDataError(nullptr) && data->CountVersions() == 2 &&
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

// Each iteration starts from a fresh refresh (not timed), so every marker's family is made
// by the first of its two markers and found by the second.
void BM_FamilyLookups(benchmark::State& state)
{
    if (!Host().Started() || !MakeRecords()) return state.SkipWithError("no host");
    const int markers = static_cast<int>(state.range(0));
    InterfacePtr<ITBVersionData> data(VersionData());
    std::vector<PMString> keys;
    for (int i = 0; i < markers; ++i) keys.push_back(Text(Key(i)));
    for (auto _ : state) {
        state.PauseTiming();
        if (!Refreshed(data)) return state.SkipWithError("refresh failed");
        state.ResumeTiming();
        int found = 0;
        for (const PMString& key : keys)
            if (data->Find(key, PMString("Name"), kTrue)) ++found;
        if (found != markers) return state.SkipWithError("a marker has no member");
    }
    state.SetItemsProcessed(state.iterations() * markers);
}

void BM_MarkerWalkBaseline(benchmark::State& state)
{
    if (!Host().Started() || !MakeRecords()) return state.SkipWithError("no host");
    const int markers = static_cast<int>(state.range(0));
    InterfacePtr<ITBProject> project(QueryTestProject(PMString("Markets")));
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    std::unordered_map<std::string, ITBRecord*> byKey;
    for (ITBRecord* record : *records) byKey.emplace(record->GetUniqueIdentifier().GetUTF8String(), record);
    std::vector<std::string> keys;
    for (int i = 0; i < markers; ++i) keys.push_back(Key(i));
    for (auto _ : state) {
        size_t length = 0;
        for (const std::string& key : keys)
            length += byKey.at(key)->GetFieldByName(PMString("Name"))->GetFormattedContent().GetUTF8String().size();
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(state.iterations() * markers);
}

}  // namespace

BENCHMARK(BM_Refresh)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RefreshBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FamilyLookups)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MarkerWalkBaseline)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    return RunBenchmarksWithProgramHost(argc, argv);
}
