/*
 * Builds a two-page document whose versions come from the example's versions.csv, shows the
 * versions panel over it, runs the queued user lines and prints the panel's state as text.
 * RunVersionsJob drives it in a fixed order: host, data source, document, panel, script, picture,
 * quit. The document has to be in front before anything is printed, because PrintVersionsPanel
 * takes the versions, layers and undo steps from the front document and not from an argument. The
 * tables' texts come from the window dump, which VersionsTableTexts parses into rows after a
 * forced redraw of the table.
 */
#include "VersionsPanelDemo.h"

#include "CatalogueProject.h"
#include "DataSourcePanelDemo.h"
#include "DemoText.h"
#include "HostRun.h"
#include "VersionsDemo.h"

#include "ITBLayoutUtils.h"
#include "ITBPaginationOptions.h"
#include "ITBTableController.h"
#include "ITBVersionData.h"
#include "TBUIID.h"

#include "commands/ICommandHistory.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "base/PMRect.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"
#include "ui/ScriptedDialogUser.h"
#include "ui/ScriptedPanelUser.h"
#include "ui/UIDumper.h"
#include "ui/WindowPicture.h"
#include "user/HeadlessUser.h"

#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Gives the caller a reference of its own, from QueryInterface, so the result belongs in an
// InterfacePtr that releases it. Null when there is no session or no application.
IPanelMgr* QueryVersionsPanelManager()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    return application ? static_cast<IPanelMgr*>(application->QueryInterface(IID_IPANELMGR)) : nullptr;
}

// Looks the panel up anew on each call, so no widget pointer is kept between script lines. The
// result is not a counted reference. Null when the panel manager, the panel or the widget cannot
// be found.
IControlView* VersionsPanelWidget(const WidgetID& id)
{
    InterfacePtr<IPanelMgr> panels(QueryVersionsPanelManager());
    IControlView* panel = panels ? panels->GetPanelFromWidgetID(kTBUIVersionsPanelWidgetID) : nullptr;
    // The panel is the root of the search and not one of its own children, so its own ID is
    // answered before the search.
    if (id == kTBUIVersionsPanelWidgetID) return panel;
    InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
    return widgets ? widgets->FindWidget(id, 9999) : nullptr;
}

}  // namespace

// Groups the texts one widget drew by their baseline, keyed by y so that the map yields the rows
// from top to bottom; within a row the texts keep the order they were drawn in. Only texts with
// exactly the same y share a row. For example, the dump line: text 210 85 "DE" adds the pair 210
// and DE to the row 85. The coordinates stay those of the dump.
std::map<double, std::vector<std::pair<double, std::string>>> VersionsTableTexts(const std::string& dump,
                                                                                 const std::string& widget)
{
    std::map<double, std::vector<std::pair<double, std::string>>> rows;
    std::istringstream in(dump);
    // True while the lines read belong to the wanted widget. The dump is flat text, so this flag
    // is what ties a text line to the draw line before it.
    bool inTable = false;
    for (std::string line; std::getline(in, line);) {
        const auto start = line.find_first_not_of(' ');
        if (start == std::string::npos) continue;
        line = line.substr(start);
        // A new window ends the table, so texts at the head of the next window are not counted in.
        if (line.rfind("window ", 0) == 0) inTable = false;
        // Every draw line decides afresh: the wanted widget's turns the flag on, another widget's
        // turns it off. Whatever follows the ID on the line is ignored.
        if (line.rfind("draw ", 0) == 0) inTable = line.rfind("draw " + widget, 0) == 0;
        if (!inTable || line.rfind("text ", 0) != 0) continue;
        std::istringstream words(line.substr(5));
        double x = 0, y = 0;
        words >> x >> y;
        const auto quote = line.find('"');
        if (quote == std::string::npos) continue;
        // The 2 takes off the opening quote and the closing one, which has to be the line's last
        // character. With the quote at 12 in a line of 16 characters, two are kept, from 13 on.
        rows[y].emplace_back(x, line.substr(quote + 1, line.size() - quote - 2));
    }
    return rows;
}

