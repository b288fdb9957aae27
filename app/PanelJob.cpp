#include "PanelJob.h"

#include "FailedSteps.h"
#include "Workspace.h"
#include "DataSourcesPrint.h"
#include "DialogShownPrint.h"
#include "HostRun.h"
#include "LibraryPanelPrint.h"
#include "ITBCommands.h"
#include "ITBDSV.h"
#include "ITBDSVBossList.h"
#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVFilter.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVSortOptions.h"
#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferenceManager.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBTableRowUtils.h"
#include "ITBUIDragState.h"
#include "ITBUIPanelUtilities.h"
#include "ITBUIRightMouseMenuContext.h"
#include "actions/IMenuManager.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ITBUITableController.h"
#include "ListedView.h"
#include "PanelLinePrint.h"
#include "RecordPanelPrint.h"
#include "PageItemAdornmentsPrint.h"
#include "RulesPanelPrint.h"
#include "BookPanelPrint.h"
#include "TBRefCountedList.h"
#include "TBTableRow.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "testing/HeadlessHost.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IPanelMgr.h"
#include "ui/IPanelControlData.h"
#include "ui/ITextControlData.h"
#include "ui/IWindow.h"
#include "ui/RsrcSpec.h"
#include "ui/ScriptedDialogUser.h"
#include "ui/ScriptedPanelUser.h"
#include "ui/UIDumper.h"
#include "ui/WindowPicture.h"
#include "user/HeadlessUser.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The lines of the table's own draw in the window's last draw, without their indent.
std::vector<std::string> TableDrawLines(const std::string& dump)
{
    return PanelTableDrawLines(dump, false);
}

// The texts of the table's last draw, by baseline from the top: the header first.
std::map<double, std::vector<std::string>> DrawnTexts(const std::string& dump)
{
    std::map<double, std::vector<std::string>> lines;
    for (PanelDrawnText& text : PanelTableDrawnTexts(dump, false)) lines[text.fBaseline].push_back(std::move(text.fText));
    return lines;
}

// The view grouped by `field`; false, with the reason printed, when the
// catalogue has no such field.
bool GroupView(const UIDRef& view, ITBDSV* dsv, const std::string& field, std::ostream& out)
{
    const PMString name(field.c_str(), PMString::kDontTranslateDuringCall);
    InterfacePtr<ITBFieldDefinitionList> definitions(dsv->QueryFieldDefinitions());
    InterfacePtr<ITBDSVGroupOptions> groups(view, IID_ITBDSVGROUPOPTIONS);
    InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
    if (!definitions || definitions->GetIndexByName(name) < 0 || !groups || !utils) {
        out << "The catalogue has no field " << field << " to group its panel by.\n";
        return false;
    }
    ITBDSVGroupOptions::GroupCriteria criterion;
    criterion.fField = name;
    criterion.fDisplay = name;
    groups->SetCriteriaList({criterion});
    utils->ApplySort();
    return true;
}

// Every group of the panel's table opened, as a user opens them: from the last, so that
// the rows before keep their indexes.
void OpenGroups(IControlView* table)
{
    InterfacePtr<ITBTableControllerAccess> access(table, IID_ITBTABLECONTROLLERACCESS);
    InterfacePtr<ITBTableController> model(access ? access->QueryTableController() : nullptr);
    for (int32 i = model ? model->GetNumberOfRows() - 1 : -1; i >= 0; --i)
        if (model->GetRow(i) && model->GetRow(i)->GetRowType() == TBTableRow::kTwistableRow) model->Expand(i, 1);
    table->ForceRedraw(nullptr, kTrue);
}

}  // namespace

