#include "TBRecordListOrganizer.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTextOptions.h"
#include "TBID.h"
#include "TBLanguageCollator.h"
#include "TBPrefetch.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <unicode/coll.h>

#include "base/UnicodeUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

REGISTER_IMPLEMENTATION(TBRecordListOrganizer, kTBRecordListOrganizerImpl)

namespace {

// One criterion prepared for comparing: its field's position, direction, numeric flag and
// collator, resolved once per sort.
struct IndexedCriterion {
    int32 fFieldIndex = -1;
    bool fAscending = true;
    bool fIsNumeric = false;
    std::shared_ptr<icu::Collator> fCollator;
};

IndexedCriterion Index(const PMString& name, bool ascending, ITBFieldDefinitionList* definitions)
{
    IndexedCriterion criterion;
    criterion.fAscending = ascending;
    criterion.fFieldIndex = definitions ? definitions->GetIndexByName(name) : -1;
    const ITBFieldDefinition* definition =
        criterion.fFieldIndex >= 0 ? definitions->GetByIndex(static_cast<uint32>(criterion.fFieldIndex)) : nullptr;
    if (definition) {
        const auto type = definition->GetType();
        criterion.fIsNumeric = type == ITBFieldDefinition::kNumeric || type == ITBFieldDefinition::kDateTime;
        // The field names its language as the host does ("German"), not as ICU does.
        criterion.fCollator = TBLanguageCollator::Create(definition->GetTextOptions().GetLanguage());
    }
    return criterion;
}

ITBField* FieldAt(const ITBRecord* record, int32 index)
{
    if (index < 0 || index > std::numeric_limits<int16>::max()) return nullptr;
    return record->GetFieldByIndex(static_cast<int16>(index));
}

// Numbers compare on a key rounded to steps of 1e-8: "closer than 1e-8 is equal" alone is
// not transitive, and a sort with an inconsistent order may scramble the list.
int64 NumericKey(const ITBField* field)
{
    const double scaled = std::round(field->GetContentAsReal().GetValue() / 1e-8);
    constexpr double kLimit = 9.2e18;
    if (!(scaled == scaled)) return 0;
    return static_cast<int64>(std::clamp(scaled, -kLimit, kLimit));
}

// -1, 0 or 1; a record lacking the field sorts before one that has it.
int Compare(const IndexedCriterion& criterion, const ITBRecord* a, const ITBRecord* b)
{
    const ITBField* x = FieldAt(a, criterion.fFieldIndex);
    const ITBField* y = FieldAt(b, criterion.fFieldIndex);
    if (!x || !y) return (x ? 1 : 0) - (y ? 1 : 0);
    if (criterion.fIsNumeric) {
        const int64 p = NumericKey(x);
        const int64 q = NumericKey(y);
        return (p > q) - (p < q);
    }
    const PMString& s = x->GetFormattedContent();
    const PMString& t = y->GetFormattedContent();
    if (criterion.fCollator) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeString u(reinterpret_cast<const UChar*>(s.Units().data()), static_cast<int32_t>(s.Units().size()));
        const icu::UnicodeString v(reinterpret_cast<const UChar*>(t.Units().data()), static_cast<int32_t>(t.Units().size()));
        const UCollationResult result = criterion.fCollator->compare(u, v, status);
        if (U_SUCCESS(status)) return result < 0 ? -1 : (result > 0 ? 1 : 0);
    }
    const int32 result = s.Compare(kFalse, t);
    return (result > 0) - (result < 0);
}

// One record's value under one criterion, computed once per sort so that the comparisons of
// the sort read no fields: the numeric key, the case-folded text or the collation key.
struct SortKey {
    bool fPresent = false;
    int64 fNumber = 0;
    std::u16string fFolded;
    // A text that folding leaves as it is (digits, lower-case ASCII: most keys) is the field's
    // own, which stays put for the sort: no copy is made.
    std::u16string_view fUnfolded;
    bool fIsUnfolded = false;
    std::string fCollationKey;
    bool fCollated = false;

