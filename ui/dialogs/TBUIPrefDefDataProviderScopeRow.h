#pragma once
// The rows of the default data provider preferences table, a tree of scopes: a scope row
// owns its settings; below an expanded scope, a heading row opens each category and a row
// per setting holds a copy of one. All are plain table rows; the kind tells them apart.

#include "TBTableRow.h"
#include "TBUIPrefDefDataProviderSetting.h"
#include "base/PMString.h"
#include "base/WideString.h"

#include <vector>

class TBUIPrefDefDataProviderScopeCategoryRow;

class TBUIPrefDefDataProviderScopeRow : public TBTableRow {
public:
    enum eKind : int32 { kScopeRow = 30, kCategoryRow = 31, kSettingRow = 32 };

    TBUIPrefDefDataProviderScopeRow(const WideString& name, int32 index) : fName(name), fIndex(index) {}
    ~TBUIPrefDefDataProviderScopeRow() override = default;

    int32 GetKind() const { return fKind; }
    // The scope's name, also on the rows below it.
    const WideString& GetName() const { return fName; }
    // A scope's number, a heading's first setting, a setting's index.
    int32 GetIndex() const { return fIndex; }

    // "maxImageSize" shown as "Max Image Size", "CURLTimeout" as "CURL Timeout".
    static void FormatSettingName(PMString& name);

    int32 fKind = kScopeRow;
    WideString fName;
    int32 fIndex;
    // A scope's expanded flag; a heading's scope number.
    int32 fState = 0;
};

class TBUIPrefDefDataProviderScopeParentRow : public TBUIPrefDefDataProviderScopeRow {
public:
    TBUIPrefDefDataProviderScopeParentRow(const WideString& name, int32 scopeNumber)
        : TBUIPrefDefDataProviderScopeRow(name, scopeNumber)
    {
        fKind = kScopeRow;
    }
    ~TBUIPrefDefDataProviderScopeParentRow() override;

    int32 CountSettings() const { return static_cast<int32>(fSettings.size()); }
    TBUIPrefDefDataProviderSetting* GetSetting(int32 index) const;
    void AddSetting(int32 index, const WideString& name, const WideString& value, const WideString& initialValue,
                    int32 valueType, const WideString& choices, const WideString& description,
                    const WideString& category, int32 nameWidth);
    void AddSettingCopy(const TBUIPrefDefDataProviderSetting* setting);
    // Takes over the other's name, number and state and appends its settings after ours.
    void CopyFrom(const TBUIPrefDefDataProviderScopeParentRow* other);
    int32 CountChangedSettings() const;
    TBUIPrefDefDataProviderSetting* FindSetting(const WideString& name) const;
    // Settings of one category (letter case aside) follow each other, categories in order
    // of first appearance, each keeping its settings' order.
    void GroupSettingsByCategory();
    // True, `current` taking the setting's category, when it differs from `current`
    // letter case aside.
    static bool16 StartsNewCategory(const TBUIPrefDefDataProviderSetting* setting, WideString& current);
    // Some setting of exactly this category is changed.
    bool16 CategoryHasChanges(const WideString& category) const;
    // A new heading (no reference taken) for `category`, opened by `setting`.
    TBUIPrefDefDataProviderScopeCategoryRow* NewCategoryRow(const TBUIPrefDefDataProviderSetting* setting,
                                                            const WideString& category) const;

    bool16 IsExpanded() const { return fState != 0 ? kTrue : kFalse; }
    void SetExpanded(bool16 expanded) { fState = expanded ? 1 : 0; }
    int32 GetCategoryRowCount() const { return fCategoryRowCount; }
    void SetCategoryRowCount(int32 count) { fCategoryRowCount = count; }

    std::vector<TBUIPrefDefDataProviderSetting*> fSettings;
    int32 fCategoryRowCount = 0;
};

class TBUIPrefDefDataProviderScopeCategoryRow : public TBUIPrefDefDataProviderScopeRow {
public:
    TBUIPrefDefDataProviderScopeCategoryRow(const WideString& scope, int32 index, int32 scopeNumber,
                                            const WideString& category)
        : TBUIPrefDefDataProviderScopeRow(scope, index), fCategory(category)
    {
        fKind = kCategoryRow;
        fState = scopeNumber;
    }
    ~TBUIPrefDefDataProviderScopeCategoryRow() override = default;

    const WideString& GetCategory() const { return fCategory; }
    int32 HasChanges() const { return fHasChanges; }
    void SetHasChanges(int32 changes) { fHasChanges = changes; }

    WideString fCategory;
    int32 fHasChanges = 0;
};

class TBUIPrefDefDataProviderScopeChildRow : public TBUIPrefDefDataProviderScopeRow {
public:
    TBUIPrefDefDataProviderScopeChildRow(const WideString& scope, int32 settingIndex, int32 scopeNumber)
        : TBUIPrefDefDataProviderScopeRow(scope, settingIndex), fScope(scopeNumber)
    {
        fKind = kSettingRow;
    }
    ~TBUIPrefDefDataProviderScopeChildRow() override = default;

    TBUIPrefDefDataProviderSetting& GetSetting() { return fSetting; }
    const TBUIPrefDefDataProviderSetting& GetSetting() const { return fSetting; }
    void SetSetting(int32 index, const WideString& name, const WideString& value, const WideString& initialValue,
                    int32 valueType, const WideString& choices, const WideString& description,
                    const WideString& category, int32 nameWidth)
    {
        fSetting = {index, name, value, initialValue, valueType, choices, description, category, nameWidth};
    }
    bool16 IsChanged() const { return fSetting.IsChanged(); }
    const WideString& GetCategory() const { return fSetting.fCategory; }

    TBUIPrefDefDataProviderSetting fSetting;
    int32 fScope;
};

// The row as a preferences row of `kind`, or nil.
template <class Row>
Row* AsPreferencesRow(TBTableRow* row, int32 kind)
{
    if (!row || row->GetRowType() != TBTableRow::kPlainRow) return nullptr;
    auto* scoped = dynamic_cast<TBUIPrefDefDataProviderScopeRow*>(row);
    return scoped && scoped->GetKind() == kind ? static_cast<Row*>(scoped) : nullptr;
}
