#pragma once
// Versioned fields: one field at one member index across the versions of a slot family
// (VersionedFieldFamily), each version's record of it (VersionedFieldFamilyMember) and the
// places where a member's field is placed (VersionedInstance).

#include "ITBVersionData.h"
#include "TBRefCountedList.h"
#include "TBVersionContainers.h"

class TBVersionData;
class VersionedFieldFamily;

class VersionedFieldFamilyMember : public TBVersionCounted {
public:
    VersionedFieldFamilyMember(VersionedFieldFamily* family, VersionRecord* versionRecord)
        : fFamily(family), fVersionRecord(versionRecord)
    {
    }

    ITBRecord* GetRecord() const { return fVersionRecord ? fVersionRecord->fRecord : nullptr; }
    // The record's key; empty without a version record.
    PMString GetKey() const;
    const PMString& GetOwnVersion() const;
    VersionedInstance* AppendInstanceInVersion(const PMString& layerName);

    VersionedFieldFamily* fFamily;
    TBRefCountedList<VersionedInstance> fInstances;
    VersionRecord* fVersionRecord;
    PMString fTargetVersion;
};

class VersionedFieldFamily : public TBVersionCounted {
public:
    // Fills the family of the record with that key: the member whose record it is, or nil.
    // Throws TBError: a key or field that cannot be resolved, a member record without the
    // field, a failing custom script.
    VersionedFieldFamilyMember* Initialize(TBVersionData& data, const PMString& key, const PMString& fieldName,
                                           int32 memberIndex);
    void GetOptimumTargetVersionList(K2Vector<PMString>& out, bool16 onlyWithContent) const;
    void CollectInstancesForRecord(const ITBRecord* record, TBRefCountedList<VersionedInstance>& out) const;

    int32 fMemberIndex = 0;
    PMString fFieldName;
    TBRefCountedList<VersionedFieldFamilyMember> fMembers;
    K2Vector<PMString> fRequiredVersions;
    K2Vector<PMString> fValues;
    bool16 fAllSame = kFalse;
    bool16 fDecidedByScript = kFalse;
};