namespace {

// The texts in the table's own coordinates, where the pointer lines click.
void PrintVersionsTable(IControlView* table, const std::string& widget, const char* title, std::ostream& out)
{
    // The box is taken off each position: with the table at left 10 and top 50, a text at x 210
    // and y 85 prints as 200 in row 35.
    const PMRect box = table->GetBBox();
    const double left = ToDouble(box.Left()), top = ToDouble(box.Top());
    const auto rows = VersionsTableTexts(UIDumper::DumpWindows(), widget);
    out << "  " << title << ":" << (rows.empty() ? " none" : "") << "\n";
    for (const auto& [baseline, cells] : rows) {
        out << "    y " << baseline - top << ":";
        for (const auto& [x, text] : cells) out << " " << x - left << " \"" << text << "\"";
        out << "\n";
    }
}

// DE and FR give "DE FR"; an empty list gives "none", so the printed line still says something
// after its colon.
std::string JoinedNames(const K2Vector<PMString>& names)
{
    std::string text;
    for (const PMString& name : names) text += (text.empty() ? "" : " ") + name.GetUTF8String();
    return text.empty() ? std::string("none") : text;
}

// What the panel and the front document's versions show now: the versions table's and the
// errors table's drawn texts, the sprites over the table, each version with its layer's
// state, the slots and their selection, and the document's undo steps.
void PrintVersionsPanel(std::ostream& out)
{
    IControlView* table = VersionsPanelWidget(kTBUIVersionsTableWidgetID);
    IControlView* errors = VersionsPanelWidget(kTBUIVersionsErrorsTableWidgetID);
    if (!table) {
        out << "  the versions panel is not there\n";
        return;
    }
    // The window's last draw holds one pass: each table is drawn and read on its own.
    table->ForceRedraw(nullptr, kTrue);
    PrintVersionsTable(table, "0x8cc02", "versions table", out);
    // A hidden errors table leaves no line at all, whereas a visible one without texts prints
    // "none".
    if (errors && errors->IsVisible()) {
        errors->ForceRedraw(nullptr, kTrue);
        PrintVersionsTable(errors, "0xa4273", "errors table", out);
    }
    InterfacePtr<ITBTableController> model(table, IID_ITBTABLECONTROLLER);
    if (model)
        out << "  sprites: " << model->GetSprites().Length() << ", overlays: " << model->GetOverlaySprites().Length()
            << "\n";
    const UIDRef document = DocumentManager::Get().GetFrontDocument();
    InterfacePtr<ITBVersionData> versions(document, IID_ITBVERSIONDATA);
    if (!versions) {
        out << "  no document in front\n";
        return;
    }
    Utils<ITBLayoutUtils> layout;
    PMString activeLayer;
    layout->GetActiveLayerName(document, activeLayer);
    out << "  versions:";
    for (const ITBVersionData::Version& version : versions->GetVersionList()) {
        bool16 shown = kFalse;
        // The version's name is also looked up as a layer name. The result tells whether that
        // layer exists, and `shown` is read only when it does.
        const bool layer = layout->LayerVisible(document, version.fName, shown);
        out << " " << version.fName.GetUTF8String() << (version.fActive ? " active" : " inactive")
            << (!layer ? " no layer" : shown ? " shown" : " hidden") << ";";
    }
    out << " active layer " << activeLayer.GetUTF8String() << "\n";
    out << "  slots: " << JoinedNames(versions->GetSlotNames())
        << "; selected slots: " << JoinedNames(versions->GetSelectedSlots())
        << "; selected versions: " << JoinedNames(versions->GetSelectedVersions()) << "\n";
    InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    out << "  undo steps: " << (history ? history->CountUndoSteps(document) : 0) << "\n";
}

// The front document of the job: two pages with the layers DE and FR, and unless
// unconfigured its versions from "Market Versions" on the fields Page and Position, the
// common layer on.
UIDRef MakeVersionsDocument(const VersionsJobOptions& options, std::ostream& out)
{
    DocumentBuilder builder;
    builder.Name("Market Versions").Pages(2);
    const UIDRef document = builder.Build();
    InterfacePtr<ITBVersionData> versions(document, IID_ITBVERSIONDATA);
    Utils<ITBLayoutUtils> layout;
    if (!versions || !layout) {
        out << "The versions document could not be made.\n";
        return UIDRef::gNull;
    }
    // The layers carry the version names, since the panel's report finds a version's layer by its
    // name.
    for (const char* layer : {"DE", "FR"}) layout->CreateNewLayer(document, Plain(layer), nullptr);
    DocumentManager::Get().SetFrontDocument(document);
    // Leaves before any version setting is made, so the panel meets a document with layers but no
    // data source.
    if (options.fUnconfigured) {
        out << "The document \"Market Versions\" in front, its versions not set up.\n";
        return document;
    }
    versions->SetDataSourceName(Plain(kMarketVersions));
    versions->SetVersionField(Plain("Version"));
    // The same two columns serve both methods: frame-based takes them as the page and position
    // fields, field-based as the fields common to the versions.
    if (options.fFrameBased) {
        versions->SetVersioningMethod(ITBVersionData::kFrameBased);
        versions->SetPageField(Plain("Page"));
        versions->SetPositionField(Plain("Position"));
    } else {
        versions->SetVersioningMethod(ITBVersionData::kFieldBased);
        versions->SetCommonFieldNames({Plain("Page"), Plain("Position")});
    }
    versions->SetCommonLayerEnabled(kTrue);
    // Comes after all the settings, because the refresh works from them, and GetDataError is asked
    // right after it to learn how it went.
    versions->Process_RefreshInternalData();
    PMString error;
    if (versions->GetDataError(&error)) {
        out << "The versions could not be refreshed from versions.csv: " << error.GetUTF8String() << "\n";
        // The null reference is what the caller tests through GetDataBase, and it ends the job
        // with status 1.
        return UIDRef::gNull;
    }
    out << "The document \"Market Versions\" in front, its versions " << (options.fFrameBased ? "frame" : "field")
        << "-based on Page and Position from \"" << kMarketVersions << "\".\n";
    return document;
}

}  // namespace

