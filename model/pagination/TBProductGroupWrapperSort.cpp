// Reordering the direct children of a node by one field or by a view's group and sort
// criteria. Each child's keys are read once, and the order is a strict weak order under a
// stable sort, so that children whose keys compare equal keep the order the view gave them.

#include "TBProductGroupWrapperCommon.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBTextOptions.h"

#include "text/ILanguage.h"
#include "text/ILanguageList.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

// One criterion: the field, the direction and the collator of its language (none: the
// host's comparison without regard to case).
struct SortLevel {
    PMString fField;
    bool fAscending = true;
    std::shared_ptr<icu::Collator> fCollator;
};

// What one child shows of one criterion's field. A number keeps its field rather than a copy
// of its text, which it needs only against a text of another field kind.
struct SortKey {
    bool fPresent = false;
    bool fNumber = false;  // numbers and dates compare by value
    double fValue = 0;
    PMString fText;
    const ITBField* fField = nullptr;

    PMString Text() const { return fNumber && fField ? fField->GetFormattedContent() : fText; }
};

std::shared_ptr<icu::Collator> CollatorFor(const ILanguage* language)
{
    if (!language) return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    std::shared_ptr<icu::Collator> collator(
        icu::Collator::createInstance(icu::Locale(language->GetICULocaleName().GetUTF8String().c_str()), status));
    return U_FAILURE(status) ? nullptr : collator;
}

// The language of the field's definition, looked up in the application's language list.
std::shared_ptr<icu::Collator> CollatorForField(const ITBProductGroupWrapper* node, const PMString& field)
{
    const ITBField* found = node->GetFieldByName(field);
    const ITBFieldDefinition* definition = found ? found->GetFieldDefinition() : nullptr;
    if (!definition) return nullptr;
    const PMString& name = definition->GetTextOptions().GetLanguage();
    if (name.IsEmpty()) return nullptr;
    InterfacePtr<ILanguageList> languages(LanguageUtils::QueryApplicationLanguageList());
    InterfacePtr<ILanguage> language(languages ? languages->QueryLanguageByName(name) : nullptr);
    return CollatorFor(language.get());
}

SortKey KeyOf(const ITBProductGroupWrapper* node, const PMString& fieldName)
{
    SortKey key;
    const ITBField* field = node ? node->GetFieldByName(fieldName) : nullptr;
    if (!field) return key;
    key.fPresent = true;
    const ITBFieldDefinition* definition = field->GetFieldDefinition();
    const int32 type = definition ? definition->GetType() : ITBFieldDefinition::kAlpha;
    key.fNumber = type == ITBFieldDefinition::kNumeric || type == ITBFieldDefinition::kDateTime;
    key.fField = field;
    if (key.fNumber)
        key.fValue = ::ToDouble(field->GetContentAsReal());
    else
        key.fText = field->GetFormattedContent();
    return key;
}

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

int CompareTexts(const PMString& a, const PMString& b, const icu::Collator* collator);

// Ascending three-way comparison: a missing field first, numbers by value, texts by
// collation. Numbers compare exactly: a tolerance band would make equality intransitive.
int CompareKeys(const SortKey& a, const SortKey& b, const icu::Collator* collator)
{
    if (!a.fPresent || !b.fPresent) return (a.fPresent ? 1 : 0) - (b.fPresent ? 1 : 0);
    if (a.fNumber && b.fNumber) return (a.fValue > b.fValue) - (a.fValue < b.fValue);
    if (a.fNumber || b.fNumber) return CompareTexts(a.Text(), b.Text(), collator);
    return CompareTexts(a.fText, b.fText, collator);
}

int CompareTexts(const PMString& a, const PMString& b, const icu::Collator* collator)
{
    if (!collator) return Sign(a.Compare(kFalse, b));
    UErrorCode status = U_ZERO_ERROR;
    const std::u16string& left = a.Units();
    const std::u16string& right = b.Units();
    const UCollationResult result = collator->compare(left.data(), static_cast<int32_t>(left.size()), right.data(),
                                                      static_cast<int32_t>(right.size()), status);
    if (U_FAILURE(status)) return Sign(a.Compare(kFalse, b));
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

void SortChildren(ITBProductGroupWrapper* node, const std::vector<SortLevel>& levels)
{
    const int32 count = node->Length();
    if (count < 2 || levels.empty()) return;
    const size_t width = levels.size();
    std::vector<ITBProductGroupWrapper*> children(static_cast<size_t>(count));
    // Child i's key of level l at i * width + l.
    std::vector<SortKey> keys;
    keys.reserve(static_cast<size_t>(count) * width);
    for (int32 i = 0; i < count; ++i) {
        ITBProductGroupWrapper* child = node->GetByIndex(static_cast<uint32>(i));
        children[static_cast<size_t>(i)] = child;
        for (const SortLevel& level : levels) keys.push_back(KeyOf(child, level.fField));
    }
    std::vector<size_t> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        for (size_t l = 0; l < width; ++l) {
            const int compared = CompareKeys(keys[a * width + l], keys[b * width + l], levels[l].fCollator.get());
            if (compared != 0) return levels[l].fAscending ? compared < 0 : compared > 0;
        }
        return false;
    });
    // The same pointers in another order: every count stays as it was.
    ITBProductGroupWrapper** at = node->begin();
    if (!at) return;
    for (size_t i = 0; i < order.size(); ++i) at[i] = children[order[i]];
}

}  // namespace

void TBProductGroupWrapperCommon::SortByFieldName(const PMString& field, bool16 ascending)
{
    if (Length() < 2) return;
    SortLevel level{field, ascending != 0, CollatorForField(this, field)};
    SortChildren(this, {level});
}

void TBProductGroupWrapperCommon::Sort(const K2Vector<ITBDSVGroupOptions::GroupCriteria>& groupCriteria,
                                       const K2Vector<ITBDSVSortOptions::SortCriteria>& sortCriteria)
{
    if (Length() < 2) return;
    std::vector<SortLevel> levels;
    for (const auto& criterion : groupCriteria)
        levels.push_back({criterion.fField, criterion.fAscending != 0, CollatorFor(criterion.fLanguage.get())});
    for (const auto& criterion : sortCriteria)
        levels.push_back({criterion.fName, criterion.fAscending != 0, CollatorFor(criterion.fLanguage.get())});
    SortChildren(this, levels);
}
