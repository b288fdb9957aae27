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
#include "TBRecordNumbers.h"
#include "TBScratch.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <unicode/coll.h>

#include "base/UnicodeUtils.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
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
int64 NumericKey(double value)
{
    const double scaled = std::round(value / 1e-8);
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
        const int64 p = NumericKey(x->GetContentAsReal().GetValue());
        const int64 q = NumericKey(y->GetContentAsReal().GetValue());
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
// the sort read no fields: the numeric key, or where its case-folded text or collation key
// lies in the sort's texts. A large source makes many keys, so each takes 16 bytes and the
// texts lie side by side in record order: a look over the records in order then reads memory
// in order instead of every record's field again.
struct SortKey {
    enum eKind : uint8 { kAbsent = 0, kNumber, kCollated, kText };
    uint64 fValue = 0;  // the numeric key as int64, else the place of the text
    uint32 fLength = 0;
    eKind fKind = kAbsent;
};

struct SortTexts {
    std::vector<char16_t>& fFolded;
    std::string fCollated;
};

// ASCII text, what most keys are, folds as the full folding would: only A-Z change. It is
// folded as it is copied, four units at a time (a unit of A-Z gains 0x20, found by two sums
// that cannot carry into the next unit); a text found not to be ASCII is folded whole instead.
void AppendFolded(const std::u16string& text, std::vector<char16_t>& out)
{
    constexpr uint64 kLanes = 0x0001000100010001ull;
    constexpr uint64 kNotASCII = 0xFF80 * kLanes;
    const size_t start = out.size();
    const size_t count = text.size();
    out.resize(start + count);
    char16_t* to = out.data() + start;
    const char16_t* from = text.data();
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        uint64 units;
        std::memcpy(&units, from + i, sizeof(units));
        if (units & kNotASCII) break;
        const uint64 fromA = units + (0x80 - u'A') * kLanes;
        const uint64 pastZ = units + (0x80 - u'Z' - 1) * kLanes;
        units |= ((fromA ^ pastZ) & (0x80 * kLanes)) >> 2;
        std::memcpy(to + i, &units, sizeof(units));
    }
    for (; i < count; ++i) {
        const char16_t unit = from[i];
        if (unit >= 0x80) {
            out.resize(start);
            const std::u16string folded = UnicodeUtils::FoldCase(text);
            out.insert(out.end(), folded.begin(), folded.end());
            return;
        }
        to[i] = unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
    }
}

// As u16string_view::compare, sign only. Keys of a large source share long beginnings (codes
// numbered from the same prefix): they are compared four units at a time up to the first that
// differs.
int CompareUnits(const char16_t* x, size_t xLength, const char16_t* y, size_t yLength)
{
    const size_t common = std::min(xLength, yLength);
    size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 4 <= common; i += 4) {
            uint64 a;
            uint64 b;
            std::memcpy(&a, x + i, sizeof(a));
            std::memcpy(&b, y + i, sizeof(b));
            if (a == b) continue;
            // The lowest differing bit lies in the first differing unit.
            i += static_cast<size_t>(std::countr_zero(a ^ b)) / 16;
            return x[i] < y[i] ? -1 : 1;
        }
    }
    for (; i < common; ++i)
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    return (xLength > yLength) - (xLength < yLength);
}

SortKey NumberKey(double value)
{
    SortKey key;
    key.fKind = SortKey::kNumber;
    key.fValue = static_cast<uint64>(NumericKey(value));
    return key;
}

