// The row options dialog (312) as the user works it, over a table of 4,000 rows placed in the
// front document: 400 or 4,000 rows selected, the dialog opened on a data source view, the
// record button and a delete option chosen, OK. The baseline BM_RowOptionsSuiteCalls makes
// the same suite calls in one command sequence. Targets: the dialog within 1.3x of the
// baseline at the same row count, and its time per row flat from 400 to 4,000. Each run
// switches the delete option, so that every OK changes every selected row.
// BM_RowOptionsDialogCancelled opens, fills and cancels the dialog: its fixed share.
// The XSL table dialog's preview of a 1,000- and a 4,000-row, 6-column result (the transform,
// the HTML table and the preview grid), against PopTable of the same markup alone: within 3x,
// linear in the rows.

#include "BenchHostTurn.h"
#include "BenchProductsView.h"
#include "BenchSandbox.h"
#include "ITBClassFactory.h"
#include "ITBDSV.h"
#include "ITBHTMLTable.h"
#include "ITBTablePopulationData.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "ITBTableAttrSuite.h"
#include "ITBTableController.h"
#include "ITBUIDialogs.h"
#include "base/GridArea.h"
#include "commands/CmdUtils.h"
#include "commands/ICommandHistory.h"
#include "commands/ICommandSequence.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/ISession.h"
#include "tables/TableUtils.h"
#include "testing/DocumentBuilder.h"
#include "testing/HeadlessHost.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IPanelControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/ScriptedDialogUser.h"
#include "user/DialogScript.h"
#include "user/HeadlessUser.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

