#include "VersionsJob.h"

#include "FailedSteps.h"
#include "Workspace.h"
#include "DialogShownPrint.h"
#include "TablePaint.h"
#include "HostRun.h"

#include "ITBLayoutUtils.h"
#include "ITBTableController.h"
#include "ITBVersionData.h"
#include "TBUIID.h"

#include "base/PMRect.h"
#include "commands/ICommandHistory.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"
#include "ui/ScriptedDialogUser.h"
#include "ui/ScriptedPanelUser.h"
#include "ui/UIDumper.h"
#include "ui/WindowPicture.h"
#include "user/HeadlessUser.h"
#include "user/UserEvent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

IPanelMgr* QueryVersionsPanelManager()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    return application ? static_cast<IPanelMgr*>(application->QueryInterface(IID_IPANELMGR)) : nullptr;
}

IControlView* VersionsPanelWidget(const WidgetID& id)
{
    InterfacePtr<IPanelMgr> panels(QueryVersionsPanelManager());
    IControlView* panel = panels ? panels->GetPanelFromWidgetID(kTBUIVersionsPanelWidgetID) : nullptr;
    if (id == kTBUIVersionsPanelWidgetID) return panel;
    InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
    return widgets ? widgets->FindWidget(id, 9999) : nullptr;
}

// Where the versions table's rows draw: its slot cells start at the name area's edge, one
// every `kVersionsJobSlotPitch`.
constexpr double kVersionsJobSlotsLeft = 200;
constexpr double kVersionsJobSlotPitch = 20;

// A cell of a version row as letters, from what its state painted: "." an empty slot (black),
// "-" a slot with records and nothing placed, "P" placed (green), "B" some members placed
// (bands), "E" an error (red), "A" an action pending (brown), "C" conflicted (red with its
// icon); then "N<k>" k frames to create, "o" an override, "*" selected.
std::string VersionsCellLetters(const std::vector<const TablePaint*>& cell)
{
    std::string state = "-", create, marks;
    bool conflict = false;
    for (const TablePaint* paint : cell) {
        if (paint->fOperation == "icon") conflict = true;
        if (paint->fOperation == "text") create = "N" + paint->fText;
        if (paint->fOperation == "stroke" && paint->fLineWidth == 2)
            marks += marks.find('o') == std::string::npos ? "o" : "";
        if (paint->fOperation == "stroke" && paint->fLineWidth == 5) marks += "*";
        if (paint->fOperation != "fill") continue;
        if (paint->IsColour(0, 0, 0))
            state = ".";
        else if (paint->IsColour(0, 0.5, 0))
            state = paint->Height() >= 15 ? "P" : "B";
        else if (paint->IsColour(0.5, 0, 0))
            state = "E";
        else if (paint->IsColour(0.5, 0.25, 0))
            state = "A";
    }
    if (conflict && state == "E") state = "C";
    return state + create + marks;
}

std::string VersionsNumber(double value)
{
    std::ostringstream text;
    text << std::round(value * 1000) / 1000;
    return text.str();
}

