// Placeholders: the banked frames that would come back on a version where no real frame of
// their identity stands, made from the bank for every slot and version, found by identity,
// and turned into real containers.

#include "TBVersionContainers.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBPaginationPageItemAttributes.h"
#include "ITBPaginationUtils.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperUtils.h"
#include "TBError.h"
#include "TBPictureOptions.h"
#include "TBVersionData.h"
#include "TBVersionFamilies.h"
#include "TBVersionFrameReinstator.h"

#include "base/IDFile.h"
#include "layout/ISpreadList.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <algorithm>
#include <string>

namespace {

// Works out which banked frames could be placed and keeps a placeholder container for each.
// CreatePlaceHolderData walks slots and versions, joins the slot's records in a wrapper and hands
// each banked frame to a VersionFrameReinstator, whose ShouldReinstate decides whether a
// placeholder is made. RepositionPlaceHoldersBasedOnGrouping runs on the finished list and merges
// grouped ones, and ConvertPlaceHolderToReal swaps a placeholder for a real container once its
// frame is placed. Real containers and placeholders share fContainers, so code that walks it has
// to tell them apart with IsPlaceHolder before casting.
constexpr const char* kPlaceholderPositionKey = "0x92100kTBPaginationPositionAttributeStringKey";
constexpr const char* kDeleteWhenEmpty = "0x92100kWhenBoxIsEmptyDeleteStringKey";
// The result of an evaluated action that keeps a frame from coming back.
constexpr int16 kExcluded = 2;

}  // namespace

// ---- VersionFrameReinstator

VersionFrameReinstator::VersionFrameReinstator(const PMString& version, VersionFrameCollectionPtr collection,
                                               VersionFramePtr frame, ITBProductGroupWrapper* wrapper)
    : fVersion(version), fCollection(std::move(collection)), fFrame(std::move(frame)), fWrapper(wrapper)
{
    // The reinstator holds a reference of its own, since those who create it drop theirs when
    // their InterfacePtr goes out of scope. The destructor gives it back; a null wrapper is
    // allowed.
    if (fWrapper) fWrapper->AddRef();
}

VersionFrameReinstator::~VersionFrameReinstator()
{
    if (fWrapper) fWrapper->Release();
}

// Three tests in turn can refuse the frame: it would be deleted for being empty, an action
// excludes it, or its pagination position leads to no product. A frame without attributes or
// wrapper is refused at once.
bool16 VersionFrameReinstator::ShouldReinstate() const
{
    ITBPaginationPageItemAttributes* attributes = fFrame ? fFrame->GetAttributes() : nullptr;
    if (!attributes || !fWrapper) return kFalse;
    const K2Vector<PMString>& names = fFrame->fFieldNames;
    if (attributes->GetIndexedAttribute(ITBPaginationPageItemAttributes::kEmptyFrameAction) ==
        PMString(kDeleteWhenEmpty)) {
        // A frame with a single picture field is judged by its picture, because the field can have
        // content while the file it names is not there.
        ITBField* only = names.size() == 1 ? fWrapper->GetFieldByName(names[0]) : nullptr;
        ITBFieldDefinition* definition = only ? only->GetFieldDefinition() : nullptr;
        if (definition && definition->GetDisplayType() == ITBFieldDefinition::kDisplayImage) {
            // A picture at a live address is there when the address is; any other is there
            // when its file is found.
            if (definition->GetPictureOptions().GetLocationType() == TBPictureOptions::kLocationURLLive)
                return only->GetFormattedContent().IsEmpty() ? kFalse : kTrue;
            ITBRecord* record = fWrapper->GetRecordForField(names[0]);
            ITBProject* project = fWrapper->GetProjectForField(names[0]);
            if (!record || !project) return kFalse;
            IDFile file;
            return only->GetImagePath(project, record, file, nullptr, nullptr, nullptr);
        }
        // The frame is refused when all its fields are empty, a missing field counting as empty.
        // With three names, two empty ones let it pass and three do not; a frame with no names at
        // all gives 0 == 0 and is refused too.
        size_t empty = 0;
        for (const PMString& name : names) {
            ITBField* field = fWrapper->GetFieldByName(name);
            if (!field || field->GetFormattedContent().IsEmpty()) ++empty;
        }
        if (empty == names.size()) return kFalse;
    }
    K2Vector<int16> results;
    PMString error;
    // The results are read when the evaluation returned 0; otherwise this test excludes nothing.
    if (attributes->EvaluateActions(fWrapper, results, error) == 0 &&
        std::find(results.begin(), results.end(), kExcluded) != results.end())
        return kFalse;
    PMString position;
    if (attributes->GetAttribute(PMString(kPlaceholderPositionKey), position) && !position.IsEmpty()) {
        Utils<ITBProductGroupWrapperUtils> wrappers;
        if (!wrappers) return kFalse;
        bool16 flag = kFalse;
        // What matters is whether there is a wrapper, so the reference is released at once and the
        // pointer is afterwards tested but not used. A set flag counts as found even without a
        // wrapper.
        ITBProductGroupWrapper* found = wrappers->QueryWrapperForPositionIndex(position, fWrapper, flag);
        if (found) found->Release();
        return found || flag ? kTrue : kFalse;
    }
    return kTrue;
}