    std::u16string_view Folded() const { return fIsUnfolded ? fUnfolded : std::u16string_view(fFolded); }
};

// ASCII text, what most keys are, folds letter by letter as the full folding would: only A-Z
// change.
std::u16string FoldedText(const std::u16string& text)
{
    if (!std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x80; }))
        return UnicodeUtils::FoldCase(text);
    std::u16string folded(text);
    for (char16_t& unit : folded)
        if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit + (u'a' - u'A'));
    return folded;
}

bool FoldsToItself(const std::u16string& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char16_t unit) { return unit < 0x80 && !(unit >= u'A' && unit <= u'Z'); });
}

SortKey KeyOf(const IndexedCriterion& criterion, const ITBRecord* record)
{
    SortKey key;
    const ITBField* field = FieldAt(record, criterion.fFieldIndex);
    if (!field) return key;
    key.fPresent = true;
    if (criterion.fIsNumeric) {
        key.fNumber = NumericKey(field);
        return key;
    }
    const std::u16string& text = field->GetFormattedContent().Units();
    if (criterion.fCollator) {
        // Comparing sort keys orders as the collator's own comparison does.
        const icu::UnicodeString u(reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()));
        const int32_t length = criterion.fCollator->getSortKey(u, nullptr, 0);
        if (length > 0) {
            key.fCollationKey.resize(static_cast<size_t>(length));
            criterion.fCollator->getSortKey(u, reinterpret_cast<uint8_t*>(key.fCollationKey.data()), length);
            key.fCollated = true;
            return key;
        }
    }
    if (FoldsToItself(text)) {
        key.fUnfolded = text;
        key.fIsUnfolded = true;
        return key;
    }
    key.fFolded = FoldedText(text);
    return key;
}

// As Compare, on keys made by KeyOf for the same criterion.
int CompareKeys(const SortKey& x, const SortKey& y)
{
    if (!x.fPresent || !y.fPresent) return (x.fPresent ? 1 : 0) - (y.fPresent ? 1 : 0);
    if (x.fNumber != y.fNumber) return x.fNumber < y.fNumber ? -1 : 1;
    // A text the collator could not key sorts after the keyed ones, which keeps the order strict.
    if (x.fCollated != y.fCollated) return x.fCollated ? -1 : 1;
    if (x.fCollated) {
        const int result = x.fCollationKey.compare(y.fCollationKey);
        return (result > 0) - (result < 0);
    }
    const int result = x.Folded().compare(y.Folded());
    return (result > 0) - (result < 0);
}

ITBFieldDefinitionList* DefinitionsOf(IPMUnknown* self, ITBFieldDefinitionList* given,
                                      InterfacePtr<ITBFieldDefinitionList>& own)
{
    if (given) return given;
    own = InterfacePtr<ITBFieldDefinitionList>(self, IID_ITBFIELDDEFINITIONLIST);
    return own.get();
}

void SortRecords(ITBRecordList* records, const auto& before)
{
    std::vector<ITBRecord*> order(records->begin(), records->end());
    std::stable_sort(order.begin(), order.end(), before);
    TBRefCountedList<ITBRecord> sorted;
    for (ITBRecord* record : order) sorted.Append(record);
    records->Copy(sorted);
}

}  // namespace

