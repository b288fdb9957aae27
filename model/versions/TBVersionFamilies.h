#pragma once
// Versioned fields: one field at one member index across the versions of a slot family
// (VersionedFieldFamily), each version's record of it (VersionedFieldFamilyMember) and the
// places where a member's field is placed (TBVersionedInstance).

#include "ITBVersionData.h"
#include "TBRefCountedList.h"
#include "TBVersionContainers.h"

class ITBPageItemData;
class ITBTagBoundsAttrData;
class ITextModel;
class TBVersionData;
class VersionedFieldFamily;

class VersionedFieldFamilyMember : public TBVersionCounted {
public:
    VersionedFieldFamilyMember(VersionedFieldFamily* family, VersionRecord* versionRecord)
        : fFamily(family), fVersionRecord(versionRecord)
    {
    }
    // Containers keep their instances past a refresh that drops the member: they must not
    // reach it afterwards.
    ~VersionedFieldFamilyMember() override;

    ITBRecord* GetRecord() const { return fVersionRecord ? fVersionRecord->fRecord : nullptr; }
    // The record's key; empty without a version record.
    PMString GetKey() const;
    const PMString& GetOwnVersion() const;
    TBVersionedInstance* AppendInstanceInVersion(const PMString& layerName);
    // Registers a placement of the member's field on that layer, in the top-level frame of the
    // story or of the tagged item: false (nothing kept) without a layer name or when that
    // frame is not a direct child of a spread.
    bool16 RegisterPlacedField(TBVersionData& data, const PMString& key, const PMString& layerName,
                               ITBTagBoundsAttrData* tag, ITBPageItemData* item, ITextModel* story);
    bool16 HasInstanceOnCommon(const TBVersionData& data) const;

    VersionedFieldFamily* fFamily;
    TBRefCountedList<TBVersionedInstance> fInstances;
    VersionRecord* fVersionRecord;
    PMString fTargetVersion;
};

class VersionedFieldFamily : public TBVersionCounted {
public:
    // A member kept past its family (by an instance a container holds) no longer reaches it.
    ~VersionedFieldFamily() override;
    // Fills the family of the record with that key: the member whose record it is, or nil.
    // Throws TBError: a key or field that cannot be resolved, a member record without the
    // field, a failing custom script.
    VersionedFieldFamilyMember* Initialize(TBVersionData& data, const PMString& key, const PMString& fieldName,
                                           int32 memberIndex);
    void GetOptimumTargetVersionList(K2Vector<PMString>& out, bool16 onlyWithContent) const;
    void CollectInstancesForRecord(const ITBRecord* record, TBRefCountedList<TBVersionedInstance>& out) const;
    // Appends every member's instances in member order; answers the member count.
    int32 GetAllInstances(TBRefCountedList<TBVersionedInstance>& out) const;
    bool16 AnyInstancePlacedOn(const PMString& layerName) const;

    int32 fMemberIndex = 0;
    PMString fFieldName;
    TBRefCountedList<VersionedFieldFamilyMember> fMembers;
    K2Vector<PMString> fRequiredVersions;
    K2Vector<PMString> fValues;
    bool16 fAllSame = kFalse;
    bool16 fDecidedByScript = kFalse;
};