// The rows of the versions table as the user sees them, one line each from its top: a header
// row its labels with their cells' widths ("*" on a selected slot's); the common and the
// version rows their marks (visibility, active layer), the swatch or the add-layer button,
// the name, "selected" and "veiled" (an error-only version), then a cell per visible slot.
std::vector<std::string> VersionsTableRows(const std::vector<TablePaint>& paints, double rowHeight, double width)
{
    std::map<int, std::vector<const TablePaint*>> byRow;
    for (const TablePaint& paint : paints) {
        // Lines along a row's edge belong to the row above them.
        const double y = paint.Height() < 1 ? paint.fTop - 0.5 : paint.CentreY();
        if (y >= 0) byRow[static_cast<int>(y / rowHeight)].push_back(&paint);
    }
    std::vector<std::string> lines;
    for (const auto& [row, drawn] : byRow) {
        std::ostringstream line;
        line << "y " << VersionsNumber(row * rowHeight) << ":";
        std::string name;
        bool header = true;
        for (const TablePaint* paint : drawn)
            if (paint->fOperation == "text" && paint->fLeft < kVersionsJobSlotsLeft) {
                name = paint->fText;
                header = false;
            }
        const bool labelled = std::any_of(drawn.begin(), drawn.end(),
                                          [](const TablePaint* paint) { return paint->fOperation == "text"; });
        // Below the last row the table paints its empty background only.
        if (header && !labelled) continue;
        if (header) {
            // The labels lie between the cell borders the row drew.
            std::vector<double> borders;
            for (const TablePaint* paint : drawn)
                if (paint->fOperation == "stroke" && paint->Width() < 0.01 && paint->fLeft >= kVersionsJobSlotsLeft)
                    borders.push_back(paint->fLeft);
            std::sort(borders.begin(), borders.end());
            for (const TablePaint* paint : drawn) {
                if (paint->fOperation != "text") continue;
                const double x = paint->fLeft;
                const auto after = std::upper_bound(borders.begin(), borders.end(), x);
                const double from = after == borders.begin() ? kVersionsJobSlotsLeft : *(after - 1);
                const double to = after == borders.end() ? width : *after;
                bool selected = false;
                for (const TablePaint* fill : drawn)
                    if (fill->fOperation == "fill" && fill->fLeft >= from - 0.01 && fill->fRight <= to + 0.01 &&
                        fill->fLeft >= kVersionsJobSlotsLeft)
                        selected = true;
                line << " \"" << paint->fText << "\" " << VersionsNumber(to - from) << (selected ? "*" : "");
            }
            lines.push_back(line.str());
            continue;
        }
        std::string swatch = "no swatch";
        bool shown = false, active = false, selected = false, veiled = false;
        std::map<int, std::vector<const TablePaint*>> cells;
        std::set<int> drawnCells;
        for (const TablePaint* paint : drawn) {
            if (paint->fOperation == "icon" && paint->fLeft < 20) shown = true;
            if (paint->fOperation == "icon" && paint->fLeft >= 20 && paint->fLeft < 40) active = true;
            if (paint->fOperation == "fill" && paint->fLeft >= 40 && paint->fRight <= 60 && paint->Width() > 5) {
                if (paint->fOpacity < 1)
                    swatch = "swatch " + VersionsNumber(paint->fRed) + " " + VersionsNumber(paint->fGreen) + " " +
                             VersionsNumber(paint->fBlue);
                else
                    swatch = "add-layer button";
            }
            if (paint->fOperation == "fill" && paint->fLeft < 1 && paint->fRight < kVersionsJobSlotsLeft + 10 &&
                paint->fRight > kVersionsJobSlotsLeft)
                selected = true;
            if (paint->fOperation == "fill" && paint->fOpacity < 0.7 && paint->Width() > kVersionsJobSlotsLeft)
                veiled = true;
            // A cell's paints lie within its column, its borders on the column's edges; each cell
            // draws its own bottom line, the row's lines and fills span more.
            if (paint->fLeft < kVersionsJobSlotsLeft - 0.01 || paint->Width() > kVersionsJobSlotPitch + 1) continue;
            const int column = static_cast<int>((paint->CentreX() - kVersionsJobSlotsLeft) / kVersionsJobSlotPitch);
            if (paint->fOperation == "stroke" && paint->Height() < 0.01 && paint->Width() > kVersionsJobSlotPitch - 1)
                drawnCells.insert(column);
            if (paint->fOperation != "stroke" || paint->Width() > 0.01) cells[column].push_back(paint);
        }
        line << " " << (shown ? "shown" : "hidden") << (active ? ", active layer" : "") << ", " << swatch << ", \""
             << name << "\"" << (selected ? ", selected" : "") << (veiled ? ", veiled" : "") << " |";
        for (int column = 0; drawnCells.count(column) != 0; ++column) line << " " << VersionsCellLetters(cells[column]);
        lines.push_back(line.str());
    }
    return lines;
}