// Fills two parallel lists, where contents[i] belongs to names[i]. Fields the wrapper lacks are
// left out of both, so the lists can be shorter than fFieldNames.
void VersionFrameReinstator::GetFieldContent(K2Vector<PMString>& names, K2Vector<PMString>& contents) const
{
    if (!fFrame || !fWrapper) return;
    for (const PMString& name : fFrame->fFieldNames) {
        ITBField* field = fWrapper->GetFieldByName(name);
        if (!field) continue;
        names.push_back(name);
        contents.push_back(field->GetFormattedContent());
    }
}

// Fields are paired by name, not by place: A, B matches B, A if the contents agree. The counts are
// compared first, or a field present on the other side alone would go unnoticed.
bool16 VersionFrameReinstator::ContentMatches(const VersionFrameReinstator& other) const
{
    K2Vector<PMString> names, contents, otherNames, otherContents;
    GetFieldContent(names, contents);
    other.GetFieldContent(otherNames, otherContents);
    if (names.size() != otherNames.size()) return kFalse;
    for (size_t i = 0; i < names.size(); ++i) {
        const int32 at = TBVersionData::FindVersionInList(names[i], otherNames);
        if (at < 0 || contents[i] != otherContents[static_cast<size_t>(at)]) return kFalse;
    }
    return kTrue;
}

// ---- PlaceHolderContainerData

PlaceHolderContainerData::PlaceHolderContainerData(const PMString& frameName, const VersionSlot& slot, int32 position)
    : TBContainerData(frameName, slot.GetVersion(), position), fFrameID(slot, frameName, position)
{
}

// Gives the identity fixed at construction, which FindPlaceHolder compares as well.
void PlaceHolderContainerData::MakeFrameID(VersionFrameID& id) const
{
    id = fFrameID;
}

// The flag is a copy of what the bank says at this moment, so it must be computed again after the
// empty overrides change.
void PlaceHolderContainerData::ComputeIsDeleted(TBVersionData& data)
{
    fIsDeleted = data.GetAssetBank().IsEmptyOverride(fFrameID);
}

// A placeholder answers for its own version and for those grouped into it. While the common layer
// is enabled, one that stands on it answers for any layer name.
bool16 PlaceHolderContainerData::ManagesLayer(TBVersionData& data, const PMString& layerName) const
{
    if (GetVersionName() == layerName) return kTrue;
    if (data.IsCommonLayerEnabled() && GetVersionName() == data.GetCommonLayerName()) return kTrue;
    for (const VersionFrameReinstatorPtr& grouped : fGroup)
        if (grouped && grouped->fVersion == layerName) return kTrue;
    return kFalse;
}

// ---- TBVersionData: placeholders

ITBProductGroupWrapper* TBVersionData::QuerySlotWrapper(const VersionSlot& slot)
{
    TBRefCountedList<ITBRecord> records;
    if (!GetSlotRecords(slot, records)) return nullptr;
    return QueryWrapper(slot);
}