namespace {

// The panel the view list gave `view` (borrowed: the panel manager keeps it until the view
// goes) and its table, shown and drawn; nil with the reason printed when there is none.
IControlView* FindCataloguePanel(const UIDRef& view, IControlView*& table, std::ostream& out)
{
    Utils<ITBUIPanelUtilities> panels;
    InterfacePtr<IPanelMgr> manager(panels ? panels->QueryPanelManager() : nullptr);
    ActionID action;
    WidgetID widget;
    IControlView* panel =
        manager && panels->FindPanelOfView(view, action, widget) ? manager->GetPanelFromWidgetID(widget) : nullptr;
    InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
    table = widgets ? widgets->FindWidget(ITBUITableController::kTableWidgetID) : nullptr;
    InterfacePtr<ITBUITableController> controller(table, IID_ITBUITABLECONTROLLER);
    if (!controller) {
        out << "The data source panel is not available.\n";
        return nullptr;
    }
    // A restored panel waits docked until the user opens it from the panels menu.
    if (!manager->IsPanelWithWidgetIDShown(widget)) manager->ShowPanelByWidgetID(widget, kFalse);
    table->ForceRedraw(nullptr, kTrue);
    return panel;
}

// The tables of the data source panels shown, kept after the job's own (`panels`' first) in
// the order they came: one closed since goes, one opened since comes last. The pointer lines'
// "drag ... to panel N" names them by their place, so a panel the user opened from a menu is
// one to drag onto.
void FollowShownPanels(std::vector<IControlView*>& panels)
{
    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    InterfacePtr<ITBDSVBossList> views(workspace, IID_ITBDSVBOSSLIST);
    Utils<ITBUIPanelUtilities> utilities;
    InterfacePtr<IPanelMgr> manager(utilities ? utilities->QueryPanelManager() : nullptr);
    std::vector<IControlView*> shown;
    for (int32 i = 0; views && manager && i < views->Length(); ++i) {
        ActionID action;
        WidgetID widget;
        if (!utilities->FindPanelOfView(views->GetByIndex(i), action, widget) ||
            !manager->IsPanelWithWidgetIDShown(widget))
            continue;
        InterfacePtr<IPanelControlData> widgets(manager->GetPanelFromWidgetID(widget), IID_IPANELCONTROLDATA);
        IControlView* table = widgets ? widgets->FindWidget(ITBUITableController::kTableWidgetID) : nullptr;
        if (table) shown.push_back(table);
    }
    const auto isIn = [](const std::vector<IControlView*>& list, IControlView* table) {
        return std::find(list.begin(), list.end(), table) != list.end();
    };
    std::vector<IControlView*> followed{panels.front()};
    for (size_t i = 1; i < panels.size(); ++i)
        if (isIn(shown, panels[i])) followed.push_back(panels[i]);
    for (IControlView* table : shown)
        if (!isIn(followed, table)) followed.push_back(table);
    panels = std::move(followed);
}

// The name of the panel whose table `table` is, as its view has it.
std::string PanelName(IControlView* table)
{
    InterfacePtr<ITBTableControllerAccess> access(table, IID_ITBTABLECONTROLLERACCESS);
    InterfacePtr<ITBTableController> model(access ? access->QueryTableController() : nullptr);
    InterfacePtr<ITBDSVUtils> utils(model, IID_ITBDSVUTILS);
    return utils ? utils->GetName().GetUTF8String() : std::string("?");
}

// The drags the pointer lines made, each step as the user's record has it, and the drag
// state they left (nothing, once every drag is over).
void PrintDragRecord(size_t recordBefore, std::ostream& out)
{
    std::vector<std::string> lines;
    const std::vector<UserEvent>& record = HeadlessUser::Get().GetRecord();
    for (size_t i = recordBefore; i < record.size(); ++i)
        if (record[i].fKind == UserEventKind::kDrag) lines.push_back(record[i].ToString());
    out << "The drag record: " << (lines.empty() ? "no drag" : std::to_string(lines.size()) + " steps") << "\n";
    for (const std::string& line : lines) out << "  " << line << "\n";
    InterfacePtr<ITBUIDragState> state(TBUIDragStateAccess::Query());
    if (state)
        out << "  after the drags: drag source " << state->GetCurrentDragSource() << ", row drag "
            << state->IsTableRowDragInProgress() << ", dragged field "
            << (state->GetCurrentDraggedField() ? "set" : "none") << "\n";
}

// What the pointer lines left in the panel: the selected rows by their records, the selected
// columns, every column with its width, the fixed columns and the sort.
std::string DescribePanelState(IControlView* table, const UIDRef& view)
{
    InterfacePtr<ITBTableControllerAccess> access(table, IID_ITBTABLECONTROLLERACCESS);
    InterfacePtr<ITBTableController> model(access ? access->QueryTableController() : nullptr);
    InterfacePtr<ITBDSVFieldViewList> views(view, IID_ITBDSVFIELDVIEWLIST);
    InterfacePtr<ITBDSVSortOptions> sort(view, IID_ITBDSVSORTOPTIONS);
    InterfacePtr<ITBDSV> dsv(view, IID_ITBDSV);
    InterfacePtr<ITBFieldDefinitionList> definitions(dsv ? dsv->QueryFieldDefinitions() : nullptr);
    if (!model || !views || !sort || !definitions) return "The panel's state cannot be read.\n";
    std::ostringstream out;
    out << "After the pointer lines:\n  selected rows:";
    const K2Vector<int32> rows = model->GetSelectedRowIndexes();
    for (int32 index : rows) {
        TBTableRow* row = model->GetRow(index);
        ITBRecord* record = row ? row->GetRowRecord() : nullptr;
        out << " " << index;
        if (record) out << " (" << record->GetUniqueIdentifier().GetUTF8String() << ")";
    }
    if (rows.empty()) out << " none";
    out << "\n  selected columns:";
    for (int32 column : model->GetSelectedColumns()) out << " " << model->GetHeaderString(column).GetUTF8String();
    if (model->GetSelectedColumns().empty()) out << " none";
    out << "\n  columns:";
    for (int32 i = 0; i < views->CountVisible(); ++i) {
        ITBDSVFieldView* column = views->GetNthVisible(i);
        out << (i ? " | " : " ") << column->GetName().GetUTF8String() << " " << column->GetWidth();
    }
    // The fields opened under their records, with the component rows they show.
    Utils<ITBTableRowUtils> rowUtils;
    for (int32 i = 0; rowUtils && i < model->GetNumberOfRows(); ++i) {
        TBTableRow* row = model->GetRow(i);
        ITBRecord* record = row ? row->GetRowRecord() : nullptr;
        if (!record || row->GetRowType() != TBTableRow::kPlainRow) continue;
        std::string open;
        for (int32 c = 0; c < views->CountVisible(); ++c)
            if (rowUtils->IsFieldOpen(row, views->GetNthVisible(c)->GetName()))
                open += " " + std::string(views->GetNthVisible(c)->GetName().GetUTF8String());
        if (open.empty()) continue;
        int32 components = 0;
        while (model->GetRow(i + 1 + components) &&
               model->GetRow(i + 1 + components)->GetRowType() == TBTableRow::kUncountedRow)
            ++components;
        out << "\n  opened under " << record->GetUniqueIdentifier().GetUTF8String() << ":" << open << ", "
            << components << " rows";
    }
    out << "\n  fixed columns: " << views->GetHeaderCount() << "\n  sort:";
    const auto& criteria = sort->GetCriteriaList();
    for (size_t i = 0; i < criteria.size(); ++i) {
        const ITBFieldDefinition* field = nullptr;
        for (int32 d = 0; d < definitions->Length() && !field; ++d)
            if (ITBFieldDefinition* candidate = definitions->GetByIndex(static_cast<uint32>(d));
                candidate && candidate->GetLogicalPosition() == criteria[i].fIndex)
                field = candidate;
        out << (i ? ", " : " ") << (field ? field->GetName().GetUTF8String() : std::string("?"))
            << (criteria[i].fAscending ? " ascending" : " descending");
    }
    if (criteria.empty()) out << " none";
    out << "\n";
    // What a right click told the panel's context menu, once one did.
    InterfacePtr<ITBUIRightMouseMenuContext> context(table, IID_ITBUIRIGHTMOUSEMENUCONTEXT);
    if (context && context->GetProject()) {
        out << "  context menu: " << (context->GetMenuKind() == ITBUIRightMouseMenuContext::kHeaderButton ? "header button"
                                                                                                       : "table");
        if (context->GetMenuKind() == ITBUIRightMouseMenuContext::kHeaderButton)
            out << " \"" << context->GetMenuText().GetUTF8String() << "\"";
        const ITBFieldDefinition* definition = context->GetFieldDefinition();
        out << ", field definition " << (definition ? definition->GetName().GetUTF8String() : std::string("none"));
        out << ", record "
            << (context->GetRecord() ? context->GetRecord()->GetUniqueIdentifier().GetUTF8String() : std::string("none"));
        out << ", field " << (context->GetField() ? context->GetField()->GetName().GetUTF8String() : std::string("none"));
        const K2Vector<ITBFieldDefinition*> others = context->GetSelectedFieldDefinitions();
        if (!others.empty()) {
            out << ", other fields";
            for (const ITBFieldDefinition* other : others) out << " " << other->GetName().GetUTF8String();
        }
        out << "\n";
    }
    return out.str();
}

// A panel's rows: each record's key (a group's), the selected ones marked.
std::string DescribePanelRows(IControlView* table, const std::string& title)
{
    InterfacePtr<ITBTableControllerAccess> access(table, IID_ITBTABLECONTROLLERACCESS);
    InterfacePtr<ITBTableController> model(access ? access->QueryTableController() : nullptr);
    if (!model) return title + ": its rows cannot be read.\n";
    std::ostringstream out;
    out << title << ", " << model->GetNumberOfRows() << " rows:\n";
    for (int32 i = 0; i < model->GetNumberOfRows(); ++i) {
        TBTableRow* row = model->GetRow(i);
        if (!row) continue;
        out << "  " << i << ": ";
        if (ITBRecord* record = row->GetRowRecord())
            out << record->GetUniqueIdentifier().GetUTF8String();
        else if (row->GetRowType() == TBTableRow::kTwistableRow)
            out << "group";
        out << (row->IsSelected() ? " (selected)" : "") << "\n";
    }
    return out.str();
}

// The texts of the panel's table as its last draw shows them: a line per row ("TB-100 | Oak
// Desk Lamp | ..."), the header's titles first; apart from them the overlays' texts, which
// sit in the strip along the table's bottom.
struct DrawnPanel {
    std::vector<std::string> fRows;
    std::vector<std::string> fOverlays;
};

DrawnPanel ReadDrawnPanel(const std::string& dump, IControlView* table)
{
    constexpr double kOverlayStrip = 15;
    const double strip = ToDouble(table->GetBBox().Bottom()) - kOverlayStrip;
    DrawnPanel drawn;
    for (const auto& [baseline, cells] : DrawnTexts(dump)) {
        if (baseline > strip) {
            drawn.fOverlays.insert(drawn.fOverlays.end(), cells.begin(), cells.end());
            continue;
        }
        std::string row;
        for (size_t i = 0; i < cells.size(); ++i) row += (i ? " | " : "") + cells[i];
        drawn.fRows.push_back(row);
    }
    return drawn;
}

// The header's titles, up to `rows` rows, and the overlays when any is drawn.
void PrintDrawnPanel(const DrawnPanel& drawn, std::int32_t rows, std::ostream& out)
{
    for (size_t i = 0; i < drawn.fRows.size() && static_cast<std::int32_t>(i) <= rows; ++i)
        out << (i == 0 ? "  columns: " : "  ") << drawn.fRows[i] << "\n";
    if (drawn.fOverlays.empty()) return;
    out << "  overlays:";
    for (const std::string& text : drawn.fOverlays) out << " \"" << text << "\"";
    out << "\n";
}

// What a panel, menu or undo line of the script left in the panel (with `rows` its rows as
// drawn; without, only when `others` prints more under the line); a refused line is told
// where the script stops.
void PrintLineRun(const HeadlessUser::LineRun& run, IControlView* table, const std::string& print,
                  const PMString& dataSource, bool rows, bool others, std::ostream& out)
{
    if (!run.fRefusal.empty() || (run.fVerb != "panel" && run.fVerb != "menu" && run.fVerb != "undo")) return;
    // Drawn whether printed or not, as the user's screen would be: a run does the same with
    // and without its trace.
    table->ForceRedraw(nullptr, kTrue);
    const DrawnPanel drawn = ReadDrawnPanel(UIDumper::DumpWindows(), table);
    const bool printed = run.fVerb != "panel" && !print.empty();
    if (!rows && !printed && !others) return;
    out << "After line " << run.fLine << " (" << run.fText << "):\n";
    if (rows) {
        PrintDrawnPanel(drawn, static_cast<std::int32_t>(drawn.fRows.size()), out);
        if (drawn.fOverlays.empty()) out << "  overlays: none\n";
    }
    if (run.fVerb != "panel") PrintAfterPanelLine(print, dataSource, out);
}

// The menus as they would show now, each item with its state.
void PrintMenuTree(const HeadlessUser::LineRun& run, std::ostream& out)
{
    if (!run.fRefusal.empty() || (run.fVerb != "menu" && run.fVerb != "undo")) return;
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    if (menus) out << "Menus after line " << run.fLine << ":\n" << menus->Dump();
}

// How many pointer lines the user's record holds from its entry `from` on.
int32 CountPointerSteps(size_t from)
{
    const std::vector<UserEvent>& record = HeadlessUser::Get().GetRecord();
    int32 steps = 0;
    for (size_t i = from; i < record.size(); ++i)
        if (record[i].fKind == UserEventKind::kEvent && record[i].fAction == "pointer") ++steps;
    return steps;
}

// Whether the --user file's lines ran from the record's entry `from` on.
bool RanUserLines(size_t from)
{
    const std::vector<UserEvent>& record = HeadlessUser::Get().GetRecord();
    for (size_t i = from; i < record.size(); ++i)
        if (record[i].fKind == UserEventKind::kLine ||
            (record[i].fKind == UserEventKind::kEvent && record[i].fAction == "pointer"))
            return true;
    return false;
}

// The view of that name in the workspace's view list, or the null reference.
UIDRef ListedViewNamed(const PMString& name)
{
    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    InterfacePtr<ITBDSVBossList> views(workspace, IID_ITBDSVBOSSLIST);
    return views ? views->GetByName(name) : UIDRef();
}

}  // namespace

