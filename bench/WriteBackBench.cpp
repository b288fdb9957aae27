// Writing edited document content back into the data: a story of N placed Price fields of
// which every tenth was edited, walked by the write-back processor (which writes the edited
// ones and has the data source rebuild them once), against the bare host reading the same N
// field ranges. N is 1,000, 10,000 and 40,000: the time per field should stay flat, and the
// write-back within a few times the bare reading. Beside them, 10,000 one-character inserts
// into a story before a selected range, against the same inserts with nothing selected: the
// selection following the edits should cost next to nothing.

#include "ITBUtils.h"
#include "TBUpdateListFromDocumentTagProcessor.h"

#include "BenchHost.h"
#include "PriceFields.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/IDocument.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include <map>
#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace WriteBackBench {

constexpr int kEditedEvery = 10;

std::string StoredPrice(int i)
{
    return "Price " + std::to_string(100000 + i);
}

std::string EditedPrice(int i)
{
    return "Price " + std::to_string(900000 + i);
}

BenchHost& WriteBackHost()
{
    return ProgramHost("tz-bench-writeback");
}

// A data source "WriteBack<N>" holding StoredPrice(i), and a document whose one story shows
// each record's Price on a paragraph of its own, every tenth edited.
struct EditedDocument {
    UIDRef fDocument;
    InterfacePtr<ITextModel> fStory;
    std::vector<std::pair<int32, int32>> fFields;  // start and length of each field's text
    InterfacePtr<ITBProject> fProject;
};

std::map<int, EditedDocument>& EditedDocuments()
{
    static std::map<int, EditedDocument> made;
    return made;
}

EditedDocument& EditedFor(int fields)
{
    EditedDocument& placed = EditedDocuments()[fields];
    if (placed.fStory) return placed;
    const PMString name(("WriteBack" + std::to_string(fields)).c_str(), PMString::kDontTranslateDuringCall);
    if (!AddPriceRecords(name, fields, StoredPrice)) return placed;
    placed.fProject = InterfacePtr<ITBProject>(QueryTestProject(name));
    std::u16string text;
    for (int i = 0; i < fields; ++i) {
        const std::string shown = i % kEditedEvery == 0 ? EditedPrice(i) : StoredPrice(i);
        text += u"P: ";
        placed.fFields.emplace_back(static_cast<int32>(text.size()), static_cast<int32>(shown.size()));
        text += u'\uFEFF';
        text += std::u16string(shown.begin(), shown.end());
        text += u"\uFEFF\r";
    }
    DocumentBuilder builder;
    builder.Pages(1).TextFrame(0, PMRect(36, 36, 576, 756), WideString(text));
    for (int i = 0; i < fields; ++i)
        MarkPriceField(builder, name, i, placed.fFields[static_cast<size_t>(i)].first,
                       placed.fFields[static_cast<size_t>(i)].second);
    placed.fDocument = builder.Build();
    if (placed.fDocument != UIDRef::gNull)
        placed.fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
    return placed;
}

// Puts the stored prices back, so that the next run finds the same edits.
void RestoreStoredPrices(ITBProject* project, int fields)
{
    for (int i = 0; i < fields; i += kEditedEvery) {
        ITBRecord* record = project->FindRecord(PMString(std::to_string(i).c_str()));
        ITBField* price = record ? record->GetFieldByName(PMString("Price")) : nullptr;
        if (price) price->SetContent(PMString(StoredPrice(i).c_str()), ITBField::kContentSourceDefault, record);
    }
}

void BM_WriteBack(benchmark::State& state)
{
    if (!WriteBackHost().Started()) return state.SkipWithError("no host");
    const int fields = static_cast<int>(state.range(0));
    EditedDocument& placed = EditedFor(fields);
    if (!placed.fStory || !placed.fProject) return state.SkipWithError("no document");
    InterfacePtr<IDocument> document(placed.fDocument, IID_IDOCUMENT);
    Utils<ITBUtils> utils;
    for (auto _ : state) {
        {
            TBUpdateListFromDocumentTagProcessor processor;
            utils->DoTagProcessor(document, &processor);
            if (processor.CountWritten() != (fields + kEditedEvery - 1) / kEditedEvery)
                return state.SkipWithError("not every edited field was written");
            if (processor.GetChangedProjects().Length() != 1) return state.SkipWithError("not one flush");
        }
        state.PauseTiming();
        RestoreStoredPrices(placed.fProject, fields);
        state.ResumeTiming();
    }
    state.counters["per field"] = benchmark::Counter(
        static_cast<double>(fields), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// What the host alone costs to read the same field ranges.
void BM_BareHostReading(benchmark::State& state)
{
    if (!WriteBackHost().Started()) return state.SkipWithError("no host");
    const int fields = static_cast<int>(state.range(0));
    const EditedDocument& placed = EditedFor(fields);
    if (!placed.fStory) return state.SkipWithError("no document");
    for (auto _ : state) {
        size_t read = 0;
        for (const auto& [start, length] : placed.fFields) read += placed.fStory->GetText(start + 1, length).Length();
        benchmark::DoNotOptimize(read);
    }
    state.counters["per field"] = benchmark::Counter(
        static_cast<double>(fields), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// 10,000 one-character inserts at the front of a story whose range [20, 30) is selected
// (argument 1) or with nothing selected (0).
void BM_InsertsBeforeASelection(benchmark::State& state)
{
    if (!WriteBackHost().Started()) return state.SkipWithError("no host");
    constexpr int kInserts = 10000;
    InterfacePtr<ITextModel> story(NewStory(u"The quick brown fox jumps over the lazy dog"));
    if (!story) return state.SkipWithError("no story");
    Utils<ISelectionUtils> selections;
    if (state.range(0) != 0)
        selections->SelectText(story->GetUIDRef(), 20, 10);
    else
        selections->DeselectAll();
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    const auto one = boost::make_shared<WideString>("x");
    for (auto _ : state) {
        for (int i = 0; i < kInserts; ++i) {
            InterfacePtr<ICommand> insert(commands->InsertCmd(0, one));
            if (CmdUtils::ProcessCommand(insert) != kSuccess) return state.SkipWithError("insert failed");
        }
    }
    state.counters["per edit"] = benchmark::Counter(
        static_cast<double>(kInserts), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_WriteBack)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareHostReading)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertsBeforeASelection)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("selected")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

const ProgramHostRelease kKept{"tz-bench-writeback", [] { EditedDocuments().clear(); }};

}  // namespace WriteBackBench
}  // namespace
