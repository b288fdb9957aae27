// Slots computed from the records of the version data: slot names, slot entries and the
// queries the panels and the refresh ask of them.

#include "TBVersionSlots.h"

#include "ITBField.h"
#include "TBError.h"
#include "TBID.h"
#include "TBUntranslatable.h"
#include "TBVersionData.h"

#include "base/UnicodeUtils.h"
#include "drawing/StringUtils.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

PMString Named(const std::string& text)
{
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

PMString Message(const char* key, const PMString& parameter)
{
    PMString message(key);
    message.Translate();
    StringUtils::ReplaceStringParameters(&message, parameter);
    return message;
}

bool ReadNumber(const PMString& text, int32& value)
{
    bool failed = false;
    value = text.GetAsNumber(&failed);
    return !failed;
}

// The item at `index` of a slot name split at "::::", as TBStringUtils::GetItem gives it: a
// name without a separator is item 0 whole, an empty name has no item.
bool SlotNamesItemAt(std::u16string_view name, int32 index, std::u16string_view& item)
{
    if (name.empty() || index < 0) return false;
    // The separator is four colons; a plain scan, names are short.
    const size_t size = name.size();
    const auto separatorAt = [&name, size](size_t from) {
        for (size_t i = from; i + 4 <= size; ++i)
            if (name[i] == u':' && name[i + 1] == u':' && name[i + 2] == u':' && name[i + 3] == u':') return i;
        return std::u16string_view::npos;
    };
    size_t start = 0;
    for (int32 i = 0; i < index; ++i) {
        const size_t at = separatorAt(start);
        if (at == std::u16string_view::npos) return false;
        start = at + 4;
    }
    const size_t end = separatorAt(start);
    item = name.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
    return true;
}

// A slot name read once for sorting: parsed names by page and position, the others by
// their case-blind text after them, so that any list sorts by one strict order.
struct SlotNamesSortKey {
    bool read;
    int32 page;
    int32 position;
    std::string text;
};

bool SlotNamesKeyLess(const SlotNamesSortKey& a, const SlotNamesSortKey& b)
{
    if (a.read != b.read) return a.read;
    if (a.read) {
        if (a.page != b.page) return a.page < b.page;
        if (a.position != b.position) return a.position < b.position;
        return false;
    }
    return a.text < b.text;
}

// A number as PMString::GetAsNumber reads it: blanks, a sign, digits; false without digits.
bool SlotNamesNumber(std::u16string_view text, int32& value)
{
    size_t i = 0;
    // Digits are no blanks: most texts start with one.
    while (i < text.size() && (text[i] < u'0' || text[i] > u'9') && UnicodeUtils::IsWhiteSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    const size_t first = i;
    constexpr int64 kLimit = -static_cast<int64>(std::numeric_limits<int32>::min());
    int64 number = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        number = std::min(number * 10 + (text[i] - u'0'), kLimit);
    if (i == first) return false;
    value = negative ? static_cast<int32>(-number)
                     : static_cast<int32>(std::min<int64>(number, std::numeric_limits<int32>::max()));
    return true;
}

// The item of a slot name that a field names, among the places the field may have: the
// first of them that the name has.
bool SlotNamesPart(std::u16string_view name, const std::vector<int32>& places, std::u16string_view& part)
{
    for (int32 place : places)
        if (SlotNamesItemAt(name, place, part)) return true;
    return false;
}

}  // namespace

const VersionSlot* VersionSlotIterator::Next()
{
    if (fVersions.empty() || fSlots.empty() || fNext >= fVersions.size() * fSlots.size()) return nullptr;
    Set(fVersions[fNext % fVersions.size()], fSlots[fNext / fVersions.size()]);
    ++fNext;
    return this;
}

// ---- TBVersionData: slots

void TBVersionData::ComputeAndValidateSlotForRecordWithThrow(ITBRecord* record, PMString& slotName) const
{
    const auto contentOf = [record](const PMString& fieldName) {
        ITBField* field = record ? record->GetFieldByName(fieldName) : nullptr;
        if (!field) throw TBError(kTBSpecialNameUnknownErr, fieldName);
        return field->GetFormattedContent();
    };
    if (IsFrameBased()) {
        const PMString page = contentOf(fPageField);
        const PMString position = contentOf(fPositionField);
        int32 pageNumber = 0;
        int32 positionNumber = 0;
        if (!ReadNumber(page, pageNumber))
            throw TBError(1, Message("0x53500kTBVersionsInvalidPageIndexTextKey", page), kTrue);
        if (!ReadNumber(position, positionNumber))
            throw TBError(1, Message("0x53500kTBVersionsInvalidPositionIndexTextKey", position), kTrue);
        // The numbers as read, not as typed: "02" and "2" are one place, so one slot.
        slotName = Named(std::to_string(pageNumber) + TBVersionSlotNames::kSeparator + std::to_string(positionNumber));
        return;
    }
    std::string joined;
    for (size_t i = 0; i < fCommonFieldNames.size(); ++i) {
        if (i > 0) joined += TBVersionSlotNames::kSeparator;
        joined += contentOf(fCommonFieldNames[i]).GetUTF8String();
    }
    slotName = Named(joined);
}

VersionSlotRecords* TBVersionData::FindOrCreateSlotEntry(VersionRecord* versionRecord)
{
    return versionRecord ? FindOrCreateSlotEntry(versionRecord, TBVersionSlotNames::EntryKey(versionRecord->fSlot))
                         : nullptr;
}

VersionSlotRecords* TBVersionData::FindOrCreateSlotEntry(VersionRecord* versionRecord, const std::string& key)
{
    const VersionSlot& slot = versionRecord->fSlot;
    if (fSlotNameSet.insert(slot.GetSlot().GetUTF8String()).second) {
        fSlotNames.push_back(slot.GetSlot());
        fSlotNamesSorted = false;
    }
    const int32 member = GetVSlotMemberIndex(versionRecord);
    if (member < 0) return nullptr;
    const auto found = fSlotEntryIndex.find(key);
    if (found != fSlotEntryIndex.end()) {
        VersionSlotRecords* entry = found->second;
        entry->fRecords.Append(versionRecord->fRecord);
        entry->fMemberCount = std::max(entry->fMemberCount, member + 1);
        return entry;
    }
    auto* entry = new VersionSlotRecords(slot, versionRecord->fRecord, member + 1);
    if (versionRecord->fRecord->GetSynchroniseStatus() == ITBRecord::kDeleted) {
        // Not a slot entry of the data, but the caller's answer lives until the next refresh.
        fDroppedSlotEntries.Append(entry);
        return entry;
    }
    fSlotRecords.Append(entry);
    fSlotEntryIndex.emplace(key, entry);
    return entry;
}

void TBVersionData::SortUniqueSlotNames()
{
    if (fSlotNamesSorted) return;
    SortSlots(fSlotNames);
    fSlotNamesSorted = true;
}

std::vector<int32> TBVersionData::SlotFieldPlaces(const PMString& field) const
{
    std::vector<int32> places;
    if (IsFrameBased()) {
        if (field == fPageField)
            places.push_back(0);
        else if (field == fPositionField)
            places.push_back(1);
        return places;
    }
    // A name listed twice: the first of its places that the slot name has.
    for (size_t i = 0; i < fCommonFieldNames.size(); ++i)
        if (fCommonFieldNames[i] == field) places.push_back(static_cast<int32>(i));
    return places;
}

bool16 TBVersionData::GetPartOfSlotName(const PMString& slotName, const PMString& field, PMString& part)
{
    std::u16string_view item;
    if (!SlotNamesPart(slotName.Units(), SlotFieldPlaces(field), item)) return kFalse;
    part = Untranslatable(PMString(item));
    return kTrue;
}

bool16 TBVersionData::SlotSortProc(const PMString& a, const PMString& b)
{
    SlotNamesSortKey first{false, 0, 0, {}}, second{false, 0, 0, {}};
    first.read = GetPageAndPositionIndexForSlot(a, first.page, first.position, nullptr, nullptr);
    second.read = GetPageAndPositionIndexForSlot(b, second.page, second.position, nullptr, nullptr);
    if (!first.read) first.text = VersionSlot::KeyOf(a);
    if (!second.read) second.text = VersionSlot::KeyOf(b);
    return SlotNamesKeyLess(first, second) ? kTrue : kFalse;
}

void TBVersionData::SortSlots(K2Vector<PMString>& names)
{
    if (names.size() < 2) return;
    // Each name is read once, as GetPageAndPositionIndexForSlot reads it, not at every
    // comparison; the texts are kept only for the names that do not read.
    const std::vector<int32> pagePlaces = SlotFieldPlaces(fPageField);
    const std::vector<int32> positionPlaces = SlotFieldPlaces(fPositionField);
    // Page and position in one number, so that most comparisons are one; the names that do
    // not read come after all others.
    struct Keyed {
        int64 order;
        uint32 index;
        int32 text;  // -1: read
    };
    constexpr int64 kUnread = std::numeric_limits<int64>::max();
    std::vector<Keyed> keyed;
    std::vector<std::string> texts;
    keyed.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        const std::u16string_view name = names[i].Units();
        std::u16string_view pagePart, positionPart;
        int32 page = 0, position = 0;
        Keyed key{kUnread, static_cast<uint32>(i), -1};
        if (SlotNamesPart(name, positionPlaces, positionPart) && SlotNamesPart(name, pagePlaces, pagePart) &&
            SlotNamesNumber(positionPart, position) && SlotNamesNumber(pagePart, page)) {
            key.order = std::min(static_cast<int64>(page) * (int64{1} << 32) +
                                     (static_cast<int64>(position) - std::numeric_limits<int32>::min()),
                                 kUnread - 1);
        } else {
            key.text = static_cast<int32>(texts.size());
            texts.push_back(VersionSlot::KeyOf(names[i]));
        }
        keyed.push_back(key);
    }
    // Equal names keep their order: the place in the list decides last.
    std::sort(keyed.begin(), keyed.end(), [&texts](const Keyed& x, const Keyed& y) {
        if (x.order != y.order) return x.order < y.order;
        if (x.text >= 0 && y.text >= 0)
            if (const int order = texts[static_cast<size_t>(x.text)].compare(texts[static_cast<size_t>(y.text)]))
                return order < 0;
        return x.index < y.index;
    });
    K2Vector<PMString> sorted;
    sorted.reserve(names.size());
    for (const Keyed& entry : keyed) sorted.push_back(std::move(names[entry.index]));
    names.swap(sorted);
}