bool ShowDataSourcePanel(std::int32_t first, std::int32_t rows, std::ostream& out, const std::filesystem::path& picture,
                         const PanelJobOptions& panelOptions)
{
    // A run on a sandbox whose workspace kept the catalogue's view shows it as restored.
    const PMString& source = panelOptions.fDataSource;
    const UIDRef restored = panelOptions.fKeep ? ListedViewNamed(source) : UIDRef();
    auto view = restored.GetDataBase() ? std::make_unique<ListedView>(restored)
                                       : std::make_unique<ListedView>(source, PMString(), true);
    InterfacePtr<ITBDSV> dsv = view->Part<ITBDSV>();
    if (!dsv) {
        out << "The catalogue's data source view could not be made.\n";
        return false;
    }
    dsv->Initialise(kFalse);
    if (!panelOptions.fGroup.empty() && !GroupView(view->Ref(), dsv.get(), panelOptions.fGroup, out)) return false;
    if (panelOptions.fKeep && panelOptions.fTrace) {
        out << "The registered panels:\n";
        std::istringstream lines(UIDumper::DumpPanels());
        for (std::string line; std::getline(lines, line);) out << "  " << line << "\n";
    }
    IControlView* table = nullptr;
    IControlView* panel = FindCataloguePanel(view->Ref(), table, out);
    if (!panel) return false;
    InterfacePtr<ITBUITableController> controller(table, IID_ITBUITABLECONTROLLER);
    if (!panelOptions.fGroup.empty()) OpenGroups(table);
    if (first > 0) {
        controller->ScrollToRow(first);
        controller->ViewScrolled(nullptr, nullptr, nullptr);
    }
    // The document in front before the script runs, so that its menu lines act on it; the
    // record panel shows what the document selects, so the selection comes first for it.
    PanelFrontDocument front;
    if (!MakePanelFrontDocument(panelOptions.fFront, front, out)) return false;
    const bool recordPanel = panelOptions.fRecordPanel;
    if (recordPanel && !ShowDocumentSelectionInPanel(panelOptions.fFront, front, source, table, out)) return false;
    if (recordPanel && !ShowRecordPanelFromWindowMenu(out)) return false;
    if (panelOptions.fRulesPanel && !ShowRulesPanelFromWindowMenu(out)) return false;
    if (panelOptions.fBookPanel && !ShowBookInBookPanel(out)) return false;
    const bool libraryPanel = !panelOptions.fLibrary.empty();
    if (libraryPanel && !ShowLibraryPanel(panelOptions.fLibrary, out)) return false;
    // What the --user script does with the pointer, in the table's coordinates.
    const size_t recordBefore = HeadlessUser::Get().GetRecord().size();
    std::vector<IControlView*> panels{table};
    FollowShownPanels(panels);
    // After each panel, menu and undo line of the script: the rows and overlays drawn.
    FailedSteps::EndStep("opening the panel");
    HeadlessUser::Get().SetLineListener(FailedSteps::Following(
        [table, &panels, &out, print = panelOptions.fPrint, source, menus = panelOptions.fPrintMenus, recordPanel,
         bookPanel = panelOptions.fBookPanel, libraryPanel, trace = panelOptions.fTrace,
         rulesPanel = panelOptions.fRulesPanel](const HeadlessUser::LineRun& run) {
            // A panel the line opened or closed is one more or one less to drag onto.
            if (run.fRefusal.empty() && (run.fVerb == "panel" || run.fVerb == "menu" || run.fVerb == "undo"))
                FollowShownPanels(panels);
            const bool others = recordPanel || ((bookPanel || libraryPanel) && run.fVerb != "undo");
            PrintLineRun(run, table, print, source, trace, others, out);
            // A hold line after pointer lines shows what their drags did.
            if (rulesPanel && run.fRefusal.empty() &&
                (run.fVerb == "panel" || run.fVerb == "menu" || run.fVerb == "hold" || run.fVerb == "undo"))
                PrintRulesPanelAfterLine(run.fLine, run.fText, out);
            if (libraryPanel && run.fRefusal.empty() && (run.fVerb == "panel" || run.fVerb == "menu"))
                PrintLibraryPanel(out);
            if (recordPanel && run.fRefusal.empty() &&
                (run.fVerb == "panel" || run.fVerb == "menu" || run.fVerb == "undo")) {
                out << "  record panel:\n";
                PrintRecordPanelRows(out);
            }
            if (bookPanel && run.fRefusal.empty() && (run.fVerb == "panel" || run.fVerb == "menu"))
                PrintBookPanel(out);
            if (menus) PrintMenuTree(run, out);
        }));
    // And what each dialog the lines bring up shows.
    ScriptedDialogUser::SetDialogListener(
        [&out, rulesPanel = panelOptions.fRulesPanel, trace = panelOptions.fTrace](
            IDialog* dialog, ScriptedDialogUser::DialogMoment moment, const std::string& shown) {
            const bool rules = rulesPanel && dialog->GetResource().fID == kTBUIFormattingRulesDialogRsrcID;
            // Without the trace the user's steps name each dialog as it opens and closes.
            if (!trace && !rules) return;
            PrintDialogShown(dialog, moment, shown, out);
            if (rules) PrintRuleInformationTables(dialog, out);
        });
    // Every line of the script in its order: the pointer lines on the table, the panel, hold
    // and undo lines when the run gets to them.
    std::string refused;
    // What the lines open or make is the run's; the set-up's documents are not.
    const RunDocuments made;
    const bool actsRan = ScriptedPanelUser::RunQueued(refused, table, panels) != kFalse;
    HeadlessUser::Get().SetLineListener({});
    ScriptedDialogUser::SetDialogListener({});
    const int32 pointerSteps = CountPointerSteps(recordBefore);
    if (!actsRan) {
        out << "The script stopped at " << refused << "\n";
        return false;
    }
    if (panelOptions.fRulesPanel) PrintRulesPanel(out);
    if (panelOptions.fSources) PrintDataSources(out);
    if (HasFrontDocument(panelOptions.fFront) && (panelOptions.fTrace || panelOptions.fBookPanel))
        PrintPageItemAdornments(out);
    const std::string afterPointer = pointerSteps > 0 ? DescribePanelState(table, view->Ref()) : std::string();
    // With more than one panel shown, where the rows went.
    std::string otherRows;
    if (panels.size() > 1) {
        otherRows = DescribePanelRows(table, "The first panel after the lines");
        for (size_t i = 1; i < panels.size(); ++i)
            otherRows += DescribePanelRows(panels[i], "Panel " + std::to_string(i + 1) + ", " + PanelName(panels[i]));
    }
    if (!recordPanel && !ShowDocumentSelectionInPanel(panelOptions.fFront, front, source, table, out)) return false;
    const std::string drawn = UIDumper::DumpWindows();
    // After the user's lines the rows are the trace's: the lines' account tells what they did.
    if (panelOptions.fTrace || !RanUserLines(recordBefore)) {
        out << (source == kCatalogue ? std::string("The catalogue's panel") : "The panel of " + source.GetUTF8String())
            << ", from row " << first << ":\n";
        PrintDrawnPanel(ReadDrawnPanel(drawn, table), rows, out);
    }
    if (panelOptions.fTrace) {
        out << afterPointer << otherRows;
        if (pointerSteps > 0 || panels.size() > 1) PrintDragRecord(recordBefore, out);
    }
    if (panelOptions.fDump) {
        out << "The table's draw:\n";
        for (const std::string& line : TableDrawLines(drawn)) out << "  " << line << "\n";
    }
    std::string error;
    std::vector<std::string> warnings;
    // Three times the screen's size: a picture to read, as a screenshot zoomed in would be.
    if (!picture.empty() && !WindowPicture::WritePNG(table, picture, error, 3, false, &warnings)) {
        out << "The panel's picture could not be written: " << error << "\n";
        return false;
    }
    for (const std::string& warning : warnings) out << "Warning: " << warning << "\n";
    if (!picture.empty()) out << "The panel's picture: " << picture.string() << "\n";
    if (panelOptions.fKeep) view->Keep();
    return !panelOptions.fKeepDocuments || made.Keep(*panelOptions.fKeepDocuments, out);
}


