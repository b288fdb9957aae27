// One large HTML field: paragraphs with bold and italic runs and one table of 50 rows by 20
// columns, from about 100 KB to 1 MB. Its insertion as styled text, against a baseline of
// the same flat text and the same face runs applied by host commands in one sequence (and one
// that also makes the table by host commands); and the comparison text and the clean-up of
// the same markup.

#include "ITBTextStyler.h"
#include "TBHTMLTextFragment.h"
#include "TBTableUtils.h"
#include "TBTextUtils.h"

#include "BenchHost.h"
#include "commands/CmdUtils.h"
#include "commands/ICommandSequence.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "tables/ITableModel.h"
#include "tables/TableAnchorUtils.h"
#include "text/AttributeBossList.h"
#include "text/ITextAttrString.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include <benchmark/benchmark.h>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace HTMLFragmentBench {

// `paragraphs` paragraphs of about 50 characters, each with a bold and an italic run, and
// one table of 50 by 20 cells in the middle.
WideString HTMLContent(int paragraphs)
{
    std::string html;
    html.reserve(static_cast<size_t>(paragraphs) * 56 + 20000);
    for (int i = 0; i < paragraphs; ++i) {
        html += "<p>Item " + std::to_string(i) + " has <b>bold words</b> and <i>italic ones</i> too</p>";
        if (i != paragraphs / 2) continue;
        html += "<table>";
        for (int row = 0; row < 50; ++row) {
            html += "<tr>";
            for (int column = 0; column < 20; ++column) html += "<td>" + std::to_string(row * 20 + column) + "</td>";
            html += "</tr>";
        }
        html += "</table>";
    }
    return WideString(html.c_str());
}

void ApplyFaceByCommand(ITextModel* story, int32 start, int32 length, const char* face)
{
    InterfacePtr<ITextAttrString> attribute(
        static_cast<ITextAttrString*>(CreateObject(kTextAttrFontStyleBoss, IID_ITEXTATTRSTRING)));
    attribute->Set(PMString(face));
    auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
    list->ApplyAttribute(attribute);
    Utils<ITBTextStyler>()->ApplyOverrides(story, start, length, list, kCharAttrStrandBoss);
}

// The field's table as a host table at `at`, each cell's number put in by a command.
void InsertTableByCommands(ITextModel* story, int32 at)
{
    const UIDRef tableRef = TableAnchorUtils::CreateAnchoredTable(story->GetUIDRef(), at, 50, 20);
    InterfacePtr<ITableModel> table(tableRef, IID_ITABLEMODEL);
    for (int32 row = 0; table && row < 50; ++row) {
        for (int32 column = 0; column < 20; ++column) {
            int32 start = 0;
            int32 length = 0;
            if (!TBTableUtils::GetCellTextModelStartAndLength(table, GridAddress(row, column), start, length)) continue;
            TBTextUtils::InsertText(story, PMString(std::to_string(row * 20 + column).c_str()), start);
        }
    }
}

void BM_HTMLFieldInsertion(benchmark::State& state)
{
    BenchHost host{"tz-bench-htmlfragment"};
    if (!host.Started()) return state.SkipWithError("no host");
    const WideString html = HTMLContent(static_cast<int>(state.range(0)));
    int32 inserted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        InterfacePtr<ITextModel> story = NewStory();
        if (!story) return state.SkipWithError("no story");
        state.ResumeTiming();
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        TBHTMLTextFragment fragment(0);
        fragment.InsertFormattedText(story, 0, html, inserted, Utils<ITBTextStyler>().get(), kFalse);
        CmdUtils::EndCommandSequence(sequence);
    }
    state.counters["bytes"] = static_cast<double>(html.Units().size());
    state.counters["inserted"] = inserted;
}

// What the insertion at least has to do: the flat text and its face runs, each one host command;
// with `withTable`, also the host table of 50 by 20 cells and their texts.
template <bool withTable>
void FlatTextBaseline(benchmark::State& state)
{
    BenchHost host{"tz-bench-htmlbaseline"};
    if (!host.Started()) return state.SkipWithError("no host");
    const WideString html = HTMLContent(static_cast<int>(state.range(0)));
    TBHTMLTextFragment parsed(0);
    parsed.ParseForComparison(html, kFalse);
    const PMString flat(parsed.GetText());
    struct Run {
        int32 fStart;
        int32 fLength;
        const char* fFace;
    };
    std::vector<Run> runs;
    for (int32 i = 0; i < parsed.CountElements(); ++i) {
        const std::u16string& name = parsed.GetElementName(i).Units();
        if (name != u"b" && name != u"i") continue;
        runs.push_back({parsed.GetElementStart(i), parsed.GetElementEnd(i) - parsed.GetElementStart(i),
                        name == u"b" ? "Bold" : "Italic"});
    }
    for (auto _ : state) {
        state.PauseTiming();
        InterfacePtr<ITextModel> story = NewStory();
        if (!story) return state.SkipWithError("no story");
        state.ResumeTiming();
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        TBTextUtils::InsertText(story, flat, 0);
        for (const Run& run : runs) ApplyFaceByCommand(story, run.fStart, run.fLength, run.fFace);
        if (withTable) InsertTableByCommands(story, flat.CharCount() / 2);
        CmdUtils::EndCommandSequence(sequence);
    }
    state.counters["bytes"] = static_cast<double>(html.Units().size());
    state.counters["runs"] = static_cast<double>(runs.size());
}

void BM_FlatTextAndRunsBaseline(benchmark::State& state)
{
    FlatTextBaseline<false>(state);
}

void BM_FlatTextRunsAndTableBaseline(benchmark::State& state)
{
    FlatTextBaseline<true>(state);
}

// One parse of the whole markup per iteration; tables need the host's class factory.
template <typename ParseOnce>
void RunHTMLParseBench(benchmark::State& state, const char* sandbox, ParseOnce parse)
{
    BenchHost host{sandbox};
    if (!host.Started()) return state.SkipWithError("no host");
    const WideString html = HTMLContent(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TBHTMLTextFragment fragment(0);
        parse(fragment, html);
        benchmark::DoNotOptimize(fragment.GetText());
    }
    state.counters["bytes"] = static_cast<double>(html.Units().size());
}

void BM_ParseForComparison(benchmark::State& state)
{
    RunHTMLParseBench(state, "tz-bench-htmlcompare", [](TBHTMLTextFragment& fragment, const WideString& html) {
        fragment.ParseForComparison(html, kFalse);
    });
}

void BM_CleanupHTML(benchmark::State& state)
{
    RunHTMLParseBench(state, "tz-bench-htmlcleanup",
                      [](TBHTMLTextFragment& fragment, const WideString& html) { fragment.CleanupHTML(html); });
}

BENCHMARK(BM_HTMLFieldInsertion)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_FlatTextAndRunsBaseline)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_FlatTextRunsAndTableBaseline)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_ParseForComparison)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CleanupHTML)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace HTMLFragmentBench
}  // namespace
