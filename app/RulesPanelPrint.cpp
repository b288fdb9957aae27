/*
 * Opens the formatting rules panel and writes its state as text, together with what the front
 * document holds of rules, rule sets, placed rules and undo steps. Panel output runs from
 * FindRulesPanelWidget to a table controller or the widget utilities; document output asks
 * DocumentManager for the front document afresh in each printer, so nothing is cached between
 * calls. The printers share no state beyond the stream they are handed. A missing panel, table or
 * document gives a short line or no output, and only ShowRulesPanelFromWindowMenu reports failure
 * to its caller.
 */
#include "RulesPanelPrint.h"

#include "HostRun.h"
#include "TablePaint.h"

#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBRuleFacade.h"
#include "ITBTableController.h"
#include "ITBUIUtils.h"
#include "TBUIFormattingRulesGenericRow.h"
#include "TBUIID.h"
#include "commands/ICommandHistory.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/IDocument.h"
#include "layout/IGeometryFacade.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IPageList.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/SpreadItemIteration.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "text/ITextModel.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"
#include "ui/UIDumper.h"

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Used both to choose the item and in the two messages, so the printed path is the one that was
// tried.
constexpr const char* kRulesPanelWindowItem = "Main:&Window:Formatting Rules";
// The rule information dialog's table of the record traits its records were chosen by.
constexpr WidgetID kRuleInformationTraitsTable{0xe54f4};

// Walks from the session to the application, its panel manager, the panel and then the widget.
// Each step hands a possibly null pointer to the next and only the uses are guarded, so a missing
// link anywhere comes out as null. Callers must expect that.
IControlView* FindRulesPanelWidget(const WidgetID& id)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IPanelMgr> panels(application, IID_IPANELMGR);
    IControlView* panel = panels ? panels->GetPanelFromWidgetID(kTBUIFormattingRulesPanelWidgetID) : nullptr;
    // The panel is the root of the search, so it is answered directly and not looked for among its
    // own children.
    if (id == kTBUIFormattingRulesPanelWidgetID) return panel;
    InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
    return widgets ? widgets->FindWidget(id, 9999) : nullptr;
}

// An absent table and an empty one print different lines, so the output tells a panel that was not
// found from one without rows. The cast below holds only for this panel's tables: do not pass the
// id of a table with another row class.
void PrintRulesPanelTable(const char* title, const WidgetID& id, std::ostream& out)
{
    out << "  " << title << ":\n";
    InterfacePtr<ITBTableController> model(FindRulesPanelWidget(id), IID_ITBTABLECONTROLLER);
    if (!model) {
        out << "    the table is not there\n";
        return;
    }
    if (model->GetRows().empty()) out << "    rows: none\n";
    // Every row of the panel's tables is one of its own (the class's accessors are inline).
    for (TBTableRow* row : model->GetRows())
        out << "    " << static_cast<const TBUIFormattingRulesGenericRow*>(row)->Describe() << "\n";
}

// The widgets the panel switches off without a document, as the user finds them.
void PrintRulesPanelWidgets(std::ostream& out)
{
    // Asked of the panel itself, since the utilities then take widget ids within it. Without the
    // panel the whole line is left out; the tables printed before it have already said they are
    // not there.
    InterfacePtr<ITBUIUtils> utils(FindRulesPanelWidget(kTBUIFormattingRulesPanelWidgetID), IID_ITBUIUTILS);
    if (!utils) return;
    out << "  widgets:";
    for (const WidgetID& id : {kTBUIRulesPanelFilterWidgetID, kTBUIRulesPanelNewRuleSetWidgetID,
                               kTBUIRulesPanelDeleteWidgetID, kTBUIRulesPanelInspectWidgetID,
                               kTBUIRulesPanelRefreshFolderWidgetID, kTBUIRulesPanelFolderListWidgetID}) {
        // Sixteen characters are enough: "0x", at most eight digits for a 32-bit value and the
        // closing zero make eleven.
        char name[16];
        std::snprintf(name, sizeof name, "0x%x", static_cast<unsigned>(id.Get()));
        out << " " << name << (utils->IsWidgetEnabled(id) ? " on" : " off");
    }
    out << "; folder list at entry " << utils->GetSelectedIndex(kTBUIRulesPanelFolderListWidgetID) << "\n";
}

