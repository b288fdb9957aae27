// Versioned field families and the queries on them: finding the member of a placed field,
// the key of a record's counterpart in another version, and relinking to a version.

#include "TBVersionFamilies.h"

#include "ITBField.h"
#include "ITBRecord.h"
#include "TBError.h"
#include "TBID.h"
#include "TBVersionData.h"

#include "user/CAlert.h"

#include <algorithm>
#include <string>

namespace {

std::string MemberKey(const PMString& fieldName, int32 memberIndex, const PMString& key)
{
    return fieldName.GetUTF8String() + '\0' + std::to_string(memberIndex) + '\0' + key.GetUTF8String();
}

}  // namespace

PMString VersionedFieldFamilyMember::GetKey() const
{
    ITBRecord* record = GetRecord();
    return record ? record->GetUniqueIdentifier() : PMString();
}

const PMString& VersionedFieldFamilyMember::GetOwnVersion() const
{
    static const PMString none;
    return fVersionRecord ? fVersionRecord->fSlot.GetVersion() : none;
}

VersionedInstance* VersionedFieldFamilyMember::AppendInstanceInVersion(const PMString& layerName)
{
    auto* instance = new VersionedInstance(layerName, this);
    fInstances.Append(instance);
    return instance;
}

VersionedFieldFamilyMember* VersionedFieldFamily::Initialize(TBVersionData& data, const PMString& key,
                                                             const PMString& fieldName, int32 memberIndex)
{
    fFieldName = fieldName;
    fMemberIndex = memberIndex;
    ITBRecord* record = data.FindRecordByKey(key);
    if (!record) throw TBError(kTBSpecialNameUnknownErr, fieldName);
    std::vector<VersionRecord*> family;
    data.GetVRecordsInFamily(data.FindVersionRecord(record), family);
    fAllSame = kFalse;
    fDecidedByScript = kFalse;
    PMString first;
    VersionedFieldFamilyMember* result = nullptr;
    for (VersionRecord* versionRecord : family) {
        if (data.GetVSlotMemberIndex(versionRecord) != fMemberIndex) continue;
        ITBField* field = versionRecord->fRecord->GetFieldByName(fieldName);
        if (!field) throw TBError(kTBSpecialNameUnknownErr, fieldName);
        auto* member = new VersionedFieldFamilyMember(this, versionRecord);
        fMembers.Append(member);
        if (versionRecord->fRecord->GetUniqueIdentifier() == key) result = member;
        if (versionRecord->fRecord->GetSynchroniseStatus() == ITBRecord::kDeleted) continue;
        const PMString& content = field->GetFormattedContent();
        fValues.push_back(content);
        if (fMembers.Length() == 1) {
            first = content;
            fAllSame = kTrue;
        } else if (fAllSame && content != first) {
            fAllSame = kFalse;
        }
        const PMString& version = versionRecord->fSlot.GetVersion();
        if (std::find(fRequiredVersions.begin(), fRequiredVersions.end(), version) == fRequiredVersions.end())
            fRequiredVersions.push_back(version);
    }
    for (VersionedFieldFamilyMember* member : fMembers) {
        PMString chosen;
        if (data.DetermineOptimumVersionForFamilyMember(*this, *member, chosen)) {
            fDecidedByScript = kTrue;
            member->fTargetVersion = chosen;
        } else {
            member->fTargetVersion = member->GetOwnVersion();
        }
    }
    return result;
}

void VersionedFieldFamily::GetOptimumTargetVersionList(K2Vector<PMString>& out, bool16 onlyWithContent) const
{
    for (VersionedFieldFamilyMember* member : fMembers) {
        if (onlyWithContent) {
            ITBRecord* record = member->GetRecord();
            ITBField* field = record ? record->GetFieldByName(fFieldName) : nullptr;
            if (field && field->GetFormattedContent().IsEmpty()) continue;
        }
        if (std::find(out.begin(), out.end(), member->fTargetVersion) == out.end())
            out.push_back(member->fTargetVersion);
    }
}

void VersionedFieldFamily::CollectInstancesForRecord(const ITBRecord* record,
                                                     TBRefCountedList<VersionedInstance>& out) const
{
    for (VersionedFieldFamilyMember* member : fMembers)
        if (member->GetRecord() == record) out.Append(member->fInstances);
}

// ---- TBVersionData: families

