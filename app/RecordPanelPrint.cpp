/*
 * Finds the record panel's table through the panel manager, forces it to draw, and rebuilds its
 * rows from the text dump of the windows' drawing. One parser cuts the table's lines out of the
 * dump, a second turns them into texts with baselines, and the printer groups those into rows and
 * overlay. Showing the panel from the menu comes first, because the printer needs the table to
 * exist.
 */
#include "RecordPanelPrint.h"

#include "HostRun.h"
#include "TBUIID.h"
#include "base/PMRect.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"
#include "ui/UIDumper.h"

#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kRecordPanelWindowItem = "Main:&Window:Record Panel";

IPanelMgr* QueryRecordPanelManager()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    return application ? static_cast<IPanelMgr*>(application->QueryInterface(IID_IPANELMGR)) : nullptr;
}

// Null at any step, from the session to the widget, ends in a null result, which the printer
// reports as a missing panel.
IControlView* FindRecordPanelTable()
{
    InterfacePtr<IPanelMgr> panels(QueryRecordPanelManager());
    InterfacePtr<IPanelControlData> widgets(panels ? panels->GetPanelFromWidgetID(kTBUIRecordPanelWidgetID) : nullptr,
                                            IID_IPANELCONTROLDATA);
    return widgets ? widgets->FindWidget(kTBUIRecordPanelTableWidgetID) : nullptr;
}

}  // namespace

std::vector<std::string> PanelTableDrawLines(const std::string& dump, bool recordPanel)
{
    std::vector<std::string> lines;
    std::istringstream in(dump);
    bool inRecordPanel = false;
    bool inTable = false;
    for (std::string line; std::getline(in, line);) {
        // A window line starts at the margin and ends whatever came before it, so both flags fall
        // back. The test has to run before the indent is stripped.
        if (line.rfind("window ", 0) == 0) inRecordPanel = inTable = false;
        if (line.find(" 0x8cc56 ") != std::string::npos) inRecordPanel = true;
        const auto start = line.find_first_not_of(' ');
        if (inRecordPanel != recordPanel || start == std::string::npos) continue;
        line = line.substr(start);
        // A draw line opens the wanted table or closes it, depending on its widget ID. The opening
        // draw line is itself kept in the result.
        if (line.rfind("draw ", 0) == 0) inTable = line.rfind("draw 0x8cc02", 0) == 0;
        if (inTable) lines.push_back(line);
    }
    return lines;
}

std::vector<PanelDrawnText> PanelTableDrawnTexts(const std::string& dump, bool recordPanel)
{
    std::vector<PanelDrawnText> texts;
    for (const std::string& line : PanelTableDrawLines(dump, recordPanel)) {
        if (line.rfind("text ", 0) != 0) continue;
        std::istringstream words(line.substr(5));
        double x = 0, y = 0;
        words >> x >> y;
        const auto quote = line.find('"');
        if (quote == std::string::npos) continue;
        // The length leaves out both quotes. In `text 12 34 "SKU"` the first quote is at 11 and
        // the line is 16 long, so 16 - 11 - 2 = 3 characters are taken; the baseline is 34.
        texts.push_back({y, line.substr(quote + 1, line.size() - quote - 2)});
    }
    return texts;
}

void PrintRecordPanelRows(std::ostream& out)
{
    IControlView* table = FindRecordPanelTable();
    if (!table) {
        out << "  the record panel is not there\n";
        return;
    }
    // The rows are read from the last draw, so the table has to be drawn now for the dump to show
    // its present state.
    table->ForceRedraw(nullptr, kTrue);
    // Texts by baseline; the match overlay sits in the strip along the table's bottom.
    const double strip = ToDouble(table->GetBBox().Bottom()) - 15;
    std::map<double, std::vector<std::string>> rows;
    std::vector<std::string> overlays;
    // Just the chosen side of the conditional is evaluated, so an overlay text leaves no empty row
    // in the map. With the table's bottom at 200 the limit is 185: a baseline of 190 is overlay,
    // one of 180 a row. The map then sorts rows from top to bottom, and cells keep their drawing
    // order.
    for (PanelDrawnText& text : PanelTableDrawnTexts(UIDumper::DumpWindows(), true))
        (text.fBaseline > strip ? overlays : rows[text.fBaseline]).push_back(std::move(text.fText));
    if (rows.empty()) out << "  rows: none\n";
    for (const auto& [baseline, cells] : rows) {
        std::string row;
        for (size_t i = 0; i < cells.size(); ++i) row += (i ? " | " : "") + cells[i];
        out << "  " << row << "\n";
    }
    out << "  overlay:";
    if (overlays.empty()) out << " none";
    for (const std::string& text : overlays) out << " \"" << text << "\"";
    out << "\n";
}

bool ShowRecordPanelFromWindowMenu(std::ostream& out)
{
    if (!ChooseMenuItem(kRecordPanelWindowItem)) {
        out << "The record panel could not be shown from " << kRecordPanelWindowItem << "\n";
        return false;
    }
    out << "The record panel, shown from " << kRecordPanelWindowItem << ":\n";
    PrintRecordPanelRows(out);
    return true;
}
