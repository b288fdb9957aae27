/*
 * Keeps the panel's tables, filter field, folder list and buttons in step with the front document.
 * AutoAttach registers with the widgets, the session and the document and fills the panel once;
 * after that Update, LazyUpdate and HandleSelectionChanged decide which parts to refresh.
 * RebuildTables sets selected and expanded rows aside, lets SetUpTable start the table over and
 * appends rows by name, reusing those set aside. Rule data is read from the front document's
 * managers at the time of use, while fDocument records where the observer is attached.
 */
#include "TBUIFormattingRulesPanelObserver.h"

#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBRuleData.h"
#include "ITBRulesSuite.h"
#include "ITBTableController.h"
#include "ITBUIDialogs.h"
#include "ITBUITableController.h"
#include "ITBUIUtils.h"
#include "TBID.h"
#include "TBRefCountedList.h"
#include "TBUIFormattingRulesGenericRow.h"
#include "TBUIID.h"
#include "actions/IActionComponent.h"
#include "actions/IActionManager.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/IActiveContext.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "user/CAlert.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/ITriStateControlData.h"
#include "ui/UIIDs.h"

#include <string>
#include <unordered_map>
#include <vector>

REGISTER_IMPLEMENTATION(TBUIFormattingRulesPanelObserver, kTBUIFormattingRulesPanelObserverImpl)

namespace {

constexpr MessageID kRulesPanelDoubleClickMessage{0x8cc72};
// A button tells its press on its boolean control data.
constexpr PMIID kRulesPanelButtonProtocol = IID_IBOOLEANCONTROLDATA;
constexpr PMIID kRulesPanelListProtocol = IID_ISTRINGLISTCONTROLDATA;

// AttachAll walks this list, so a button handled in Update must also stand here or its press never
// reaches the panel.
constexpr WidgetID kRulesPanelButtons[] = {kTBUIRulesPanelNewRuleWidgetID,      kTBUIRulesPanelNewRuleSetWidgetID,
                                           kTBUIRulesPanelDeleteWidgetID,       kTBUIRulesPanelInspectWidgetID,
                                           kTBUIRulesPanelCreateFolderWidgetID, kTBUIRulesPanelRefreshFolderWidgetID};

// Asking IsAttached first makes both directions repeatable: attaching twice registers once, and
// detaching something never attached does nothing. An object without a subject is skipped, so a
// widget that was not found needs no check by the caller.
void RulesPanelAttach(IObserver* observer, IPMUnknown* object, PMIID protocol, bool attach)
{
    InterfacePtr<ISubject> subject(object, IID_ISUBJECT);
    if (!subject) return;
    const bool attached = subject->IsAttached(observer, protocol, IID_IOBSERVER);
    if (attach && !attached) subject->AttachObserver(observer, protocol, IID_IOBSERVER);
    if (!attach && attached) subject->DetachObserver(observer, protocol, IID_IOBSERVER);
}

// The result carries a reference that the caller must release; the callers here hand it straight
// to an InterfacePtr. Null when there is no layout utility or no front document.
IDocument* RulesPanelQueryFrontDocument()
{
    Utils<ILayoutUIUtils> layout;
    return layout ? layout->QueryFrontDocument() : nullptr;
}

// Also gives 0 without a rules manager, as when no document is open, so callers need not test for
// one.
int32 RulesPanelRuleType(ITBFormattingRulesMgr* rules, const WideString& name)
{
    if (!rules) return 0;
    InterfacePtr<ITBRuleData> data(rules->QueryRuleByName(PMString(name), nullptr, nullptr));
    return data ? static_cast<int32>(data->GetType()) : 0;
}

// The rows kept across a rebuild, each with a reference until the rebuild ends, found by
// kind and name (and, for a rule inside a set, the set's name); the first of equals counts.
class RulesPanelKeptRows {
public:
    ~RulesPanelKeptRows()
    {
        // Balances the AddRef in Add, one release for one stored pointer, including a row that was
        // added twice.
        for (TBTableRow* row : fRows) row->Release();
    }
    void Add(TBTableRow* row)
    {
        auto* panelRow = TBUIFormattingRulesGenericRow::From(row);
        if (!panelRow) return;
        // The table may drop its own reference when it is created anew; this one keeps the row
        // alive until it is appended again or the rebuild ends.
        row->AddRef();
        fRows.push_back(row);
        // A rule inside a set needs its set's name in the key, since the same rule can stand in
        // several sets.
        const WideString* set = panelRow->fRowKind == TBUIFormattingRulesGenericRow::kRuleInSetRow
                                    ? &static_cast<TBUIFormattingRulesRuleInSetRow*>(panelRow)->fRuleSetName
                                    : nullptr;
        // emplace leaves an existing entry alone, so a row added a second time changes nothing in
        // the map.
        fByName.emplace(Key(panelRow->fRowKind, panelRow->fName, set), panelRow);
    }
    TBUIFormattingRulesGenericRow* Find(int32 kind, const WideString& name, const WideString* ruleSet) const
    {
        const auto found = fByName.find(Key(kind, name, ruleSet));
        return found == fByName.end() ? nullptr : found->second;
    }

private:
    // Builds kind digit, set name, a zero unit, then name. Rule B in set A gives "2A", zero, "B",
    // while the plain rule B gives "0", zero, "B". The zero unit keeps set "AB" with rule "C"
    // apart from set "A" with rule "BC".
    static std::u16string Key(int32 kind, const WideString& name, const WideString* ruleSet)
    {
        std::u16string key(1, static_cast<char16_t>(u'0' + kind));
        if (ruleSet) key += ruleSet->Units();
        key += u'\0';
        key += name.Units();
        return key;
    }