void TBRecordListOrganizer::SortByGroupConfiguration(const GroupCriteriaList& groups, const SortCriteriaList& sorts,
                                                     ITBFieldDefinitionList* definitions)
{
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> own;
    definitions = DefinitionsOf(this, definitions, own);
    if (!records || !definitions) return;
    std::vector<IndexedCriterion> criteria;
    for (const auto& group : groups) criteria.push_back(Index(group.fField, group.fAscending != kFalse, definitions));
    for (const auto& sort : sorts) criteria.push_back(Index(sort.fName, sort.fAscending != kFalse, definitions));
    std::vector<ITBRecord*> order(records->begin(), records->end());
    const size_t levels = criteria.size();
    std::vector<SortKey> keys(order.size() * levels);
    std::vector<int32> indexes(order.size());
    // Records of a large source lie all over memory, and each key is read through the record
    // and its field: later records, and then their first criterion's fields, are asked for
    // while the current one is keyed.
    constexpr size_t kRecordsAhead = 12;
    constexpr size_t kFieldsAhead = 6;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i + kRecordsAhead < order.size()) TBPrefetch(order[i + kRecordsAhead]);
        if (levels > 0 && i + kFieldsAhead < order.size())
            if (const ITBField* ahead = FieldAt(order[i + kFieldsAhead], criteria[0].fFieldIndex)) TBPrefetch(ahead);
        indexes[i] = order[i]->GetIndex();
        for (size_t c = 0; c < levels; ++c) keys[i * levels + c] = KeyOf(criteria[c], order[i]);
    }
    std::vector<uint32> positions(order.size());
    for (size_t i = 0; i < positions.size(); ++i) positions[i] = static_cast<uint32>(i);
    const auto before = [&](uint32 a, uint32 b) {
        for (size_t c = 0; c < levels; ++c) {
            const int result = CompareKeys(keys[a * levels + c], keys[b * levels + c]);
            if (result != 0) return (result < 0) == criteria[c].fAscending;
        }
        return indexes[a] < indexes[b];
    };
    // Records mostly come in the order asked for already (a source read in key order, a
    // group path over a list sorted before): one look over them then spares the sort and the
    // list's rebuilding, which the sort would leave as it was.
    if (std::is_sorted(positions.begin(), positions.end(), before)) return;
    std::stable_sort(positions.begin(), positions.end(), before);
    TBRefCountedList<ITBRecord> sorted;
    for (uint32 position : positions) sorted.Append(order[position]);
    records->Copy(sorted);
}

void TBRecordListOrganizer::GetGroupList(const GroupCriteriaList& groups, GroupList& out,
                                         ITBFieldDefinitionList* definitions)
{
    out.clear();
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!records || records->Length() == 0) return;
    InterfacePtr<ITBFieldDefinitionList> own;
    definitions = DefinitionsOf(this, definitions, own);
    ITBRecord* first = *records->begin();
    // Runs are cut with the sort's own comparison: a case-insensitive sort keeps "Apple" and
    // "apple" side by side in any order, and exact cuts would split them into alternating
    // groups with partial results.
    std::vector<IndexedCriterion> criteria;
    for (const auto& group : groups) {
        const int32 position = first->GetFieldIndexByName(group.fField);
        if (position < 0) continue;
        IndexedCriterion criterion = Index(group.fField, true, definitions);
        criterion.fFieldIndex = position;
        criteria.push_back(std::move(criterion));
    }
    if (criteria.empty()) {
        out.push_back({records->begin(), records->end()});
        return;
    }
    ITBRecord* const* runStart = records->begin();
    for (ITBRecord* const* at = records->begin() + 1; at != records->end(); ++at) {
        const bool same = std::all_of(criteria.begin(), criteria.end(), [&](const IndexedCriterion& criterion) {
            return Compare(criterion, *runStart, *at) == 0;
        });
        if (same) continue;
        out.push_back({runStart, at});
        runStart = at;
    }
    out.push_back({runStart, records->end()});
}

void TBRecordListOrganizer::QuickSort(const PMString& fieldName, ITBFieldDefinitionList* definitions)
{
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> own;
    definitions = DefinitionsOf(this, definitions, own);
    if (!records || !definitions) return;
    const int32 position = definitions->GetIndexByName(fieldName);
    SortRecords(records.get(), [position](const ITBRecord* a, const ITBRecord* b) {
        const ITBField* x = FieldAt(a, position);
        const ITBField* y = FieldAt(b, position);
        static const PMString kEmpty;
        const PMString& s = x ? x->GetFormattedContent() : kEmpty;
        const PMString& t = y ? y->GetFormattedContent() : kEmpty;
        if (s.IsEmpty() != t.IsEmpty()) return s.IsEmpty();
        if (s.Units() != t.Units()) return s.Units() < t.Units();
        return a->GetIndex() < b->GetIndex();
    });
}
