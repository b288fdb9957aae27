// Group layers: when a slot shows a version group's field value in several versions and the
// banked frame would show the same data in all of them, one placeholder on the group's layer
// stands for all those versions.

#include "TBVersionContainers.h"

#include "ITBField.h"
#include "TBVersionData.h"
#include "TBVersionFrameReinstator.h"

#include <map>

// One matching record is enough, and null records are passed over. The comparison is exact and
// uses the formatted content, so a value that differs only in its formatting does not match. A
// slot whose records cannot be had counts as not having the value.
bool16 TBContainerData::SlotHasFieldWithValue(TBVersionData& data, const PMString& slotName, const PMString& version,
                                            const PMString& fieldName, const PMString& value) const
{
    TBRefCountedList<ITBRecord> records;
    if (!data.GetSlotRecords(VersionSlot(version, slotName), records)) return kFalse;
    for (ITBRecord* record : records) {
        ITBField* field = record ? record->GetFieldByName(fieldName) : nullptr;
        if (field && field->GetFormattedContent() == value) return kTrue;
    }
    return kFalse;
}

bool16 TBContainerData::GetGrouping(TBVersionData& data, const PMString& fieldName, const PMString& value,
                                  K2Vector<PMString>& versions) const
{
    PMString slotName = fSlotTag, version = fLayerName;
    // A placeholder names its slot and version itself; a placed container is known by its slot tag
    // and the layer it lies on.
    if (IsPlaceHolder()) {
        const auto* placeholder = static_cast<const PlaceHolderContainerData*>(this);
        slotName = placeholder->GetSlotName();
        version = placeholder->GetVersionName();
    }
    // The container's own version has to show the value first; otherwise the group does not
    // concern it and the other versions are not searched.
    if (!SlotHasFieldWithValue(data, slotName, version, fieldName, value)) return kFalse;
    K2Vector<PMString> names;
    data.GetVersionNames(names, kTrue);
    for (const PMString& name : names)
        if (SlotHasFieldWithValue(data, slotName, name, fieldName, value)) versions.push_back(name);
    // A single version makes no group, as its own layer already serves it.
    return versions.size() > 1 ? kTrue : kFalse;
}

// `reinstators` runs parallel to `versions`: entry i belongs to version i. The result is kTrue
// when the group layer applies, even if no action was needed, and kFalse leaves fActions
// untouched.
bool16 TBContainerData::DetermineContainerAction_ForGroup(const K2Vector<PMString>& versions, const PMString& target,
                                                        TBVersionData& data,
                                                        const std::vector<VersionFrameReinstatorPtr>& reinstators,
                                                        const K2Vector<PMString>& allowed,
                                                        const K2Vector<PMString>& deleteOn)
{
    if (reinstators.empty() || !reinstators[0]) return kFalse;
    const VersionFrameReinstator& first = *reinstators[0];
    for (size_t i = 0; i < versions.size(); ++i) {
        if (TBVersionData::FindVersionInList(versions[i], allowed) < 0) return kFalse;
        // Compares pointers, so the versions must share the very same banked frame; an equal
        // duplicate does not count.
        if (i >= reinstators.size() || !reinstators[i] || reinstators[i]->fFrame != first.fFrame) return kFalse;
        if (!first.ContentMatches(*reinstators[i])) return kFalse;
    }
    // Already on the target layer: the group applies, but there is nothing to move or delete.
    // Going through FindVersionInList compares the names by the same rule as the lists.
    if (TBVersionData::FindVersionInList(target, K2Vector<PMString>{fLayerName}) >= 0) return kTrue;
    if (TBVersionData::FindVersionInList(target, deleteOn) >= 0)
        fActions.Append(new ContainerAction(ContainerAction::kDelete));
    else
        fActions.Append(new ContainerAction(ContainerAction::kMoveTo, target));
    return kTrue;
}

// The first version's reinstator is the reference that the others are compared with. One version
// without a reinstator rules the whole group out.
bool16 PlaceHolderContainerData::TryForGroup(TBVersionData& data, ReinstatorMap& reinstators,
                                             const K2Vector<PMString>& versions) const
{
    VersionFrameReinstatorPtr reference;
    for (const PMString& version : versions) {
        const VersionFrameReinstatorPtr& found = reinstators[version];
        if (!found) return kFalse;
        if (!reference)
            reference = found;
        else if (!reference->ContentMatches(*found))
            return kFalse;
    }
    return kTrue;
}

bool16 PlaceHolderContainerData::AssembleGroupLayer(TBVersionData& data, int16& merged)
{
    merged = 0;
    const PMString slotName = GetSlotName();
    K2Vector<PMString> versions;
    data.GetVersionNames(versions, kTrue);
    ReinstatorMap reinstators;
    // Weighs this placeholder's frame for every listed version. A version where it would not come
    // back gets no reinstator, which makes TryForGroup refuse any group containing it.
    for (const PMString& version : versions) {
        VersionFrameReinstatorPtr found;
        if (data.EvaluateFrameReinstatorForHere(VersionFrameID(VersionSlot(version, slotName), fFrameName, fPosition),
                                                found))
            reinstators[version] = found;
    }

    PMString groupLayer;
    K2Vector<PMString> grouped;
    for (const std::shared_ptr<VersionGroup>& group : data.GetVersionGroups()) {
        if (!group) continue;
        // The first group that passes both tests wins, so the order of the groups decides when
        // several would fit.
        if (GetGrouping(data, group->fName, group->fValue, grouped) && TryForGroup(data, reinstators, grouped)) {
            groupLayer = group->fVersion;
            break;
        }
    }
    // The common layer is the fallback when no group fits, and it needs matching content in all
    // the listed versions, not just in some.
    if (groupLayer.IsEmpty() && data.IsCommonLayerEnabled() && TryForGroup(data, reinstators, versions))
        groupLayer = data.GetCommonLayerName();
    // No shared layer fits: the placeholder keeps its own version's layer and `merged` stays 0.
    if (groupLayer.IsEmpty()) return kTrue;

    const VersionFrameID onGroup(VersionSlot(groupLayer, slotName), fFrameName, fPosition);
    // The test against `this` keeps a placeholder that already stands for the group from merging
    // into itself.
    if (PlaceHolderContainerData* existing = data.FindPlaceHolder(onGroup); existing && existing != this) {
        // The group placeholder takes this version over: it must know this reinstator to
        // manage this version's layer.
        existing->fGroup.push_back(fReinstator);
        merged = 1;
        return kTrue;
    }
    // First on this layer, so this placeholder becomes the group's own. With versions V1 and V2 in
    // one group, V1's placeholder is renamed here, and V2's, once it finds that one, adds its
    // reinstator to it and reports merged.
    fGroup.push_back(fReinstator);
    fFrameID.SetVersion(groupLayer);
    fLayerName = groupLayer;
    return kTrue;
}

// Answers whether the placeholder was merged into another one. The inner call's own result is
// kTrue on every path, so it is not looked at.
bool16 TBVersionData::AssembleGroupLayer(PlaceHolderContainerData& placeholder)
{
    int16 merged = 0;
    placeholder.AssembleGroupLayer(*this, merged);
    return merged ? kTrue : kFalse;
}
