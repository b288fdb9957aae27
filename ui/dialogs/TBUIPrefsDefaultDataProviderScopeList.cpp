// The list behind the default data provider preferences dialog: built from the declared
// options and the stored values, filtered into the table, reset, and written back.

#include "ITBDataProvider.h"
#include "ITBPreferenceManager.h"
#include "ITBProjectManager.h"
#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "TBID.h"
#include "TBUIPrefsDefaultDataProviderDialogObserver.h"
#include "base/UnicodeUtils.h"
#include "drawing/IInterfaceFonts.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/ISession.h"
#include "ui/IControlView.h"

#include <algorithm>
#include <cmath>

namespace {

using Setting = TBUIPrefDefDataProviderSetting;
using ScopeRow = TBUIPrefDefDataProviderScopeParentRow;
using CategoryRow = TBUIPrefDefDataProviderScopeCategoryRow;
using SettingRow = TBUIPrefDefDataProviderScopeChildRow;
using Row = TBUIPrefDefDataProviderScopeRow;

// The scope name under which the application's own options are looked up and saved. Stored scopes
// are matched against it letter for letter, so another text here would leave the values already
// stored unread.
const WideString kApplicationScope("Tabrova");

// The value text and value type of a declared option.
void ValueOf(const ITBDataProvider::Option& option, WideString& value, int32& type, WideString& choices)
{
    using Option = ITBDataProvider::Option;
    choices = WideString();
    // The value is kept as text whatever its type, so stored text can replace it directly: an
    // integer of 12 gives type 50 and "12", a true boolean type 52 and "true".
    switch (option.fType) {
        case Option::kInteger:
            type = 50;
            value = WideString(PMString::AsNumber(option.fIntValue));
            break;
        case Option::kBoolean:
            type = 52;
            value = WideString(option.fBoolValue ? "true" : "false");
            break;
        case Option::kText:
            type = 51;
            value = option.fStringValue;
            break;
        case Option::kChoice:
            type = 53;
            value = option.fStringValue;
            choices = option.fChoices;
            break;
        default:
            type = 51;
            value = WideString();
            break;
    }
}

// The stored value of `key` in `scope`; false without one. The store's list ends at the
// first empty key.
bool StoredValue(ITBPreferenceManager* store, const std::vector<PMString>& scopes, const WideString& scope,
                 const WideString& key, WideString& value)
{
    // Scope names are compared exactly, and the first scope that matches settles the search.
    // `value` is written just on a hit, so the caller can put the default in it beforehand.
    for (const PMString& stored : scopes) {
        if (WideString(stored) != scope) continue;
        for (int32 j = 0;; ++j) {
            const PMString entry = store->GetKeyByIndex(j, stored);
            if (entry.IsEmpty()) return false;
            if (WideString(entry) == key) {
                value = WideString(store->GetValueByIndex(j, stored));
                return true;
            }
        }
    }
    return false;
}

// Just `text` is raised to upper case here, so the caller must pass the search text in upper case:
// "ROW" is found in "Max rows", "row" is not. An empty search text matches everything.
bool Contains(const WideString& text, const PMString& upperCaseSearch)
{
    return UnicodeUtils::ToUpper(text.Units()).find(upperCaseSearch.Units()) != std::u16string::npos;
}

bool SameLetters(const WideString& a, const WideString& b)
{
    return UnicodeUtils::ToLower(a.Units()) == UnicodeUtils::ToLower(b.Units());
}

// The initial value is the default the option declares, not the value that was stored when the
// dialog opened.
void Reset(Setting& setting)
{
    setting.fValue = setting.fInitialValue;
}

}  // namespace


// One list for the whole process, holding the master copy of the scopes. The table shows copies
// made by FilterScopeList; edits come back through SyncScopeRow, and SaveScopeList writes from
// here, so a change left in a table row alone is not stored.
TBUIPrefsDefaultDataProviderDialogObserver::ScopeList& TBUIPrefsDefaultDataProviderDialogObserver::GetScopeList()
{
    static ScopeList list;
    return list;
}