    // The vector owns the references; the map below holds plain pointers to the same rows and must
    // not be used after they are released.
    std::vector<TBTableRow*> fRows;
    std::unordered_map<std::u16string, TBUIFormattingRulesGenericRow*> fByName;
};

}  // namespace

// The interface id given to the base is the same one RulesPanelAttach registers and looks up with;
// the two have to stay equal.
TBUIFormattingRulesPanelObserver::TBUIFormattingRulesPanelObserver(IPMUnknown* boss)
    : ActiveSelectionObserver(boss, IID_IOBSERVER)
{
}

TBUIFormattingRulesPanelObserver::~TBUIFormattingRulesPanelObserver() = default;

// Null when the panel data or the widget is absent. The pointer is borrowed and is not released by
// the callers.
IControlView* TBUIFormattingRulesPanelObserver::FindWidget(const WidgetID& id) const
{
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    return panel ? panel->FindWidget(id, 9999) : nullptr;
}

// QueryInterface adds a reference, so the result belongs in an InterfacePtr, as the callers do.
ITBTableController* TBUIFormattingRulesPanelObserver::QueryTableModel(const WidgetID& table) const
{
    IControlView* widget = FindWidget(table);
    return widget ? static_cast<ITBTableController*>(widget->QueryInterface(IID_ITBTABLECONTROLLER)) : nullptr;
}

void TBUIFormattingRulesPanelObserver::RedrawTable(const WidgetID& table, bool16 now) const
{
    InterfacePtr<ITBUITableController> controller(FindWidget(table), IID_ITBUITABLECONTROLLER);
    if (controller) controller->ForceRedraw(nullptr, now);
}

// One list serves both directions, so whatever is attached here is detached again by the same
// lines. The document's own protocols are not included: SetDocument handles those, because the
// document changes while the panel stays attached.
void TBUIFormattingRulesPanelObserver::AttachAll(bool attach)
{
    RulesPanelAttach(this, FindWidget(kTBUIRulesPanelFilterWidgetID), IID_ITBUIEDITBOXCHANGE, attach);
    for (const WidgetID& button : kRulesPanelButtons)
        RulesPanelAttach(this, FindWidget(button), kRulesPanelButtonProtocol, attach);
    RulesPanelAttach(this, FindWidget(kTBUIRulesPanelFolderListWidgetID), kRulesPanelListProtocol, attach);
    RulesPanelAttach(this, FindWidget(kTBUIRulesPanelRulesTableWidgetID), IID_ITBUITABLECLICK, attach);
    RulesPanelAttach(this, FindWidget(kTBUIRulesPanelRuleSetTableWidgetID), IID_ITBUITABLECLICK, attach);
    // The session reports changes to the document list, and rule set messages can arrive from it
    // as well as from the document.
    ISession* session = GetExecutionContextSession();
    RulesPanelAttach(this, session, IID_IDOCUMENTLIST_PROTOCOL, attach);
    RulesPanelAttach(this, session, IID_ITBFORMATTINGRULESETMGR, attach);
}