ITBRecord* TBVersionData::FindRecordByKey(const PMString& key) const
{
    const auto found = fRecordByKey.find(key.GetUTF8String());
    return found == fRecordByKey.end() ? nullptr : found->second;
}

VersionedFieldFamilyMember* TBVersionData::Find(const PMString& key, const PMString& field, bool16 create)
{
    ITBRecord* record = FindRecordByKey(key);
    if (!record) return nullptr;
    VersionRecord* versionRecord = FindVersionRecord(record);
    const int32 memberIndex = GetVSlotMemberIndex(versionRecord);
    if (!versionRecord || memberIndex < 0) return nullptr;
    // Families are indexed by field, member index and key, so a walk over many markers does
    // not scan every family for each.
    const auto found = fMemberOf.find(MemberKey(field, memberIndex, key));
    if (found != fMemberOf.end()) return found->second;
    return create ? NewVersionedFieldFamily(key, field, memberIndex) : nullptr;
}

VersionedFieldFamilyMember* TBVersionData::FindFamilyMember(ITBRecord* record, const PMString& field)
{
    if (!record) return nullptr;
    for (VersionedFieldFamily* family : fFieldFamilies) {
        if (family->fFieldName != field) continue;
        for (VersionedFieldFamilyMember* member : family->fMembers)
            if (member->GetRecord() == record) return member;
    }
    return NewVersionedFieldFamily(record->GetUniqueIdentifier(), field, 0);
}

VersionedFieldFamilyMember* TBVersionData::NewVersionedFieldFamily(const PMString& key, const PMString& field,
                                                                   int32 memberIndex)
{
    auto* family = new VersionedFieldFamily;
    family->AddRef();
    VersionedFieldFamilyMember* result = nullptr;
    try {
        result = family->Initialize(*this, key, field, memberIndex);
    } catch (const TBError& error) {
        family->Release();
        ReportFamilyError(error.GetErrorText());
        return nullptr;
    }
    fFieldFamilies.Append(family);
    family->Release();
    for (VersionedFieldFamilyMember* member : family->fMembers)
        fMemberOf.emplace(MemberKey(field, memberIndex, member->GetKey()), member);
    return result;
}

void TBVersionData::ReportFamilyError(const PMString& message)
{
    // One alert per refresh, however many placements fail; the first message stays the data
    // error so that the panel can tell it afterwards.
    if (fFamilyErrorReported) return;
    fFamilyErrorReported = true;
    if (!fHasError) {
        fHasError = kTrue;
        fErrorMessage = message;
    }
    CAlert::ErrorAlert(message);
}

bool16 TBVersionData::DetermineOptimumVersionForFamilyMember(VersionedFieldFamily&, VersionedFieldFamilyMember&,
                                                             PMString&)
{
    return kFalse;
}

bool16 TBVersionData::GetRelink(const PMString& version, const PMString&, PMString& key, const PMString& field)
{
    if (!IsVersioned()) return kFalse;
    VersionedFieldFamilyMember* member = Find(key, field, kTrue);
    if (!member) return kFalse;
    const TBRefCountedList<VersionedFieldFamilyMember>& members = member->fFamily->fMembers;
    const VersionedFieldFamilyMember* chosen = nullptr;
    for (VersionedFieldFamilyMember* other : members)
        if (other->GetOwnVersion() == version) {
            chosen = other;
            break;
        }
    if (!chosen)
        for (VersionedFieldFamilyMember* other : members)
            if (other->fTargetVersion == version) {
                chosen = other;
                break;
            }
    if (!chosen) return kFalse;
    key = chosen->GetKey();
    fLastRelinkKey = key;
    return kTrue;
}

bool16 TBVersionData::_GetKeyForVersionOfRecord(ITBProject*, ITBRecord* record, const PMString& version, PMString& key)
{
    VersionRecord* versionRecord = FindVersionRecord(record);
    const int32 memberIndex = GetVSlotMemberIndex(versionRecord);
    if (!versionRecord || memberIndex < 0) return kFalse;
    std::vector<VersionRecord*> family;
    GetVRecordsInFamily(versionRecord, family);
    int32 count = 0;
    for (VersionRecord* other : family) {
        if (other->fSlot.GetVersion() != version) continue;
        if (count++ == memberIndex) {
            key = other->fRecord->GetUniqueIdentifier();
            return kTrue;
        }
    }
    return kFalse;
}
