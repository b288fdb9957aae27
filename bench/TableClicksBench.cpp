// Clicks of a data source panel over 10,000 and 100,000 records of a File data source whose
// "Sizes" is tabular: a triple click selects the whole table, against the model selecting
// all its rows at once; a range click on an expand control opens "Sizes" under every record,
// against the row utilities opening it row by row. Both must grow with the rows, not faster.

#include "BenchSandbox.h"
#include "ITBCommands.h"
#include "ITBDSV.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBTableController.h"
#include "ITBTableRowUtils.h"
#include "ITBUITableController.h"
#include "TBID.h"
#include "TBTableRow.h"
#include "ITBUIPanelUtilities.h"
#include "ui/RsrcSpec.h"
#include "TBUIFieldExpansion.h"
#include "TBUITableCellEventHandler.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/HeadlessHost.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IEvent.h"
#include "ui/IPanelControlData.h"
#include "user/RangeProgressBar.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

extern "C" PlugIn* GetPlugIn();

namespace fs = std::filesystem;

namespace {

PMString Text(const std::string& text)
{
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

// One host per record count; the panel shows the records ungrouped, nothing open.
class ClicksHost {
public:
    static std::unique_ptr<ClicksHost>& Slot()
    {
        static std::unique_ptr<ClicksHost> current;
        return current;
    }
    static ClicksHost* For(int64_t records, benchmark::State& state)
    {
        std::unique_ptr<ClicksHost>& current = Slot();
        if (!current || current->fRecords != records) {
            current.reset();
            current.reset(new ClicksHost(records));
        }
        if (!current->fError.empty()) {
            state.SkipWithError(current->fError.c_str());
            return nullptr;
        }
        return current.get();
    }
    ~ClicksHost()
    {
        fPanel.reset();
        fModel = InterfacePtr<ITBTableController>();
        fController = InterfacePtr<ITBUITableController>();
        fProject = InterfacePtr<ITBProject>();
        fHost.reset();
    }

    IControlView* fTable = nullptr;

private:
    explicit ClicksHost(int64_t records)
        : fRecords(records), fSandbox("tz-table-clicks-bench-" + std::to_string(records))
    {
        const fs::path csv = fSandbox.Path() / "Items.csv";
        {
            std::ofstream out(csv);
            out << "Code,Name,Sizes\n";
            for (int64_t i = 0; i < records; ++i) out << i << ",Item " << i << ",S;10|M;12|L;14\n";
        }
        const auto folder = HeadlessHost::DefaultPlugInFolder();
        fHost = std::make_unique<HeadlessHost>(HeadlessHostOptions{
            fSandbox.Path(), {folder / "Tabrova Zodi.so", folder / "Tabrova Zodi File Provider.so"}, {GetPlugIn()}});
        if (fHost->Start() != kSuccess) {
            fError = "the host did not start: " + fHost->Summary();
            return;
        }
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        Utils<ITBCommands> commands;
        if (!manager || !commands) {
            fError = "the model plug-in is missing";
            return;
        }
        UIDRef project =
            manager->CreateProject(PMString("File"), PMString(), FileUtils::SysFileToPMString(IDFile(csv)));
        InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
        ITBFieldDefinition* sizes = definitions ? definitions->GetByName(Text("Sizes")) : nullptr;
        if (!sizes) {
            fError = "the data source was not made";
            return;
        }
        sizes->SetType(ITBFieldDefinition::kTabular);
        sizes->SetTabularSourceType(ITBFieldDefinition::kTabularSourceContent);
        sizes->SetTabularSourceFormat(ITBFieldDefinition::kTabularFormatDelimited);
        sizes->SetTabularRow(Text("|"));
        sizes->SetTabularColumn(Text(";"));
        InterfacePtr<ICommand> save(commands->QueryTBSaveProjectCmd(project, Text("Items"), kTrue));
        InterfacePtr<ICommand> make(save && commands->ProcessCommand(save, kFalse, nullptr) == kSuccess
                                        ? commands->QueryTBDSVNewBossCmd(project, Text("Items"), kFalse, kFalse)
                                        : nullptr);
        if (!make || commands->ProcessCommand(make, kFalse, nullptr) != kSuccess) {
            fError = "the view could not be made";
            return;
        }
        const UIDRef view = make->GetItemListReference().GetRef(0);
        InterfacePtr<ITBDSV>(view, IID_ITBDSV)->Initialise(kFalse);
        fPanel.reset(Utils<ITBUIPanelUtilities>()->CreatePanel(RsrcSpec("", kTBUIPluginID, kViewRsrcType, RsrcID(700)),
                                                              project, Text("Items"), kTrue));
        InterfacePtr<IPanelControlData> widgets(fPanel.get(), IID_IPANELCONTROLDATA);
        fTable = widgets ? widgets->FindWidget(WidgetID(0x8cc02)) : nullptr;
        fModel = InterfacePtr<ITBTableController>(view, IID_ITBTABLECONTROLLER);
        if (!fTable || !fModel) {
            fError = "the data source panel is not available";
            return;
        }
        fTable->ForceRedraw(nullptr, kTrue);
        fController = InterfacePtr<ITBUITableController>(fTable, IID_ITBUITABLECONTROLLER);
        fProject = InterfacePtr<ITBProject>(project, IID_ITBPROJECT);
    }

public:
    InterfacePtr<ITBTableController> fModel;
    InterfacePtr<ITBUITableController> fController;
    InterfacePtr<ITBProject> fProject;

private:
    int64_t fRecords;
    BenchSandbox fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
    InterfacePtr<IControlView> fPanel;
    std::string fError;
};

void BM_TripleClick(benchmark::State& state)
{
    ClicksHost* host = ClicksHost::For(state.range(0), state);
    if (!host) return;
    TBUITableCellEventHandler handler(host->fTable);
    const PMPoint at = host->fTable->ViewToGlobal(PMPoint(200, host->fModel->GetHeaderHeight() + 30));
    HostEvent event = HostEvent::Mouse(IEvent::kButtonTrplClk, at, 0, 3);
    for (auto _ : state) {
        host->fModel->SelectRow(-1, kFalse);
        handler.ButtonTrplClk(&event);
    }
    if (host->fModel->CountSelectedRows() != host->fModel->GetNumberOfRows()) state.SkipWithError("not every row");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TripleClick)->Arg(100000)->Unit(benchmark::kMillisecond);

// The baseline: the model's own selection of every row at once, with every column.
void BM_SetSelectedRowsBaseline(benchmark::State& state)
{
    ClicksHost* host = ClicksHost::For(state.range(0), state);
    if (!host) return;
    ITBTableController::RowList all;
    for (int32 i = 0; i < host->fModel->GetNumberOfRows(); ++i) all.push_back(host->fModel->GetRow(i));
    for (auto _ : state) {
        host->fModel->SelectRow(-1, kFalse);
        host->fModel->SetSelectedRows(all);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SetSelectedRowsBaseline)->Arg(100000)->Unit(benchmark::kMillisecond);

// A range click's run: "Sizes" opened under every record under a progress bar; closed
// again out of the timing.
void BM_RangeExpand(benchmark::State& state)
{
    ClicksHost* host = ClicksHost::For(state.range(0), state);
    if (!host) return;
    ITBField* field = host->fModel->GetRow(0)->GetRowRecord()->GetFieldByName(Text("Sizes"));
    for (auto _ : state) {
        {
            RangeProgressBar progress(PMString(), 0, host->fModel->GetNumberOfRows(), kFalse, kTrue, nullptr, 0);
            TBUIFieldExpansion::ToggleFieldInAllRows(host->fProject, host->fModel, field, kTrue, &progress);
        }
        state.PauseTiming();
        if (host->fModel->GetNumberOfRows() != 4 * state.range(0)) state.SkipWithError("not every row opened");
        TBUIFieldExpansion::ToggleFieldInAllRows(host->fProject, host->fModel, field, kFalse, nullptr);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RangeExpand)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The baseline: the row utilities' OpenField on the same rows, walked by index.
void BM_OpenFieldBaseline(benchmark::State& state)
{
    ClicksHost* host = ClicksHost::For(state.range(0), state);
    if (!host) return;
    Utils<ITBTableRowUtils> rows;
    ITBField* field = host->fModel->GetRow(0)->GetRowRecord()->GetFieldByName(Text("Sizes"));
    for (auto _ : state) {
        PMString message;
        for (int32 i = 0; TBTableRow* row = host->fModel->GetRow(i); i += 4) {
            ITBField* own = row->GetRowRecord()->GetFieldByName(field->GetName());
            rows->OpenField(host->fModel, row, host->fProject, own, message);
        }
        state.PauseTiming();
        TBUIFieldExpansion::ToggleFieldInAllRows(host->fProject, host->fModel, field, kFalse, nullptr);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenFieldBaseline)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The last host quits while the host's own singletons still live.
    ClicksHost::Slot().reset();
    return 0;
}
