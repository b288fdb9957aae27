// A clipboard table of N rows x 5 columns pasted into N selected records of a panel (records
// without custom fields), against a bare UpdateFieldContent loop over the same cells with the
// same texts: per cell flat from 1,000 rows on, within 2x of the bare loop. Each run pastes
// texts the fields do not hold yet (two tables take turns), so every cell is set. The paste
// ends with the project's save, timed with it.

#include "../tests/model/project/TBTestProjects.h"
#include "BenchHost.h"
#include "ITBDSV.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTableController.h"
#include "TBDSVFieldView.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBRecord.h"
#include "TBTextUtils.h"

#include "objectmodel/InterfacePtr.h"
#include "selection/IClipboardController.h"
#include "session/ISession.h"
#include "tables/ITableModel.h"
#include "tables/TableAnchorUtils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace PanelPasteBench {

constexpr int32 kColumns = 5;
// The largest row count a run may ask for: Select and the bare loop address records 0 to rows - 1,
// so an Arg above this would reach past the list.
constexpr int32 kRecords = 10'000;

PMString Text(const std::string& text)
{
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

// Round 3, row 7, column 2 gives "r3-7.2". The round makes a cell's text differ from one pass to
// the next, while row and column make it unique within a pass.
std::string CellText(int32 round, int32 row, int32 column)
{
    return "r" + std::to_string(round) + "-" + std::to_string(row) + "." + std::to_string(column);
}

// Holds one project with its records and one view of them. Copy and Select set up the clipboard
// and the target cells, and both must run before fUtils->PasteSelection() is timed.
class PasteFixture {
public:
    PasteFixture()
    {
        // An early return leaves fUtils null, which is what IsReady reports; fUtils is also the
        // last member set below.
        if (!fHost.Started()) return;
        fProject = InterfacePtr<ITBProject>(OpenTestProject(Text("Paste")), IID_ITBPROJECT);
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        std::vector<ITBFieldDefinition*> fields;
        // One more than kColumns: field 0 is the key and fields 1 to 5, "F1" to "F5", are the ones
        // written to.
        for (int32 f = 0; f <= kColumns; ++f) {
            auto* definition = new TBFieldDefinition;
            definition->SetName(Text(f ? "F" + std::to_string(f) : "Key"));
            definition->SetKeyField(f == 0 ? kTrue : kFalse);
            definitions->Append(definition);
            fields.push_back(definition);
        }
        for (int32 i = 0; i < kRecords; ++i) {
            auto* record = new TBRecord(Text(std::to_string(i)));
            for (int32 f = 0; f <= kColumns; ++f) {
                // The key holds the record's number. The other fields start as "x", which no
                // CellText equals, so even the first paste changes every cell.
                auto* field = new TBField(fields[static_cast<size_t>(f)]->GetName(), Text(f ? "x" : std::to_string(i)));
                field->SetFieldDefinition(fields[static_cast<size_t>(f)]);
                record->AddField(field);
            }
            record->SetIndex(i);
            records->Append(record);
        }
        fView = NewTestView(Text("Paste"));
        InterfacePtr<ITBDSVFieldViewList> columns(fView, IID_ITBDSVFIELDVIEWLIST);
        // The view's columns follow the order of the record's fields, so column c in Select and
        // GetFieldByIndex(c) in the bare loop mean the same cell.
        for (int32 f = 0; f <= kColumns; ++f) columns->Append(new TBDSVFieldView(fields[static_cast<size_t>(f)]->GetName()));
        InterfacePtr<ITBDSV>(fView, IID_ITBDSV)->Initialise(kFalse);
        fUtils = InterfacePtr<ITBDSVUtils>(fView, IID_ITBDSVUTILS);
    }
    ~PasteFixture()
    {
        fUtils = InterfacePtr<ITBDSVUtils>();
        fProject = InterfacePtr<ITBProject>();
    }

    bool IsReady() const { return fUtils != nullptr; }

    // A table of `rows` x 5 texts of `round` on the clipboard.
    bool Copy(int32 rows, int32 round)
    {
        DocumentBuilder builder;
        const UIDRef document = builder.Pages(1).TextFrame(0, PMRect(36, 36, 300, 300), "").Build();
        const UIDRef tableRef = TableAnchorUtils::CreateAnchoredTable(builder.GetStory(0), 0, rows, kColumns);
        InterfacePtr<ITableModel> table(tableRef, IID_ITABLEMODEL);
        InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
        if (!table || !story) return false;
        // Each cell's start is looked up just before its insertion, because the text put into
        // earlier cells shifts the later ones along the story.
        for (int32 r = 0; r < rows; ++r)
            for (int32 c = 0; c < kColumns; ++c) {
                int32 start = 0, length = 0;
                if (!TBTextUtils::GetTableCellStartLength(GridAddress(r, c), table.get(), start, length)) return false;
                TBTextUtils::InsertText(story.get(), Text(CellText(round, r, c)), start);
            }
        InterfacePtr<IClipboardController> clipboard(GetExecutionContextSession(), IID_ICLIPBOARDCONTROLLER);
        return clipboard && clipboard->CopyTable(tableRef, table->GetTotalArea()) == kSuccess && document != UIDRef::gNull;
    }

    // Selects rows 0 to rows - 1, both ends included, and columns 1 to 5. Column 0 is left out so
    // that the paste does not overwrite the keys.
    void Select(int32 rows)
    {
        InterfacePtr<ITBTableController> table(fView, IID_ITBTABLECONTROLLER);
        InterfacePtr<ITBDSV> view(fView, IID_ITBDSV);
        view->Select(0, rows - 1, nullptr);
        table->SetSelectedColumns(K2Vector<int32>{1, 2, 3, 4, 5});
    }

    // Bound by its initialiser before the constructor's body runs, which tests it first.
    BenchHost& fHost = ProgramHost("tz-bench-paste");
    InterfacePtr<ITBProject> fProject;
    UIDRef fView;
    InterfacePtr<ITBDSVUtils> fUtils;
};

ProgramHostKept<PasteFixture> gKept{"tz-bench-paste"};

PasteFixture& Fixture() { return gKept.Get(); }

double Seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

void BM_PasteAgainstUpdateFieldContent(benchmark::State& state)
{
    PasteFixture& f = Fixture();
    if (!f.IsReady()) return state.SkipWithError("the panel could not be made");
    const int32 rows = static_cast<int32>(state.range(0));
    InterfacePtr<ITBRecordList> records(f.fProject, IID_ITBRECORDLIST);
    // Summed separately because the benchmark's own time covers the paste and the bare loop
    // together; only these two sums tell them apart.
    double pasting = 0, bare = 0;
    int32 round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The paste takes the odd rounds and the bare loop the even ones: 1 and 2, then 3 and 4,
        // then 5 and 6. A run that starts again at 1 still finds other texts in the cells, as the
        // run before it ended on an even round.
        ++round;
        if (!f.Copy(rows, round)) return state.SkipWithError("the table could not be copied");
        f.Select(rows);
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        f.fUtils->PasteSelection();
        pasting += Seconds(start);
        state.PauseTiming();
        // The bare loop: the same cells take the texts of the next round.
        ++round;
        // Built while timing is paused, so that the bare loop's time holds no string formatting.
        // The order is row by row: the text for row 2, field 3 is at 2 * 5 + 2 = 12.
        std::vector<PMString> texts;
        texts.reserve(static_cast<size_t>(rows * kColumns));
        for (int32 r = 0; r < rows; ++r)
            for (int32 c = 0; c < kColumns; ++c) texts.push_back(Text(CellText(round, r, c)));
        state.ResumeTiming();
        start = std::chrono::steady_clock::now();
        size_t t = 0;
        for (int32 r = 0; r < rows; ++r) {
            ITBRecord* record = records->GetAt(static_cast<uint32>(r));
            // Starts at 1 to pass over the key field; t advances once per cell and so keeps step
            // with the order in which texts was filled.
            for (int32 c = 1; c <= kColumns; ++c)
                f.fProject->UpdateFieldContent(record, record->GetFieldByIndex(static_cast<int16>(c)), texts[t++]);
        }
        bare += Seconds(start);
    }
    // Cells written by each of the two sides over the whole run: 1,000 rows with 3 iterations make
    // 15,000.
    const double cells = static_cast<double>(rows) * kColumns * static_cast<double>(state.iterations());
    ITBRecord* last = records->GetAt(static_cast<uint32>(rows - 1));
    state.counters["paste ns/cell"] = pasting * 1e9 / cells;
    state.counters["bare ns/cell"] = bare * 1e9 / cells;
    state.counters["paste/bare"] = bare > 0 ? pasting / bare : 0;
    // Shows the last cell written by the bare loop as a check on the result: "r6-999.4" for 1,000
    // rows after 3 iterations, since field 5 takes the text of column 4.
    state.SetLabel(last->GetFieldByIndex(kColumns)->GetContent().GetUTF8String());
}
// The fixed iteration count bounds the untimed work, as each iteration builds a new document and
// fills a table of up to 50,000 cells.
BENCHMARK(BM_PasteAgainstUpdateFieldContent)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace PanelPasteBench
}  // namespace
