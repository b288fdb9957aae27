#pragma once
// The default data provider preferences dialog's observer: it builds the list of every
// scoped setting when the dialog opens, fills the table from it (filtered by the search
// box), edits and resets the selected rows, exports and imports the store. The list is
// process-wide and lives only while the dialog is open; the dialog is modal, so one dialog
// uses it at a time.

#include "TBUIPrefDefDataProviderScopeRow.h"
#include "ui/CDialogObserver.h"

#include <vector>

class IControlView;
class ITBTableController;
class ITBUITableController;

class TBUIPrefsDefaultDataProviderDialogObserver : public CDialogObserver {
public:
    using ScopeList = std::vector<TBUIPrefDefDataProviderScopeParentRow*>;

    explicit TBUIPrefsDefaultDataProviderDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;

    // ---- The master list: one scope row per scope, "Tabrova" first, then the providers
    // by name; the rows own their settings.
    static ScopeList& GetScopeList();
    // Appends the scopes; how many.
    static int32 BuildScopeList(ScopeList& list);
    static void ReleaseScopeList();
    static void ComputeNameWidth();
    static int32 MeasureNameWidth(const PMString& text);
    // Filtered copies (new rows the caller owns) of the scopes that have settings.
    static int32 FilterScopeList(ScopeList& out, const PMString& upperCaseSearch);
    // Writes the listed settings into the store, keeping the entries it does not list.
    static void SaveScopeList();

    // ---- The table's rows.
    void FillSettingsTable(const PMString& upperCaseSearch);
    TBUIPrefDefDataProviderScopeParentRow* FindScopeRow(const WideString& scope);
    TBUIPrefDefDataProviderScopeChildRow* FindSettingRow(const WideString& scope, const WideString& setting);
    TBUIPrefDefDataProviderScopeCategoryRow* FindCategoryRow(const WideString& scope, const WideString& category);
    bool16 ResetSettingRow(TBUIPrefDefDataProviderScopeChildRow* row);
    bool16 ResetRow(TBTableRow* row);
    bool16 CommitSettingRow(TBUIPrefDefDataProviderScopeChildRow* row);
    void SyncScopeRow(const TBUIPrefDefDataProviderScopeParentRow* row);
    void RefreshCategoryRow(TBUIPrefDefDataProviderScopeCategoryRow* row);
    void RefreshCategoryOfSettingRow(TBUIPrefDefDataProviderScopeChildRow* row);

    // ---- The dialog's own steps.
    void UpdateButtons();
    bool16 EditSettingRow(TBTableRow* row);

private:
    // The table widget, its model and its user-interface controller (new references), or
    // false with none of them.
    struct Table {
        IControlView* fView = nullptr;
        ITBTableController* fModel = nullptr;
        ITBUITableController* fController = nullptr;
        ~Table();
        explicit operator bool() const { return fView && fModel && fController; }
    };
    bool FindTable(Table& table) const;
    std::vector<TBTableRow*> SelectedRows(ITBTableController* model) const;
    void RedrawNow(const Table& table);
    void Export();
    void Import();
    void Rebuild();
};
