/*
 * Builds a headless host around a sandboxed data file, makes and saves a data source from it, and
 * opens a painted panel for each requested view. One static slot holds the current host;
 * benchmarks reach it through For, which reuses it while owner and key stay the same and replaces
 * it otherwise. Construction reports a failed step as text in fError instead of throwing it, and
 * For turns that text into a skipped benchmark. A separate table of release callbacks, keyed by
 * owner, lets End drop objects kept by benchmarks while the host they came from is still alive.
 */
#include "PanelBenchHost.h"

#include "ITBCommands.h"
#include "ITBDSV.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBField.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "ITBProjectManager.h"
#include "ITBTableControllerAccess.h"
#include "ITBUIPanelUtilities.h"
#include "ProductFile.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/ICommand.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "testing/HeadlessHost.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"

#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

// Marks the text as not to be translated, so view names, separators and key lists are taken
// literally and not looked up as string keys.
PMString PanelBenchText(const std::string& text)
{
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

// Returned by reference so that For and End can replace or empty the one slot.
std::unique_ptr<PanelBenchHost>& PanelBenchSlot()
{
    static std::unique_ptr<PanelBenchHost> host;
    return host;
}

}  // namespace

std::vector<fs::path> PanelBenchSetup::ModelLibraries()
{
    const fs::path folder = HeadlessHost::DefaultPlugInFolder();
    return {folder / "Tabrova Zodi.so", folder / "Tabrova Zodi File Provider.so"};
}

std::vector<fs::path> PanelBenchSetup::AllLibraries()
{
    return HeadlessHost::DefaultPlugInLibraries();
}

// The record count becomes part of the sandbox name: "x" with 1000 records gives "x-1000".
// Libraries and plug-ins are left unset, for the caller to fill in.
PanelBenchSetup PanelBenchSetup::Products(const std::string& sandbox, int64_t records)
{
    PanelBenchSetup setup;
    setup.fSandbox = sandbox + "-" + std::to_string(records);
    setup.fCopyFrom = GeneratedProductFile(records);
    setup.fKeyFields = "SKU";
    return setup;
}