void TBUIFormattingRulesPanelObserver::AutoAttach()
{
    ActiveSelectionObserver::AutoAttach();
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    // These checks come before the first attachment, so nothing of this class is half attached
    // when a part is absent. AutoDetach repeats the same test.
    if (!panel || !InterfacePtr<ISubject>(session, IID_ISUBJECT) || !InterfacePtr<ISubject>(application, IID_ISUBJECT) ||
        !utils)
        return;
    AttachAll(true);
    InterfacePtr<IDocument> document(RulesPanelQueryFrontDocument());
    SetDocument(document.get(), kFalse);
    // SetDocument returns early when the document is unchanged, which includes having none at the
    // start. This call makes sure the tables are set up in that case too, if only as empty ones.
    RebuildTables(kTrue, kTrue, kTrue);
    UpdateWidgetStates();
    ShowFilter();
    // The list must be filled before ShowRuleFolder, which searches it for the current folder's
    // name.
    FillRuleFolderList();
    ShowRuleFolder();
}

void TBUIFormattingRulesPanelObserver::AutoDetach()
{
    ActiveSelectionObserver::AutoDetach();
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!panel || !InterfacePtr<ISubject>(session, IID_ISUBJECT) || !InterfacePtr<ISubject>(application, IID_ISUBJECT) ||
        !utils)
        return;
    AttachAll(false);
    // Ends the document attachments and forgets the pointer; the tables are left alone because the
    // panel is going out of use.
    SetDocument(nullptr, kTrue);
}

// The pointer is stored without a reference, so it must be cleared before the document goes away;
// Update does so when the document list reports the removal. Passing the current document again
// does nothing, not even a rebuild.
void TBUIFormattingRulesPanelObserver::SetDocument(IDocument* document, bool16 withoutRebuild)
{
    if (document == fDocument) return;
    if (fDocument) {
        // The old document is detached while fDocument still points to it; once the pointer is
        // replaced there is no way back to it.
        RulesPanelAttach(this, fDocument, IID_IDOCUMENT, false);
        RulesPanelAttach(this, fDocument, IID_ITBFORMATTINGRULESMGR, false);
        RulesPanelAttach(this, fDocument, IID_ITBFORMATTINGRULESETMGR, false);
    }
    fDocument = document;
    if (fDocument) {
        RulesPanelAttach(this, fDocument, IID_IDOCUMENT, true);
        RulesPanelAttach(this, fDocument, IID_ITBFORMATTINGRULESMGR, true);
        RulesPanelAttach(this, fDocument, IID_ITBFORMATTINGRULESETMGR, true);
    }
    if (withoutRebuild) return;
    RebuildTables(kTrue, kTrue, kTrue);
    RedrawTable(kTBUIRulesPanelRulesTableWidgetID, kFalse);
    RedrawTable(kTBUIRulesPanelRuleSetTableWidgetID, kFalse);
}

