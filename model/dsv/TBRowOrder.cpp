#include "TBRowOrder.h"

#include "ITBField.h"
#include "ITBRecord.h"
#include "TBRecordRow.h"
#include "TBTableRow.h"

#include "base/UnicodeUtils.h"

#include <unicode/coll.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace TBRowOrder {

namespace {

const ITBRecord* RecordOf(const TBTableRow* row)
{
    const auto* recordRow = dynamic_cast<const TBRecordRow*>(row);
    return recordRow ? recordRow->GetRecord() : nullptr;
}

const ITBField* FieldOf(const ITBRecord* record, int32 field)
{
    if (!record || field < 0 || field > std::numeric_limits<int16>::max()) return nullptr;
    return record->GetFieldByIndex(static_cast<int16>(field));
}

// Rows without a record come last, among themselves in table order.
uint64 TieBreak(const ITBRecord* record, size_t position)
{
    if (record && record->GetIndex() >= 0) return static_cast<uint64>(record->GetIndex());
    return (uint64{1} << 40) + position;
}

// Numbers within 1e-8 of each other share a step; "closer than 1e-8 is equal" alone is
// not transitive, and a sort handed an inconsistent order may scramble the list.
int64 NumberKey(double value)
{
    const double steps = std::round(value / 1e-8);
    constexpr double kLimit = 4.0e18;  // leaves room above for the empty marker
    if (!(steps == steps)) return 0;
    return static_cast<int64>(std::clamp(steps, -kLimit, kLimit));
}

constexpr int64 kEmptyNumber = std::numeric_limits<int64>::max();

// Big-endian units keep the order of the folded text under byte comparison.
std::string FoldedKey(const PMString& text)
{
    const std::u16string folded = UnicodeUtils::FoldCase(text.Units());
    std::string key(folded.size() * 2, '\0');
    for (size_t i = 0; i < folded.size(); ++i) {
        key[2 * i] = static_cast<char>(folded[i] >> 8);
        key[2 * i + 1] = static_cast<char>(folded[i] & 0xff);
    }
    return key;
}

std::string CollationKey(const icu::Collator* collator, const PMString& text)
{
    const std::u16string& units = text.Units();
    const icu::UnicodeString alias(false, units.data(), static_cast<int32_t>(units.size()));
    uint8_t buffer[256];
    int32_t length = collator->getSortKey(alias, buffer, sizeof buffer);
    if (length <= static_cast<int32_t>(sizeof buffer)) return std::string(reinterpret_cast<char*>(buffer), length);
    std::string key(static_cast<size_t>(length), '\0');
    collator->getSortKey(alias, reinterpret_cast<uint8_t*>(key.data()), length);
    return key;
}

uint64 Prefix(const std::string& key)
{
    uint64 prefix = 0;
    for (size_t i = 0; i < 8; ++i) prefix = (prefix << 8) | (i < key.size() ? static_cast<uint8>(key[i]) : 0);
    return prefix;
}

// One criterion's keys over the rows being sorted.
struct Keys {
    const Criterion* fCriterion = nullptr;
    std::vector<uint64> fPrefix;     // ordered ascending whatever the direction
    std::vector<std::string> fText;  // full keys of text criteria
};

Keys MakeKeys(const Criterion& criterion, TBTableRow** first, size_t count, const std::vector<uint64>& tieBreaks)
{
    Keys keys;
    keys.fCriterion = &criterion;
    keys.fPrefix.resize(count);
    const bool text = !criterion.fNumeric && criterion.fField >= 0;
    if (text) keys.fText.resize(count);
    for (size_t i = 0; i < count; ++i) {
        uint64 prefix = 0;
        if (criterion.fField < 0) {
            prefix = tieBreaks[i];
        } else {
            const ITBField* field = FieldOf(RecordOf(first[i]), criterion.fField);
            if (criterion.fNumeric) {
                int64 number = field ? NumberKey(field->GetContentAsReal().GetValue()) : 0;
                if (criterion.fEmptyLast && (!field || field->GetFormattedContent().IsEmpty())) number = kEmptyNumber;
                prefix = static_cast<uint64>(number) ^ (uint64{1} << 63);
            } else {
                static const PMString kEmpty;
                const PMString& content = field ? field->GetFormattedContent() : kEmpty;
                keys.fText[i] = criterion.fCollator ? CollationKey(criterion.fCollator, content) : FoldedKey(content);
                prefix = Prefix(keys.fText[i]);
            }
        }
        keys.fPrefix[i] = criterion.fAscending ? prefix : ~prefix;
    }
    return keys;
}

struct Entry {
    uint64 fPrefix;
    uint32 fPosition;
};

}  // namespace

void Sort(TBTableRow** first, TBTableRow** last, const std::vector<Criterion>& criteria)
{
    const size_t count = static_cast<size_t>(last - first);
    if (count < 2) return;
    std::vector<uint64> tieBreaks(count);
    for (size_t i = 0; i < count; ++i) tieBreaks[i] = TieBreak(RecordOf(first[i]), i);
    std::vector<Keys> keys;
    keys.reserve(criteria.size());
    for (const Criterion& criterion : criteria) keys.push_back(MakeKeys(criterion, first, count, tieBreaks));

    std::vector<Entry> entries(count);
    for (size_t i = 0; i < count; ++i)
        entries[i] = {keys.empty() ? tieBreaks[i] : keys[0].fPrefix[i], static_cast<uint32>(i)};

    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        if (a.fPrefix != b.fPrefix) return a.fPrefix < b.fPrefix;
        for (size_t c = 0; c < keys.size(); ++c) {
            const Keys& k = keys[c];
            if (c > 0) {
                const uint64 p = k.fPrefix[a.fPosition];
                const uint64 q = k.fPrefix[b.fPosition];
                if (p != q) return p < q;
            }
            if (k.fText.empty()) continue;
            const int result = k.fText[a.fPosition].compare(k.fText[b.fPosition]);
            if (result != 0) return (result < 0) == k.fCriterion->fAscending;
        }
        return tieBreaks[a.fPosition] < tieBreaks[b.fPosition];
    });

    std::vector<TBTableRow*> sorted(count);
    for (size_t i = 0; i < count; ++i) sorted[i] = first[entries[i].fPosition];
    std::copy(sorted.begin(), sorted.end(), first);
}

std::u16string FoldedValue(const TBTableRow* row, int32 field)
{
    const ITBField* found = FieldOf(RecordOf(row), field);
    return found ? UnicodeUtils::FoldCase(found->GetFormattedContent().Units()) : std::u16string();
}

}  // namespace TBRowOrder