SortKey TextKey(const IndexedCriterion& criterion, const std::u16string& text, SortTexts& texts)
{
    SortKey key;
    if (criterion.fCollator) {
        // Comparing sort keys orders as the collator's own comparison does.
        const icu::UnicodeString u(reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()));
        const int32_t length = criterion.fCollator->getSortKey(u, nullptr, 0);
        if (length > 0) {
            std::string& bytes = texts.fCollated;
            const size_t start = bytes.size();
            bytes.resize(start + static_cast<size_t>(length));
            criterion.fCollator->getSortKey(u, reinterpret_cast<uint8_t*>(bytes.data() + start), length);
            key.fKind = SortKey::kCollated;
            key.fValue = start;
            key.fLength = static_cast<uint32>(length);
            return key;
        }
    }
    const size_t start = texts.fFolded.size();
    AppendFolded(text, texts.fFolded);
    key.fKind = SortKey::kText;
    key.fValue = start;
    key.fLength = static_cast<uint32>(texts.fFolded.size() - start);
    return key;
}

// As Compare, on keys made by KeyOf for the same criterion.
int CompareKeys(const SortKey& x, const SortKey& y, const SortTexts& texts)
{
    if (x.fKind == SortKey::kAbsent || y.fKind == SortKey::kAbsent)
        return (x.fKind != SortKey::kAbsent ? 1 : 0) - (y.fKind != SortKey::kAbsent ? 1 : 0);
    // A text the collator could not key sorts after the keyed ones, which keeps the order strict.
    if (x.fKind != y.fKind) return x.fKind < y.fKind ? -1 : 1;
    if (x.fKind == SortKey::kNumber) {
        const auto p = static_cast<int64>(x.fValue);
        const auto q = static_cast<int64>(y.fValue);
        return (p > q) - (p < q);
    }
    const int result =
        x.fKind == SortKey::kCollated
            ? std::string_view(texts.fCollated.data() + x.fValue, x.fLength)
                  .compare(std::string_view(texts.fCollated.data() + y.fValue, y.fLength))
            : CompareUnits(texts.fFolded.data() + x.fValue, x.fLength, texts.fFolded.data() + y.fValue, y.fLength);
    return (result > 0) - (result < 0);
}

// Each record's key under each criterion, and its index. Records of a large source lie all
// over memory, each read through the record, its list of fields and the field to the field's
// text, each step waiting for the one before: the records go a block at a time, each step's
// memory asked for over the block before the next reads it (TBRecordNumbers::FindFields), and
// then keyed, the block's memory at hand.
// Each block goes to `reader` after it is keyed, while its memory is still at hand.
void KeyRecords(const std::vector<ITBRecord*>& order, const std::vector<IndexedCriterion>& criteria,
                std::vector<SortKey>& keys, std::vector<int32>& indexes, SortTexts& texts,
                ITBRecordListOrganizer::BlockReader* reader)
{
    constexpr size_t kBlock = TBRecordNumbers::kBlockRecords;
    const size_t count = order.size();
    const size_t levels = criteria.size();
    keys.assign(count * levels, SortKey());
    indexes.resize(count);
    if (levels == 0) {
        constexpr size_t kRecordsAhead = 16;
        for (size_t start = 0; start < count; start += kBlock) {
            const size_t stop = std::min(count, start + kBlock);
            for (size_t i = start; i < stop; ++i) {
                if (i + kRecordsAhead < count) TBPrefetch(order[i + kRecordsAhead]);
                indexes[i] = order[i]->GetIndex();
            }
            if (reader) reader->ReadBlock(order.data() + start, stop - start);
        }
        return;
    }
    const ITBField* fields[kBlock];
    TBRecordNumbers::Cell cells[kBlock];
    std::u16string cellText;
    for (size_t start = 0; start < count; start += kBlock) {
        const size_t stop = std::min(count, start + kBlock);
        for (size_t c = 0; c < levels; ++c) {
            const IndexedCriterion& criterion = criteria[c];
            // A stored record's cell is read in its store: a field object made for every
            // record would stay with it.
            TBRecordNumbers::FindFields(order.data() + start, stop - start, criterion.fFieldIndex,
                                        !criterion.fIsNumeric, cells, fields);
            for (size_t i = start; i < stop; ++i) {
                const size_t at = i - start;
                if (c == 0) indexes[i] = order[i]->GetIndex();
                SortKey& key = keys[i * levels + c];
                if (cells[at].fStore) {
                    if (criterion.fIsNumeric) {
                        key = NumberKey(TBRecordNumbers::ContentAsReal(order[i], cells[at], criterion.fFieldIndex));
                        continue;
                    }
                    cellText.clear();
                    TBRecordNumbers::AppendFormattedContent(order[i], cells[at], criterion.fFieldIndex, cellText);
                    key = TextKey(criterion, cellText, texts);
                    continue;
                }
                const ITBField* field = fields[at];
                if (!field) continue;
                key = criterion.fIsNumeric ? NumberKey(field->GetContentAsReal().GetValue())
                                           : TextKey(criterion, field->GetFormattedContent().Units(), texts);
            }
        }
        if (reader) reader->ReadBlock(order.data() + start, stop - start);
    }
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
    SortByGroupConfiguration(groups, sorts, definitions, nullptr, nullptr);
}