// The text a reader sees in a text frame (the field markers left out); "(no text)" for a
// frame without a story.
std::string RuleFrameText(const UIDRef& frame)
{
    // A frame reaches its story in three steps: the graphic frame names its text content, that
    // names its text model, and the model is opened in the same database. A step that fails passes
    // kInvalidUID on, so a single check of the story at the end covers them all.
    InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
    InterfacePtr<IMultiColumnTextFrame> columns(frame.GetDataBase(), data ? data->GetTextContentUID() : kInvalidUID,
                                                IID_IMULTICOLUMNTEXTFRAME);
    InterfacePtr<ITextModel> story(frame.GetDataBase(), columns ? columns->GetTextModelUID() : kInvalidUID,
                                   IID_ITEXTMODEL);
    if (!story) return "(no text)";
    // The range ends one short of the total length, so the story's last character is not part of
    // the text. The result is UTF-8, which is why a marker is searched for below as three bytes.
    std::string text = story->GetText(0, story->TotalLength() - 1).GetUTF8String();
    // The field markers are zero-width: what a reader sees is the text between them.
    for (size_t at = text.find("\xEF\xBB\xBF"); at != std::string::npos; at = text.find("\xEF\xBB\xBF"))
        text.erase(at, 3);
    return text;
}

// The item's bounds in its page's coordinates: "(left, top)-(right, bottom)".
std::string RulesPanelBoundsOnPage(const UIDRef& item, const UIDRef& page)
{
    // Both rectangles are taken in pasteboard coordinates, and the page's top left corner is then
    // subtracted from each edge of the item. With a page at (0, -400) and an item from (36, -364)
    // to (136, -264), the result is "(36, 36)-(136, 136)".
    Utils<IGeometryFacade> geometry;
    if (!geometry) return "(?)";
    const PMRect bounds = geometry->GetItemBounds(item, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
    const PMRect origin = geometry->GetItemBounds(page, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
    // %g writes at most 13 characters for a double, so four numbers and the nine characters of
    // punctuation take 61 at most, well inside the buffer.
    char text[96];
    std::snprintf(text, sizeof text, "(%g, %g)-(%g, %g)", ToDouble(bounds.Left() - origin.Left()),
                  ToDouble(bounds.Top() - origin.Top()), ToDouble(bounds.Right() - origin.Left()),
                  ToDouble(bounds.Bottom() - origin.Top()));
    return text;
}

// Each page item of the front document a rule is applied to: the rule, its page, the records
// it was filled from and the texts its frames show.
void PrintPlacedRules(std::ostream& out)
{
    // Visits the items spread by spread and builds one line for each item with an applied rule.
    // Nothing is printed, not even the heading, when there is no front document or one of the
    // interfaces is missing.
    const UIDRef front = DocumentManager::Get().GetFrontDocument();
    IDataBase* db = front.GetDataBase();
    InterfacePtr<ISpreadList> spreads(front, IID_ISPREADLIST);
    InterfacePtr<IPageList> pages(front, IID_IPAGELIST);
    Utils<ILayoutUtils> layout;
    if (!db || !spreads || !pages || !layout) return;
    int32 placed = 0;
    out << "The front document's placed rules:";
    // Lines are gathered here and not printed at once, because the heading ends in " none" or a
    // line break depending on the final count.
    std::string lines;
    for (int32 i = 0; i < spreads->GetSpreadCount(); ++i) {
        InterfacePtr<ISpread> spread(db, spreads->GetNthSpreadUID(i), IID_ISPREAD);
        SpreadItemIteration::IterateItems(spread, [&](IHierarchy* item) {
            InterfacePtr<ITBRuleFacade> facade(item, IID_ITBRULEFACADE);
            // Items without the facade and items with no rule applied are passed over and do not
            // count as placed.
            if (!facade || !facade->HasAppliedRule()) return kTrue;
            ++placed;
            const UID page = layout->GetOwnerPageUID(item, kTrue);
            // The page index counts from 0 and the printed number from 1, so index 0 reads "page
            // 1". PMString turns the rule's wide name into UTF-8 for the stream.
            std::string line = "  \"" + PMString(facade->GetAppliedRule()).GetUTF8String() + "\" on page " +
                               std::to_string(pages->GetPageIndex(page) + 1) + " " +
                               RulesPanelBoundsOnPage(::GetUIDRef(item), UIDRef(db, page)) + ", records:";
            // Declared before the records, so it is released after them: locals go in reverse
            // order.
            InterfacePtr<ITBProject> project;
            InterfacePtr<ITBRecordList> records(facade->QueryRecords(project));
            if (!records || records->Length() == 0) line += " none";
            // The null test is repeated in the loop's condition because the check above only adds
            // " none" and does not leave the function.
            for (int32 r = 0; records && r < records->Length(); ++r)
                line += " " + records->GetAt(r)->GetUniqueIdentifier().GetUTF8String();
            line += "; texts:";
            UIDList frames(db);
            // Collects the graphic frames below the item, which may be nested in groups or other
            // frames; their texts are printed in the order of this list.
            item->GetDescendents(&frames, IID_IGRAPHICFRAMEDATA, kTrue);
            for (int32 f = 0; f < frames.Length(); ++f) {
                const std::string text = RuleFrameText(frames.GetRef(f));
                // Compares with the exact string RuleFrameText returns for a frame without a
                // story, so the two must be changed together. A frame whose story is empty still
                // shows, as a pair of quotes.
                if (text != "(no text)") line += " \"" + text + "\"";
            }
            lines += line + "\n";
            return kTrue;
        });
    }
    out << (placed == 0 ? " none\n" : "\n") << lines;
}

// Undo steps are counted for the front document, though the history itself is found on the
// session. Without a document or a history the line is left out.
void PrintRulesPanelUndoSteps(std::ostream& out)
{
    const UIDRef front = DocumentManager::Get().GetFrontDocument();
    InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    if (front.GetDataBase() && history)
        out << "The front document's undo steps: " << history->CountUndoSteps(front) << "\n";
}

}  // namespace

// Reads the table from what it draws, not from its model, so the output shows the texts that reach
// the screen. A null dialog, a dialog without the table and a hidden table all print nothing.
void PrintRuleInformationTables(IDialog* dialog, std::ostream& out)
{
    InterfacePtr<IPanelControlData> widgets(dialog ? dialog->GetDialogPanel() : nullptr, IID_IPANELCONTROLDATA);
    if (!widgets) return;
    IControlView* table = widgets->FindWidget(kRuleInformationTraitsTable, 9999);
    if (!table || !table->IsVisible()) return;
    // Must come before the dump below, which reports drawn texts: the redraw makes sure the
    // table's current content is what is read.
    table->ForceRedraw(nullptr, kTrue);
    char widget[16];
    std::snprintf(widget, sizeof widget, "0x%x", static_cast<unsigned>(kRuleInformationTraitsTable.Get()));
    // Picks this table's texts out of the dump by its id, written in the same hexadecimal form as
    // the widget names printed elsewhere here.
    const auto rows = DrawnTableTexts(UIDumper::DumpWindows(), widget);
    out << "  record traits table draws:" << (rows.empty() ? " nothing" : "") << "\n";
    for (const auto& [baseline, texts] : rows) {
        out << "   ";
        // The separator goes before every text but the first, so a row of "A" and "B" ends in "A |
        // B" with nothing trailing.
        for (size_t i = 0; i < texts.size(); ++i) out << (i ? " | " : " ") << texts[i].second;
        out << "\n";
    }
}

// A shorter form of PrintRulesPanel for use between script lines: it leaves out the widgets and
// the document's lists of rules and sets, and shows what a step is likely to change.
void PrintRulesPanelAfterLine(int32 line, const std::string& text, std::ostream& out)
{
    out << "Rules after line " << line << " (" << text << "):\n";
    PrintRulesPanelTable("rules table", kTBUIRulesPanelRulesTableWidgetID, out);
    PrintRulesPanelTable("rule set table", kTBUIRulesPanelRuleSetTableWidgetID, out);
    PrintPlacedRules(out);
    PrintRulesPanelUndoSteps(out);
}

// Success means that the menu item was chosen; the panel itself is not looked up here.
// PrintRulesPanel shows whether its tables can be found.
bool ShowRulesPanelFromWindowMenu(std::ostream& out)
{
    if (!ChooseMenuItem(kRulesPanelWindowItem)) {
        out << "The formatting rules panel could not be shown from " << kRulesPanelWindowItem << "\n";
        return false;
    }
    out << "The formatting rules panel, shown from " << kRulesPanelWindowItem << "\n";
    return true;
}

void PrintRulesPanel(std::ostream& out)
{
    out << "The formatting rules panel:\n";
    PrintRulesPanelTable("rules table", kTBUIRulesPanelRulesTableWidgetID, out);
    PrintRulesPanelTable("rule set table", kTBUIRulesPanelRuleSetTableWidgetID, out);
    PrintRulesPanelWidgets(out);
    // The document is held for the whole function, and both managers are interfaces on it. Without
    // a document both are null and the two lists below read " none".
    InterfacePtr<IDocument> document(DocumentManager::Get().QueryFrontDocument());
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
    out << "The front document's rules:";
    K2Vector<WideString> names;
    if (rules) rules->GetRulesList(names, nullptr);
    if (names.empty()) out << " none";
    for (const WideString& name : names) out << " \"" << PMString(name).GetUTF8String() << "\"";
    out << "\nThe front document's rule sets:";
    K2Vector<WideString> setNames;
    if (sets) sets->GetRuleSets(setNames, nullptr);
    if (setNames.empty()) out << " none";
    out << "\n";
    for (const WideString& set : setNames) {
        K2Vector<WideString> members;
        // No null test is needed: setNames has entries only when the sets manager was there to
        // fill it. The member list is declared inside the loop, so each set starts with an empty
        // one.
        sets->GetRules(set, members, nullptr);
        out << "  \"" << PMString(set).GetUTF8String() << "\":";
        for (const WideString& member : members) out << " \"" << PMString(member).GetUTF8String() << "\"";
        out << "\n";
    }
    PrintPlacedRules(out);
    PrintRulesPanelUndoSteps(out);
}