// Works in two stages: first the followed document is brought up to date, then the message is
// dispatched by protocol. The first stage does not return, so a front document change on the
// document list also reaches the branch that refills the folder list, filter and buttons.
void TBUIFormattingRulesPanelObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy)
{
    ActiveSelectionObserver::Update(message, subject, protocol, changedBy);
    // The host tells another front document on the document list as well as through the
    // active context: the panel follows the front document whichever way it is told.
    if ((protocol == IID_IACTIVECONTEXT && message == kActiveContextChangedMessage && changedBy &&
         static_cast<const IActiveContext::ContextChange*>(changedBy)->fChangedPart == kActiveContextDocumentPart) ||
        (protocol == IID_IDOCUMENTLIST_PROTOCOL && message == kFrontDocumentChangedMessage)) {
        InterfacePtr<IDocument> document(RulesPanelQueryFrontDocument());
        if (document.get() != fDocument) SetDocument(document.get(), kFalse);
    }
    // A closing document is let go before it goes away.
    if (protocol == IID_IDOCUMENTLIST_PROTOCOL && message == kDocumentRemovedMessage && fDocument &&
        static_cast<IDocument*>(changedBy) == fDocument)
        SetDocument(nullptr, kTrue);
    // Messages from the session or a document come from subjects that need not be widgets; `from`
    // then keeps its default value.
    InterfacePtr<IControlView> widget(subject, IID_ICONTROLVIEW);
    const WidgetID from = widget ? widget->GetWidgetID() : WidgetID();
    if (protocol == kRulesPanelButtonProtocol) {
        if (message != kPressedMessage) return;
        if (from == kTBUIRulesPanelCreateFolderWidgetID) {
            CreateRuleFolder();
        } else if (from == kTBUIRulesPanelRefreshFolderWidgetID) {
            RefreshRuleFolder();
        } else if (from == kTBUIRulesPanelNewRuleWidgetID) {
            PerformAction(kTBUIRulesPanelNewRuleAction);
        } else if (from == kTBUIRulesPanelNewRuleSetWidgetID) {
            PerformAction(kTBUIRulesPanelNewRuleSetAction);
        } else if (from == kTBUIRulesPanelDeleteWidgetID) {
            // The button is enabled by a selection in either table, so the three actions are
            // performed in turn instead of one being chosen here.
            PerformAction(kTBUIRulesPanelDeleteRulesAction);
            PerformAction(kTBUIRulesPanelDeleteRuleSetsAction);
            PerformAction(kTBUIRulesPanelRemoveFromRuleSetsAction);
        } else if (from == kTBUIRulesPanelInspectWidgetID) {
            PerformAction(kTBUIRulesPanelInspectRuleAction);
        }
    } else if (protocol == kRulesPanelListProtocol) {
        if (message == kListSelectionChangedMessage && from == kTBUIRulesPanelFolderListWidgetID) SelectRuleFolder();
    } else if (protocol == IID_IDOCUMENTLIST_PROTOCOL) {
        // The folder list, filter text and button states belong to the front document, so they are
        // read again on whatever the document list reports.
        FillRuleFolderList();
        UpdateWidgetStates();
        ShowFilter();
        ShowRuleFolder();
    } else if (protocol == IID_ITBUITABLECLICK) {
        if (!FindWidget(kTBUIRulesPanelRuleSetTableWidgetID)) return;
        if (message == kRulesPanelDoubleClickMessage) HandleDoubleClick(from);
        // Comes after the double-click action, which may have changed the selection that the
        // button states depend on.
        UpdateWidgetStates();
    } else if (protocol == IID_ITBFORMATTINGRULESETMGR) {
        // A change of storage can alter which folders exist and which is current, so the list is
        // refilled before its entry is chosen. Other messages rebuild the sets table; the rules
        // table is rebuilt in both cases.
        if (message == kTBRuleStorageSetMsg) {
            FillRuleFolderList();
            ShowRuleFolder();
        } else {
            RebuildTables(kFalse, kTrue, kFalse);
        }
        RebuildTables(kTrue, kFalse, kFalse);
        // The refresh button follows the folder chosen.
        UpdateWidgetStates();
    } else if (protocol == IID_ITBFORMATTINGRULESMGR) {
        RebuildTables(kTrue, kFalse, kFalse);
    } else if (protocol == IID_ITBUIEDITBOXCHANGE) {
        ApplyFilter();
    }
}

// In the rules table a double-click edits the rule. In the rule set table the selected row
// decides: a rule inside a set is edited, anything else is taken as a set and renamed.
void TBUIFormattingRulesPanelObserver::HandleDoubleClick(const WidgetID& table)
{
    if (table == kTBUIRulesPanelRulesTableWidgetID) {
        PerformAction(kTBUIRulesPanelEditRuleAction);
        return;
    }
    if (table != kTBUIRulesPanelRuleSetTableWidgetID) return;
    InterfacePtr<ITBTableController> model(QueryTableModel(table));
    if (!model) return;
    TBRefCountedList<TBTableRow> selected;
    model->GetSelectedRows(selected, nullptr, nullptr, -1);
    // Edit and rename work on one row here, so an empty or multiple selection does nothing.
    if (selected.Length() != 1) return;
    auto* row = TBUIFormattingRulesGenericRow::From(selected.GetAt(0));
    if (row && row->fRowKind == TBUIFormattingRulesGenericRow::kRuleInSetRow)
        PerformAction(kTBUIRulesPanelEditRuleAction);
    else
        PerformAction(kTBUIRulesPanelRenameRuleSetAction);
}

void TBUIFormattingRulesPanelObserver::LazyUpdate(ISubject*, PMIID protocol, MessageID)
{
    if (protocol != IID_ITBFORMATTINGRULESMGR && protocol != IID_ITBFORMATTINGRULESETMGR) return;
    // The protocol picks the table: a change of rules rebuilds the rules table, a change of rule
    // sets the other one. The position in the table is kept, as nothing scrolls to the top.
    RebuildTables(protocol == IID_ITBFORMATTINGRULESMGR, protocol == IID_ITBFORMATTINGRULESETMGR, kFalse);
    RedrawTable(kTBUIRulesPanelRulesTableWidgetID, kFalse);
    RedrawTable(kTBUIRulesPanelRuleSetTableWidgetID, kFalse);
    UpdateWidgetStates();
}

