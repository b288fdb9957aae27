// HTML tables into host tables: markup of 1,000 and 10,000 body rows by five columns (a
// column span every tenth row, WIDTH on the heading and VMERGE on the first column) parsed,
// made compatible with a template of one header and one body row, and filled into it. Beside
// it the baseline: the same rows and plain texts put in by the host's table and text commands.
// Each run is undone while the clock is stopped, so every iteration meets the template.

#include "TBHTMLTable.h"
#include "TBRefCountedPtr.h"
#include "TBTableUtils.h"
#include "BenchHost.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandSequence.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "tables/ITableModel.h"
#include "tables/TableCommandUtils.h"
#include "tables/TableUtils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include <map>
#include <memory>
#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace HTMLTableFillBench {

constexpr int32 kColumns = 5;

std::string Text(int32 row, int32 column)
{
    return "r" + std::to_string(row) + "c" + std::to_string(column);
}

const PMString& Markup(int32 rows)
{
    static std::map<int32, PMString> made;
    PMString& markup = made[rows];
    if (!markup.IsEmpty()) return markup;
    std::string text = "<table><thead><tr><th width=\"30%\">Size</th><th>A</th><th>B</th><th>C</th><th>D</th></tr>"
                       "</thead>";
    for (int32 row = 0; row < rows; ++row) {
        text += "<tr><td vmerge=\"CONTENTMATCH\">" + Text(row, 0) + "</td>";
        // Every tenth row spans its second and third columns.
        for (int32 column = 1; column < kColumns; ++column) {
            if (row % 10 == 0 && column == 1) {
                text += "<td colspan=\"2\">" + Text(row, 1) + "</td>";
                ++column;
            } else {
                text += "<td>" + Text(row, column) + "</td>";
            }
        }
        text += "</tr>";
    }
    text += "</table>";
    markup = PMString(text.c_str(), PMString::kDontTranslateDuringCall);
    return markup;
}

struct Template {
    DocumentBuilder fBuilder;
    UIDRef fDocument;
    InterfacePtr<ITableModel> fTable;
};

std::unique_ptr<Template>& TemplateSlot()
{
    static std::unique_ptr<Template> made;
    return made;
}

Template* TemplateTable()
{
    if (TemplateSlot()) return TemplateSlot().get();
    auto made = std::make_unique<Template>();
    made->fDocument = made->fBuilder.TextFrame(0, PMRect(36, 36, 576, 756), "").Build();
    InterfacePtr<ITextModel> story(made->fBuilder.GetStory(0), IID_ITEXTMODEL);
    made->fTable = InterfacePtr<ITableModel>(TableUtils::CreateTable(::GetUIDRef(story.get()), 2, kColumns),
                                             IID_ITABLEMODEL);
    if (!made->fTable) return nullptr;
    InterfacePtr<ICommand> header(TableCommandUtils::CreateSetTableSectionsCmd(::GetUIDRef(made->fTable.get()), 1, 0));
    CmdUtils::ProcessCommand(header);
    TemplateSlot() = std::move(made);
    return TemplateSlot().get();
}

template <typename Work>
void Measure(benchmark::State& state, Work work)
{
    if (!ProgramHost("htmltablefill").Started()) {
        state.SkipWithError("the host did not start");
        return;
    }
    const int32 rows = static_cast<int32>(state.range(0));
    Template* made = TemplateTable();
    if (!made) {
        state.SkipWithError("the template was not made");
        return;
    }
    Markup(rows);
    for (auto _ : state) {
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        work(made->fTable.get(), rows);
        CmdUtils::EndCommandSequence(sequence);
        state.PauseTiming();
        if (made->fTable->GetBodyRows().count != rows) state.SkipWithError("the table did not take the rows");
        InterfacePtr<ITextModel> story(TBTableUtils::QueryTextModel(made->fTable.get()));
        state.counters["characters"] = story ? story->TotalLength() : 0;
        CmdUtils::Undo(made->fDocument.GetDataBase());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.SetComplexityN(rows);
}

void BM_PopTable(benchmark::State& state)
{
    const int32 rows = static_cast<int32>(state.range(0));
    const PMString& markup = Markup(rows);
    for (auto _ : state) {
        TBRefCountedPtr<TBHTMLTable> table(new TBHTMLTable, kTrue);
        table->SetGridLimits(rows + 2, kColumns);
        table->PopTable(markup, kTrue);
        benchmark::DoNotOptimize(table->GetRowCount());
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.SetComplexityN(rows);
}

// The template's sections sized to the markup's, without the fill: where the fill's time goes.
void BM_PopCompatible(benchmark::State& state)
{
    Measure(state, [](ITableModel* host, int32 rows) {
        TBRefCountedPtr<TBHTMLTable> table(new TBHTMLTable, kTrue);
        table->SetGridLimits(rows + 2, kColumns);
        table->PopTable(Markup(rows), kTrue);
        table->MakeTablesCompatible(host, kFalse, kFalse, 1);
    });
}

void BM_PopCompatibleFill(benchmark::State& state)
{
    Measure(state, [](ITableModel* host, int32 rows) {
        TBRefCountedPtr<TBHTMLTable> table(new TBHTMLTable, kTrue);
        table->SetGridLimits(rows + 2, kColumns);
        table->PopTable(Markup(rows), kTrue);
        table->MakeTablesCompatible(host, kFalse, kFalse, 1);
        table->FillTable(nullptr, nullptr, nullptr, host, 0, kFalse, kFalse, 1, kTrue);
    });
}

// The host alone: the body grown by one insert-rows command and every cell's plain text put
// in by a text command, last cell first.
void BM_HostCommandsAlone(benchmark::State& state)
{
    Measure(state, [](ITableModel* host, int32 rows) {
        InterfacePtr<ICommand> insert(TableCommandUtils::CreateInsertRowsCmd(::GetUIDRef(host), 1, rows - 1, Tables::eAfter));
        CmdUtils::ProcessCommand(insert);
        InterfacePtr<ITextModel> story(TBTableUtils::QueryTextModel(host));
        InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
        for (int32 row = rows; row >= 0; --row)
            for (int32 column = kColumns - 1; column >= 0; --column) {
                int32 start = 0, length = 0;
                TBTableUtils::GetCellTextModelStartAndLength(host, GridAddress(row, column), start, length);
                const std::string text = row == 0 ? "Size" : Text(row - 1, column);
                InterfacePtr<ICommand> put(commands->InsertCmd(
                    start, boost::make_shared<WideString>(WideString(PMString(text.c_str(), PMString::kDontTranslateDuringCall)))));
                CmdUtils::ProcessCommand(put);
            }
    });
}

BENCHMARK(BM_PopTable)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_PopCompatible)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity();
BENCHMARK(BM_PopCompatibleFill)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity();
BENCHMARK(BM_HostCommandsAlone)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity();

const ProgramHostRelease kKept{"htmltablefill", [] { TemplateSlot().reset(); }};

}  // namespace HTMLTableFillBench
}  // namespace