// The rows of the errors table as drawn, one line each from its top: the layer's swatch, then
// each text (the version, the field, the slot's parts, the instance cells, the action buttons'
// names) with its x.
std::vector<std::string> VersionsErrorRows(const std::vector<TablePaint>& paints, double rowHeight)
{
    std::map<int, std::vector<const TablePaint*>> byRow;
    for (const TablePaint& paint : paints)
        if (paint.fOperation == "text" || (paint.fOperation == "fill" && paint.fOpacity < 1 && paint.Height() <= 10))
            byRow[static_cast<int>((paint.fOperation == "text" ? paint.fTop - 1 : paint.CentreY()) / rowHeight)]
                .push_back(&paint);
    std::vector<std::string> lines;
    for (auto& [row, drawn] : byRow) {
        std::stable_sort(drawn.begin(), drawn.end(),
                         [](const TablePaint* a, const TablePaint* b) { return a->fLeft < b->fLeft; });
        std::ostringstream line;
        line << "y " << VersionsNumber(row * rowHeight) << ":";
        for (const TablePaint* paint : drawn)
            if (paint->fOperation == "fill")
                line << " swatch " << VersionsNumber(paint->fRed) << " " << VersionsNumber(paint->fGreen) << " "
                     << VersionsNumber(paint->fBlue) << ",";
        for (const TablePaint* paint : drawn)
            if (paint->fOperation == "text")
                line << " " << VersionsNumber(paint->fLeft) << " \"" << paint->fText << "\"";
        lines.push_back(line.str());
    }
    return lines;
}

// A table's rows, read by `reader` from its last draw, in its own coordinates.
template <class Reader>
void PrintVersionsTableRows(IControlView* table, const std::string& widget, const char* title, Reader reader,
                            std::ostream& out)
{
    table->ForceRedraw(nullptr, kTrue);
    InterfacePtr<ITBTableController> model(table, IID_ITBTABLECONTROLLER);
    InterfacePtr<IWidgetParent> parent(table, IID_IWIDGETPARENT);
    InterfacePtr<IWindow> window(parent ? static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)) : nullptr);
    const PMRect box = table->GetBBox();
    const std::vector<std::string> rows =
        reader(ReadTablePaints(UIDumper::DumpWindows(),
                                   "window " + QuoteForRecord(window ? window->GetTitle() : PMString()), widget,
                                   ToDouble(box.Left()), ToDouble(box.Top())),
               model && model->GetCellHeight() > 0 ? model->GetCellHeight() : 20, ToDouble(box.Width()));
    out << "  " << title << ":" << (rows.empty() ? " none" : "") << "\n";
    for (const std::string& row : rows) out << "    " << row << "\n";
}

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
    PrintVersionsTableRows(table, "0x8cc02", "versions table", VersionsTableRows, out);
    if (errors && errors->IsVisible())
        PrintVersionsTableRows(
            errors, "0xa4273", "errors table",
            [](const std::vector<TablePaint>& paints, double rowHeight, double) {
                return VersionsErrorRows(paints, rowHeight);
            },
            out);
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
        const bool layer = layout->LayerVisible(document, version.fName, shown);
        out << " " << version.fName.GetUTF8String() << (version.fActive ? " active" : " inactive")
            << (!layer  ? " no layer"
                : shown ? " shown"
                        : " hidden")
            << ";";
    }
    out << " active layer " << activeLayer.GetUTF8String() << "\n";
    out << "  slots: " << JoinedNames(versions->GetSlotNames())
        << "; selected slots: " << JoinedNames(versions->GetSelectedSlots())
        << "; selected versions: " << JoinedNames(versions->GetSelectedVersions()) << "\n";
    InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    out << "  undo steps: " << (history ? history->CountUndoSteps(document) : 0) << "\n";
}

}  // namespace