void TBVersionData::CreatePlaceHolderData()
{
    if (!Utils<ITBPaginationUtils>()) return;
    K2Vector<PMString> versions;
    GetVersionNames(versions, kTrue);
    // The base version is walked like any other, but last and while the common layer is enabled.
    if (IsCommonLayerEnabled()) versions.push_back(fBaseVersionName);
    // A copy, so that the calls in the loop cannot disturb the walk by changing fSlotNames.
    const K2Vector<PMString> slotNames = fSlotNames;
    for (const PMString& slotName : slotNames) {
        for (const PMString& version : versions) {
            const VersionSlot slot(version, slotName);
            InterfacePtr<ITBProductGroupWrapper> wrapper(QuerySlotWrapper(slot));
            if (!wrapper) continue;
            wrapper->SetAllChildrenWereSelected(kFalse);
            // A base asset whose fKeep is 0 does not last: it is dropped here and made anew if the
            // record's asset field names a library asset. The order matters, as dropping it after
            // the store could throw away the asset just made, and the frames read below must come
            // from the new state.
            if (VersionFrameCollectionPtr base = fAssetBank.FindBaseAsset(slot); base && base->fKeep == 0)
                fAssetBank.fBaseAssets.erase(slot);
            if (ITBField* asset =
                    fAssetField.IsEmpty() ? nullptr : wrapper->GetFieldByNameIgnoringWhiteSpace(fAssetField))
                if (VersionFrameCollectionPtr placeholder =
                        fAssetBank.FindPlaceHolderAssetByName(asset->GetFormattedContent()))
                    StoreLibraryAssetToBase(wrapper, slot, placeholder);
            if (VersionFrameCollectionPtr frames = fAssetBank.GetFramesWithOverrides(slot))
                CreatePlaceHolderContainersForAsset(slot, frames, wrapper);
        }
    }
    // Saved once after all slots, and not for each asset that was changed.
    if (fAssetBank.fDirty) fAssetBank.SaveLibraryAssets();
}

void TBVersionData::CreatePlaceHolderContainersForAsset(const VersionSlot& slot, VersionFrameCollectionPtr collection,
                                                        ITBProductGroupWrapper* wrapper)
{
    for (const VersionFramePtr& frame : collection->fFrames)
        CreatePlaceHolderFrameFromBankedFrame(collection, slot, frame, wrapper);
}

void TBVersionData::CreatePlaceHolderFrameFromBankedFrame(VersionFrameCollectionPtr collection, const VersionSlot& slot,
                                                          VersionFramePtr frame, ITBProductGroupWrapper* wrapper)
{
    auto reinstator = std::make_shared<VersionFrameReinstator>(slot.GetVersion(), collection, frame, wrapper);
    // Decided before anything is allocated, so a refused frame leaves no trace in the containers
    // or field families.
    if (!reinstator->ShouldReinstate()) return;
    InterfacePtr<ISpreadList> spreads(GetDocumentRef(), IID_ISPREADLIST);
    // Thrown before the placeholder exists, so that none is left without an owner.
    if (!spreads) throw TBError(__FILE__, __LINE__);
    auto* placeholder = new PlaceHolderContainerData(frame->fName, slot, frame->fPaginationPosition);
    placeholder->fIsOverride = frame->fOverride;
    placeholder->fReinstator = reinstator;
    // Reads the bank through the placeholder's own identity. A deleted frame still gets its
    // placeholder, which is what lets the user bring it back.
    placeholder->ComputeIsDeleted(*this);
    AppendContainer(placeholder);
    TBRefCountedList<ITBRecord> records;
    for (const PMString& field : frame->fFieldNames) {
        // One list serves all fields, so the records of the field before must go first.
        records.EmptyList();
        if (!GetSlotRecords(slot, records)) continue;
        VersionedFieldFamilyMember* member = FindFamilyMember(records.GetAt(0), field);
        if (!member) continue;
        auto* instance = new PlacedHolderVersionedInstance(slot.GetVersion(), member);
        instance->fReinstator = reinstator;
        // The same instance stands in two lists, so it can be reached from the field's family
        // member and from the frame. A change to it shows in both.
        member->fInstances.Append(instance);
        placeholder->fInstances.Append(instance);
    }
}

void TBVersionData::RepositionPlaceHoldersBasedOnGrouping()
{
    // Merged placeholders are noted and removed after the walk, because RemoveContainer changes
    // the list being walked.
    std::vector<PlaceHolderContainerData*> merged;
    for (TBContainerData* container : fContainers) {
        if (!container->IsPlaceHolder()) continue;
        auto* placeholder = static_cast<PlaceHolderContainerData*>(container);
        if (AssembleGroupLayer(*placeholder)) {
            merged.push_back(placeholder);
            continue;
        }
        const PMString& version = placeholder->GetVersionName();
        // A placeholder that stays by itself needs its version in the list, so an unknown one is
        // added. The base version is left out, as it is not one of the versions.
        if (version != fBaseVersionName && !Get(version)) fVersions.push_back(Version(version, kTrue, kTrue, kFalse));
    }
    for (PlaceHolderContainerData* placeholder : merged) RemoveContainer(placeholder);
}

