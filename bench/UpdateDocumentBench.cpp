// The update run over a document of N placed fields in one story after a synchronise that
// changed every tenth value: (a) the whole update (the update pass and its statistics in
// the run's sequence), (b) the bare host cost of the same changes (each changed field's
// text replaced by a host text command in an abortable sequence of its own inside one
// outer sequence), and the undo of the update. N is 2,500, 10,000 and 40,000: the time per
// field should stay flat. Beside them, the update of a document holding one table placed
// from a tabular field of N rows whose every value changed, filled again in place
// (strategy 1) or made anew (strategy 2), at 100 to 10,000 rows: the time per row should
// stay flat for both.

#include "ITBProject.h"
#include "ITBTableAttributeUtils.h"
#include "ITBTablePopulationData.h"
#include "ITBTabularData.h"
#include "ITBUserDataProviderData.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBRecord.h"
#include "TBUpdateSuite.h"
#include "project/TBTestProjects.h"
#include "text/MarkerData.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Utils.h"
#include "tables/ITableModel.h"
#include "testing/DocumentBuilder.h"
#include "testing/HeadlessHost.h"
#include "BenchHost.h"
#include "PriceFields.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace UpdateDocumentBench {

constexpr int kChangedEvery = 10;

std::string OldValue(int i)
{
    return "Price " + std::to_string(100000 + i);
}

std::string NewValue(int i)
{
    return "Price " + std::to_string(900000 + i);
}

// The benchmarks' host.
class Host : public BenchHost {
public:
    Host() : BenchHost("tz-bench-updatedocument") {}
};

// Both end (EndUpdateHost) as the next host starts or main ends, while the host's own singletons
// still live.
std::unique_ptr<Host>& HostSlot()
{
    static std::unique_ptr<Host> host;
    return host;
}

// Drops what the benchmarks keep of the host, then the host.
void EndUpdateHost();

Host& TheHost()
{
    if (!HostSlot()) {
        HostSlot() = std::make_unique<Host>();
        KeptHostEnd() = EndUpdateHost;
    }
    return *HostSlot();
}

// A data source "Bench<N>" of N records whose Price every tenth record changed since the
// document below was placed, and that document: one story of N fields, each "P: " and its
// field on a paragraph of its own.
struct Placed {
    UIDRef fDocument;
    InterfacePtr<ITextModel> fStory;
    std::vector<std::pair<int32, int32>> fChanged;  // start and length of each changed field's text
};

std::map<int, Placed>& PlacedDocuments()
{
    static std::map<int, Placed> made;
    return made;
}

Placed& PlacedFor(int fields)
{
    std::map<int, Placed>& made = PlacedDocuments();
    auto found = made.find(fields);
    if (found != made.end()) return found->second;
    Placed& placed = made[fields];
    const PMString name(("Bench" + std::to_string(fields)).c_str(), PMString::kDontTranslateDuringCall);
    const auto now = [](int i) { return i % kChangedEvery == 0 ? NewValue(i) : OldValue(i); };
    if (!AddPriceRecords(name, fields, now)) return placed;

    std::u16string text;
    std::vector<int32> starts;
    for (int i = 0; i < fields; ++i) {
        const std::string shown = OldValue(i);
        text += u"P: ";
        starts.push_back(static_cast<int32>(text.size()));
        text += u'\uFEFF';
        text += std::u16string(shown.begin(), shown.end());
        text += u'\uFEFF';
        text += u'\r';
        if (i % kChangedEvery == 0) placed.fChanged.emplace_back(starts.back() + 1, static_cast<int32>(shown.size()));
    }
    DocumentBuilder builder;
    builder.Pages(1).TextFrame(0, PMRect(36, 36, 576, 756), WideString(text));
    for (int i = 0; i < fields; ++i)
        MarkPriceField(builder, name, i, starts[static_cast<size_t>(i)], static_cast<int32>(OldValue(i).size()));
    placed.fDocument = builder.Build();
    if (placed.fDocument != UIDRef::gNull)
        placed.fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
    return placed;
}