VersionSlotRecords* TBVersionData::FindVersionSlotRecords(const VersionSlot& slot) const
{
    // Through the index: the panel asks this for every visible cell at every paint. Each key
    // has one entry, which answers only the exact names, as the list walk did.
    const auto found = fSlotEntryIndex.find(TBVersionSlotNames::EntryKey(slot));
    if (found == fSlotEntryIndex.end()) return nullptr;
    VersionSlotRecords* entry = found->second;
    return entry->GetVersion() == slot.GetVersion() && entry->GetSlot() == slot.GetSlot() ? entry : nullptr;
}

bool16 TBVersionData::IsSlotPopulated(const VersionSlot& slot)
{
    return fSlotEntryIndex.count(TBVersionSlotNames::EntryKey(slot)) ? kTrue : kFalse;
}

VersionRecord* TBVersionData::FindVersionRecord(ITBRecord* record)
{
    const auto found = fVersionRecordOf.find(record);
    return found == fVersionRecordOf.end() ? nullptr : found->second;
}

int32 TBVersionData::GetVSlotMemberIndex(VersionRecord* record)
{
    return record ? record->fMemberIndex : -1;
}

void TBVersionData::GetVRecordsInFamily(VersionRecord* record, std::vector<VersionRecord*>& out) const
{
    if (!record) return;
    const auto found = fSlotFamilies.find(record->fSlot.GetSlotKey());
    if (found == fSlotFamilies.end()) return;
    out.insert(out.end(), found->second.begin(), found->second.end());
}

