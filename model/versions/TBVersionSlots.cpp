// Slots computed from the records of the version data: slot names, slot entries and the
// queries the panels and the refresh ask of them.

#include "TBVersionSlots.h"

#include "ITBField.h"
#include "TBError.h"
#include "TBID.h"
#include "TBVersionData.h"

#include "drawing/StringUtils.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

PMString Fixed(const std::string& text)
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

bool ReadNumber(const std::string& text, int32& value)
{
    return ReadNumber(Fixed(text), value);
}

// A slot name read once for sorting.
struct SortKey {
    bool read;
    int32 page;
    int32 position;
    std::string text;
};

bool KeyLess(const SortKey& a, const SortKey& b)
{
    if (a.read != b.read) return a.read;
    if (a.read) {
        if (a.page != b.page) return a.page < b.page;
        if (a.position != b.position) return a.position < b.position;
    }
    return a.text < b.text;
}

SortKey KeyOf(const PMString& name)
{
    SortKey key{false, 0, 0, name.GetUTF8String()};
    key.read = TBVersionSlotNames::ReadPageAndPosition(name, key.page, key.position);
    return key;
}

}  // namespace

const VersionSlot* VersionSlotIterator::Next()
{
    if (fVersions.empty() || fSlots.empty() || fNext >= fVersions.size() * fSlots.size()) return nullptr;
    Set(fVersions[fNext % fVersions.size()], fSlots[fNext / fVersions.size()]);
    ++fNext;
    return this;
}

bool TBVersionSlotNames::ReadPageAndPosition(const PMString& slotName, int32& page, int32& position)
{
    const std::string text = slotName.GetUTF8String();
    const size_t at = text.find(kSeparator);
    if (at == std::string::npos) return false;
    return ReadNumber(text.substr(0, at), page) && ReadNumber(text.substr(at + 4), position);
}

bool TBVersionSlotNames::Less(const PMString& a, const PMString& b)
{
    // A name that reads sorts before one that does not, so that the order stays consistent.
    return KeyLess(KeyOf(a), KeyOf(b));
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
        int32 ignored = 0;
        if (!ReadNumber(page, ignored))
            throw TBError(1, Message("0x53500kTBVersionsInvalidPageIndexTextKey", page), kTrue);
        if (!ReadNumber(position, ignored))
            throw TBError(1, Message("0x53500kTBVersionsInvalidPositionIndexTextKey", position), kTrue);
        slotName = Fixed(page.GetUTF8String() + TBVersionSlotNames::kSeparator + position.GetUTF8String());
        return;
    }
    std::string joined;
    for (size_t i = 0; i < fCommonFieldNames.size(); ++i) {
        if (i > 0) joined += TBVersionSlotNames::kSeparator;
        joined += contentOf(fCommonFieldNames[i]).GetUTF8String();
    }
    slotName = Fixed(joined);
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
    // Each name is read once, not at every comparison.
    std::vector<std::pair<SortKey, PMString>> keyed;
    keyed.reserve(fSlotNames.size());
    for (const PMString& name : fSlotNames) keyed.emplace_back(KeyOf(name), name);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return KeyLess(a.first, b.first); });
    for (size_t i = 0; i < keyed.size(); ++i) fSlotNames[i] = keyed[i].second;
    fSlotNamesSorted = true;
}

VersionSlotRecords* TBVersionData::FindVersionSlotRecords(const VersionSlot& slot) const
{
    for (VersionSlotRecords* entry : fSlotRecords)
        if (entry->GetVersion() == slot.GetVersion() && entry->GetSlot() == slot.GetSlot()) return entry;
    return nullptr;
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
        for (VersionedFieldFamilyMember* familyMember : placed->second) instances.Append(familyMember->fInstances);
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