void TBUIFormattingRulesPanelObserver::HandleSelectionChanged(const SelectionMessage*)
{
    // Creating and inspecting a rule depend on what is selected in the layout; the tables do not,
    // so they are not rebuilt.
    UpdateWidgetStates();
}

// Collects the rows to keep, reads the names from the managers, then fills the requested tables in
// the managers' order. A row whose name is gone is not found again and is released with the kept
// rows. Lookup goes by name, so names within a table are taken to be unique.
void TBUIFormattingRulesPanelObserver::RebuildTables(bool16 rules, bool16 ruleSets, bool16 scrollToTop)
{
    InterfacePtr<ITBTableController> rulesTable(QueryTableModel(kTBUIRulesPanelRulesTableWidgetID));
    InterfacePtr<ITBTableController> setsTable(QueryTableModel(kTBUIRulesPanelRuleSetTableWidgetID));
    RulesPanelKeptRows keptRules;
    RulesPanelKeptRows keptSets;
    // This has to happen before SetUpTable, which creates the table anew and clears its selection.
    if (rulesTable) {
        TBRefCountedList<TBTableRow> selected;
        rulesTable->GetSelectedRows(selected, nullptr, nullptr, -1);
        for (int32 i = 0; i < selected.Length(); ++i) keptRules.Add(selected.GetAt(i));
    }
    if (setsTable) {
        TBRefCountedList<TBTableRow> selected;
        setsTable->GetSelectedRows(selected, nullptr, nullptr, -1);
        for (int32 i = 0; i < selected.Length(); ++i) keptSets.Add(selected.GetAt(i));
        // An expanded set is kept even when it is not selected; a new row starts collapsed, so the
        // set would otherwise close on each rebuild.
        for (TBTableRow* row : setsTable->GetRows()) {
            auto* panelRow = TBUIFormattingRulesGenericRow::From(row);
            if (panelRow && panelRow->fRowKind == TBUIFormattingRulesGenericRow::kRuleSetRow &&
                static_cast<TBUIFormattingRulesRuleSetRow*>(panelRow)->fExpanded)
                keptSets.Add(row);
        }
        // A row already taken from the selection may be added again here. It then holds two
        // references, both released later, and still has one entry in the map.
        for (TBTableRow* row : setsTable->GetRows()) {
            auto* panelRow = TBUIFormattingRulesGenericRow::From(row);
            if (panelRow && panelRow->fRowKind == TBUIFormattingRulesGenericRow::kRuleInSetRow && row->IsSelected())
                keptSets.Add(row);
        }
    }

    // The managers come from the front document, not from fDocument. Without a document both are
    // null, the name lists stay empty and the tables end up with no rows.
    InterfacePtr<IDocument> document(RulesPanelQueryFrontDocument());
    InterfacePtr<ITBFormattingRulesMgr> rulesMgr(document, IID_ITBFORMATTINGRULESMGR);
    InterfacePtr<ITBFormattingRuleSetMgr> setsMgr(document, IID_ITBFORMATTINGRULESETMGR);
    K2Vector<WideString> ruleNames;
    if (rulesMgr) {
        int32 total = 0;
        rulesMgr->GetFilteredRules(ruleNames, total);
    }

    if (rules && rulesTable) {
        // The role flag tells the two table widgets apart: true for rules, false for rule sets.
        InterfacePtr<IBoolData> role(FindWidget(kTBUIRulesPanelRulesTableWidgetID), IID_ITBUIRULESTABLEROLE);
        if (role) role->Set(kTrue);
        SetUpTable(rulesTable.get(), kFalse, kTrue, scrollToTop);
        InterfacePtr<ITBUITableController> controller(FindWidget(kTBUIRulesPanelRulesTableWidgetID),
                                                      IID_ITBUITABLECONTROLLER);
        if (!controller) return;
        controller->SetMoveFeedbackFlag(kFalse);
        for (const WideString& name : ruleNames) {
            TBUIFormattingRulesGenericRow* row =
                keptRules.Find(TBUIFormattingRulesGenericRow::kRuleRow, name, nullptr);
            if (!row) row = new TBUIFormattingRulesRuleRow(name);
            // The type is set on reused rows too, since a rule can keep its name while its type
            // changes. The cast holds because a row of this kind is a rule row.
            static_cast<TBUIFormattingRulesRuleRow*>(row)->fRuleType = RulesPanelRuleType(rulesMgr.get(), name);
            rulesTable->Append(row);
        }
        MarkLastRow(rulesTable.get());
    }

    if (ruleSets && setsTable) {
        InterfacePtr<IBoolData> role(FindWidget(kTBUIRulesPanelRuleSetTableWidgetID), IID_ITBUIRULESTABLEROLE);
        if (role) role->Set(kFalse);
        SetUpTable(setsTable.get(), kTrue, kFalse, scrollToTop);
        K2Vector<WideString> setNames;
        if (setsMgr) setsMgr->GetRuleSets(setNames, nullptr);
        InterfacePtr<ITBUITableController> controller(FindWidget(kTBUIRulesPanelRuleSetTableWidgetID),
                                                      IID_ITBUITABLECONTROLLER);
        if (!controller) return;
        controller->SetMoveFeedbackFlag(kFalse);
        for (const WideString& name : setNames) {
            TBUIFormattingRulesGenericRow* found =
                keptSets.Find(TBUIFormattingRulesGenericRow::kRuleSetRow, name, nullptr);
            auto* row = found ? static_cast<TBUIFormattingRulesRuleSetRow*>(found)
                              : new TBUIFormattingRulesRuleSetRow(name);
            // A reused row still carries the names from the last rebuild, so they are cleared
            // before the list is filled again.
            row->fRuleNames.clear();
            // No null check is needed: setNames has entries only if setsMgr was there to supply
            // them.
            setsMgr->GetRules(name, row->fRuleNames, nullptr);
            setsTable->Append(row);
            // A collapsed set adds just its own row. With set A expanded over r1 and r2 and set B
            // collapsed, the table reads A, r1, r2, B.
            if (!row->fExpanded) continue;
            for (const WideString& rule : row->fRuleNames) {
                // The set's name is part of the lookup, so a rule that stands in two expanded sets
                // gets a separate row, with its own selection, under each.
                TBUIFormattingRulesGenericRow* child =
                    keptSets.Find(TBUIFormattingRulesGenericRow::kRuleInSetRow, rule, &name);
                if (!child) child = new TBUIFormattingRulesRuleInSetRow(name, rule);
                static_cast<TBUIFormattingRulesRuleInSetRow*>(child)->fRuleType =
                    RulesPanelRuleType(rulesMgr.get(), rule);
                setsTable->Append(child);
            }
        }
        // Can be done only after the loop, when it is known which row ended up last; that may be a
        // set or a rule inside one.
        MarkLastRow(setsTable.get());
    }
}

