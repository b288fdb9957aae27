// The logic parser over stories of 1,000 and 10,000 paragraphs, one block on a field value
// in every fourth paragraph, against the bare host making the same deletions (delete
// commands, later first, in one sequence). The time per paragraph has to stay flat and
// within three times the bare deletions.

#include "BenchHost.h"

#include "../tests/model/project/TBTestProjects.h"
#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "TBField.h"
#include "TBLogicParser.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModelCmds.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace LogicParserBench {

constexpr const char* kLogicBlock = "@@if {Price} > 30@@dear@@else@@cheap@@endif@@";

// Paragraphs of plain text, every fourth one holding a block.
std::u16string LogicStoryText(int32 paragraphs)
{
    std::string text;
    for (int32 i = 0; i < paragraphs; ++i) {
        if (i > 0) text += '\r';
        text += "Paragraph " + std::to_string(i) + " of the catalogue ";
        if (i % 4 == 0) text += kLogicBlock;
    }
    return std::u16string(text.begin(), text.end());
}

// What the parser deletes for a cheap record: each block but its else branch's text.
std::vector<std::pair<int32, int32>> LogicDeletions(const std::u16string& text)
{
    const std::u16string head(u"@@if {Price} > 30@@dear@@else@@");
    const std::u16string tail(u"@@endif@@");
    std::vector<std::pair<int32, int32>> ranges;
    for (size_t at = text.find(head); at != std::u16string::npos; at = text.find(head, at + 1)) {
        ranges.emplace_back(static_cast<int32>(at), static_cast<int32>(head.size()));
        ranges.emplace_back(static_cast<int32>(at + head.size() + 5), static_cast<int32>(tail.size()));
    }
    return ranges;
}

class LogicSource {
public:
    LogicSource()
    {
        BenchHost& host = ProgramHost("tz-bench-logicparser");
        if (!host.Started()) return;
        fProject = InterfacePtr<ITBProject>(OpenTestProject(PMString("Logic")), IID_ITBPROJECT);
        if (!fProject) return;
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        TBRefCountedPtr<ITBFieldDefinition> price(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
        price->SetName(PMString("Price"));
        price->SetType(ITBFieldDefinition::kNumeric);
        definitions->Append(price.get());
        auto* record = new TBRecord(PMString("1"));
        auto* field = new TBField(PMString("Price"), PMString("12"));
        field->SetFieldDefinition(price.get());
        record->AddField(field);
        record->CreateRegularFieldsFormattedContent();
        InterfacePtr<ITBRecordList>(fProject, IID_ITBRECORDLIST)->Append(record);
        fWrapper = Utils<ITBClassFactory>()->NewProductWrapper(fProject.get(), record, 0);
        if (fWrapper) fWrapper->AddRef();
    }
    ~LogicSource()
    {
        if (fWrapper) fWrapper->Release();
    }
    LogicSource(const LogicSource&) = delete;
    LogicSource& operator=(const LogicSource&) = delete;

    ITBProductGroupWrapper* Wrapper() const { return fWrapper; }

private:
    InterfacePtr<ITBProject> fProject;
    // One reference of its own.
    ITBProductGroupWrapper* fWrapper = nullptr;
};

// Made at the first call; main ends it before the host.
ProgramHostKept<LogicSource> gKept{"tz-bench-logicparser"};

LogicSource& Logic() { return gKept.Get(); }

void SetLogicCounters(benchmark::State& state, int32 paragraphs)
{
    state.counters["per paragraph"] = benchmark::Counter(
        static_cast<double>(paragraphs), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LogicParser(benchmark::State& state)
{
    if (!Logic().Wrapper()) return state.SkipWithError("the data source could not be built");
    const int32 paragraphs = static_cast<int32>(state.range(0));
    const std::u16string text = LogicStoryText(paragraphs);
    for (auto _ : state) {
        state.PauseTiming();
        InterfacePtr<ITextModel> story = NewStory(text);
        state.ResumeTiming();
        TBLogicParser parser(Logic().Wrapper(), story, 0, story->TotalLength() - 1, nullptr);
        if (parser.Parse() != 0) state.SkipWithError("the parse failed");
    }
    SetLogicCounters(state, paragraphs);
}
BENCHMARK(BM_LogicParser)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

void BM_BareHostDeletions(benchmark::State& state)
{
    if (!Logic().Wrapper()) return state.SkipWithError("the data source could not be built");
    const int32 paragraphs = static_cast<int32>(state.range(0));
    const std::u16string text = LogicStoryText(paragraphs);
    const std::vector<std::pair<int32, int32>> deletions = LogicDeletions(text);
    for (auto _ : state) {
        state.PauseTiming();
        InterfacePtr<ITextModel> story = NewStory(text);
        InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
        state.ResumeTiming();
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        for (auto range = deletions.rbegin(); range != deletions.rend(); ++range) {
            InterfacePtr<ICommand> command(commands->DeleteCmd(range->first, range->second));
            CmdUtils::ProcessCommand(command);
        }
        CmdUtils::EndCommandSequence(sequence);
    }
    SetLogicCounters(state, paragraphs);
}
BENCHMARK(BM_BareHostDeletions)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace LogicParserBench
}  // namespace