// The run as the document update makes it; the fields it changed.
int32 UpdateRun(const Placed& placed)
{
    TBUpdateSuite suite(placed.fDocument);
    TBAbortableCmdSequenceContext sequence(kFailure);
    sequence.SetName(PMString("0x53500kTBUpdateDocumentMenuNameKey"));
    suite.Update(K2Vector<PMString>(), kDontApplyPaginationRules, kDontApplyFormattingRules, kTrue);
    sequence.SetState(kSuccess);
    return suite.GetStatistics().GetFieldsUpdated();
}

void BM_UpdateRun(benchmark::State& state)
{
    if (!TheHost().Started()) return state.SkipWithError("no host");
    const int fields = static_cast<int>(state.range(0));
    const Placed& placed = PlacedFor(fields);
    if (!placed.fStory) return state.SkipWithError("no document");
    IDataBase* db = placed.fDocument.GetDataBase();
    for (auto _ : state) {
        if (UpdateRun(placed) != static_cast<int32>(placed.fChanged.size()))
            return state.SkipWithError("not every changed field was updated");
        state.PauseTiming();
        if (CmdUtils::Undo(db) != kSuccess) return state.SkipWithError("undo failed");
        state.ResumeTiming();
    }
    state.counters["per field"] = benchmark::Counter(
        static_cast<double>(fields), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_UndoUpdateRun(benchmark::State& state)
{
    if (!TheHost().Started()) return state.SkipWithError("no host");
    const Placed& placed = PlacedFor(static_cast<int>(state.range(0)));
    if (!placed.fStory) return state.SkipWithError("no document");
    IDataBase* db = placed.fDocument.GetDataBase();
    for (auto _ : state) {
        state.PauseTiming();
        if (UpdateRun(placed) == 0) return state.SkipWithError("nothing updated");
        state.ResumeTiming();
        if (CmdUtils::Undo(db) != kSuccess) return state.SkipWithError("undo failed");
    }
}

// What the host alone costs for the same changes, field by field as the update makes them.
void BM_BareHostReplacements(benchmark::State& state)
{
    if (!TheHost().Started()) return state.SkipWithError("no host");
    const int fields = static_cast<int>(state.range(0));
    const Placed& placed = PlacedFor(fields);
    if (!placed.fStory) return state.SkipWithError("no document");
    IDataBase* db = placed.fDocument.GetDataBase();
    InterfacePtr<ITextModelCmds> commands(placed.fStory, IID_ITEXTMODELCMDS);
    for (auto _ : state) {
        {
            TBAbortableCmdSequenceContext outer(kFailure);
            int i = 0;
            for (const auto& [start, length] : placed.fChanged) {
                TBAbortableCmdSequenceContext inner(kFailure);
                const std::string value = NewValue(i);
                i += kChangedEvery;
                InterfacePtr<ICommand> replace(
                    commands->ReplaceCmd(start, length, boost::make_shared<WideString>(value.c_str())));
                if (CmdUtils::ProcessCommand(replace) != kSuccess) return state.SkipWithError("replace failed");
                inner.SetState(kSuccess);
            }
            outer.SetState(kSuccess);
        }
        state.PauseTiming();
        if (CmdUtils::Undo(db) != kSuccess) return state.SkipWithError("undo failed");
        state.ResumeTiming();
    }
    state.counters["per field"] = benchmark::Counter(
        static_cast<double>(fields), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A data source "BenchTable<N>" whose one record's tabular field "Sizes" has N rows, all
// changed since the document placed it as a table to be filled in place.
struct PlacedTable {
    UIDRef fDocument;
    InterfacePtr<ITableModel> fTable;
};

std::string SizeRows(int rows, int price)
{
    std::string content;
    for (int r = 0; r < rows; ++r) content += "Size " + std::to_string(r) + "," + std::to_string(price + r) + "\n";
    return content;
}

std::map<std::pair<int, int32>, PlacedTable>& PlacedTables()
{
    static std::map<std::pair<int, int32>, PlacedTable> made;
    return made;
}

void EndUpdateHost()
{
    PlacedDocuments().clear();
    PlacedTables().clear();
    HostSlot().reset();
}

PlacedTable& PlacedTableFor(int rows, int32 strategy)
{
    PlacedTable& placed = PlacedTables()[{rows, strategy}];
    if (placed.fTable) return placed;
    const PMString name(("BenchTable" + std::to_string(rows) + "-" + std::to_string(strategy)).c_str(),
                        PMString::kDontTranslateDuringCall);
    InterfacePtr<ITBProject> project(OpenTestProject(name), IID_ITBPROJECT);
    auto* catalogue = dynamic_cast<TBProject*>(project.get());
    InterfacePtr<ITBUserDataProviderData> options(project, IID_ITBUSERDATAPROVIDERDATA);
    if (!catalogue || !options) return placed;
    options->SetUpdateTablesStructureForTabularFields(kTrue);
    auto* definition = new TBFieldDefinition;
    definition->AddRef();  // kept for the benchmark's life
    definition->SetName(PMString("Sizes"));
    definition->SetType(ITBFieldDefinition::kTabular);
    definition->SetTabularSourceType(ITBFieldDefinition::kTabularSourceContent);
    definition->SetTabularSourceFormat(ITBFieldDefinition::kTabularFormatDelimited);
    definition->SetTabularRow(PMString("\n"));
    definition->SetTabularColumn(PMString(","));
    auto* record = new TBRecord(PMString("k"));
    auto* field = new TBField(PMString("Sizes"), PMString());
    field->SetFieldDefinition(definition);
    field->SetFormattedContentAsOK(PMString(SizeRows(rows, 100).c_str()));
    record->AddField(field);
    catalogue->AddRecord(record);

    DocumentBuilder builder;
    builder.Pages(1).TextFrame(0, PMRect(36, 36, 576, 756), "Sizes:");
    placed.fDocument = builder.Build();
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    int32 status = 1;
    PMString error;
    InterfacePtr<ITBTabularData> data(field->QueryTabularData(project, record, status, error, 1));
    if (!story || !data) return placed;
    placed.fTable = InterfacePtr<ITableModel>(data->QueryNewTable(story.get(), story->TotalLength() - 1));
    int32 populated = 0;
    if (!placed.fTable || data->PopulateTable(placed.fTable.get(), nullptr, 1, populated) != 0) {
        placed.fTable.reset();
        return placed;
    }
    InterfacePtr<ITBTablePopulationData> population(
        Utils<ITBTableAttributeUtils>()->QueryTablePopulationData(placed.fTable.get()));
    if (!population) return placed;
    population->GetTabularFieldSettings().fUpdateStrategy = strategy;
    population->Assign(placed.fTable.get());
    field->SetFormattedContentAsOK(PMString(SizeRows(rows, 900).c_str()));
    catalogue->FlushTabularDataCache();
    return placed;
}

void BM_UpdateTabularTable(benchmark::State& state)
{
    if (!TheHost().Started()) return state.SkipWithError("no host");
    const int rows = static_cast<int>(state.range(0));
    const PlacedTable& placed = PlacedTableFor(rows, static_cast<int32>(state.range(1)));
    if (!placed.fTable) return state.SkipWithError("no table");
    IDataBase* db = placed.fDocument.GetDataBase();
    for (auto _ : state) {
        if (UpdateRun(Placed{placed.fDocument, {}, {}}) <= 0)
            return state.SkipWithError("the table was not filled again");
        state.PauseTiming();
        if (CmdUtils::Undo(db) != kSuccess) return state.SkipWithError("undo failed");
        state.ResumeTiming();
    }
    state.counters["per row"] = benchmark::Counter(
        static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_UpdateRun)->Arg(2500)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BareHostReplacements)->Arg(2500)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_UpdateTabularTable)
    ->ArgsProduct({{100, 1000, 2000, 4000, 10000},
                   {ITBTablePopulationData::kPopulateRows, ITBTablePopulationData::kRecreateTable}})
    ->ArgNames({"rows", "strategy"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_UndoUpdateRun)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace UpdateDocumentBench
}  // namespace
