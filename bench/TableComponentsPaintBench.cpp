// A data source panel over 1,000, 10,000 and 100,000 records of a File data source, scrolled
// to the middle with the tabular field of the five records there opened: each paint draws
// the tabular components of those the panel shows over their rows. A paint must cost the same whatever the record
// count. The user interface is linked in and the model plug-in loaded from its library, as
// the UI tests have them.

#include "BenchSandbox.h"
#include "ITBCommands.h"
#include "ITBDSV.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBTableComponent.h"
#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "TBComponentRow.h"
#include "TBID.h"
#include "ITBUIPanelUtilities.h"
#include "ui/RsrcSpec.h"
#include "TBUIFieldExpansion.h"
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
#include "ui/IPanelControlData.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

extern "C" PlugIn* GetPlugIn();

namespace fs = std::filesystem;

namespace {

constexpr int32 kOpened = 5;

PMString Text(const std::string& text)
{
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

// One host per record count: the records' "Sizes" (three rows of two cells) is tabular, the
// panel shows the middle with that field open under the records there.
class ComponentsHost {
public:
    static std::unique_ptr<ComponentsHost>& Slot()
    {
        static std::unique_ptr<ComponentsHost> current;
        return current;
    }
    static ComponentsHost* For(int64_t records, benchmark::State& state)
    {
        std::unique_ptr<ComponentsHost>& current = Slot();
        if (!current || current->fRecords != records) {
            current.reset();
            current.reset(new ComponentsHost(records));
        }
        if (!current->fError.empty()) {
            state.SkipWithError(current->fError.c_str());
            return nullptr;
        }
        return current.get();
    }
    ~ComponentsHost()
    {
        fPanel.reset();
        fModel = InterfacePtr<ITBTableController>();
        fHost.reset();
    }

    // The tabular components among the rows the panel shows.
    int32 VisibleComponents() const
    {
        int32 count = 0;
        for (int32 i = fModel->GetViewTopRow(); i < fModel->GetViewTopRow() + 16; ++i) {
            auto* row = static_cast<TBComponentRow*>(fModel->GetRow(i));
            if (!row || row->GetRowType() != TBTableRow::kUncountedRow || row->GetCells().empty()) continue;
            ITBTableComponent* component = row->GetCells()[0]->GetComponent();
            if (component && component->GetComponentType() == ITBTableComponent::kTabular) ++count;
        }
        return count / 3;
    }

    IControlView* fTable = nullptr;

private:
    explicit ComponentsHost(int64_t records)
        : fRecords(records), fSandbox("tz-components-paint-bench-" + std::to_string(records))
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
        // The records in the middle, each opened from the last down so that the rows of those
        // before keep their indexes.
        InterfacePtr<ITBProject> source(project, IID_ITBPROJECT);
        const int32 middle = static_cast<int32>(records / 2);
        for (int32 k = kOpened - 1; k >= 0; --k) {
            TBTableRow* row = fModel->GetRow(middle + k);
            ITBRecord* record = row ? row->GetRowRecord() : nullptr;
            if (!record || !TBUIFieldExpansion::ToggleFieldExpansion(
                               source, fModel.get(), row, record->GetFieldByName(Text("Sizes")), kTrue, nullptr)) {
                fError = "a record's tabular field did not open";
                return;
            }
        }
        InterfacePtr<ITBUITableController> controller(fTable, IID_ITBUITABLECONTROLLER);
        if (controller) controller->ScrollToRow(middle);
        fTable->ForceRedraw(nullptr, kTrue);
        if (VisibleComponents() < 3) {
            fError = "the panel does not show the opened fields:";
            for (int32 i = middle; i < middle + 16; ++i)
                if (TBTableRow* row = fModel->GetRow(i)) fError += " " + std::to_string(row->GetRowType());
            fError +=
                " of " + std::to_string(fModel->GetNumberOfRows()) + " top " + std::to_string(fModel->GetViewTopRow());
        }
    }

    int64_t fRecords;
    BenchSandbox fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
    InterfacePtr<IControlView> fPanel;
    InterfacePtr<ITBTableController> fModel;
    std::string fError;
};

void BM_ComponentsPaint(benchmark::State& state)
{
    ComponentsHost* host = ComponentsHost::For(state.range(0), state);
    if (!host) return;
    for (auto _ : state) host->fTable->ForceRedraw(nullptr, kTrue);
}
BENCHMARK(BM_ComponentsPaint)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The last host quits while the host's own singletons still live.
    ComponentsHost::Slot().reset();
    return 0;
}