extern "C" PlugIn* GetPlugIn();

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace TableOptionsDialogBench {

constexpr int32 kRowBenchRows = 4000;

bool RowBenchStep(IPMUnknown* panel, DialogStep::Kind kind, uint32 widget = 0)
{
    DialogStep step;
    step.fKind = kind;
    step.fWidget = WidgetID(widget);
    InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
    InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
    return ScriptedDialogUser::PerformStep(dialog.get(), step) != kFalse;
}

// The host with a small data source's view and the document's table, made once.
class RowBenchHost {
public:
    static std::unique_ptr<RowBenchHost>& Slot()
    {
        static std::unique_ptr<RowBenchHost> current;
        return current;
    }
    static RowBenchHost* Get(benchmark::State& state)
    {
        if (!Slot()) {
            EndKeptHost();
            Slot().reset(new RowBenchHost);
            KeptHostEnd() = [] { Slot().reset(); };
        }
        if (!Slot()->fError.empty()) {
            state.SkipWithError(Slot()->fError.c_str());
            return nullptr;
        }
        return Slot().get();
    }
    ~RowBenchHost() { fHost.reset(); }

    bool Select(int32 rows) const
    {
        return Utils<ISelectionUtils>()->SelectCells(fTable, GridArea(0, 0, rows, 3)) != kFalse;
    }
    // The delete option each run writes: 2 and 3 by turns.
    uint32 NextDeleteButton() { return (fRuns++ % 2 == 0) ? 0x8ccec : 0x8cced; }
    int32 DeleteOptionOf(uint32 button) const { return button == 0x8ccec ? 2 : 3; }

    // Opened, filled and cancelled: the dialog's cost without its OK.
    bool OpenAndCancel()
    {
        IDialog* dialog = Utils<ITBUIDialogs>()->CreateDialog(RsrcID(312));
        InterfacePtr<IUIDData> view(dialog ? dialog->GetDialogPanel() : nullptr, IID_IUIDDATA);
        if (!view) return false;
        view->Set(fView);
        bool cancelled = false;
        HeadlessUser::Get().QueueDialogCallback(
            312, [&](IPMUnknown* panel) { cancelled = RowBenchStep(panel, DialogStep::Kind::kCancel); });
        dialog->Open();
        dialog->WaitForDialog();
        HeadlessUser::Get().ClearRecord();
        return cancelled;
    }

    bool ThroughDialog(uint32 deleteButton)
    {
        IDialog* dialog = Utils<ITBUIDialogs>()->CreateDialog(RsrcID(312));
        InterfacePtr<IUIDData> view(dialog ? dialog->GetDialogPanel() : nullptr, IID_IUIDDATA);
        if (!view) return false;
        view->Set(fView);
        bool confirmed = false;
        HeadlessUser::Get().QueueDialogCallback(312, [&](IPMUnknown* panel) {
            RowBenchStep(panel, DialogStep::Kind::kCheck, 0x8ccb9);
            RowBenchStep(panel, DialogStep::Kind::kCheck, deleteButton);
            confirmed = RowBenchStep(panel, DialogStep::Kind::kOK);
        });
        dialog->Open();
        dialog->WaitForDialog();
        HeadlessUser::Get().ClearRecord();
        return confirmed;
    }

    // What the dialog's OK writes for a record body row, through the suite, in one sequence.
    bool SuiteCalls(int32 deleteOption) const
    {
        InterfacePtr<ITBTableAttrSuite> suite(Utils<ISelectionUtils>()->QueryActiveSuite<ITBTableAttrSuite>());
        if (!suite) return false;
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        bool ok = suite->SetAllowSingleInstanceRowOption(kFalse) == kSuccess;
        ok = ok && suite->SetPopulateWithRowOption(TBTableRowOptions::kPopulateWithRecord) == kSuccess;
        ok = ok && suite->SetGroupNameRowOption(PMString()) == kSuccess;
        ok = ok && suite->SetRowTypeRowOption(TBTableRowOptions::kRowTypeBody) == kSuccess;
        ok = ok && suite->SetDeleteRowOption(static_cast<ITBTableAttrSuite::eDeleteRowOption>(deleteOption)) ==
                       kSuccess;
        CmdUtils::EndCommandSequence(sequence);
        return ok;
    }
    // A source of `rows` records of six fields and the template that makes them a table.
    static PMString XSLSource(int32 rows)
    {
        std::string xml = "<rows>";
        for (int32 r = 0; r < rows; ++r) {
            xml += "<r>";
            for (int32 c = 0; c < 6; ++c) xml += "<f>v" + std::to_string(r) + "-" + std::to_string(c) + "</f>";
            xml += "</r>";
        }
        return PMString((xml + "</rows>").c_str(), PMString::kDontTranslateDuringCall);
    }
    static PMString XSLTemplate()
    {
        return PMString("<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                        "<xsl:template match=\"/\"><table><xsl:for-each select=\"rows/r\"><tr>"
                        "<xsl:for-each select=\"f\"><td><xsl:value-of select=\".\"/></td></xsl:for-each>"
                        "</tr></xsl:for-each></table></xsl:template></xsl:stylesheet>",
                        PMString::kDontTranslateDuringCall);
    }
    // The template dialog over the source, Preview, Cancel; the preview's row count.
    int32 ThroughPreview(const PMString& source)
    {
        int32 shown = -1;
        HeadlessUser::Get().QueueDialogCallback(404, [&](IPMUnknown* panel) {
            RowBenchStep(panel, DialogStep::Kind::kClick, 0x146c4b);
            InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
            InterfacePtr<ITBTableController> grid(widgets ? widgets->FindWidget(WidgetID(0x8cc02)) : nullptr,
                                                  IID_ITBTABLECONTROLLER);
            shown = grid ? grid->GetNumberOfRows() : -1;
            RowBenchStep(panel, DialogStep::Kind::kCancel);
        });
        PMString xsl = XSLTemplate();
        Utils<ITBUIDialogs>()->EditXSLText(source, xsl);
        HeadlessUser::Get().ClearRecord();
        return shown;
    }
    // The transformed markup, as the preview pops it.
    static PMString Transformed(const PMString& source)
    {
        InterfacePtr<ITBTablePopulationData> data(
            static_cast<ITBTablePopulationData*>(CreateObject(kTBTablePopulationDataBoss, IID_ITBTABLEPOPULATIONDATA)));
        PMString result, problem;
        if (!data) return result;
        data->GetHTMLTableSettings().fXSL = XSLTemplate();
        data->ApplyXSL(source, result, problem);
        return result;
    }

    // The undo history kept short, outside the timing.
    void Forget() const
    {
        InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
        if (history) history->DiscardHistory(fDocument);
    }

    std::string fError;

private:
    RowBenchHost() : fSandbox("tz-table-options-dialog-bench")
    {
        const auto folder = HeadlessHost::DefaultPlugInFolder();
        fHost = std::make_unique<HeadlessHost>(HeadlessHostOptions{
            fSandbox.Path(),
            {folder / "Tabrova Zodi.so", folder / "Tabrova Zodi File Provider.so", folder / "Tabrova Zodi XML Module.so"},
            {GetPlugIn()}});
        if (fHost->Start() != kSuccess) {
            fError = "the host did not start: " + fHost->Summary();
            return;
        }
        const fs::path csv = fSandbox.Path() / "rows.csv";
        {
            std::ofstream out(csv, std::ios::binary);
            out << "SKU,Name,Size\r\n";
            for (int32 r = 0; r < 10; ++r) out << "K" << r << ",N" << r << ",S\r\n";
        }
        fView = MakeProductsView(csv, fName, fError);
        if (!fView.GetDataBase()) return;
        InterfacePtr<ITBDSV>(fView, IID_ITBDSV)->Initialise(kFalse);
        DocumentBuilder builder;
        fDocument = builder.TextFrame(0, PMRect(36, 36, 576, 756), "").Build();
        fTable = TableUtils::CreateTable(builder.GetStory(0), kRowBenchRows, 3);
        if (!fTable.GetDataBase()) fError = "the table could not be made";
        HeadlessUser::Get().ClearRecord();
    }

    BenchSandbox fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
    PMString fName{"Rows Bench", PMString::kDontTranslateDuringCall};
    UIDRef fView;
    UIDRef fDocument;
    UIDRef fTable;
    int32 fRuns = 0;
};

void BM_RowOptionsDialog(benchmark::State& state)
{
    RowBenchHost* bench = RowBenchHost::Get(state);
    if (!bench || !bench->Select(static_cast<int32>(state.range(0))))
        return state.SkipWithError("the rows could not be selected");
    for (auto _ : state) {
        if (!bench->ThroughDialog(bench->NextDeleteButton())) return state.SkipWithError("the dialog refused its OK");
        state.PauseTiming();
        bench->Forget();
        state.ResumeTiming();
    }
    state.counters["per_row"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void BM_RowOptionsSuiteCalls(benchmark::State& state)
{
    RowBenchHost* bench = RowBenchHost::Get(state);
    if (!bench || !bench->Select(static_cast<int32>(state.range(0))))
        return state.SkipWithError("the rows could not be selected");
    for (auto _ : state) {
        if (!bench->SuiteCalls(bench->DeleteOptionOf(bench->NextDeleteButton())))
            return state.SkipWithError("a suite call failed");
        state.PauseTiming();
        bench->Forget();
        state.ResumeTiming();
    }
    state.counters["per_row"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void BM_XSLPreview(benchmark::State& state)
{
    RowBenchHost* bench = RowBenchHost::Get(state);
    if (!bench) return;
    const int32 rows = static_cast<int32>(state.range(0));
    const PMString source = RowBenchHost::XSLSource(rows);
    // The row benchmarks' selection of table rows has nothing to do with the template.
    Utils<ISelectionUtils>()->DeselectAll();
    for (auto _ : state)
        if (bench->ThroughPreview(source) != rows) return state.SkipWithError("the preview did not show every row");
}

void BM_XSLPopTable(benchmark::State& state)
{
    RowBenchHost* bench = RowBenchHost::Get(state);
    if (!bench) return;
    const int32 rows = static_cast<int32>(state.range(0));
    const PMString markup = RowBenchHost::Transformed(RowBenchHost::XSLSource(rows));
    Utils<ITBClassFactory> factory;
    for (auto _ : state) {
        TBRefCountedPtr<ITBHTMLTable> table(factory->NewHTMLTable(), kTrue);
        if (!table || table->PopTable(markup, kTrue) != 1 || table->GetRowCount() != rows)
            return state.SkipWithError("the markup did not make the table");
    }
}

// Where the dialog's time beyond the suite calls goes: opening, filling and closing it.
void BM_RowOptionsDialogCancelled(benchmark::State& state)
{
    RowBenchHost* bench = RowBenchHost::Get(state);
    if (!bench || !bench->Select(static_cast<int32>(state.range(0))))
        return state.SkipWithError("the rows could not be selected");
    for (auto _ : state)
        if (!bench->OpenAndCancel()) return state.SkipWithError("the dialog did not cancel");
}

BENCHMARK(BM_RowOptionsDialogCancelled)->Arg(400)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RowOptionsSuiteCalls)->Arg(400)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RowOptionsDialog)->Arg(400)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_XSLPopTable)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_XSLPreview)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace TableOptionsDialogBench
}  // namespace
