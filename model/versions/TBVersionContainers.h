#pragma once
// The reference-counted records the versions model keeps of its loaded data: a record's slot
// (VersionRecord), a field instance (TBVersionedInstance), the frames of a slot and version
// (TBContainerData) and what may be done with them (ContainerAction). Only their life and
// identity are here; the data they are built from comes with the internal data refresh.

#include "ContainerAction.h"
#include "ContainerData.h"
#include "ITBVersionData.h"
#include "VersionedInstance.h"
#include "TBRefCountedList.h"
#include "VersionRecord.h"

#include "base/BaseTypes.h"
#include "base/UID.h"

#include <map>
#include <memory>
#include <vector>

class PlaceHolderContainerData;
class TBVersionData;
class VersionFrameReinstator;
class VersionedFieldFamily;
class VersionedFieldFamilyMember;

using VersionFrameReinstatorPtr = std::shared_ptr<VersionFrameReinstator>;

// Where a member's field is placed: the layer it shows and the top-level frame holding it.
class TBVersionedInstance : public VersionedInstance {
public:
    TBVersionedInstance(const PMString& layerName, VersionedFieldFamilyMember* member)
        : fLayerName(layerName), fMember(member)
    {
    }
    bool16 IsPlaceHolder() const override { return kFalse; }
    bool16 IsInError() const override { return fError; }
    const PMString& GetLayerName() const override { return fLayerName; }
    VersionedFieldFamilyMember* GetFamilyMember() const override { return fMember; }
    PMString GetFieldName() const override;

    PMString fLayerName;
    VersionedFieldFamilyMember* fMember;
    UIDRef fContainer;
    bool16 fError = kFalse;
};

// A top-level frame (a direct child of a spread) and what the versions model knows of it:
// its layer, the field instances placed in it, its slot tag and position, and the actions
// that would bring it into line with the data, the best first.
class TBContainerData : public ContainerData {
public:
    // Reads the frame's position (pagination attributes, 0 to 99; else 1) and names it.
    TBContainerData(const UIDRef& frame, const PMString& layerName);
    ~TBContainerData() override;

    bool16 IsPlaceHolder() const override { return kFalse; }
    const UIDRef& GetFrameRef() const override { return fFrame; }
    const PMString& GetLayerName() const override { return fLayerName; }
    const PMString& GetFrameName() const override { return fFrameName; }
    int32 GetPosition() const override { return fPosition; }
    int32 CountInstances() const override { return fInstances.Length(); }
    VersionedInstance* GetInstance(int32 index) const override
    {
        return index < 0 ? nullptr : fInstances.GetAt(static_cast<uint32>(index));
    }
    int32 CountActions() const override { return fActions.Length(); }
    ContainerAction* GetAction(int32 index) const override
    {
        return index < 0 ? nullptr : fActions.GetAt(static_cast<uint32>(index));
    }
    // A real frame is an override when the placeholder of its identity is one.
    virtual bool16 IsOverride(TBVersionData& data) const;
    // Frame name, position, version (the layer) and slot name (the slot tag).
    virtual void MakeFrameID(VersionFrameID& id) const;
    // The panel's picture of the container in fPreview (the earlier one released first), at
    // most the preferences' preview size a side and marked with its badge kind: 0; 1 for a
    // frame gone (no picture), 2 when no picture could be made.
    virtual int32 CreatePreview(TBVersionData& data);
    void ReleasePreview();

    // The distinct families of the instances, in instance order.
    void GetFamiliesInside(std::vector<VersionedFieldFamily*>& families) const;

    // The actions that would bring the frame into line with the data, best first (replaces
    // fActions); for a slot-tagged frame under frame-based versioning, from the placeholders
    // of its identity in the other versions.
    void DetermineContainerAction(TBVersionData& data);
    bool16 DetermineContainerActionForPlacedContainer(TBVersionData& data);
    // The versions in which all the frame's content belongs (the common layer alone when
    // every family's content belongs there).
    void GetHappyTargetList(TBVersionData& data, K2Vector<PMString>& targets) const;
    bool16 IsCommonTargetList(TBVersionData& data, const K2Vector<PMString>& targets) const;
    // Takes out the versions on which every family is placed already.
    void RemovePlaced(TBVersionData& data, K2Vector<PMString>& targets) const;
    bool16 AllMembersPlacedOnCommon(TBVersionData& data) const;
    bool16 AllMembersPlacedOn(const PMString& layerName) const;
    bool16 IsPlacedOnAnyOf(const K2Vector<PMString>& layerNames) const;
    // Every instance on its member's target version.
    bool16 IsPlacedOnCorrectLayer() const;
    // An empty, unassigned or graphic frame.
    bool16 IsGraphicBox() const;
    bool16 HasMoveOrDeleteAction() const;
    void GetHappyTargetListForNamedContainer(TBVersionData& data, K2Vector<PMString>& real,
                                             K2Vector<PMString>& placeholders) const;
    // Every instance of a record whose version is a layer the placeholder manages.
    bool16 AreInstancesManagedCorrectly(TBVersionData& data, const PlaceHolderContainerData* placeholder) const;

