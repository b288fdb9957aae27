// A rule's post-processing script over a rule of N labelled frames (N 100 and 1,000, in rows
// of 50): getframes alone, and getframes followed by arrange of every frame into rows. The
// time per frame should stay flat from 100 to 1,000 frames: the frames are collected and
// sorted once, and the layout is one pass committed as one undo step.

#include "TBLUACommandProcessor.h"

#include "BenchHost.h"

#include "base/PMRect.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/FrameUtils.h"
#include "layout/IPageList.h"
#include "layout/PageItemCommandUtils.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "scripting/IScriptLabel.h"
#include "testing/DocumentBuilder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace LuaRuleArrangeBench {

constexpr int kPerRow = 50;
constexpr double kSize = 10.0;

BenchHost& TheHost()
{
    return ProgramHost("tz-bench-luarulearrange");
}

struct Rule {
    UIDRef fDocument;
    UIDRef fRule;
};

// A rule item grouping N frames labelled "f1" ... "fN", standing in rows of 50.
Rule NewRule(int count)
{
    Rule made;
    made.fDocument = DocumentBuilder().Build();
    InterfacePtr<IPageList> pages(made.fDocument, IID_IPAGELIST);
    const UIDRef layer =
        PageItemUtils::GetPageItemParent(UIDRef(made.fDocument.GetDataBase(), pages->GetNthPageUID(0)));
    UIDList members(made.fDocument.GetDataBase());
    for (int i = 0; i < count; ++i) {
        const PMReal left = (i % kPerRow) * (kSize + 6.0);
        const PMReal top = (i / kPerRow) * (kSize + 8.0);
        const UIDRef frame = FrameUtils::CreateSpline(layer, PMRect(left, top, left + kSize, top + kSize));
        InterfacePtr<IScriptLabel> label(frame, IID_ISCRIPTLABEL);
        label->SetTag(PMString(IScriptLabel::kDefaultScriptLabelKey), PMString(("f" + std::to_string(i + 1)).c_str()));
        members.Append(frame.GetUID());
    }
    InterfacePtr<ICommand> group(PageItemCommandUtils::CreateGroupCmd(members));
    CmdUtils::ProcessCommand(group);
    made.fRule = group->GetItemList()->GetRef(0);
    return made;
}

void RunScript(benchmark::State& state, const char* script)
{
    if (!TheHost().Started()) return state.SkipWithError("the host did not start");
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Rule rule = NewRule(count);
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        K2Vector<TBLUARunValues::Variable> variables;
        variables.push_back(TBLUARunValues::Variable(PMString("formattingrule"), rule.fRule, nullptr));
        PMString result;
        state.ResumeTiming();
        if (!processor.RunCommand(PMString(script), variables, &result) || result != PMString("done"))
            state.SkipWithError(result.GetUTF8String().c_str());
        state.PauseTiming();
        DocumentManager::Get().CloseDocument(rule.fDocument);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_GetFrames(benchmark::State& state)
{
    RunScript(state, "local t = formattingrule:getframes() if t['f1'] == nil then return 'missing' end return 'done'");
}
BENCHMARK(BM_GetFrames)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);

// Rows of 50 frames 4 points apart, as wide as the rule; the rule item itself is left out.
void BM_GetFramesAndArrange(benchmark::State& state)
{
    RunScript(state,
              "local list = {} for name, frame in pairs(formattingrule:getframes('^f')) do "
              "list[#list + 1] = frame end "
              "local ok = formattingrule:arrange(list, 'left', 'left', 'top', "
              "{left = 0, top = 0, right = 700, bottom = 10000}, 4) "
              "if not ok then return 'did not fit' end return 'done'");
}
BENCHMARK(BM_GetFramesAndArrange)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace LuaRuleArrangeBench
}  // namespace