namespace {

// Each named field's cells drawn by the script in its file; false, with the reason printed,
// when a field or a file is not there.
bool SetDrawScripts(const PanelJobOptions& panelOptions, std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> project(manager ? manager->QueryProjectByName(panelOptions.fDataSource, 0) : nullptr);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    for (const auto& [field, file] : panelOptions.fDraws) {
        ITBFieldDefinition* definition =
            definitions ? definitions->GetByName(PMString(field.c_str(), PMString::kDontTranslateDuringCall)) : nullptr;
        if (!definition) {
            out << "The data source " << panelOptions.fDataSource.GetUTF8String() << " has no field " << field
                << " to draw with " << file.string() << "\n";
            return false;
        }
        std::ifstream in(file, std::ios::binary);
        std::ostringstream script;
        if (!in || !(script << in.rdbuf())) {
            out << "The drawing script " << file.string() << " cannot be read.\n";
            return false;
        }
        definition->SetDrawCommands(PMString(script.str(), PMString::kDontTranslateDuringCall));
        out << "The cells of " << field << " are drawn by " << file.filename().string() << "\n";
    }
    return true;
}

}  // namespace

int RunPanelJob(const std::filesystem::path& folder, std::int32_t first, const JobOptions& options,
                const PictureOptions& pictures, const PanelJobOptions& panelOptions, std::ostream& out)
{
    if (panelOptions.fOwnData.empty()) {
        out << "The panel job shows a data source of its workspace " << folder.string()
            << ": name it with --data NAME=CSV\n";
        return 1;
    }
    auto host = StartHostForJob(options, out, folder);
    if (!host->IsRunning()) return 1;
    host->RunIdle();
    if (!UseWorkspace(std::filesystem::absolute(folder), out)) return 1;
    for (const DataSourceOption& data : panelOptions.fOwnData)
        if (!ProvideDataSource(data, out)) return 1;
    FailedSteps::EndStep("opening the data sources");
    PanelJobOptions kept = panelOptions;
    kept.fKeep = true;
    kept.fTrace = options.fTrace;
    kept.fDataSource = PMString(panelOptions.fOwnData.front().fName.c_str(), PMString::kDontTranslateDuringCall);
    if (ListedViewNamed(kept.fDataSource).GetDataBase())
        out << "The workspace kept the panel's view from the last run: its panel is restored.\n";
    const bool shown = SetDrawScripts(kept, out) && ShowDataSourcePanel(first, 1000, out, pictures.fPNG, kept);
    host->Quit();
    return shown ? 0 : 1;
}
