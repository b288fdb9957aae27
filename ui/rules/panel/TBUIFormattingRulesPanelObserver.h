#pragma once
// The formatting rules panel's controller while its palette shows: it follows the front
// document, rebuilds the rules table and the rule set table when that document's rules or
// rule sets change (keeping the rows the user selected or expanded), filters the rules by
// name, chooses, makes and re-reads the document's rule folder and hands the buttons and
// double-clicks to the panel's actions.

#include "ui/ActiveSelectionObserver.h"

#include "base/PMString.h"

class IControlView;
class IDocument;
class ITBTableController;
class ITBUIUtils;

class TBUIFormattingRulesPanelObserver : public ActiveSelectionObserver {
public:
    explicit TBUIFormattingRulesPanelObserver(IPMUnknown* boss);
    ~TBUIFormattingRulesPanelObserver() override;

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;
    void LazyUpdate(ISubject* subject, PMIID protocol, MessageID message) override;

    // The document the panel follows (borrowed), nil when none.
    IDocument* GetDocument() const { return fDocument; }

    // Ties the panel to `document`; `withoutRebuild` leaves the tables as they are.
    void SetDocument(IDocument* document, bool16 withoutRebuild);
    void RebuildTables(bool16 rules, bool16 ruleSets, bool16 scrollToTop);
    void UpdateWidgetStates();
    void ShowFilter();
    void ApplyFilter();
    void FillRuleFolderList();
    void ShowRuleFolder();
    void SelectRuleFolder();
    void CreateRuleFolder();
    void RefreshRuleFolder();
    void PerformAction(ActionID action);

    // Every row of the table's model gets the last-row flag cleared, the last one set.
    static void MarkLastRow(ITBTableController* table);

protected:
    void HandleSelectionChanged(const SelectionMessage*) override;

private:
    IControlView* FindWidget(const WidgetID& id) const;
    ITBTableController* QueryTableModel(const WidgetID& table) const;
    void SetUpTable(ITBTableController* table, bool16 isRuleSetTable, bool16 isRulesTable, bool16 scrollToTop);
    void AttachAll(bool attach);
    void RedrawTable(const WidgetID& table, bool16 now) const;
    void HandleDoubleClick(const WidgetID& table);

    IDocument* fDocument = nullptr;
};
