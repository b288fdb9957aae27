/*
 * Holds the settings of one scope in a list of heap objects that the parent row owns, and prepares
 * them for display: readable names, grouping by category and the heading rows between groups.
 * Settings come in through AddSetting or as copies, and GroupSettingsByCategory then brings those
 * of one category together. StartsNewCategory relies on that order, because it only compares a
 * setting with the category before it.
 */
#include "TBUIPrefDefDataProviderScopeRow.h"

#include "ITBDebugUtils.h"
#include "base/UnicodeUtils.h"
#include "objectmodel/Utils.h"

#include <string>

namespace {

// A character is upper case when lowering changes it. Digits and punctuation change neither way,
// so they are neither upper nor lower case.
bool IsUpper(char16_t c)
{
    const char16_t one[1] = {c};
    return UnicodeUtils::ToLower(std::u16string_view(one, 1)) != std::u16string_view(one, 1);
}

bool IsLower(char16_t c)
{
    const char16_t one[1] = {c};
    return UnicodeUtils::ToUpper(std::u16string_view(one, 1)) != std::u16string_view(one, 1);
}

std::u16string Lowered(const WideString& text)
{
    return UnicodeUtils::ToLower(text.Units());
}

}  // namespace

void TBUIPrefDefDataProviderScopeRow::FormatSettingName(PMString& name)
{
    std::u16string shown;
    const std::u16string& units = name.Units();
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        if (i == 0) {
            shown += UnicodeUtils::ToUpper(std::u16string_view(&units[0], 1));
            continue;
        }
        // Looks at the original text, not at the shown one, whose first letter is already raised:
        // in "aName" the "a" still counts as lower case, which gives "A Name". A run of capitals
        // is not split.
        if (IsUpper(c) && IsLower(units[i - 1])) shown += u' ';
        shown += c;
    }
    const size_t curl = shown.find(u"CURL");
    // The run of capitals hides the next word's start: "useCURLTimeout" is "Use CURLTimeout" so
    // far and becomes "Use CURL Timeout". Only the first "CURL" is treated.
    if (curl != std::u16string::npos) shown.insert(curl + 4, u" ");
    PMString result(shown);
    // The new string does not take over the translatable flag by itself, so it is copied before
    // the name is replaced.
    result.SetTranslatable(name.GetTranslatable());
    name = result;
}

TBUIPrefDefDataProviderScopeParentRow::~TBUIPrefDefDataProviderScopeParentRow()
{
    for (TBUIPrefDefDataProviderSetting* setting : fSettings) delete setting;
}

// The index is a position in the list, not the setting's own fIndex. The row keeps ownership of
// what it returns, and an index out of range gives null.
TBUIPrefDefDataProviderSetting* TBUIPrefDefDataProviderScopeParentRow::GetSetting(int32 index) const
{
    return index >= 0 && index < CountSettings() ? fSettings[static_cast<size_t>(index)] : nullptr;
}

// The index is only handed to the setting; the new setting goes to the end of the list whatever
// its value.
void TBUIPrefDefDataProviderScopeParentRow::AddSetting(int32 index, const WideString& name, const WideString& value,
                                                       const WideString& initialValue, int32 valueType,
                                                       const WideString& choices, const WideString& description,
                                                       const WideString& category, int32 nameWidth)
{
    fSettings.push_back(new TBUIPrefDefDataProviderSetting(index, name, value, initialValue, valueType, choices,
                                                           description, category, nameWidth));
    // A trace for whoever follows the list's building, never the console.
    Utils<ITBDebugUtils> log;
    if (log && log->IsLogging()) log->SuperLog("Description=%s\r\n", description.GetUTF8String().c_str());
}

void TBUIPrefDefDataProviderScopeParentRow::AddSettingCopy(const TBUIPrefDefDataProviderSetting* setting)
{
    if (setting) fSettings.push_back(new TBUIPrefDefDataProviderSetting(*setting));
}

// Replaces the name, index and state but appends the settings to those already here. They are new
// objects, so the two rows share none.
void TBUIPrefDefDataProviderScopeParentRow::CopyFrom(const TBUIPrefDefDataProviderScopeParentRow* other)
{
    if (!other) return;
    fName = other->fName;
    fIndex = other->fIndex;
    fState = other->fState;
    for (const TBUIPrefDefDataProviderSetting* s : other->fSettings)
        AddSetting(s->fIndex, s->fName, s->fValue, s->fInitialValue, s->fValueType, s->fChoices, s->fDescription,
                   s->fCategory, s->fNameWidth);
}

int32 TBUIPrefDefDataProviderScopeParentRow::CountChangedSettings() const
{
    int32 count = 0;
    for (const TBUIPrefDefDataProviderSetting* setting : fSettings)
        if (setting->IsChanged()) ++count;
    return count;
}

TBUIPrefDefDataProviderSetting* TBUIPrefDefDataProviderScopeParentRow::FindSetting(const WideString& name) const
{
    for (TBUIPrefDefDataProviderSetting* setting : fSettings)
        if (setting->fName == name) return setting;
    return nullptr;
}

// Groups keep the order in which their categories first appear, and settings keep their order
// within a group. Case is ignored: the categories "A", "B", "a" end up as "A", "a", "B". Pointers
// taken earlier from GetSetting or FindSetting are invalid afterwards, because each setting is
// replaced by a copy.
void TBUIPrefDefDataProviderScopeParentRow::GroupSettingsByCategory()
{
    struct Group {
        std::u16string fKey;
        std::vector<TBUIPrefDefDataProviderSetting> fSettings;
    };
    std::vector<Group> groups;
    for (const TBUIPrefDefDataProviderSetting* setting : fSettings) {
        const std::u16string key = Lowered(setting->fCategory);
        Group* group = nullptr;
        for (Group& g : groups)
            if (g.fKey == key) group = &g;
        if (!group) group = &groups.emplace_back(Group{key, {}});
        // Copied by value, since the originals are deleted before the list is built again.
        group->fSettings.push_back(*setting);
    }
    if (groups.empty()) return;
    for (TBUIPrefDefDataProviderSetting* setting : fSettings) delete setting;
    fSettings.clear();
    for (const Group& group : groups)
        for (const TBUIPrefDefDataProviderSetting& setting : group.fSettings) AddSettingCopy(&setting);
}

bool16 TBUIPrefDefDataProviderScopeParentRow::StartsNewCategory(const TBUIPrefDefDataProviderSetting* setting,
                                                                WideString& current)
{
    // The caller passes the same `current` for setting after setting, and it changes only when a
    // new category begins. If it starts empty, leading settings without a category give no
    // heading.
    if (!setting || Lowered(setting->fCategory) == Lowered(current)) return kFalse;
    current = setting->fCategory;
    return kTrue;
}

bool16 TBUIPrefDefDataProviderScopeParentRow::CategoryHasChanges(const WideString& category) const
{
    for (const TBUIPrefDefDataProviderSetting* setting : fSettings)
        if (setting->fCategory == category && setting->IsChanged()) return kTrue;
    return kFalse;
}

// The caller gets a new row that this object keeps no pointer to, or null without a setting. The
// category is passed separately from the setting and also decides the mark for changes.
TBUIPrefDefDataProviderScopeCategoryRow* TBUIPrefDefDataProviderScopeParentRow::NewCategoryRow(
    const TBUIPrefDefDataProviderSetting* setting, const WideString& category) const
{
    if (!setting) return nullptr;
    auto* row = new TBUIPrefDefDataProviderScopeCategoryRow(fName, setting->fIndex, fIndex, category);
    if (CategoryHasChanges(category)) row->SetHasChanges(1);
    return row;
}