// Appends to `list` without emptying it and answers how many scopes were added, 0 when one of the
// two managers is missing. The stored text, where there is one, becomes the current value, and the
// declared default is kept beside it for resetting.
int32 TBUIPrefsDefaultDataProviderDialogObserver::BuildScopeList(ScopeList& list)
{
    InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
    InterfacePtr<ITBProjectManager> projects(QuerySessionPreferences<ITBProjectManager>());
    if (!store || !projects) return 0;
    std::vector<PMString> storedScopes;
    store->GetListOfScopes(storedScopes);
    K2Vector<PMString> names, displayNames;
    projects->GetProviderNames(names, displayNames);
    std::vector<PMString> providers(names.begin(), names.end());
    std::stable_sort(providers.begin(), providers.end(),
                     [](const PMString& a, const PMString& b) { return a.Compare(kFalse, b) < 0; });

    int32 added = 0;
    // Turn 0 is the application and provider n sits at providers[n - 1], hence the <=. The row
    // index is one higher: with providers A and b the application gets 1, A gets 2 and b gets 3.
    // CommitSettingRow finds a scope by this number.
    for (size_t i = 0; i <= providers.size(); ++i) {
        const WideString name = i == 0 ? kApplicationScope : WideString(providers[i - 1]);
        auto* scope = new ScopeRow(name, static_cast<int32>(i + 1));
        K2Vector<ITBDataProvider::Option> options;
        if (i == 0) {
            store->GetAvailableOptions(options);
        } else {
            ClassID provider;
            InterfacePtr<ITBDataProvider> object(
                projects->GetDataProviderClassID(providers[i - 1], provider)
                    ? static_cast<ITBDataProvider*>(CreateObject(provider, IID_ITBDATAPROVIDER))
                    : nullptr);
            // The providers after one that cannot be made are left out as well.
            if (!object) {
                // No reference has been taken yet, so the row is deleted and not released.
                delete scope;
                break;
            }
            object->GetAvailableOptions(options);
        }
        for (int32 k = 0; k < options.Length(); ++k) {
            const ITBDataProvider::Option& option = options[k];
            WideString initial, choices;
            int32 type = 51;
            ValueOf(option, initial, type, choices);
            WideString value = initial;
            StoredValue(store, storedScopes, name, option.fName, value);
            scope->AddSetting(k, option.fName, value, initial, type, choices, option.fDescription, option.fCategory,
                              50);
        }
        // This reference belongs to the list; ReleaseScopeList gives it back.
        scope->AddRef();
        list.push_back(scope);
        ++added;
    }
    return added;
}

void TBUIPrefsDefaultDataProviderDialogObserver::ReleaseScopeList()
{
    for (ScopeRow* row : GetScopeList()) row->Release();
    GetScopeList().clear();
}

// The width in the small interface font, cut to whole units, so 61.8 gives 61. Without the font
// interface it is 0, and the minimum in ComputeNameWidth takes over.
int32 TBUIPrefsDefaultDataProviderDialogObserver::MeasureNameWidth(const PMString& text)
{
    InterfacePtr<IInterfaceFonts> fonts(GetExecutionContextSession(), IID_IINTERFACEFONTS);
    if (!fonts) return 0;
    const PMReal width = StringUtils::PMMeasureString(nullptr, text, fonts->GetFontInfo(kInterfaceFontSmall)).X();
    return width.GetValue() > 1e-8 ? static_cast<int32>(std::trunc(width.GetValue())) : 0;
}

// Gives the settings of all scopes one shared name width, so that their value columns line up:
// widths of 40, 85 and 62 give 85, and 50 is the least. Table rows hold copies, so a width
// computed after FillSettingsTable does not reach rows already there.
void TBUIPrefsDefaultDataProviderDialogObserver::ComputeNameWidth()
{
    int32 width = 50;
    for (const ScopeRow* scope : GetScopeList())
        for (const Setting* setting : scope->fSettings) width = std::max(width, MeasureNameWidth(PMString(setting->fName)));
    for (ScopeRow* scope : GetScopeList())
        for (Setting* setting : scope->fSettings) setting->fNameWidth = width;
}

// Builds new rows for the table and leaves the master list as it is. A hit in the scope's name
// brings over the entire scope; otherwise just the settings whose name or value contains the
// search text are copied. Scopes without settings are left out even when the search is empty.
int32 TBUIPrefsDefaultDataProviderDialogObserver::FilterScopeList(ScopeList& out, const PMString& upperCaseSearch)
{
    int32 count = 0;
    for (const ScopeRow* master : GetScopeList()) {
        if (master->fSettings.empty()) continue;
        const bool whole = upperCaseSearch.IsEmpty() || Contains(master->fName, upperCaseSearch);
        auto* scope = new ScopeRow(master->fName, master->fIndex);
        bool matches = whole;
        if (whole) {
            scope->CopyFrom(master);
        } else {
            for (const Setting* setting : master->fSettings) {
                if (!Contains(setting->fName, upperCaseSearch) && !Contains(setting->fValue, upperCaseSearch)) continue;
                scope->AddSettingCopy(setting);
                matches = true;
            }
        }
        if (!matches) {
            delete scope;
            continue;
        }
        scope->SetExpanded(kTrue);
        out.push_back(scope);
        ++count;
    }
    return count;
}

