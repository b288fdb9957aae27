#include "DataSourcePanelDemo.h"
#include "PanelTableUpdate.h"

#include "CatalogueProject.h"
#include "DataSourcesPrint.h"
#include "HostRun.h"
#include "LibraryPanelDemo.h"
#include "ITBClassFactory.h"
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
#include "ExamplePictures.h"
#include "ITBUITableController.h"
#include "ListedView.h"
#include "PanelLinePrint.h"
#include "RecordPanelDemo.h"
#include "PageItemAdornmentsPrint.h"
#include "RulesPanelDemo.h"
#include "BookPanelDemo.h"
#include "TBRefCountedList.h"
#include "TBTableRow.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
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

#include <cstdio>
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
    for (const std::string& line : TableDrawLines(dump)) {
        if (line.rfind("text ", 0) != 0) continue;
        std::istringstream words(line.substr(5));
        double x = 0, y = 0;
        words >> x >> y;
        const auto quote = line.find('"');
        if (quote == std::string::npos) continue;
        lines[y].push_back(line.substr(quote + 1, line.size() - quote - 2));
    }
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

const PMString kSecondView("Catalogue 2", PMString::kDontTranslateDuringCall);
constexpr int32 kDragGutter = 30;

// The second view as --second asks: the first record of the catalogue's panel only, kept as
// the view's own; then locked, filtered by its key over the whole catalogue, or grouped by
// the key field. False, with the reason printed, when it cannot be set up.
bool SetUpSecondView(const UIDRef& view, ITBTableController* first, const std::string& mode, std::ostream& out)
{
    InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
    InterfacePtr<ITBDSV> dsv(view, IID_ITBDSV);
    InterfacePtr<ITBFieldDefinitionList> definitions(dsv ? dsv->QueryFieldDefinitions() : nullptr);
    TBTableRow* row = first && first->GetNumberOfRows() > 0 ? first->GetRow(0) : nullptr;
    ITBRecord* record = row ? row->GetRowRecord() : nullptr;
    ITBFieldDefinition* key = definitions && definitions->Length() > 0 ? definitions->GetByIndex(0) : nullptr;
    if (!utils || !record || !key) {
        out << "The second panel cannot be set up: the catalogue has no first record.\n";
        return false;
    }
    if (mode == "filtered") {
        InterfacePtr<ITBDSVFilter> filter(view, IID_ITBDSVFILTER);
        if (!filter) return false;
        filter->SetSearchEntire(kTrue);
        filter->SetParameterCount(1);
        filter->SetParameter(0, key->GetName(), ITBDSVFilter::kEquals, record->GetUniqueIdentifier());
        utils->ApplyFilter();
        return true;
    }
    TBRefCountedList<ITBRecord> records;
    records.Append(record);
    utils->PopulateWith(records);
    utils->CacheRecordsPermanently();
    if (mode == "locked") utils->SetLock(1);
    if (mode == "grouped") {
        InterfacePtr<ITBDSVGroupOptions> groups(view, IID_ITBDSVGROUPOPTIONS);
        if (!groups) return false;
        ITBDSVGroupOptions::GroupCriteria criterion;
        criterion.fField = key->GetName();
        criterion.fDisplay = key->GetName();
        groups->SetCriteriaList({criterion});
        utils->ApplySort();
    }
    return true;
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

// What a panel, menu or undo line of the script left in the panel; a refused line is told
// where the script stops.
void PrintLineRun(const HeadlessUser::LineRun& run, IControlView* table, const std::string& print, std::ostream& out)
{
    if (!run.fRefusal.empty() || (run.fVerb != "panel" && run.fVerb != "menu" && run.fVerb != "undo")) return;
    table->ForceRedraw(nullptr, kTrue);
    out << "After line " << run.fLine << " (" << run.fText << "):\n";
    const DrawnPanel drawn = ReadDrawnPanel(UIDumper::DumpWindows(), table);
    PrintDrawnPanel(drawn, static_cast<std::int32_t>(drawn.fRows.size()), out);
    if (drawn.fOverlays.empty()) out << "  overlays: none\n";
    if (run.fVerb != "panel") PrintAfterPanelLine(print, out);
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

}  // namespace

void PrintDialogShown(IDialog* dialog, ScriptedDialogUser::DialogMoment moment, const std::string& shown,
                      std::ostream& out)
{
    InterfacePtr<IWindow> window(dialog, IID_IWINDOW);
    out << "Dialog " << dialog->GetResource().fID.Get() << " "
        << QuoteForRecord(window ? window->GetTitle() : PMString());
    if (moment == ScriptedDialogUser::DialogMoment::kAfterScriptLine) {
        out << " after its script line:\n";
    } else {
        const WidgetID by = dialog->GetClosedBy();
        char button[32];
        std::snprintf(button, sizeof button, "button 0x%x", static_cast<unsigned>(by.Get()));
        out << " closes ("
            << (by == kOKButtonWidgetID ? "ok" : by == kCancelButtonWidgetID ? "cancel" : by.IsValid() ? button : "by the host")
            << "):\n";
    }
    out << shown;
}

namespace {

// How many pointer lines the user's record holds from its entry `from` on.
int32 CountPointerSteps(size_t from)
{
    const std::vector<UserEvent>& record = HeadlessUser::Get().GetRecord();
    int32 steps = 0;
    for (size_t i = from; i < record.size(); ++i)
        if (record[i].fKind == UserEventKind::kEvent && record[i].fAction == "pointer") ++steps;
    return steps;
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
    if (panelOptions.fKeep) {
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
    // A second panel of the catalogue for the pointer lines to drag onto.
    std::unique_ptr<ListedView> secondView;
    IControlView* secondPanel = nullptr;
    IControlView* secondTable = nullptr;
    if (!panelOptions.fSecond.empty()) {
        secondView = std::make_unique<ListedView>(source, kSecondView, true);
        InterfacePtr<ITBDSV> secondDSV = secondView->Part<ITBDSV>();
        InterfacePtr<ITBTableControllerAccess> access(table, IID_ITBTABLECONTROLLERACCESS);
        InterfacePtr<ITBTableController> firstModel(access ? access->QueryTableController() : nullptr);
        if (secondDSV) secondDSV->Initialise(kFalse);
        if (!secondDSV || !SetUpSecondView(secondView->Ref(), firstModel, panelOptions.fSecond, out)) return false;
        secondPanel = FindCataloguePanel(secondView->Ref(), secondTable, out);
        if (!secondPanel) return false;
        if (panelOptions.fSecond == "grouped") OpenGroups(secondTable);
        // Rows are dragged by their gutter, left of the columns, as a grouped panel shows it.
        for (IControlView* shown : {table, secondTable}) {
            InterfacePtr<ITBTableControllerAccess> rows(shown, IID_ITBTABLECONTROLLERACCESS);
            InterfacePtr<ITBTableController> model(rows ? rows->QueryTableController() : nullptr);
            if (model && model->GetLeftOffset() < kDragGutter) model->SetLeftOffset(kDragGutter);
            shown->ForceRedraw(nullptr, kTrue);
        }
    }
    // The document in front before the script runs, so that its menu lines act on it; the
    // record panel shows what the document selects, so the selection comes first for it.
    PanelFrontDocument front;
    PanelDocumentOptions frontOptions = panelOptions.fFront;
    // The rules panel's lines find frames there to make a rule of, and a page to place it on.
    frontOptions.fRuleFrames = panelOptions.fRulesPanel;
    if (!MakePanelFrontDocument(frontOptions, front, out)) return false;
    const bool update = panelOptions.fUpdate && HasFrontDocument(panelOptions.fFront);
    UIDRef sizesTable;
    std::string sizesBefore;
    if (update && !PlaceUpdatedSizesTable(panelOptions.fExample, front, sizesTable, sizesBefore, out)) return false;
    const bool recordPanel = panelOptions.fRecordPanel;
    if (recordPanel && !ShowDocumentSelectionInPanel(panelOptions.fFront, front, source, table, out)) return false;
    if (recordPanel && !ShowRecordPanelFromWindowMenu(out)) return false;
    if (panelOptions.fRulesPanel && panelOptions.fFront.fShowcase && !GiveRulesPanelDocumentRules(out)) return false;
    if (panelOptions.fRulesPanel && !ShowRulesPanelFromWindowMenu(out)) return false;
    if (panelOptions.fBookPanel && !ShowBookInBookPanel(out)) return false;
    const bool libraryPanel = !panelOptions.fLibrary.empty();
    if (libraryPanel && !ShowLibraryPanel(panelOptions.fLibrary, panelOptions.fLibraryLocked, out)) return false;
    // What the --user script does with the pointer, in the table's coordinates.
    const size_t recordBefore = HeadlessUser::Get().GetRecord().size();
    std::vector<IControlView*> panels{table};
    if (secondTable) panels.push_back(secondTable);
    // After each panel, menu and undo line of the script: the rows and overlays drawn.
    HeadlessUser::Get().SetLineListener(
        [table, &out, print = panelOptions.fPrint, menus = panelOptions.fPrintMenus, recordPanel,
         bookPanel = panelOptions.fBookPanel, libraryPanel,
         rulesPanel = panelOptions.fRulesPanel](const HeadlessUser::LineRun& run) {
            PrintLineRun(run, table, print, out);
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
        });
    // And what each dialog the lines bring up shows.
    ScriptedDialogUser::SetDialogListener(
        [&out, rulesPanel = panelOptions.fRulesPanel](IDialog* dialog, ScriptedDialogUser::DialogMoment moment,
                                                      const std::string& shown) {
            PrintDialogShown(dialog, moment, shown, out);
            if (rulesPanel && dialog->GetResource().fID == kTBUIFormattingRulesDialogRsrcID)
                PrintRuleInformationTables(dialog, out);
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
    if (update && !PrintUpdatedTables(front, sizesTable, sizesBefore, out)) return false;
    if (HasFrontDocument(panelOptions.fFront)) PrintPageItemAdornments(out);
    const std::string afterPointer = pointerSteps > 0 ? DescribePanelState(table, view->Ref()) : std::string();
    const std::string secondRows =
        secondTable ? DescribePanelRows(table, "The first panel after the pointer lines") +
                          DescribePanelRows(secondTable, "The second panel (" + panelOptions.fSecond + ")")
                    : std::string();
    // Deleting the second view closes its panel.
    secondView.reset();
    if (!recordPanel && !ShowDocumentSelectionInPanel(panelOptions.fFront, front, source, table, out)) return false;
    const std::string drawn = UIDumper::DumpWindows();
    out << (source == kCatalogue ? std::string("The catalogue's panel") : "The panel of " + source.GetUTF8String())
        << ", from row " << first << ":\n";
    PrintDrawnPanel(ReadDrawnPanel(drawn, table), rows, out);
    out << afterPointer << secondRows;
    if (pointerSteps > 0 || secondTable) PrintDragRecord(recordBefore, out);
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

bool ShowOpenedField(const PMString& key, const PMString& fieldName, std::ostream& out)
{
    ListedView view(kCatalogue, PMString(), true);
    InterfacePtr<ITBDSV> dsv = view.Part<ITBDSV>();
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> project(manager ? manager->QueryProjectByName(kCatalogue, 0) : nullptr);
    Utils<ITBTableRowUtils> rows;
    if (!dsv || !project || !rows) {
        out << "The catalogue's fields cannot be opened in a panel.\n";
        return false;
    }
    dsv->Initialise(kFalse);
    IControlView* table = nullptr;
    IControlView* panel = FindCataloguePanel(view.Ref(), table, out);
    if (!panel) return false;
    InterfacePtr<ITBTableControllerAccess> access(table, IID_ITBTABLECONTROLLERACCESS);
    InterfacePtr<ITBTableController> model(access ? access->QueryTableController() : nullptr);
    // The field's column, shown after the product's name, where the user would open it.
    InterfacePtr<ITBDSVFieldViewList> views(model, IID_ITBDSVFIELDVIEWLIST);
    InterfacePtr<ITBDSVUtils> utils(model, IID_ITBDSVUTILS);
    Utils<ITBClassFactory> factory;
    if (views && utils && factory && !views->GetByName(fieldName)) {
        // A new column starts uncounted: the list takes the one reference.
        ITBDSVFieldView* column = factory->NewFieldView();
        column->SetName(fieldName);
        column->SetWidth(160);
        column->SetVisible(kTrue);
        views->Append(column);
        views->Move(column, views->GetByName(PMString("Name", PMString::kDontTranslateDuringCall)));
        utils->RebuildColumns();
    }
    TBTableRow* row = nullptr;
    for (int32 i = 0; model && !row && i < model->GetNumberOfRows(); ++i) {
        TBTableRow* candidate = model->GetRow(i);
        if (candidate->GetRowRecord() && candidate->GetRowRecord()->GetUniqueIdentifier() == key) row = candidate;
    }
    ITBField* field = row ? row->GetRowRecord()->GetFieldByName(fieldName) : nullptr;
    PMString message;
    if (field) row = rows->OpenField(model, row, project, field, message);
    if (!field || !row) {
        out << "The field " << fieldName.GetUTF8String() << " of " << key.GetUTF8String()
            << " could not be opened: " << message.GetUTF8String() << "\n";
        return false;
    }
    table->ForceRedraw(nullptr, kTrue);
    const std::int32_t below = model->IndexOfRow(row) + 1;
    std::int32_t shown = 0;
    while (model->GetRow(below + shown) && model->GetRow(below + shown)->GetRowType() == TBTableRow::kUncountedRow)
        ++shown;
    // The drawn texts by baseline: the header's, the rows' above the record and its own come
    // first; the opened table's cells are drawn over the component rows after them.
    const auto texts = DrawnTexts(UIDumper::DumpWindows());
    out << "The panel with " << fieldName.GetUTF8String() << " of " << key.GetUTF8String() << " opened, " << shown
        << " rows under it:\n";
    const std::int32_t top = model->GetViewTopRow();
    std::int32_t index = -1;
    for (const auto& [baseline, cells] : texts) {
        const std::int32_t rowIndex = top + index++;
        if (rowIndex < below || rowIndex >= below + shown) continue;
        out << " ";
        // Cells come from the last column to the first.
        for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell) out << " " << *cell;
        out << "\n";
    }
    rows->CloseField(model, row, fieldName);
    return true;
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

namespace {

// The example's stored custom reports ("Scripts/Custom Reports"), when it has any, put in the
// catalogue's Scripts folder, where the panel's Reports submenu lists them.
bool UseExampleCustomReports(const std::filesystem::path& example, std::ostream& out)
{
    const std::filesystem::path reports = example / "Scripts" / "Custom Reports";
    std::error_code status;
    if (!std::filesystem::is_directory(reports, status)) return true;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    PMString folderPath;
    IDFile folder;
    if (manager) manager->GetPathToFolder(kCatalogue, ITBProjectManager::eScriptsFolder, &folderPath, &folder);
    const std::filesystem::path scripts =
        folder.IsEmpty() ? std::filesystem::path(folderPath.GetUTF8String()) : folder.GetPath();
    if (!scripts.empty()) {
        std::filesystem::create_directories(scripts / "Custom Reports", status);
        std::filesystem::copy(reports, scripts / "Custom Reports",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing,
                              status);
    }
    if (scripts.empty() || status) {
        out << "The example's custom reports could not be put in the catalogue's Scripts folder.\n";
        return false;
    }
    out << "The catalogue's custom reports: the example's \"Scripts/Custom Reports\".\n";
    return true;
}

}  // namespace

namespace {

// The panel job on the user's data: the folder the workspace, each --data's data source opened
// or made there, the first one's panel shown.
int RunPanelJobOnOwnData(const std::filesystem::path& folder, std::int32_t first, const JobOptions& options,
                         const PictureOptions& pictures, const PanelJobOptions& panelOptions, std::ostream& out)
{
    auto host = StartHostForJob(options, out);
    if (!host->IsRunning()) return 1;
    host->RunIdle();
    if (!UseWorkspace(std::filesystem::absolute(folder), out)) return 1;
    for (const DataSourceOption& data : panelOptions.fOwnData)
        if (!ProvideDataSource(data, out)) return 1;
    PanelJobOptions kept = panelOptions;
    kept.fKeep = true;
    kept.fExample = folder;
    kept.fDataSource = PMString(panelOptions.fOwnData.front().fName.c_str(), PMString::kDontTranslateDuringCall);
    if (ListedViewNamed(kept.fDataSource).GetDataBase())
        out << "The workspace kept the panel's view from the last run: its panel is restored.\n";
    const bool shown = SetDrawScripts(kept, out) && ShowDataSourcePanel(first, 1000, out, pictures.fPNG, kept);
    host->Quit();
    return shown ? 0 : 1;
}

}  // namespace

int RunPanelJob(const std::filesystem::path& example, std::int32_t first, const JobOptions& options,
                const PictureOptions& pictures, const PanelJobOptions& panelOptions, std::ostream& out)
{
    if (!panelOptions.fOwnData.empty()) return RunPanelJobOnOwnData(example, first, options, pictures, panelOptions, out);
    const std::filesystem::path products = example / "products.csv";
    if (!std::filesystem::exists(products)) {
        out << "No products.csv in " << example.string() << " (--data NAME=CSV names data of your own)\n";
        return 1;
    }
    auto host = StartHostForJob(options, out);
    if (!host->IsRunning()) return 1;
    host->RunIdle();
    const std::filesystem::path copy = UseSandboxWorkspaceWith(products, "products.csv", out);
    CatalogueLines lines;
    if (copy.empty()) return 1;
    // On a sandbox a panel job ran on before, the start restored the panel of the view the
    // workspace kept, and the catalogue is there already.
    const bool restored = ListedViewNamed(kCatalogue).GetDataBase() != nullptr;
    if (restored)
        out << "The workspace kept the catalogue's view from the last run: its panel is restored.\n";
    else if (!CreateCatalogue(copy, lines, out))
        return 1;
    // The catalogue's pictures show as pictures, opened from their cells as the user opens them.
    if (!UseExamplePictures(example)) {
        out << "The catalogue's Picture field cannot show its pictures.\n";
        return 1;
    }
    if (!UseExampleCustomReports(example, out)) return 1;
    PanelJobOptions kept = panelOptions;
    kept.fKeep = true;
    kept.fExample = example;
    const bool shown = SetDrawScripts(panelOptions, out) && ShowDataSourcePanel(first, 1000, out, pictures.fPNG, kept);
    host->Quit();
    return shown ? 0 : 1;
}