// Callers pass opposite values for the two table flags: isRulesTable chooses the widget and scroll
// bar, isRuleSetTable the flag value. The table is left without rows, to be appended by the
// caller.
void TBUIFormattingRulesPanelObserver::SetUpTable(ITBTableController* table, bool16 isRuleSetTable,
                                                 bool16 isRulesTable, bool16 scrollToTop)
{
    // Comes first because the settings below apply to the newly created table; they are made again
    // on each rebuild.
    table->Create(1, 0);
    const WidgetID widget = isRulesTable ? kTBUIRulesPanelRulesTableWidgetID : kTBUIRulesPanelRuleSetTableWidgetID;
    const int32 tableID = static_cast<int32>(widget.Get());
    const int32 barID = static_cast<int32>(
        (isRulesTable ? kTBUIRulesPanelRulesScrollBarWidgetID : kTBUIRulesPanelRuleSetScrollBarWidgetID).Get());
    table->SetClassIDs(tableID, 0, barID);
    // Requested on attaching and on a change of document, where the old position means nothing.
    // Changes to rules, sets or the filter leave the user where they were.
    if (scrollToTop) {
        InterfacePtr<ITBUITableController> controller(FindWidget(widget), IID_ITBUITABLECONTROLLER);
        if (controller) controller->ScrollToTop();
    }
    table->RemoveSprites(-1);
    table->SelectColumn(-1, kFalse);
    table->SelectRow(-1, kFalse);
    table->SetCellHeight(20);
    table->SetHeaderHeight(0);
    table->SetStatusFlag(kFalse);
    table->SetFlagValue(isRuleSetTable ? 12 : 4);
    table->SetColumn(PMString(), 2000, 0);
    table->SetColumnEnabled(0, kTrue);
    table->SetKey(0, 0);
}

void TBUIFormattingRulesPanelObserver::MarkLastRow(ITBTableController* table)
{
    if (!table) return;
    const auto& rows = table->GetRows();
    // Clearing matters as much as setting: a reused row may have been last before. With three
    // rows, i = 2 gives 2 + 1 == 3 and is marked, while rows 0 and 1 are cleared. Rows of another
    // kind are skipped.
    for (int32 i = 0; i < static_cast<int32>(rows.size()); ++i)
        if (auto* row = TBUIFormattingRulesGenericRow::From(rows[i]))
            row->fIsLastRow = i + 1 == static_cast<int32>(rows.size()) ? kTrue : kFalse;
}

