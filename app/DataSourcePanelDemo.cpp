#include "DataSourcePanelDemo.h"

#include "CatalogueProject.h"
#include "HostRun.h"
#include "ITBDSV.h"
#include "ITBUITableController.h"
#include "ListedView.h"
#include "base/FileUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "testing/HeadlessHost.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDialogMgr.h"
#include "ui/IPanelControlData.h"
#include "ui/ITextControlData.h"
#include "ui/RsrcSpec.h"
#include "ui/UIDumper.h"

#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr PluginID kUIPluginID{0x8cc00};
constexpr RsrcID kPanelRsrc{700};

// The texts of the table's last draw, by baseline from the top: the header first.
std::map<double, std::vector<std::string>> DrawnTexts(const std::string& dump)
{
    std::map<double, std::vector<std::string>> lines;
    std::istringstream in(dump);
    bool inTable = false;
    for (std::string line; std::getline(in, line);) {
        const auto start = line.find_first_not_of(' ');
        if (start == std::string::npos) continue;
        line = line.substr(start);
        if (line.rfind("draw ", 0) == 0) inTable = line.rfind("draw 0x8cc02", 0) == 0;
        if (!inTable || line.rfind("text ", 0) != 0) continue;
        std::istringstream words(line.substr(5));
        double x = 0, y = 0;
        words >> x >> y;
        const auto quote = line.find('"');
        if (quote == std::string::npos) continue;
        lines[y].push_back(line.substr(quote + 1, line.size() - quote - 2));
    }
    return lines;
}

}  // namespace

bool ShowDataSourcePanel(std::int32_t first, std::int32_t rows, std::ostream& out)
{
    ListedView view(kCatalogue);
    InterfacePtr<ITBDSV> dsv = view.Part<ITBDSV>();
    if (!dsv) {
        out << "The catalogue's data source view could not be made.\n";
        return false;
    }
    dsv->Initialise(kFalse);
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
    InterfacePtr<IDialog> panel(
        dialogs ? dialogs->CreateNewDialog(RsrcSpec("", kUIPluginID, kViewRsrcType, kPanelRsrc), IDialog::kModeless)
                : nullptr);
    if (panel) panel->AddRef();
    InterfacePtr<IPanelControlData> widgets(panel ? panel->GetDialogPanel() : nullptr, IID_IPANELCONTROLDATA);
    IControlView* table = widgets ? widgets->FindWidget(ITBUITableController::kTableWidgetID) : nullptr;
    InterfacePtr<ITextControlData> name(table, IID_ITEXTCONTROLDATA);
    InterfacePtr<ITBUITableController> controller(table, IID_ITBUITABLECONTROLLER);
    if (!name || !controller) {
        out << "The data source panel is not available.\n";
        return false;
    }
    // The table finds its view by this name.
    name->SetString(kCatalogue, kFalse, kFalse);
    panel->Open();
    table->ForceRedraw(nullptr, kTrue);
    if (first > 0) {
        controller->ScrollToRow(first);
        controller->ViewScrolled(nullptr, nullptr, nullptr);
    }
    const auto texts = DrawnTexts(UIDumper::DumpWindows());
    out << "The catalogue's panel, from row " << first << ":\n";
    std::int32_t printed = -1;
    for (const auto& [baseline, cells] : texts) {
        if (printed >= rows) break;
        out << (printed < 0 ? "  columns: " : "  ");
        for (size_t i = 0; i < cells.size(); ++i) out << (i ? " | " : "") << cells[i];
        out << "\n";
        ++printed;
    }
    panel->Close();
    return true;
}

int RunPanelJob(const std::filesystem::path& example, std::int32_t first, const JobOptions& options,
                std::ostream& out)
{
    if (!std::filesystem::exists(example / "products.csv")) {
        out << "No products.csv in " << example.string() << "\n";
        return 1;
    }
    auto host = StartHostForJob(options, out);
    if (!host->IsRunning()) return 1;
    host->RunIdle();
    const std::filesystem::path workspace = FileUtils::GetSandboxRoot().GetPath() / "Workspace";
    std::error_code copyError;
    std::filesystem::create_directories(workspace, copyError);
    std::filesystem::copy_file(example / "products.csv", workspace / "products.csv",
                               std::filesystem::copy_options::overwrite_existing, copyError);
    CatalogueLines lines;
    if (copyError || !UseWorkspace(workspace, out) || !CreateCatalogue(workspace / "products.csv", lines, out))
        return 1;
    const bool shown = ShowDataSourcePanel(first, 1000, out);
    host->Quit();
    return shown ? 0 : 1;
}