bool16 TBVersionData::GetSlotInfo(const VersionSlot& slot, TBRefCountedList<ITBRecord>& records,
                                  TBRefCountedList<VersionedInstance>& instances)
{
    const auto found = fSlotFamilies.find(slot.GetSlotKey());
    if (found == fSlotFamilies.end()) return kFalse;
    bool16 any = kFalse;
    for (VersionRecord* member : found->second) {
        if (member->fSlot != slot) continue;
        records.Append(member->fRecord);
        any = kTrue;
        const auto placed = fMembersOfRecord.find(member->fRecord);
        if (placed == fMembersOfRecord.end()) continue;
        for (VersionedFieldFamilyMember* familyMember : placed->second)
            for (TBVersionedInstance* instance : familyMember->fInstances) instances.Append(instance);
    }
    return any;
}

bool16 TBVersionData::GetSlotRecords(const VersionSlot& slot, TBRefCountedList<ITBRecord>& records)
{
    const auto found = fSlotFamilies.find(slot.GetSlotKey());
    if (found != fSlotFamilies.end())
        for (VersionRecord* member : found->second)
            if (member->fSlot == slot) records.Append(member->fRecord);
    return static_cast<bool16>(records.Length());
}

void TBVersionData::GetPopulatedSlots(const PMString& version, K2Vector<PMString>& slots)
{
    for (const PMString& name : fSlotNames)
        if (IsSlotPopulated(VersionSlot(version, name)) && std::find(slots.begin(), slots.end(), name) == slots.end())
            slots.push_back(name);
}

bool16 TBVersionData::AnySelectedSlotPopulated(const PMString& version)
{
    for (const PMString& name : fSelectedSlots)
        if (IsSlotPopulated(VersionSlot(version, name))) return kTrue;
    return kFalse;
}