// Returns false when the project has no field list, record list or "Price" field. An empty record
// list counts as success. Each record must have a "Price" field, because the lookup's result is
// used directly.
bool PanelBenchSetup::PricesAsNumbers(const UIDRef& project)
{
    InterfacePtr<ITBFieldDefinitionList> fields(project, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> list(project, IID_ITBRECORDLIST);
    ITBFieldDefinition* price = fields ? fields->GetByName(PMString("Price")) : nullptr;
    if (!price || !list) return false;
    price->SetType(ITBFieldDefinition::kNumeric);
    // The records already exist when the type changes, so the formatted content of each one is
    // made again under the numeric type.
    for (int32 i = 0; i < list->Length(); ++i)
        list->GetAt(i)->GetFieldByName(PMString("Price"))->CreateFormattedContent(list->GetAt(i));
    return true;
}

PanelBenchSetup PanelBenchSetup::TabularItems(const std::string& sandbox, int64_t records)
{
    PanelBenchSetup setup;
    setup.fSandbox = sandbox + "-" + std::to_string(records);
    setup.fFileName = "Items.csv";
    // Captures the count by value, since the function runs in the host's constructor, after this
    // one has returned. With one record the file holds the header and "0,Item 0,S;10|M;12|L;14".
    setup.fWrite = [records](std::ostream& out) {
        out << "Code,Name,Sizes\n";
        for (int64_t i = 0; i < records; ++i) out << i << ",Item " << i << ",S;10|M;12|L;14\n";
    };
    // Set as fPrepare, so the field is already tabular when the project is saved and its view is
    // made.
    setup.fPrepare = [](const UIDRef& project) {
        InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
        ITBFieldDefinition* sizes = definitions ? definitions->GetByName(PanelBenchText("Sizes")) : nullptr;
        if (!sizes) return false;
        sizes->SetType(ITBFieldDefinition::kTabular);
        sizes->SetTabularSourceType(ITBFieldDefinition::kTabularSourceContent);
        sizes->SetTabularSourceFormat(ITBFieldDefinition::kTabularFormatDelimited);
        // Rows are split before cells: "S;10|M;12|L;14" gives "S;10", "M;12" and "L;14", and the
        // first of these gives the cells "S" and "10".
        sizes->SetTabularRow(PanelBenchText("|"));
        sizes->SetTabularColumn(PanelBenchText(";"));
        return true;
    };
    setup.fViews = {"Items"};
    return setup;
}

namespace {

// A function's static and not a global, so a PanelBenchRelease constructed during static
// initialisation of another source finds the map ready, whatever the order of the sources.
std::map<std::string, std::function<void()>>& PanelBenchReleases()
{
    static std::map<std::string, std::function<void()>> releases;
    return releases;
}

}  // namespace

// The owner must be the same string that is passed to For. A second registration under one owner
// replaces the first.
PanelBenchRelease::PanelBenchRelease(const std::string& owner, std::function<void()> release)
{
    PanelBenchReleases()[owner] = std::move(release);
}

// The benchmark library may call a benchmark function several times while it settles the iteration
// count; a matching owner and key returns the same host, so the data source is not built again.
// Going from key 10000 to 100000 builds a new one.
PanelBenchHost* PanelBenchHost::For(const std::string& owner, int64_t key,
                                    const std::function<PanelBenchSetup(int64_t)>& setup, benchmark::State& state)
{
    std::unique_ptr<PanelBenchHost>& current = PanelBenchSlot();
    if (current && current->fOwner != owner) End();
    if (!current || current->fKey != key) {
        // One host at a time: the last one quits before the next one starts.
        current.reset();
        current = std::make_unique<PanelBenchHost>(setup(key));
        current->fOwner = owner;
        current->fKey = key;
    }
    // A host that failed stays in the slot with its owner and key, so later calls for the same
    // pair skip with the same reason instead of repeating a slow set-up.
    if (!current->fError.empty()) {
        state.SkipWithError(current->fError.c_str());
        return nullptr;
    }
    return current.get();
}

// Does nothing when the slot is empty, so it can be called again. The release callback runs first
// because it may drop references that need a living host.
void PanelBenchHost::End()
{
    std::unique_ptr<PanelBenchHost>& current = PanelBenchSlot();
    if (!current) return;
    const auto release = PanelBenchReleases().find(current->fOwner);
    if (release != PanelBenchReleases().end() && release->second) release->second();
    current.reset();
}

// The steps depend on each other: the file must exist before the project is created, and the
// project must be saved before its views are made. A failure returns early with fError set,
// leaving a partly built object that For does not hand out.
PanelBenchHost::PanelBenchHost(const PanelBenchSetup& setup) : fSandbox(setup.fSandbox)
{
    // Creates the sandbox folder too, if needed, as the parent of the workspace.
    fs::create_directories(fSandbox.Path() / "Workspace");
    const fs::path data = fSandbox.Path() / setup.fFileName;
    if (!setup.fCopyFrom.empty()) {
        // This overload throws if the target already exists, so the sandbox must not hold a file
        // of that name yet.
        fs::copy_file(setup.fCopyFrom, data);
    } else if (setup.fWrite) {
        // The stream closes at the end of this block, so the contents are flushed before the
        // project reads the file.
        std::ofstream out(data, std::ios::binary);
        setup.fWrite(out);
    }
    fHost = std::make_unique<HeadlessHost>(HeadlessHostOptions{fSandbox.Path(), setup.fLibraries, setup.fPlugIns});
    if (fHost->Start() != kSuccess) {
        fError = "the host did not start: " + fHost->Summary();
        return;
    }
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    InterfacePtr<ITBPreferenceManager> settings(
        static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    Utils<ITBCommands> commands;
    Utils<ITBUIPanelUtilities> panels;
    if (!preferences || !settings || !manager || !commands) {
        fError = "the model plug-in is missing";
        return;
    }
    if (!panels) {
        fError = "the user interface plug-in is missing";
        return;
    }
    if (setup.fViews.empty()) {
        fError = "no view asked for";
        return;
    }
    // The project home and the key fields are set before CreateProject, so that they are in place
    // when the project is made.
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox.Path() / "Workspace")));
    if (!setup.fKeyFields.empty())
        settings->SetKeyValue(PMString("KeyFields"), PanelBenchText(setup.fKeyFields), PMString("File"), kFalse);
    fProject = manager->CreateProject(PMString("File"), PMString(), FileUtils::SysFileToPMString(IDFile(data)));
    if (!fProject.GetDataBase()) {
        fError = "the data source was not made";
        return;
    }
    if (setup.fPrepare && !setup.fPrepare(fProject)) {
        Fail("the data source could not be prepared");
        return;
    }
    InterfacePtr<ICommand> save(
        commands->QueryTBSaveProjectCmd(fProject, PanelBenchText(setup.fViews.front()), setup.fKeyFields.empty()));
    if (!save || commands->ProcessCommand(save, kFalse, nullptr) != kSuccess) {
        fError = "the data source could not be saved";
        return;
    }
    if (setup.fPrepareSaved && !setup.fPrepareSaved(fProject)) {
        Fail("the saved data source could not be prepared");
        return;
    }
    // Sized once up front, so the reference passed to MakePanel stays valid while the panels are
    // filled.
    fPanels.resize(setup.fViews.size());
    for (size_t i = 0; i < setup.fViews.size(); ++i)
        if (!MakePanel(setup.fViews[i], fPanels[i])) return;
}