void TBVersionData::RemoveContainer(TBContainerData* container)
{
    for (int32 i = 0; i < fContainers.Length(); ++i) {
        if (fContainers.GetAt(static_cast<uint32>(i)) != container) continue;
        // Real containers are also indexed by the UID of their frame, and that entry has to go
        // with them or it would point to a container no longer listed. It is erased first, while
        // the container can still be read.
        if (!container->IsPlaceHolder()) fContainerOf.erase(container->fFrame.GetUID().Get());
        fContainers.Remove(static_cast<uint32>(i));
        return;
    }
}

// Matches the very same reinstator object, not one with equal content. The method returns right
// after the removal, since the walk cannot go on over a changed list.
void TBVersionData::RemovePlaceHolderFrame(const VersionFrameReinstatorPtr& reinstator)
{
    for (TBContainerData* container : fContainers)
        if (container->IsPlaceHolder() &&
            static_cast<PlaceHolderContainerData*>(container)->fReinstator == reinstator) {
            RemoveContainer(container);
            return;
        }
}

// Asks the question afresh from the current records and bank, without a placeholder. The first
// frame with the name and position decides, and out is written on kTrue alone.
bool16 TBVersionData::EvaluateFrameReinstatorForHere(const VersionFrameID& id, VersionFrameReinstatorPtr& out)
{
    InterfacePtr<ITBProductGroupWrapper> wrapper(QuerySlotWrapper(id.GetSlot()));
    if (!wrapper) return kFalse;
    VersionFrameCollectionPtr collection = fAssetBank.GetFramesWithOverrides(id.GetSlot());
    if (!collection) return kFalse;
    for (const VersionFramePtr& frame : collection->fFrames) {
        if (frame->fName != id.GetFrameName() || frame->fPaginationPosition != id.GetPosition()) continue;
        auto reinstator =
            std::make_shared<VersionFrameReinstator>(id.GetSlot().GetVersion(), collection, frame, wrapper);
        if (!reinstator->ShouldReinstate()) return kFalse;
        out = reinstator;
        return kTrue;
    }
    return kFalse;
}

bool16 TBVersionData::ConvertPlaceHolderToReal(const UIDRef& item, PlaceHolderContainerData* placeholder,
                                               const PMString& version, const PMString& slotName)
{
    // Nothing placed yet: the placeholder's banked frame is placed first, which makes it real.
    if (!item.GetDataBase() || !item.GetUID().IsValid()) {
        // Holding the shared pointer keeps the reinstator alive even if its placeholder is removed
        // while it works.
        const VersionFrameReinstatorPtr reinstator = placeholder ? placeholder->fReinstator : nullptr;
        if (!reinstator) return kFalse;
        UIDRef placed;
        PMString errorText;
        const int32 result = reinstator->Reinstate(*this, placeholder, version, slotName, placed, errorText);
        if (result != 0) throw TBError(result, errorText, kTrue);
        return kTrue;
    }
    auto* container = new TBContainerData(item, version);
    // The real container takes over the placeholder's frame name, because lookups such as
    // FindContainerByID compare it.
    if (placeholder) container->fFrameName = placeholder->fFrameName;
    container->fSlotTag = slotName;
    AppendContainer(container);
    // Removed last, after its name has been read. A null placeholder is allowed and means that a
    // frame is taken in without replacing anything.
    if (placeholder) RemoveContainer(placeholder);
    return kTrue;
}

PlaceHolderContainerData* TBVersionData::FindPlaceHolder(const VersionFrameID& id) const
{
    for (TBContainerData* container : fContainers)
        if (container->IsPlaceHolder() && static_cast<PlaceHolderContainerData*>(container)->fFrameID == id)
            return static_cast<PlaceHolderContainerData*>(container);
    return nullptr;
}