// Computes the states afresh from the selection, the front document and the tables, so it can be
// called after any change and in any order with other calls. A missing suite or table counts as
// "cannot" or as zero rows.
void TBUIFormattingRulesPanelObserver::UpdateWidgetStates()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    Utils<ISelectionUtils> selection;
    InterfacePtr<ITBRulesSuite> suite(selection ? selection->QueryActiveSuite<ITBRulesSuite>() : nullptr);
    const bool16 canCreate = suite && suite->CanCreateNewRuleFromSelection() ? kTrue : kFalse;
    const bool16 canInspect = suite && suite->CanInspectRule() ? kTrue : kFalse;
    InterfacePtr<IDocument> front(RulesPanelQueryFrontDocument());
    const bool16 document = front ? kTrue : kFalse;
    InterfacePtr<ITBTableController> rulesTable(QueryTableModel(kTBUIRulesPanelRulesTableWidgetID));
    InterfacePtr<ITBTableController> setsTable(QueryTableModel(kTBUIRulesPanelRuleSetTableWidgetID));
    // The counts are added because one delete button serves both tables: 0 rules and 2 set rows
    // still enable it.
    const int32 selected =
        (rulesTable ? rulesTable->CountSelectedRows() : 0) + (setsTable ? setsTable->CountSelectedRows() : 0);
    utils->EnableWidget(kTBUIRulesPanelFilterWidgetID, document);
    utils->EnableWidget(kTBUIRulesPanelNewRuleWidgetID, canCreate);
    utils->EnableWidget(kTBUIRulesPanelNewRuleSetWidgetID, document);
    utils->EnableWidget(kTBUIRulesPanelDeleteWidgetID, selected > 0 && document ? kTrue : kFalse);
    utils->EnableWidget(kTBUIRulesPanelInspectWidgetID, canInspect && document ? kTrue : kFalse);
    // Entry 0 of the folder list names no folder, so there is nothing to read again while it is
    // chosen.
    utils->EnableWidget(kTBUIRulesPanelRefreshFolderWidgetID,
                        document && utils->GetSelectedIndex(kTBUIRulesPanelFolderListWidgetID) != 0 ? kTrue : kFalse);
}

// The filter text is kept by the document's rules manager, so the field must be loaded again when
// another document comes to the front. Without a manager the field is emptied.
void TBUIFormattingRulesPanelObserver::ShowFilter()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    InterfacePtr<IDocument> document(RulesPanelQueryFrontDocument());
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    PMString text = rules ? rules->GetRuleFilterText() : PMString();
    // This is the user's own text; marked this way it is not looked up as a string key.
    text.SetTranslatable(kFalse);
    utils->SetUntranslatedText(kTBUIRulesPanelFilterWidgetID, text, kFalse);
}

void TBUIFormattingRulesPanelObserver::ApplyFilter()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    PMString text = utils->GetText(kTBUIRulesPanelFilterWidgetID);
    text.SetTranslatable(kFalse);
    InterfacePtr<IDocument> document(RulesPanelQueryFrontDocument());
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    if (!rules) return;
    // The text must reach the manager before the rebuild, because RebuildTables asks the manager
    // for the filtered rules and never reads the field itself.
    rules->SetRuleFilterText(text);
    RebuildTables(kTrue, kFalse, kFalse);
    RedrawTable(kTBUIRulesPanelRulesTableWidgetID, kTrue);
}

// Lays out the list as ShowRuleFolder and SelectRuleFolder expect it: the fixed first entry, a
// separator at 1, folder names from 2. Folders A and B therefore land at 2 and 3.
void TBUIFormattingRulesPanelObserver::FillRuleFolderList()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    // Leaves just the fixed first entry, so refilling does not pile up old names. Without a
    // document or any folders the list stays at that one entry, with no separator.
    utils->TruncateList(kTBUIRulesPanelFolderListWidgetID, 1);
    InterfacePtr<IDocument> document(RulesPanelQueryFrontDocument());
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    if (!rules) return;
    K2Vector<PMString> names;
    rules->F_GetAvailableSetList(names);
    if (names.empty()) return;
    for (PMString& name : names) name.SetTranslatable(kFalse);
    PMString separator("-", PMString::kDontTranslateDuringCall);
    utils->AddString(kTBUIRulesPanelFolderListWidgetID, separator, kFalse, kFalse);
    utils->AddStrings(kTBUIRulesPanelFolderListWidgetID, names, kFalse);
}