int RunVersionsJob(const std::filesystem::path& example, const JobOptions& options, const PictureOptions& pictures,
                   const VersionsJobOptions& versionsOptions, std::ostream& out)
{
    const std::filesystem::path csv = example / "versions.csv";
    // Tested before the host starts, so a wrong example folder costs no start-up.
    if (!std::filesystem::is_regular_file(csv)) {
        out << "No versions.csv in " << example.string() << "\n";
        return 1;
    }
    auto host = StartHostForJob(options, out);
    if (!host->IsRunning()) return 1;
    host->RunIdle();
    const std::filesystem::path copy = UseSandboxWorkspaceWith(csv, "versions.csv", out);
    // An empty path means the workspace could not be set up; the data source is then not tried and
    // the null reference takes the same way out as a failed one.
    const UIDRef project = copy.empty() ? UIDRef::gNull : MakeVersionsDataSource(example, copy.parent_path(), out);
    if (!project.GetDataBase()) return 1;
    {
        // The versions' frames are paginated by the data source's rules, as the example's are.
        InterfacePtr<ITBPaginationOptions> pagination(project, IID_ITBPAGINATIONOPTIONS);
        if (pagination) pagination->SetPaginationType(static_cast<ITBPaginationOptions::ePaginationType>(1));
    }
    out << "Data source \"" << kMarketVersions << "\" made from versions.csv\n";
    const UIDRef document = MakeVersionsDocument(versionsOptions, out);
    if (!document.GetDataBase()) return 1;
    host->RunIdle();
    bool panelShown = false;
    {
        // Released before the host quits, as every interface the job holds.
        InterfacePtr<IPanelMgr> panels(QueryVersionsPanelManager());
        // Being shown is not enough: the table must be found too, as the script and the picture
        // both work on it.
        panelShown = panels && panels->ShowPanelByWidgetID(kTBUIVersionsPanelWidgetID, kTrue) == kSuccess &&
                     VersionsPanelWidget(kTBUIVersionsTableWidgetID);
    }
    if (!panelShown) {
        out << "The versions panel could not be shown.\n";
        return 1;
    }
    host->RunIdle();
    out << "The versions panel:\n";
    PrintVersionsPanel(out);

    // Runs after each script line. Refused lines are passed over, and only the panel, menu, undo
    // and hold verbs print the panel again; other lines run without a report.
    HeadlessUser::Get().SetLineListener([&out](const HeadlessUser::LineRun& run) {
        if (!run.fRefusal.empty() ||
            (run.fVerb != "panel" && run.fVerb != "menu" && run.fVerb != "undo" && run.fVerb != "hold"))
            return;
        out << "After line " << run.fLine << " (" << run.fText << "):\n";
        PrintVersionsPanel(out);
    });
    ScriptedDialogUser::SetDialogListener(
        [&out](IDialog* dialog, ScriptedDialogUser::DialogMoment moment, const std::string& shown) {
            PrintDialogShown(dialog, moment, shown, out);
        });
    std::string refused;
    const bool ran = ScriptedPanelUser::RunQueued(refused, VersionsPanelWidget(kTBUIVersionsTableWidgetID)) != kFalse;
    // Both listeners hold `out` by reference, so they are taken off as soon as the script ends,
    // before either way out of the function.
    HeadlessUser::Get().SetLineListener({});
    ScriptedDialogUser::SetDialogListener({});
    if (!ran) {
        out << "The script stopped at " << refused << "\n";
        host->Quit();
        return 1;
    }
    // Printed even if the last line has just reported the same state, so a script without any
    // reporting verb still shows its outcome.
    out << "The versions panel after the --user lines:\n";
    PrintVersionsPanel(out);
    // Starts true so that a job without a picture path ends with status 0; only a failed write
    // turns it to 1.
    bool written = true;
    if (!pictures.fPNG.empty()) {
        std::string error;
        // Twice the screen's size: at three times the cell borders read as letters.
        written = WindowPicture::WritePNG(VersionsPanelWidget(kTBUIVersionsTableWidgetID), pictures.fPNG, error, 2);
        if (written)
            out << "The versions panel's picture: " << pictures.fPNG.string() << "\n";
        else
            out << "The versions panel's picture could not be written: " << error << "\n";
    }
    // Comes after the picture, which is taken from the live panel.
    host->Quit();
    return written ? 0 : 1;
}
