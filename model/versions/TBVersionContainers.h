#pragma once
// The reference-counted records the versions model keeps of its loaded data: a record's slot
// (VersionRecord), a field instance (VersionedInstance), the frames of a slot and version
// (ContainerData) and what may be done with them (ContainerAction). Only their life and
// identity are here; the data they are built from comes with the internal data refresh.

#include "ITBVersionData.h"
#include "TBRefCountedList.h"

#include "base/BaseTypes.h"
#include "base/UID.h"

#include <vector>

// A count of its own: a new object starts at 0 and is freed when its last reference goes.
class TBVersionCounted {
public:
    virtual ~TBVersionCounted() = default;
    void AddRef() const { ++fRefCount; }
    void Release() const
    {
        if (--fRefCount == 0) delete this;
    }
    int32 RefCount() const { return fRefCount; }

private:
    mutable int32 fRefCount = 0;
};

class ContainerAction;
class VersionedFieldFamily;
class VersionedFieldFamilyMember;

// Where a member's field is placed: the layer it shows and the top-level frame holding it.
class VersionedInstance : public TBVersionCounted {
public:
    VersionedInstance(const PMString& layerName, VersionedFieldFamilyMember* member)
        : fLayerName(layerName), fMember(member)
    {
    }
    virtual bool16 IsPlaceHolder() const { return kFalse; }

    PMString fLayerName;
    VersionedFieldFamilyMember* fMember;
    UIDRef fContainer;
    bool16 fError = kFalse;
};

// A top-level frame (a direct child of a spread) and what the versions model knows of it:
// its layer, the field instances placed in it, its slot tag and position, and the actions
// that would bring it into line with the data, the best first.
class ContainerData : public TBVersionCounted {
public:
    // Reads the frame's position (pagination attributes, 0 to 99; else 1) and names it.
    ContainerData(const UIDRef& frame, const PMString& layerName);
    ~ContainerData() override;

    virtual bool16 IsPlaceHolder() const { return kFalse; }

    // The distinct families of the instances, in instance order.
    void GetFamiliesInside(std::vector<VersionedFieldFamily*>& families) const;

    PMString fFrameName;
    UIDRef fFrame;
    PMString fLayerName;
    TBRefCountedList<VersionedInstance> fInstances;
    TBRefCountedList<ContainerAction> fActions;
    PMString fSlotTag;
    int32 fPosition = 1;

protected:
    // A placeholder's: no frame, nothing read from the layout.
    ContainerData(const PMString& frameName, const PMString& layerName, int32 position);
};

class VersionRecord : public TBVersionCounted {
public:
    VersionRecord(ITBRecord* record, const PMString& version, const PMString& slot);
    ~VersionRecord() override;

    ITBRecord* fRecord;
    VersionSlot fSlot;
    // Its place among the records of its version in its slot; -1 outside the filter.
    int32 fMemberIndex = -1;
};

class ContainerAction : public TBVersionCounted {
public:
    enum eAction : int32 {
        kDelete = 0,
        kMoveTo = 1,
        kCopyTo = 2,
        kRelinkTo = 3,
        kRelinkAndCopyTo = 4,
        kConflicted = 5,
        kCreate = 6,
        kTransformTo = 7
    };
    ContainerAction(eAction kind, const PMString& target, int32 value) : fValue(value), fKind(kind)
    {
        fTargets.push_back(target);
    }
    ContainerAction(eAction kind, int32 value) : fValue(value), fKind(kind) {}
    ContainerAction(eAction kind, const K2Vector<PMString>& targets, int32 value)
        : fValue(value), fKind(kind), fTargets(targets)
    {
    }

    int32 fValue;
    std::vector<PlaceHolderContainerData*> fPlaceholders;
    eAction fKind;
    K2Vector<PMString> fTargets;
};