// Writes the current text of every listed setting, also of those still at their default, and saves
// once at the end. An edit must have reached the master list through CommitSettingRow or
// SyncScopeRow first.
void TBUIPrefsDefaultDataProviderDialogObserver::SaveScopeList()
{
    InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
    if (!store) return;
    // Entries the dialog does not list (keys no option declares any more, providers not
    // installed now) stay as they are.
    for (const ScopeRow* scope : GetScopeList())
        for (const Setting* setting : scope->fSettings)
            store->SetKeyValue(PMString(setting->fName), PMString(setting->fValue), PMString(scope->fName), kFalse);
    store->Save();
}

void TBUIPrefsDefaultDataProviderDialogObserver::FillSettingsTable(const PMString& upperCaseSearch)
{
    Table table;
    if (!FindTable(table)) return;
    ScopeList filtered;
    FilterScopeList(filtered, upperCaseSearch);
    ITBTableController* model = table.fModel;
    model->SetFlagValue(15);
    model->SetHeaderHeight(0);
    model->Create(1, 0);
    PMString title("0x53500kTBScopeProviderTextKey");
    title.Translate();
    model->SetColumn(title, static_cast<int32>(std::trunc(table.fView->GetFrame().Width().GetValue())), 0);
    model->SetColumnEnabled(0, kTrue);
    for (ScopeRow* scope : filtered) {
        model->Append(scope);
        if (!scope->IsExpanded()) continue;
        // `current` carries the category reached so far through the loop, so settings of one
        // category must stand together; the order A, B, A would give A a second heading.
        scope->GroupSettingsByCategory();
        WideString current;
        int32 headings = 0;
        for (const Setting* setting : scope->fSettings) {
            if (ScopeRow::StartsNewCategory(setting, current)) {
                // ToggleScopeRow adds this count to the number of settings to know how many rows
                // to remove when the scope is closed.
                scope->SetCategoryRowCount(++headings);
                model->Append(scope->NewCategoryRow(setting, current));
            }
            auto* row = new SettingRow(scope->fName, setting->fIndex, scope->fIndex);
            // A copy by value: an edit of the row stays there until CommitSettingRow passes it on.
            row->fSetting = *setting;
            model->Append(row);
        }
    }
    model->SetSelectionMode(1);
    // Row numbers from the previous filling no longer mean the same rows, so selection and scroll
    // position start over.
    model->SelectColumn(-1, kFalse);
    model->SelectRow(-1, kFalse);
    model->SetVScrollPosition(0);
    table.fController->ScrollToTop();
    table.fController->ForceRedraw(nullptr, kTrue);
}

TBUIPrefDefDataProviderScopeParentRow* TBUIPrefsDefaultDataProviderDialogObserver::FindScopeRow(const WideString& scope)
{
    Table table;
    if (!FindTable(table)) return nullptr;
    for (int32 i = 0; TBTableRow* row = table.fModel->GetRow(i); ++i)
        if (auto* found = AsPreferencesRow<ScopeRow>(row, Row::kScopeRow); found && found->fName == scope) return found;
    return nullptr;
}

// The scope is compared too, since two providers may declare a setting of the same name. A closed
// scope has no setting rows in the table, so its settings give nullptr.
TBUIPrefDefDataProviderScopeChildRow* TBUIPrefsDefaultDataProviderDialogObserver::FindSettingRow(
    const WideString& scope, const WideString& setting)
{
    Table table;
    if (!FindTable(table)) return nullptr;
    for (int32 i = 0; TBTableRow* row = table.fModel->GetRow(i); ++i)
        if (auto* found = AsPreferencesRow<SettingRow>(row, Row::kSettingRow);
            found && found->fName == scope && found->fSetting.fName == setting)
            return found;
    return nullptr;
}

TBUIPrefDefDataProviderScopeCategoryRow* TBUIPrefsDefaultDataProviderDialogObserver::FindCategoryRow(
    const WideString& scope, const WideString& category)
{
    Table table;
    if (!FindTable(table)) return nullptr;
    for (int32 i = 0; TBTableRow* row = table.fModel->GetRow(i); ++i)
        if (auto* found = AsPreferencesRow<CategoryRow>(row, Row::kCategoryRow);
            found && found->fName == scope && found->fCategory == category)
            return found;
    return nullptr;
}

