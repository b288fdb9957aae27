// Populating a prototype table: a template row holding a tagged frame of the tabular field
// in a graphic cell and a field marker in a text cell, repeated once per body row of the
// field's table and each copy pointed at its row. Runs in a headless host, since tables,
// frames and documents are made through the host's commands.

#include "ITBCommands.h"
#include "ITBProject.h"
#include "ITBTablePopulationData.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "../tests/model/project/TBTestProjects.h"
#include "../tests/model/records/SizesTable.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"
#include "TBTabularData.h"
#include "TBTextUtils.h"
#include "BenchHost.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/FrameUtils.h"
#include "layout/IHierarchy.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "tables/CellContentUtils.h"
#include "tables/ITableModel.h"
#include "tables/TableCommandUtils.h"
#include "tables/TableUtils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace PrototypeTableBench {

PMString Text(const std::string& text)
{
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

bool Process(ICommand* made)
{
    InterfacePtr<ICommand> command(made);
    const bool done = command && CmdUtils::ProcessCommand(command) == kSuccess;
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return done;
}

// A header row and `rows` body rows of two columns: a size and a price.
std::string Content(int rows)
{
    std::string text = "Size,Price\n";
    for (int r = 0; r < rows; ++r) text += "s" + std::to_string(r) + "," + std::to_string(r) + "\n";
    return text;
}

// The document's table: a header row and a template row whose first cell is a graphic cell
// holding a frame tagged with the field and whose second cell holds a field of it.
bool MakeTemplate(DocumentBuilder& builder, InterfacePtr<ITableModel>& table)
{
    const UIDRef document = builder.TextFrame(0, PMRect(36, 36, 576, 756), "Sizes").Build();
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    const UIDRef tableRef = TableUtils::CreateTable(::GetUIDRef(story.get()), 2, 2);
    if (!Process(TableCommandUtils::CreateSetTableSectionsCmd(tableRef, 1, 0))) return false;
    table = InterfacePtr<ITableModel>(tableRef, IID_ITABLEMODEL);

    InterfacePtr<IHierarchy> textFrame(builder.GetFrame(0), IID_IHIERARCHY);
    InterfacePtr<IHierarchy> spread(textFrame->QueryRoot());
    InterfacePtr<IHierarchy> pages(spread->QueryChild(0));
    const UIDRef page(document.GetDataBase(), pages->GetChildUID(0));
    const UIDRef frame = FrameUtils::CreateSpline(PageItemUtils::GetPageItemParent(page), PMRect(400, 400, 420, 410));
    if (!Process(Utils<ITBCommands>()->QueryTBSetPageItemDataCmd(frame, Text("Bench"), Text("P1"), Text("Sizes"), 0)) ||
        !Process(CellContentUtils::CreateConvertToGraphicCellCmd(tableRef, GridAddress(1, 0), frame)))
        return false;

    int32 start = 0, length = 0;
    if (!TBTextUtils::GetTableCellStartLength(GridAddress(1, 1), table.get(), start, length)) return false;
    const std::u16string field{0xFEFF, u'x', 0xFEFF};
    Utils<ITBTextMarkers> markers;
    PMString none;
    return TBTextUtils::InsertText(story.get(), boost::make_shared<WideString>(field), start) &&
           markers->ApplyCharAttribute(story.get(), start, ITBTagBoundsAttrData::eFieldStart, Text("Bench"), Text("P1"),
                                       Text("Sizes"), 0, 1) &&
           markers->ApplyCharAttribute(story.get(), start + 2, ITBTagBoundsAttrData::eFieldEnd, Text("Bench"),
                                       Text("P1"), Text("Sizes"), 0, 1) &&
           markers->SetTabularFieldIDs(story.get(), start, Text("?"), Text("1"), none);
}

// `state.range(0)` body rows, in one command sequence; the document is built anew outside
// the timing.
void BM_PopulatePrototype(benchmark::State& state)
{
    BenchHost host("tz-bench-prototype");
    if (!host.Started()) {
        state.SkipWithError("the host did not start");
        return;
    }
    const int bodyRows = static_cast<int>(state.range(0));
    InterfacePtr<ITBProject> project(OpenTestProject("Bench"), IID_ITBPROJECT);
    auto* record = new TBRecord(Text("P1"));
    auto* field = new TBField(Text("Sizes"), Text(""));
    record->AddField(field);
    dynamic_cast<TBProject*>(project.get())->AddRecord(record);
    TBRefCountedPtr<TBFieldDefinition> definition(new TBFieldDefinition, kTrue);
    const std::string content = Content(bodyRows);
    TBRefCountedPtr<ITBTabularData> data(
        QuerySizesTable(field, definition.get(), project.get(), record, content.c_str()), kFalse);
    if (!data) {
        state.SkipWithError("no tabular data");
        return;
    }
    InterfacePtr<ITBTablePopulationData> population(
        static_cast<ITBTablePopulationData*>(CreateObject(kTBTablePopulationDataBoss, IID_ITBTABLEPOPULATIONDATA)));

    for (auto _ : state) {
        state.PauseTiming();
        DocumentBuilder builder;
        InterfacePtr<ITableModel> table;
        if (!MakeTemplate(builder, table)) {
            state.SkipWithError("the template was not made");
            break;
        }
        state.ResumeTiming();
        PMString message;
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        const int32 result = data->PopulateTableProtoype(table.get(), population.get(), message);
        CmdUtils::EndCommandSequence(sequence);
        if (result != 0 || table->GetTotalRows().count != bodyRows + 1) {
            state.SkipWithError("the table was not populated");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * bodyRows);
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_PopulatePrototype)->Arg(50)->Arg(100)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace PrototypeTableBench
}  // namespace