// Compares the container's present fields one by one, where FindPlaceHolder compares the stored
// fFrameID. Deleted placeholders count here.
bool16 TBVersionData::DoesPlaceHolderExistHere(const VersionFrameID& id) const
{
    for (TBContainerData* container : fContainers) {
        if (!container->IsPlaceHolder()) continue;
        const auto* placeholder = static_cast<PlaceHolderContainerData*>(container);
        if (placeholder->fFrameName == id.GetFrameName() &&
            placeholder->GetVersionName() == id.GetSlot().GetVersion() &&
            placeholder->GetSlotName() == id.GetSlot().GetSlot() && placeholder->fPosition == id.GetPosition())
            return kTrue;
    }
    return kFalse;
}

// The version is not compared, so a frame banked for three versions can give three placeholders;
// those marked deleted are left out. Results are added to what out already holds.
void TBVersionData::CollectActivePlaceholders(const PMString& name, int32 position, const PMString& slotName,
                                              std::vector<PlaceHolderContainerData*>& out) const
{
    for (TBContainerData* container : fContainers) {
        if (!container->IsPlaceHolder()) continue;
        auto* placeholder = static_cast<PlaceHolderContainerData*>(container);
        if (placeholder->fFrameName == name && placeholder->GetSlotName() == slotName &&
            placeholder->fPosition == position && !placeholder->fIsDeleted)
            out.push_back(placeholder);
    }
}

// The counterpart of DoesPlaceHolderExistHere for real frames, whose slot is read from fSlotTag
// and version from fLayerName.
bool16 TBVersionData::DoesContainerExistHere(const VersionFrameID& id) const
{
    for (TBContainerData* container : fContainers) {
        if (container->IsPlaceHolder()) continue;
        if (container->fFrameName == id.GetFrameName() && container->fLayerName == id.GetSlot().GetVersion() &&
            container->fSlotTag == id.GetSlot().GetSlot() && container->fPosition == id.GetPosition())
            return kTrue;
    }
    return kFalse;
}

void TBVersionData::GetContainersForSlot(const VersionSlot& slot, K2Vector<ContainerData*>& out, bool16* hasOverride)
{
    K2Vector<TBContainerData*> own;
    GetSlotContainers(slot, own, hasOverride);
    out.insert(out.end(), own.begin(), own.end());
}

// Collects the real containers and placeholders of one slot in one version. The flag is reset at
// the start, but out is not emptied, so the caller passes in an empty list or one to add to.
void TBVersionData::GetSlotContainers(const VersionSlot& slot, K2Vector<TBContainerData*>& out, bool16* hasOverride)
{
    if (hasOverride) *hasOverride = kFalse;
    const auto listed = [&out](TBContainerData* container) {
        return std::find(out.begin(), out.end(), container) != out.end();
    };
    for (TBContainerData* container : fContainers) {
        if (container->IsPlaceHolder()) {
            auto* placeholder = static_cast<PlaceHolderContainerData*>(container);
            if (placeholder->GetVersionName() != slot.GetVersion() || placeholder->GetSlotName() != slot.GetSlot())
                continue;
            // The flag does not depend on the listing below: an override without actions raises it
            // and is still left out of the list.
            if (hasOverride && (placeholder->IsOverride(*this) || placeholder->fIsDeleted)) *hasOverride = kTrue;
            if (placeholder->fActions.Length() > 0 || placeholder->fIsDeleted) out.push_back(placeholder);
            continue;
        }
        if (container->fLayerName != slot.GetVersion()) continue;
        // A container with instances belongs to the slots its instances come from, whatever its
        // tag says. The tag decides when there are no instances; with neither, nothing is added.
        if (container->fInstances.Length() > 0 || container->fSlotTag.IsEmpty()) {
            for (TBVersionedInstance* instance : container->fInstances) {
                VersionedFieldFamily* family = instance->fMember ? instance->fMember->fFamily : nullptr;
                // The family's first member stands for the whole family when the slot is compared;
                // an instance without a family or version record is passed over.
                VersionedFieldFamilyMember* first = family ? family->fMembers.GetAt(0) : nullptr;
                if (!first || !first->fVersionRecord || first->fVersionRecord->fSlot.GetSlot() != slot.GetSlot())
                    continue;
                TBContainerData* found = FindContainer(instance->fContainer);
                // Several fields of one frame lead to the same container, which must be listed
                // once.
                if (found && !listed(found)) out.push_back(found);
            }
        } else if (container->fSlotTag == slot.GetSlot() && !listed(container)) {
            out.push_back(container);
        }
    }
}