void TBRecordListOrganizer::SortByGroupConfigurationReading(const GroupCriteriaList& groups,
                                                            const SortCriteriaList& sorts,
                                                            ITBFieldDefinitionList* definitions, BlockReader& reader,
                                                            std::vector<uint32>& from)
{
    SortByGroupConfiguration(groups, sorts, definitions, &reader, &from);
}

void TBRecordListOrganizer::SortByGroupConfiguration(const GroupCriteriaList& groups, const SortCriteriaList& sorts,
                                                     ITBFieldDefinitionList* definitions, BlockReader* reader,
                                                     std::vector<uint32>* from)
{
    if (from) from->clear();
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> own;
    definitions = DefinitionsOf(this, definitions, own);
    if (!records || !definitions) return;
    std::vector<IndexedCriterion> criteria;
    for (const auto& group : groups) criteria.push_back(Index(group.fField, group.fAscending != kFalse, definitions));
    for (const auto& sort : sorts) criteria.push_back(Index(sort.fName, sort.fAscending != kFalse, definitions));
    TBScratchVector<ITBRecord*> leasedOrder;
    TBScratchVector<SortKey> leasedKeys;
    TBScratchVector<int32> leasedIndexes;
    TBScratchVector<char16_t> leasedFolded;
    TBScratchVector<uint32> leasedPositions;
    std::vector<ITBRecord*>& order = *leasedOrder;
    order.assign(records->begin(), records->end());
    const size_t levels = criteria.size();
    std::vector<SortKey>& keys = *leasedKeys;
    std::vector<int32>& indexes = *leasedIndexes;
    SortTexts texts{*leasedFolded, {}};
    KeyRecords(order, criteria, keys, indexes, texts, reader);
    std::vector<uint32>& positions = *leasedPositions;
    positions.resize(order.size());
    for (size_t i = 0; i < positions.size(); ++i) positions[i] = static_cast<uint32>(i);
    const auto before = [&](uint32 a, uint32 b) {
        for (size_t c = 0; c < levels; ++c) {
            const int result = CompareKeys(keys[a * levels + c], keys[b * levels + c], texts);
            if (result != 0) return (result < 0) == criteria[c].fAscending;
        }
        return indexes[a] < indexes[b];
    };
    // Records mostly come in the order asked for already (a source read in key order, a
    // group path over a list sorted before): one look over them then spares the sort and the
    // list's rebuilding, which the sort would leave as it was.
    if (std::is_sorted(positions.begin(), positions.end(), before)) return;
    std::stable_sort(positions.begin(), positions.end(), before);
    // The same records in another order: rearranged where they stand, every record keeps the
    // one reference the list holds, instead of each taking a new one and dropping the old,
    // two writes to records spread all over memory.
    ITBRecord** placed = records->GetList().begin();
    for (size_t i = 0; i < positions.size(); ++i) placed[i] = order[positions[i]];
    if (from) from->assign(positions.begin(), positions.end());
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