// A shown setting lives in three places: its own row, the scope row above it and the master list.
// This carries the value from the first to the second, and SyncScopeRow takes it on to the third.
// The scope row needs it because ToggleScopeRow rebuilds the setting rows from there. On kFalse
// nothing was changed.
bool16 TBUIPrefsDefaultDataProviderDialogObserver::CommitSettingRow(TBUIPrefDefDataProviderScopeChildRow* row)
{
    Table table;
    if (!row || row->GetKind() != Row::kSettingRow || !FindTable(table)) return kFalse;
    for (int32 i = 0; TBTableRow* candidate = table.fModel->GetRow(i); ++i) {
        auto* scope = AsPreferencesRow<ScopeRow>(candidate, Row::kScopeRow);
        if (!scope || scope->fIndex != row->fScope) continue;
        Setting* setting = scope->FindSetting(row->fSetting.fName);
        if (!setting) return kFalse;
        setting->fValue = row->fSetting.fValue;
        SyncScopeRow(scope);
        return kTrue;
    }
    return kFalse;
}

// Copies the shown scope's settings over the master's settings of the same name. A filtered scope
// may hold just some of them; the master's others keep their values.
void TBUIPrefsDefaultDataProviderDialogObserver::SyncScopeRow(const TBUIPrefDefDataProviderScopeParentRow* row)
{
    if (!row) return;
    for (ScopeRow* master : GetScopeList()) {
        if (!SameLetters(master->fName, row->fName) || master->fIndex != row->fIndex) continue;
        for (Setting* setting : master->fSettings)
            if (const Setting* shown = row->FindSetting(setting->fName)) *setting = *shown;
    }
}

// Resets the row's own copy alone; ResetRow follows with CommitSettingRow to carry the value
// further.
bool16 TBUIPrefsDefaultDataProviderDialogObserver::ResetSettingRow(TBUIPrefDefDataProviderScopeChildRow* row)
{
    if (!row) return kFalse;
    Reset(row->fSetting);
    return kTrue;
}

// The mark is cleared first and set again at the first changed setting row of the same scope and
// category. It is judged by the setting rows in the table, so their values must be up to date
// before the call.
void TBUIPrefsDefaultDataProviderDialogObserver::RefreshCategoryRow(TBUIPrefDefDataProviderScopeCategoryRow* row)
{
    Table table;
    if (!row || row->GetKind() != Row::kCategoryRow) return;
    row->SetHasChanges(0);
    if (!FindTable(table)) return;
    for (int32 i = 0; TBTableRow* candidate = table.fModel->GetRow(i); ++i) {
        auto* setting = AsPreferencesRow<SettingRow>(candidate, Row::kSettingRow);
        if (setting && setting->fName == row->fName && setting->GetCategory() == row->fCategory && setting->IsChanged()) {
            row->SetHasChanges(1);
            return;
        }
    }
}

void TBUIPrefsDefaultDataProviderDialogObserver::RefreshCategoryOfSettingRow(TBUIPrefDefDataProviderScopeChildRow* row)
{
    if (!row) return;
    if (CategoryRow* category = FindCategoryRow(row->fName, row->GetCategory())) RefreshCategoryRow(category);
}

bool16 TBUIPrefsDefaultDataProviderDialogObserver::ResetRow(TBTableRow* row)
{
    if (auto* setting = AsPreferencesRow<SettingRow>(row, Row::kSettingRow)) {
        ResetSettingRow(setting);
        CommitSettingRow(setting);
        RefreshCategoryOfSettingRow(setting);
        return kTrue;
    }
    if (auto* scope = AsPreferencesRow<ScopeRow>(row, Row::kScopeRow)) {
        for (Setting* setting : scope->fSettings) Reset(*setting);
        // Done before the rows are looked up, so the settings of a closed scope, which have no
        // rows, are reset too. The answer tells whether setting rows were found, so it is kFalse
        // for a closed scope.
        SyncScopeRow(scope);
        int32 found = 0;
        for (const Setting* setting : scope->fSettings) {
            SettingRow* shown = FindSettingRow(scope->fName, setting->fName);
            if (!shown) continue;
            ResetSettingRow(shown);
            CommitSettingRow(shown);
            RefreshCategoryOfSettingRow(shown);
            ++found;
        }
        return found > 0 ? kTrue : kFalse;
    }
    if (auto* category = AsPreferencesRow<CategoryRow>(row, Row::kCategoryRow)) {
        ScopeRow* scope = FindScopeRow(category->fName);
        if (!scope) return kFalse;
        int32 found = 0;
        for (Setting* setting : scope->fSettings) {
            if (setting->fCategory != category->fCategory) continue;
            Reset(*setting);
            SyncScopeRow(scope);
        }
        for (const Setting* setting : scope->fSettings) {
            if (setting->fCategory != category->fCategory) continue;
            SettingRow* shown = FindSettingRow(scope->fName, setting->fName);
            if (!shown) continue;
            ResetSettingRow(shown);
            CommitSettingRow(shown);
            ++found;
        }
        // The shown settings of this category were just reset, so the mark needs no search through
        // the table.
        category->SetHasChanges(0);
        return found > 0 ? kTrue : kFalse;
    }
    return kFalse;
}