namespace {

// The versions job's workspace: the folder the workspace, each --data's data source opened or
// made there, the --document opened in front; false, with the reason printed, when one cannot
// be.
bool OpenVersionsWorkspace(const std::filesystem::path& folder, const VersionsJobOptions& versionsOptions,
                           HeadlessHost& host, std::ostream& out)
{
    if (!UseWorkspace(std::filesystem::absolute(folder), out)) return false;
    // The host's first idle closes the data sources nothing shows: the named ones come after.
    host.RunIdle();
    for (const DataSourceOption& data : versionsOptions.fData)
        if (!ProvideDataSource(data, out)) return false;
    if (versionsOptions.fDocument.empty()) return true;
    UIDRef opened;
    if (DocumentManager::Get().OpenDocument(IDFile(std::filesystem::absolute(versionsOptions.fDocument)), &opened) !=
        kSuccess) {
        out << "The document " << versionsOptions.fDocument.string() << " cannot be opened.\n";
        return false;
    }
    DocumentManager::Get().SetFrontDocument(opened);
    out << "The document " << versionsOptions.fDocument.filename().string() << " is in front.\n";
    return true;
}

}  // namespace

int RunVersionsJob(const std::filesystem::path& folder, const JobOptions& options, const PictureOptions& pictures,
                   const VersionsJobOptions& versionsOptions, std::ostream& out)
{
    auto host = StartHostForJob(options, out, folder);
    if (!host->IsRunning()) return 1;
    if (!OpenVersionsWorkspace(folder, versionsOptions, *host, out)) return 1;
    host->RunIdle();
    bool panelShown = false;
    {
        // Released before the host quits, as every interface the job holds.
        InterfacePtr<IPanelMgr> panels(QueryVersionsPanelManager());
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

    // After each line: what its pointer events, drags and menus did, as the user's record has
    // them, then the panel.
    size_t recordSeen = HeadlessUser::Get().GetRecord().size();
    FailedSteps::EndStep("opening the versions panel");
    // Without the trace the user's steps at the end tell what the lines did.
    const bool trace = options.fTrace;
    HeadlessUser::Get().SetLineListener(
        FailedSteps::Following([&out, &recordSeen, trace](const HeadlessUser::LineRun& run) {
            const std::vector<UserEvent>& record = HeadlessUser::Get().GetRecord();
            const size_t from = std::min(recordSeen, record.size());
            recordSeen = record.size();
            if (!run.fRefusal.empty()) return;
            // Drawn whether printed or not: a run does the same with and without its trace.
            std::ostringstream drawn;
            PrintVersionsPanel(drawn);
            if (!trace) return;
            out << "After line " << run.fLine << " (" << run.fText << "):\n";
            for (size_t i = from; i < record.size(); ++i)
                if (record[i].fKind == UserEventKind::kEvent || record[i].fKind == UserEventKind::kDrag ||
                    record[i].fKind == UserEventKind::kMenu)
                    out << "  did: " << record[i].ToString() << "\n";
            out << drawn.str();
        }));
    ScriptedDialogUser::SetDialogListener(
        [&out, trace](IDialog* dialog, ScriptedDialogUser::DialogMoment moment, const std::string& shown) {
            if (trace) PrintDialogShown(dialog, moment, shown, out);
        });
    std::string refused;
    const bool ran = ScriptedPanelUser::RunQueued(refused, VersionsPanelWidget(kTBUIVersionsTableWidgetID)) != kFalse;
    HeadlessUser::Get().SetLineListener({});
    ScriptedDialogUser::SetDialogListener({});
    if (!ran) {
        out << "The script stopped at " << refused << "\n";
        host->Quit();
        return 1;
    }
    out << "The versions panel after the --user lines:\n";
    PrintVersionsPanel(out);
    bool written = true;
    if (!pictures.fPNG.empty()) {
        std::string error;
        std::vector<std::string> warnings;
        // Twice the screen's size: at three times the cell borders read as letters.
        written = WindowPicture::WritePNG(VersionsPanelWidget(kTBUIVersionsTableWidgetID), pictures.fPNG, error, 2,
                                          false, &warnings);
        for (const std::string& warning : warnings) out << "Warning: " << warning << "\n";
        if (written)
            out << "The versions panel's picture: " << pictures.fPNG.string() << "\n";
        else
            out << "The versions panel's picture could not be written: " << error << "\n";
    }
    host->Quit();
    return written ? 0 : 1;
}