    // Carries out the action (none: only the refresh) as one undo step: true when it ran,
    // false when it stopped early (a frame gone, a layer that cannot be made), the step
    // aborted and no refresh. Failed copies, creations and transformations are shown in an
    // alert; what was done before them stays.
    bool16 DoAction(TBVersionData& data, ContainerAction* action, int16 refresh);
    // The frame with its whole text thread deleted: true when the command succeeded.
    bool16 Delete(TBVersionData& data);
    // A copy of the frame (with its thread) on the slot's version, that version applied; a
    // failure is shown in an error alert and answers false.
    bool16 CopyToVersion(TBVersionData& data, const VersionSlot& slot);
    // Whether the frame may go to the version: under field-based versioning every field placed
    // in it needs a record of that version (or its target) to relink to. When not, an error
    // alert names the version and the versions the fields exist in, and the answer is false.
    bool16 CanGoTo(TBVersionData& data, const PMString& version);
    // The frame's object is no longer in its document.
    bool16 IsFrameGone() const;

    // Group layers. Some record of the slot in that version has the field with exactly that
    // value; the versions (error layers aside) whose slot of this container's slot name has
    // it, appended to `versions`, when this container's own slot has it (true: more than
    // one); for versions whose reinstators all hold one banked frame showing the same data
    // and all are `allowed`, the action bringing the frame onto `target` (a delete when
    // `target` is in `deleteOn`, none when it is already there).
    bool16 SlotHasFieldWithValue(TBVersionData& data, const PMString& slotName, const PMString& version,
                                 const PMString& fieldName, const PMString& value) const;
    bool16 GetGrouping(TBVersionData& data, const PMString& fieldName, const PMString& value,
                       K2Vector<PMString>& versions) const;
    bool16 DetermineContainerAction_ForGroup(const K2Vector<PMString>& versions, const PMString& target,
                                             TBVersionData& data,
                                             const std::vector<VersionFrameReinstatorPtr>& reinstators,
                                             const K2Vector<PMString>& allowed, const K2Vector<PMString>& deleteOn);

    // Errors: each instance flagged when it lies where its content does not belong (always
    // true); every layer carrying instances given a version entry.
    bool16 FlagInstancesInError(TBVersionData& data);
    void FlagAllInstanceAsError();
    bool16 IsErrorOnAnyInstance() const;
    void AddErrorLayers(TBVersionData& data) const;

    PMString fFrameName;
    UIDRef fFrame;
    PMString fLayerName;
    TBRefCountedList<TBVersionedInstance> fInstances;
    TBRefCountedList<ContainerAction> fActions;
    PMString fSlotTag;
    int32 fPosition = 1;
    // One reference held.
    TBUIImageCache* fPreview = nullptr;

protected:
    // A placeholder's: no frame, nothing read from the layout.
    TBContainerData(const PMString& frameName, const PMString& layerName, int32 position);
};

// A frame the bank holds for one version and slot that is not, or not yet, on that version's
// layer.
class PlaceHolderContainerData : public TBContainerData {
public:
    PlaceHolderContainerData(const PMString& frameName, const VersionSlot& slot, int32 position);

    bool16 IsPlaceHolder() const override { return kTrue; }
    bool16 IsOverride(TBVersionData&) const override { return fIsOverride; }
    void MakeFrameID(VersionFrameID& id) const override;
    // From the picture banked with the frame; none banked: 0 and no picture.
    int32 CreatePreview(TBVersionData& data) override;
    const VersionFrameID* GetFrameID() const { return &fFrameID; }
    const PMString& GetVersionName() const { return fFrameID.GetSlot().GetVersion(); }
    const PMString& GetSlotName() const { return fFrameID.GetSlot().GetSlot(); }

    // Deleted in its version: the bank holds an empty override of its identity.
    void ComputeIsDeleted(TBVersionData& data);
    bool16 ManagesLayer(TBVersionData& data, const PMString& layerName) const;

    // The reinstator evaluated for each version (an absent version looks up empty).
    using ReinstatorMap = std::map<PMString, VersionFrameReinstatorPtr>;
    // Every version has a reinstator showing what the first shows (none listed: true).
    bool16 TryForGroup(TBVersionData& data, ReinstatorMap& reinstators, const K2Vector<PMString>& versions) const;
    // Moves the placeholder onto the first version group's layer (else the common layer)
    // whose versions would all show the same, or folds it into the placeholder already
    // there (`merged` 1: the caller drops this one). Always true.
    bool16 AssembleGroupLayer(TBVersionData& data, int16& merged);

    VersionFrameID fFrameID;
    bool16 fIsOverride = kFalse;
    bool16 fIsDeleted = kFalse;
    VersionFrameReinstatorPtr fReinstator;
    std::vector<VersionFrameReinstatorPtr> fGroup;
};

// A field of a placeholder: where the member's field would be placed when the banked frame
// comes back.
class PlacedHolderVersionedInstance : public TBVersionedInstance {
public:
    PlacedHolderVersionedInstance(const PMString& version, VersionedFieldFamilyMember* member)
        : TBVersionedInstance(version, member)
    {
    }
    bool16 IsPlaceHolder() const override { return kTrue; }

    VersionFrameReinstatorPtr fReinstator;
};

// An action onto the placeholders' versions, keeping each placeholder's reinstator in
// target order (the caller owns the new action).
ContainerAction* NewContainerAction(ContainerAction::eAction action,
                                    const std::vector<PlaceHolderContainerData*>& placeholders);
// The kind's text (through the string tables), then the targets shown after a space,
// separated by ","; a relink-and-copy does not show its first target, a create none.
PMString ContainerActionText(const ContainerAction& action);