// Fills the panel in stages, each needing the one before: view, panel, table widget, controller,
// then model. On false, fError names the view and the panel may be half filled.
bool PanelBenchHost::MakePanel(const std::string& name, Panel& panel)
{
    Utils<ITBCommands> commands;
    // With its open-panel flag, as the user's new view: the view list gives it its panel.
    InterfacePtr<ICommand> make(commands->QueryTBDSVNewBossCmd(fProject, PanelBenchText(name), kFalse, kTrue));
    if (!make || commands->ProcessCommand(make, kFalse, nullptr) != kSuccess) {
        fError = "the view \"" + name + "\" could not be made";
        return false;
    }
    panel.fView = make->GetItemListReference().GetRef(0);
    ActionID action;
    WidgetID widget;
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IPanelMgr> manager(application, IID_IPANELMGR);
    if (!manager || !Utils<ITBUIPanelUtilities>()->FindPanelOfView(panel.fView, action, widget)) {
        fError = "the view \"" + name + "\" got no panel";
        return false;
    }
    panel.fPanel = manager->GetPanelFromWidgetID(widget);
    InterfacePtr<IPanelControlData> widgets(panel.fPanel, IID_IPANELCONTROLDATA);
    panel.fTable = widgets ? widgets->FindWidget(ITBUITableController::kTableWidgetID) : nullptr;
    panel.fController = InterfacePtr<ITBUITableController>(panel.fTable, IID_ITBUITABLECONTROLLER);
    panel.fUtils = InterfacePtr<ITBDSVUtils>(panel.fView, IID_ITBDSVUTILS);
    // Also catches a missing panel or table widget, since a null fTable leaves the controller
    // null; the redraws below rely on this.
    if (!panel.fController || !panel.fUtils) {
        fError = "the panel of \"" + name + "\" has no table";
        return false;
    }
    InterfacePtr<ITBDSV>(panel.fView, IID_ITBDSV)->Initialise(kFalse);
    // The first paint starts the view; the second fits its rows to the frame.
    panel.fTable->ForceRedraw(nullptr, kTrue);
    panel.fTable->ForceRedraw(nullptr, kTrue);
    // The table controller is fetched after the redraws because the first one starts the view.
    InterfacePtr<ITBTableControllerAccess> access(panel.fTable, IID_ITBTABLECONTROLLERACCESS);
    panel.fModel.reset(access ? access->QueryTableController() : nullptr);
    if (!panel.fModel) {
        fError = "the panel of \"" + name + "\" shows no rows";
        return false;
    }
    return true;
}

// Defined here, where HeadlessHost is a complete type, as deleting it through the unique_ptr
// requires. The sandbox member is destroyed after this body, so it outlasts the host.
PanelBenchHost::~PanelBenchHost()
{
    // What the benchmarks hold of the host goes before it.
    fPanels.clear();
    fHost.reset();
}

// Throws std::out_of_range for an index without a panel.
void PanelBenchHost::Paint(size_t index) const
{
    fPanels.at(index).fTable->ForceRedraw(nullptr, kTrue);
}

// Leftover arguments return 1 before a benchmark runs. Skipped benchmarks do not change the
// result, which is still 0.
int RunPanelBenchmarks(int argc, char** argv, const std::function<void()>& beforeEnd)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    // Runs before End, while objects the program still holds can be released against a living
    // host.
    if (beforeEnd) beforeEnd();
    PanelBenchHost::End();
    benchmark::Shutdown();
    return 0;
}
