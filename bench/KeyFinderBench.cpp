// The key finder over a story of 200,000 characters in which 2,000 keys of a data source
// of 10,000 records occur: the search alone (one pass over the text for all keys, the
// passes replayed from it), and the whole run that also makes every find a field.

#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBRecordList.h"
#include "TBField.h"
#include "TBKeyFinderSearch.h"
#include "TBRecord.h"
#include "TBTextUtils.h"
#include "project/TBTestProjects.h"

#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ICommandSequence.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "testing/HeadlessHost.h"
#include "BenchHost.h"
#include "text/ITextModel.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace KeyFinderBench {

constexpr int kRecords = 10000;
constexpr int kOccurrences = 2000;
constexpr int kStoryLength = 200000;

std::u16string Key(int record)
{
    std::string key = "SKU" + std::to_string(100000 + record);
    return std::u16string(key.begin(), key.end());
}

// Filler words with a key at the end of every stretch of (length / occurrences) characters.
std::u16string StoryText()
{
    std::mt19937 random(7);
    std::u16string filler;
    while (filler.size() < static_cast<size_t>(kStoryLength / kOccurrences)) filler += u"filler ";
    std::u16string text;
    for (int i = 0; i < kOccurrences; ++i) {
        const std::u16string key = Key(static_cast<int>(random() % kRecords)) + u' ';
        text += filler.substr(0, kStoryLength / kOccurrences - key.size());
        text += key;
    }
    return text;
}

std::vector<std::u16string> Keys()
{
    std::vector<std::u16string> keys;
    for (int record = kRecords - 1; record >= 0; --record) keys.push_back(Key(record));
    return keys;
}

void BM_KeyFinderSearch(benchmark::State& state)
{
    const std::u16string text = StoryText();
    const std::vector<std::u16string> keys = Keys();
    size_t finds = 0;
    for (auto _ : state) finds = TBKeyFinderSearch::Run(text, keys).size();
    state.counters["finds"] = static_cast<double>(finds);
}

class KeyFinderFixture {
public:
    KeyFinderFixture()
    {
        if (!fHost.Started()) return;
        fProject = InterfacePtr<ITBProject>(OpenTestProject(PMString("Catalogue")), IID_ITBPROJECT);
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        ITBFieldDefinition* sku = Utils<ITBClassFactory>()->NewFieldDefinition();
        sku->SetName(PMString("SKU"));
        sku->SetKeyField(kTrue);
        definitions->Append(sku);
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        for (int i = 0; i < kRecords; ++i) {
            const PMString key(Key(i));
            auto* record = new TBRecord(key);
            record->SetIndex(i);
            auto* field = new TBField(PMString("SKU"), key);
            field->SetFieldDefinition(sku);
            record->AddField(field);
            record->CreateRegularFieldsFormattedContent();
            records->Append(record);
        }
    }
    ~KeyFinderFixture()
    {
        fProject = InterfacePtr<ITBProject>();
    }

    InterfacePtr<ITBProject> fProject;

private:
    BenchHost fHost{"tz-bench-keyfinder"};
};

void BM_KeyFinderWholeStory(benchmark::State& state)
{
    KeyFinderFixture fixture;
    if (!fixture.fProject) return state.SkipWithError("no project");
    const std::u16string text = StoryText();
    for (auto _ : state) {
        state.PauseTiming();
        InterfacePtr<ITextModel> story = NewStory(text);
        if (!story) return state.SkipWithError("no story");
        state.ResumeTiming();
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        TBTextUtils::DoKeyFinderTextModel(fixture.fProject, story, PMString(), PMString());
        CmdUtils::EndCommandSequence(sequence);
        state.PauseTiming();
        if (story->TotalLength() != static_cast<int32>(text.size()) + 1 + 2 * kOccurrences)
            return state.SkipWithError("keys missed");
        state.ResumeTiming();
    }
}

// Keys holding a space ("SKU 100042"), `state.range(0)` of them, each occurring twice in a
// text of 100 characters per key: text, keys and finds all grow together, so the time per
// find has to stay flat.
void BM_KeyFinderSearchKeysWithSpaces(benchmark::State& state)
{
    const int keys = static_cast<int>(state.range(0));
    std::vector<std::u16string> queries;
    for (int k = 0; k < keys; ++k) {
        const std::string key = "SKU " + std::to_string(100000 + k);
        queries.emplace_back(key.begin(), key.end());
    }
    std::mt19937 random(11);
    std::u16string text;
    for (int i = 0; i < 2 * keys; ++i) {
        text += u"filler words between keys, filler words between keys, ";
        text += queries[random() % static_cast<unsigned>(keys)];
        text += u" ";
    }
    size_t finds = 0;
    for (auto _ : state) finds = TBKeyFinderSearch::Run(text, queries).size();
    state.counters["finds"] = static_cast<double>(finds);
    state.counters["per find"] = benchmark::Counter(
        static_cast<double>(finds), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_KeyFinderSearchKeysWithSpaces)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_KeyFinderSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyFinderWholeStory)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace KeyFinderBench
}  // namespace
