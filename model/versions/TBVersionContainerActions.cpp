// What each container should have done to it, decided after every error refresh: delete,
// move, copy, relink, create or transform, or a conflict; which of its field instances lie
// where their content does not belong; and the status of a slot of a version.

#include "TBVersionContainers.h"

#include "TBError.h"
#include "TBVersionData.h"
#include "TBVersionFamilies.h"
#include "TBVersionFrameReinstator.h"

#include "layout/IFrameType.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>
#include <string>

namespace {

bool Contains(const K2Vector<PMString>& names, const PMString& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

void AppendOnce(K2Vector<PMString>& names, const PMString& name)
{
    if (!Contains(names, name)) names.push_back(name);
}

// The placeholders of one identity in every version.
class PlaceholderCollection {
public:
    PlaceholderCollection(const TBVersionData& data, const VersionFrameID& id) : fData(data), fID(id)
    {
        data.CollectActivePlaceholders(id.GetFrameName(), id.GetPosition(), id.GetSlot().GetSlot(), fPlaceholders);
    }

    PlaceHolderContainerData* GetPlaceholderForVersion(TBVersionData& data, const PMString& version) const
    {
        for (PlaceHolderContainerData* placeholder : fPlaceholders)
            if (placeholder->ManagesLayer(data, version)) return placeholder;
        return nullptr;
    }

    // The placeholders (of the collection of that name, any with nil) whose version has no
    // real frame of this identity.
    std::vector<PlaceHolderContainerData*> GetAbsent(const PMString* assetName) const
    {
        return Absent([assetName](const PMString& name) { return !assetName || name == *assetName; });
    }
    std::vector<PlaceHolderContainerData*> GetAbsentOther(const PMString& assetName) const
    {
        return Absent([&assetName](const PMString& name) { return name != assetName; });
    }

private:
    template <class Keep>
    std::vector<PlaceHolderContainerData*> Absent(Keep keep) const
    {
        std::vector<PlaceHolderContainerData*> absent;
        for (PlaceHolderContainerData* placeholder : fPlaceholders) {
            const VersionFrameReinstatorPtr& reinstator = placeholder->fReinstator;
            const PMString name = reinstator && reinstator->fCollection ? reinstator->fCollection->fName : PMString();
            if (!keep(name)) continue;
            VersionFrameID there(fID);
            there.SetVersion(placeholder->GetVersionName());
            if (!fData.DoesContainerExistHere(there)) absent.push_back(placeholder);
        }
        return absent;
    }

    const TBVersionData& fData;
    VersionFrameID fID;
    std::vector<PlaceHolderContainerData*> fPlaceholders;
};

}  // namespace

// ---- ContainerAction

ContainerAction* NewContainerAction(ContainerAction::eAction kind,
                                    const std::vector<PlaceHolderContainerData*>& placeholders)
{
    auto* action = new ContainerAction(kind);
    for (PlaceHolderContainerData* placeholder : placeholders) {
        action->fTargets.push_back(placeholder->GetVersionName());
        action->fReinstators.push_back(placeholder->fReinstator);
    }
    return action;
}

PMString ContainerActionText(const ContainerAction& action)
{
    using enum ContainerAction::eAction;
    const ContainerAction::eAction fAction = action.fAction;
    const K2Vector<PMString>& fTargets = action.fTargets;
    static const char* const kTexts[] = {"0x53500kEInstanceActionDeleteKey",
                                         "0x53500kTBMoveTo",
                                         "0x53500kTBCopyTo",
                                         "Relink To",
                                         "Relink and Copy To",
                                         "Conflicted",
                                         "Create",
                                         "Transform To"};
    const int32 kind = static_cast<int32>(fAction);
    PMString text(kind >= 0 && kind < 8 ? kTexts[kind] : "");
    if (fAction == kRelinkTo || fAction == kRelinkAndCopyTo) text.SetTranslatable(kFalse);
    text.Translate();
    const size_t from = fAction == kRelinkAndCopyTo ? 1 : 0;
    if (fAction != kCreate && fTargets.size() > from) {
        std::string shown = text.GetUTF8String() + " ";
        for (size_t i = from; i < fTargets.size(); ++i) {
            // Appended piece by piece: a chain of + trips GCC 12's false -Wrestrict here.
            if (i > from) shown += ',';
            shown += fTargets[i].GetUTF8String();
        }
        text = PMString(shown.c_str(), PMString::kDontTranslateDuringCall);
    }
    text.SetTranslatable(kFalse);
    return text;
}

// ---- TBContainerData: identity and actions

bool16 TBContainerData::IsOverride(TBVersionData& data) const
{
    VersionFrameID id;
    MakeFrameID(id);
    const PlaceHolderContainerData* placeholder = data.FindPlaceHolder(id);
    return placeholder && placeholder->IsOverride(data);
}

void TBContainerData::MakeFrameID(VersionFrameID& id) const
{
    id = VersionFrameID(VersionSlot(fLayerName, fSlotTag), fFrameName, fPosition);
}

void TBContainerData::DetermineContainerAction(TBVersionData& data)
{
    fActions.EmptyList();
    const auto add = [this](ContainerAction* action) { fActions.Append(action); };
    if (IsPlaceHolder()) {
        const auto* placeholder = static_cast<const PlaceHolderContainerData*>(this);
        if (data.DoesContainerExistHere(*placeholder->GetFrameID()) || placeholder->fIsDeleted) return;
        add(new ContainerAction(ContainerAction::kCreate, placeholder->GetVersionName()));
        return;
    }
    if (data.IsFrameBased() && !fSlotTag.IsEmpty()) {
        DetermineContainerActionForPlacedContainer(data);
        return;
    }
    FlagInstancesInError(data);
    K2Vector<PMString> targets;
    GetHappyTargetList(data, targets);
    if (targets.empty()) {
        add(new ContainerAction(ContainerAction::kConflicted));
        return;
    }
    const PMString& common = data.GetCommonLayerName();
    const bool16 isCommon = IsCommonTargetList(data, targets);
    const bool16 allOnCommon = isCommon && AllMembersPlacedOnCommon(data);
    const bool ownWanted = Contains(targets, fLayerName);
    const bool16 correct = IsPlacedOnCorrectLayer();
    const bool onCommon = fLayerName == common && data.IsCommonLayerEnabled();
    if (isCommon) {
        if (!allOnCommon)
            add(new ContainerAction(ContainerAction::kMoveTo, common));
        else if (!onCommon)
            add(new ContainerAction(ContainerAction::kDelete));
        return;
    }
    RemovePlaced(data, targets);
    if (!targets.empty() && ownWanted && correct) {
        add(new ContainerAction(ContainerAction::kCopyTo, targets));
    } else if (!targets.empty() && ownWanted) {
        K2Vector<PMString> relink{fLayerName};
        for (const PMString& target : targets)
            if (target != fLayerName) relink.push_back(target);
        if (relink.size() < 2)
            add(new ContainerAction(ContainerAction::kRelinkTo, fLayerName));
        else
            add(new ContainerAction(ContainerAction::kRelinkAndCopyTo, relink));
    } else if (!targets.empty()) {
        add(new ContainerAction(ContainerAction::kMoveTo, targets));
    } else if (ownWanted) {
        if (!correct) add(new ContainerAction(ContainerAction::kRelinkTo, fLayerName));
    } else {
        add(new ContainerAction(ContainerAction::kDelete));
    }
}

bool16 TBContainerData::DetermineContainerActionForPlacedContainer(TBVersionData& data)
{
    VersionFrameID id;
    MakeFrameID(id);
    const PlaceholderCollection collection(data, id);
    PlaceHolderContainerData* own = collection.GetPlaceholderForVersion(data, fLayerName);
    if (own) {
        const VersionFrameReinstatorPtr& reinstator = own->fReinstator;
        const PMString name = reinstator && reinstator->fCollection ? reinstator->fCollection->fName : PMString();
        if (!AreInstancesManagedCorrectly(data, own))
            fActions.Append(new ContainerAction(ContainerAction::kRelinkTo,
                                                reinstator ? reinstator->fVersion : own->GetVersionName()));
        if (const auto absent = collection.GetAbsent(&name); !absent.empty())
            fActions.Append(NewContainerAction(ContainerAction::kCopyTo, absent));
        if (const auto other = collection.GetAbsentOther(name); !other.empty())
            fActions.Append(NewContainerAction(ContainerAction::kTransformTo, other));
        return kTrue;
    }
    if (const auto absent = collection.GetAbsent(nullptr); !absent.empty())
        fActions.Append(NewContainerAction(ContainerAction::kMoveTo, absent));
    else
        fActions.Append(new ContainerAction(ContainerAction::kDelete));
    return kTrue;
}

void TBContainerData::GetHappyTargetList(TBVersionData& data, K2Vector<PMString>& targets) const
{
    const bool16 onlyWithContent = IsGraphicBox();
    std::vector<VersionedFieldFamily*> families;
    GetFamiliesInside(families);
    const PMString& common = data.GetCommonLayerName();
    size_t commonFamilies = 0;
    bool first = true;
    for (VersionedFieldFamily* family : families) {
        K2Vector<PMString> wanted;
        family->GetOptimumTargetVersionList(wanted, onlyWithContent);
        if (wanted.size() == 1 && wanted[0] == common) {
            ++commonFamilies;
            continue;
        }
        if (first) {
            targets = wanted;
            first = false;
            continue;
        }
        for (size_t i = targets.size(); i-- > 0;)
            if (!Contains(wanted, targets[i])) targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (commonFamilies == families.size()) targets = K2Vector<PMString>{common};
}

bool16 TBContainerData::IsCommonTargetList(TBVersionData& data, const K2Vector<PMString>& targets) const
{
    K2Vector<PMString> versions, onlyInVersions, onlyInTargets;
    data.GetVersionNames(versions, kTrue);
    data.DiffVersionLists(versions, targets, onlyInVersions, onlyInTargets);
    if (!onlyInVersions.empty() || !onlyInTargets.empty()) return kFalse;
    std::vector<VersionedFieldFamily*> families;
    GetFamiliesInside(families);
    for (VersionedFieldFamily* family : families)
        if (!family->fAllSame) return kFalse;
    return kTrue;
}

void TBContainerData::RemovePlaced(TBVersionData&, K2Vector<PMString>& targets) const
{
    for (size_t i = targets.size(); i-- > 0;)
        if (AllMembersPlacedOn(targets[i])) targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(i));
}

bool16 TBContainerData::AllMembersPlacedOnCommon(TBVersionData& data) const
{
    return data.IsCommonLayerEnabled() && AllMembersPlacedOn(data.GetCommonLayerName());
}

bool16 TBContainerData::AllMembersPlacedOn(const PMString& layerName) const
{
    std::vector<VersionedFieldFamily*> families;
    GetFamiliesInside(families);
    for (VersionedFieldFamily* family : families)
        if (!family->AnyInstancePlacedOn(layerName)) return kFalse;
    return kTrue;
}

bool16 TBContainerData::IsPlacedOnAnyOf(const K2Vector<PMString>& layerNames) const
{
    for (const PMString& layerName : layerNames)
        if (AllMembersPlacedOn(layerName)) return kTrue;
    return kFalse;
}

bool16 TBContainerData::IsPlacedOnCorrectLayer() const
{
    for (TBVersionedInstance* instance : fInstances)
        if (!instance->fMember || instance->fLayerName != instance->fMember->fTargetVersion) return kFalse;
    return kTrue;
}

bool16 TBContainerData::IsGraphicBox() const
{
    InterfacePtr<IFrameType> type(fFrame, IID_IFRAMETYPE);
    if (!type) return kFalse;
    const IFrameType::FrameType kind = type->GetFrameType();
    return kind == IFrameType::kUnassignedFrame || kind == IFrameType::kEmptyGraphicFrame ||
                   kind == IFrameType::kGraphicFrame
               ? kTrue
               : kFalse;
}

bool16 TBContainerData::HasMoveOrDeleteAction() const
{
    for (ContainerAction* action : fActions)
        if (action->fAction == ContainerAction::kDelete || action->fAction == ContainerAction::kMoveTo) return kTrue;
    return kFalse;
}

void TBContainerData::GetHappyTargetListForNamedContainer(TBVersionData& data, K2Vector<PMString>& real,
                                                        K2Vector<PMString>& placeholders) const
{
    for (TBContainerData* other : data.GetContainers()) {
        if (other->fFrameName != fFrameName) continue;
        if (other->IsPlaceHolder()) {
            const auto* placeholder = static_cast<const PlaceHolderContainerData*>(other);
            if (placeholder->GetSlotName() == fSlotTag) AppendOnce(placeholders, placeholder->GetVersionName());
        } else if (other->fSlotTag == fSlotTag) {
            AppendOnce(real, other->fLayerName);
        }
    }
}

bool16 TBContainerData::AreInstancesManagedCorrectly(TBVersionData& data,
                                                   const PlaceHolderContainerData* placeholder) const
{
    for (TBVersionedInstance* instance : fInstances) {
        const VersionRecord* record = instance->fMember ? instance->fMember->fVersionRecord : nullptr;
        if (record && !placeholder->ManagesLayer(data, record->fSlot.GetVersion())) return kFalse;
    }
    return kTrue;
}

// ---- TBContainerData: errors

bool16 TBContainerData::FlagInstancesInError(TBVersionData& data)
{
    K2Vector<PMString> versions;
    data.GetVersionNames(versions, kTrue);
    const PMString& common = data.GetCommonLayerName();
    const bool commonInUse = data.IsCommonLayerEnabled() != kFalse;
    const bool containerOnCommon = fLayerName == common && commonInUse;
    const bool16 graphic = IsGraphicBox();
    const bool layerIsVersion = Contains(versions, fLayerName);
    for (TBVersionedInstance* instance : fInstances) {
        VersionedFieldFamilyMember* member = instance->fMember;
        if (!member || !member->fFamily) continue;
        const PMString& target = member->fTargetVersion;
        if (instance->fLayerName == target) {
            instance->fError = kFalse;
            continue;
        }
        K2Vector<PMString> wanted;
        member->fFamily->GetOptimumTargetVersionList(wanted, graphic);
        if (Contains(wanted, fLayerName)) {
            instance->fError = kFalse;
            continue;
        }
        const bool same = member->fFamily->fAllSame != kFalse;
        if (containerOnCommon && same) {
            instance->fError = kFalse;
            continue;
        }
        const bool memberOnCommon = target == common && commonInUse;
        instance->fError = same && memberOnCommon && layerIsVersion ? kFalse : kTrue;
    }
    return kTrue;
}

void TBContainerData::FlagAllInstanceAsError()
{
    for (TBVersionedInstance* instance : fInstances) instance->fError = kTrue;
}

bool16 TBContainerData::IsErrorOnAnyInstance() const
{
    for (TBVersionedInstance* instance : fInstances)
        if (instance->fError) return kTrue;
    return kFalse;
}

void TBContainerData::AddErrorLayers(TBVersionData& data) const
{
    for (TBVersionedInstance* instance : fInstances) {
        if (instance->fLayerName == data.GetCommonLayerName() && data.IsCommonLayerEnabled()) continue;
        ITBVersionData::Version* entry = data.Get(instance->fLayerName);
        if (!entry) {
            data.AddErrorVersion(instance->fLayerName);
        } else if (!entry->fActive) {
            entry->fActive = kTrue;
            entry->fErrorLayer = kTrue;
        }
    }
}

// ---- TBVersionData: actions, errors and slot status

void TBVersionData::AssingActionsToAllContainers()
{
    for (TBContainerData* container : fContainers) container->DetermineContainerAction(*this);
}

void TBVersionData::AddErrorLayers()
{
    for (TBContainerData* container : fContainers) container->AddErrorLayers(*this);
}

void TBVersionData::AddErrorVersion(const PMString& name)
{
    fVersions.push_back(Version(name, kFalse, kTrue, kTrue));
}

PMString TBVersionData::DescribeContainerAction(ContainerAction* action)
{
    return action ? ContainerActionText(*action) : PMString();
}

ContainerAction* TBVersionData::GetActionByName(ContainerData* given, const PMString& name)
{
    TBContainerData* container = Own(given);
    if (!container) return nullptr;
    const TBRefCountedList<ContainerAction> actions(container->fActions);
    for (ContainerAction* action : actions)
        if (ContainerActionText(*action).Compare(kFalse, name) == 0) return action;
    return nullptr;
}

bool16 TBVersionData::IsErrorOnAnyInstanceOf(ContainerData* given)
{
    TBContainerData* container = Own(given);
    return container && container->IsErrorOnAnyInstance();
}

int32 TBVersionData::GetSlotError2(const PMString& version, const PMString& slotName, int32& memberCount,
                                   K2Vector<int32>& positions, bool16& hasCreate, bool16& allCreate, int32& createCount,
                                   bool16& hasOverride)
{
    const VersionSlot slot(version, slotName);
    hasCreate = kFalse;
    memberCount = 0;
    if (VersionSlotRecords* entry = FindVersionSlotRecords(slot)) memberCount = entry->fMemberCount;
    K2Vector<TBContainerData*> containers;
    GetSlotContainers(slot, containers, &hasOverride);
    int32 remaining = static_cast<int32>(containers.size());
    int32 creates = 0;
    bool conflict = false, error = false, anyAction = false, found = false;
    const auto addPosition = [&positions](int32 position) {
        if (std::find(positions.begin(), positions.end(), position) == positions.end()) positions.push_back(position);
    };
    for (TBContainerData* container : containers) {
        if (ContainerAction* best = container->fActions.GetAt(0)) {
            anyAction = true;
            if (best->fAction == ContainerAction::kConflicted) conflict = true;
            if (best->fAction == ContainerAction::kCreate) {
                hasCreate = kTrue;
                ++creates;
            }
        }
        const bool slotTagged = !container->IsPlaceHolder() && !container->fSlotTag.IsEmpty();
        if (container->IsPlaceHolder() && static_cast<PlaceHolderContainerData*>(container)->fIsDeleted) --remaining;
        if (slotTagged) {
            found = true;
            addPosition(container->fPosition - 1);
        }
        for (TBVersionedInstance* instance : container->fInstances) {
            VersionedFieldFamily* family = instance->fMember ? instance->fMember->fFamily : nullptr;
            VersionedFieldFamilyMember* first = family ? family->fMembers.GetAt(0) : nullptr;
            if (!slotTagged && first && first->fVersionRecord && first->fVersionRecord->fSlot.GetSlot() == slotName) {
                found = true;
                addPosition(family->fMemberIndex);
            }
            if (instance->fError) error = true;
        }
    }
    createCount = creates;
    allCreate = hasCreate && creates == remaining ? kTrue : kFalse;
    if (allCreate) return 6;
    if (conflict) return 5;
    if (error) return 3;
    if (anyAction) return 4;
    for (int32 j = 0; j < memberCount; ++j)
        if (std::find(positions.begin(), positions.end(), j) == positions.end()) return 2;
    return found ? 1 : 0;
}

bool16 TBVersionData::DoContainerActions(ContainerData* given, int16 refresh)
{
    TBContainerData* container = Own(given);
    if (container && container->fActions.Length() > 0)
        return DoContainerAction(container, container->fActions.GetAt(0), 0);
    if (refresh) Process_RefreshInternalData();
    return kTrue;
}
