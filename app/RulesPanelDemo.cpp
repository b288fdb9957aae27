/*
 * Opens the formatting rules panel through the menu, gives the front document rules and sets to
 * show, and prints what the panel displays next to what the document holds. The functions for
 * filling, opening and printing are separate and share no variables; the state they meet on is the
 * front document and the session's panel. Printing reads the panel's tables and widgets first and
 * the document's managers afterwards, so a difference between the two can be seen in the output.
 * Missing objects are reported or skipped, never treated as fatal.
 */
#include "RulesPanelDemo.h"

#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBRuleData.h"
#include "ITBTableController.h"
#include "ITBUIUtils.h"
#include "TBUIFormattingRulesGenericRow.h"
#include "TBUIID.h"
#include "actions/IMenuManager.h"
#include "layout/DocumentManager.h"
#include "layout/IDocument.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"

#include <cstdio>
#include <ostream>
#include <string>

namespace {

// The colons separate the levels of the menu path. The same text is used to choose the item and to
// name it in the messages.
constexpr const char* kRulesPanelWindowItem = "Main:&Window:Formatting Rules";

// Goes from the session through the application to the panel manager. A missing link makes
// everything after it null, so callers get a null view rather than an error.
IControlView* FindRulesPanelWidget(const WidgetID& id)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IPanelMgr> panels(application, IID_IPANELMGR);
    IControlView* panel = panels ? panels->GetPanelFromWidgetID(kTBUIFormattingRulesPanelWidgetID) : nullptr;
    // The panel is returned directly when its own ID is asked for, since the search below looks
    // among the widgets it contains. The result can be null here.
    if (id == kTBUIFormattingRulesPanelWidgetID) return panel;
    InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
    return widgets ? widgets->FindWidget(id, 9999) : nullptr;
}

void PrintRulesPanelTable(const char* title, const WidgetID& id, std::ostream& out)
{
    out << "  " << title << ":\n";
    // A missing panel and a missing table widget both arrive here as a null model and give the
    // same message.
    InterfacePtr<ITBTableController> model(FindRulesPanelWidget(id), IID_ITBTABLECONTROLLER);
    if (!model) {
        out << "    the table is not there\n";
        return;
    }
    // An empty table gets a line of its own, to tell it from a table that is not there.
    if (model->GetRows().empty()) out << "    rows: none\n";
    // Every row of the panel's tables is one of its own (the class's accessors are inline).
    for (TBTableRow* row : model->GetRows())
        out << "    " << static_cast<const TBUIFormattingRulesGenericRow*>(row)->Describe() << "\n";
}

// The widgets the panel switches off without a document, as the user finds them.
void PrintRulesPanelWidgets(std::ostream& out)
{
    // The helper comes from the panel's own view. Without the panel the whole widgets line is left
    // out.
    InterfacePtr<ITBUIUtils> utils(FindRulesPanelWidget(kTBUIFormattingRulesPanelWidgetID), IID_ITBUIUTILS);
    if (!utils) return;
    out << "  widgets:";
    for (const WidgetID& id : {kTBUIRulesPanelFilterWidgetID, kTBUIRulesPanelNewRuleSetWidgetID,
                               kTBUIRulesPanelDeleteWidgetID, kTBUIRulesPanelInspectWidgetID,
                               kTBUIRulesPanelRefreshFolderWidgetID, kTBUIRulesPanelFolderListWidgetID}) {
        // Wide enough for a 32-bit ID: "0x", eight hexadecimal digits and the closing zero take 11
        // characters.
        char name[16];
        std::snprintf(name, sizeof name, "0x%x", static_cast<unsigned>(id.Get()));
        out << " " << name << (utils->IsWidgetEnabled(id) ? " on" : " off");
    }
    out << "; folder list at entry " << utils->GetSelectedIndex(kTBUIRulesPanelFolderListWidgetID) << "\n";
}

}  // namespace

// Works on whichever document is in front and adds to it, so that document has to be open before
// the call.
bool GiveRulesPanelDocumentRules(std::ostream& out)
{
    InterfacePtr<IDocument> document(DocumentManager::Get().QueryFrontDocument());
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
    // With no document open both managers are null, so this message also covers that case.
    if (!rules || !sets) {
        out << "The front document keeps no formatting rules.\n";
        return false;
    }
    // The order here is also the order of the members in the set "Cards".
    const char* const names[] = {"Kitchen Card", "Price Tag", "Totals"};
    K2Vector<WideString> members;
    for (const char* name : names) {
        // Every rule is made before the sets below refer to it by name.
        if (rules->P_ProcessNewRuleCmd(WideString(name), nullptr) != kSuccess) {
            out << "The rule \"" << name << "\" could not be made.\n";
            return false;
        }
        members.push_back(WideString(name));
    }
    // The last one computes its content: it shows the function rule's icon.
    InterfacePtr<ITBRuleData> totals(rules->P_QueryRuleByName(WideString("Totals")));
    // The type is set on the rule's data directly, and the step is skipped if the rule is not
    // found.
    if (totals) totals->SetType(ITBRuleData::eFunction);
    K2Vector<WideString> labels;
    // "Price Tag" is also a member of "Cards": a rule can belong to more than one set.
    labels.push_back(WideString("Price Tag"));
    // Passing -1 in place of an index adds a new set. The second is not tried if the first fails.
    if (sets->P_UpdateRuleSet(-1, WideString("Cards"), members) != kSuccess ||
        sets->P_UpdateRuleSet(-1, WideString("Labels"), labels) != kSuccess) {
        out << "The rule sets could not be made.\n";
        return false;
    }
    out << "The front document keeps the rules \"Kitchen Card\", \"Price Tag\" and \"Totals\" (a function), the set "
           "\"Cards\" of all three and \"Labels\" of the price tag.\n";
    return true;
}

bool ShowRulesPanelFromWindowMenu(std::ostream& out)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    // The path is marked as not to be translated, so it is matched as written. An invalid action
    // ID is the sign that no such item was chosen.
    if (!menus || menus->ChooseMenuItem(PMString(kRulesPanelWindowItem, PMString::kDontTranslateDuringCall)) ==
                      kInvalidActionID) {
        out << "The formatting rules panel could not be shown from " << kRulesPanelWindowItem << "\n";
        return false;
    }
    out << "The formatting rules panel, shown from " << kRulesPanelWindowItem << "\n";
    return true;
}

// Returns nothing and changes nothing, so it can be called before and after each step to compare
// the states.
void PrintRulesPanel(std::ostream& out)
{
    out << "The formatting rules panel:\n";
    PrintRulesPanelTable("rules table", kTBUIRulesPanelRulesTableWidgetID, out);
    PrintRulesPanelTable("rule set table", kTBUIRulesPanelRuleSetTableWidgetID, out);
    PrintRulesPanelWidgets(out);
    // Without a document both managers are null, the lists below stay empty, and each heading is
    // followed by "none".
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
    // The manager needs no test in this loop, because the names can only have come from it.
    for (const WideString& set : setNames) {
        K2Vector<WideString> members;
        sets->GetRules(set, members, nullptr);
        out << "  \"" << PMString(set).GetUTF8String() << "\":";
        for (const WideString& member : members) out << " \"" << PMString(member).GetUTF8String() << "\"";
        out << "\n";
    }
}