// Chooses the list entry that matches the document's state and changes nothing in the document.
// Without a rule set manager the folder controls are disabled and entry 0 is chosen.
void TBUIFormattingRulesPanelObserver::ShowRuleFolder()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    InterfacePtr<IDocument> document(RulesPanelQueryFrontDocument());
    InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    const WidgetID group[] = {kTBUIRulesPanelFolderListWidgetID, kTBUIRulesPanelCreateFolderWidgetID,
                              kTBUIRulesPanelFolderGroupWidgetID};
    if (!sets) {
        for (const WidgetID& id : group) utils->EnableWidget(id, kFalse);
        utils->SelectIndex(kTBUIRulesPanelFolderListWidgetID, 0, kTrue, kTrue);
        return;
    }
    for (const WidgetID& id : group) utils->EnableWidget(id, kTrue);
    int32 index = 0;
    // Entry 0 stands when the rules are embedded in the document, when the folder has no name or
    // when its name is not in the list.
    if (!(rules && rules->EmbedInDocument()) && !sets->GetSetName().empty()) {
        const int32 found = utils->FindString(kTBUIRulesPanelFolderListWidgetID, sets->GetSetName(), 2);
        // Positions 0 and 1 are no folders, so a match there is not accepted: a folder called "-"
        // must not select the separator.
        if (found >= 2) index = found;
    }
    utils->SelectIndex(kTBUIRulesPanelFolderListWidgetID, index, kTrue, kFalse);
}

void TBUIFormattingRulesPanelObserver::SelectRuleFolder()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IDocument> document(RulesPanelQueryFrontDocument());
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
    if (!utils || !rules || !sets) return;
    const int32 index = utils->GetSelectedIndex(kTBUIRulesPanelFolderListWidgetID);
    // The separator names no folder: choosing it switches nothing.
    if (index == 1) {
        // Puts the selection back on the folder in use, so the separator does not stay chosen.
        ShowRuleFolder();
        return;
    }
    PMString name;
    // For entry 0 the name stays empty, so the command is given no folder name instead of the
    // entry's label.
    if (index != 0) name = utils->GetSelectedString(kTBUIRulesPanelFolderListWidgetID);
    name.SetTranslatable(kFalse);
    sets->ProcessSetRuleSetCmd(name);
    // The entry is chosen again from what the manager now reports, so the list shows the folder
    // really in use even if the command did not switch.
    ShowRuleFolder();
}

// Asks for a name, lets the manager check it, creates the storage and then switches the document
// to it. Cancelling or leaving the name empty ends it without a message.
void TBUIFormattingRulesPanelObserver::CreateRuleFolder()
{
    InterfacePtr<IDocument> document(RulesPanelQueryFrontDocument());
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    Utils<ITBUIDialogs> dialogs;
    if (!rules || !dialogs) return;
    PMString name;
    // Starts as cancelled, so a dialog that never sets the flag creates nothing.
    bool16 cancelled = kTrue;
    PMString title("0x53500kTBCreateNewRuleSetDialogTitleKey");
    title.Translate();
    dialogs->AskForName(PMString(), name, title, cancelled);
    if (cancelled || name.empty()) return;
    name.SetTranslatable(kFalse);
    PMString error;
    bool16 made = kFalse;
    // The order matters: storage is created only after the check has passed. Either step may fill
    // `error`, which is shown below when there is text in it.
    if (rules->F_CanCreateSet(name, error) && rules->F_CreateStorage(name, error)) {
        made = kTrue;
        InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
        if (sets) sets->ProcessSetRuleSetCmd(name);
    }
    if (!made && !error.empty()) CAlert::ErrorAlert(error);
}

// Asks the manager to read the folder again and does not touch the tables; they are rebuilt when
// Update or LazyUpdate receives a change.
void TBUIFormattingRulesPanelObserver::RefreshRuleFolder()
{
    InterfacePtr<IDocument> document(RulesPanelQueryFrontDocument());
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    if (rules) rules->F_RefreshRulesAndRuleSets();
}

void TBUIFormattingRulesPanelObserver::PerformAction(ActionID action)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    if (!actions) return;
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    // `session` needs no check here: without it there would be no application and no action
    // manager, and the method would have returned above.
    actions->PerformAction(session->GetActiveContext(), action, kNoMousePoint, panel.get());
}
