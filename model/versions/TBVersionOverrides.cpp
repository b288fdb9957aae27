// Overrides of banked frames: a version's own frames for one slot, stored over the slot's
// base frames, and the banked frames a user deleted in one version (empty overrides), kept so
// that they are not placed again. Every change of the document's bank is a modify command of
// the user asset bank, one undo step.

#include "TBVersionData.h"

#include "ITBCommands.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBVersionFrameReinstator.h"
#include "TBVersionSlots.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"

#include <algorithm>

namespace {

// Edits the override part of the asset bank and brings the document's frames into line with it.
// The bank methods change collections and the list of empty overrides in memory; the TBVersionData
// methods reach them through ModifyUserAssetBank, which runs the edit on a copy carried by a
// command. RefreshInternalData then rebuilds the model, and the frames concerned are deleted or
// reinstated by identity: version, slot, frame name and position. Operations made of several
// commands hold them in one sequence, marked kSuccess at the end, so that a failure on the way
// undoes them together.
bool SameFrame(const VersionFrame& a, const VersionFrame& b)
{
    // The slot is not compared, because both frames are meant for the same slot's collection.
    return a.fName == b.fName && a.fPaginationPosition == b.fPaginationPosition;
}

ErrorCode OverridesProcess(ICommand* command)
{
    Utils<ITBCommands> commands;
    return commands ? commands->ProcessCommand(command) : CmdUtils::ProcessCommand(command);
}

}  // namespace

// An item that is no longer in the database gives kFalse, as a failed deletion does. The global
// error code is cleared in both cases, so the result alone tells of the failure.
bool16 TBVersionData::DeletePageItem(const UIDRef& item)
{
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> remove(commands && item.ExistsInDB() ? commands->QueryDeleteCmd(UIDList(item)) : nullptr);
    if (remove && OverridesProcess(remove) == kSuccess) return kTrue;
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return kFalse;
}

// ---- VersionFrameCollectionBank: overrides

VersionFrameCollectionPtr VersionFrameCollectionBank::StoreOverride2(const UIDList& items, const VersionSlot& slot,
                                                                     int16 replace,
                                                                     std::vector<VersionFramePtr>& stored)
{
    // The items go into a collection of their own first, so that sorting by z-order and marking as
    // overrides touch the new frames and not those the slot already has.
    auto dropped = std::make_shared<VersionFrameCollection>();
    for (int32 i = 0; i < items.Length(); ++i) dropped->StoreFrameIfNeeeded(items.GetRef(i), kTrue);
    dropped->SortByZOrder();
    for (const VersionFramePtr& frame : dropped->fFrames) frame->fOverride = kTrue;

    // With replace set, the slot's earlier overrides are dropped; otherwise the new frames are
    // merged into a clone of them. If the slot holds A and B and a new A is stored, replace 0
    // leaves the new A and B, any other value the new A alone.
    VersionFrameCollectionPtr target = replace ? nullptr : FindOverrideAsset(slot);
    VersionFrameCollectionPtr result = target ? target->Clone() : std::make_shared<VersionFrameCollection>();
    for (const VersionFramePtr& frame : dropped->fFrames) {
        // A frame stored again is wanted again: left in place, the note of its deletion would
        // still mark this identity as deleted.
        RemoveEmptyOverride(VersionFrameID(slot, frame->fName, frame->fPaginationPosition));
        const auto same = std::find_if(result->fFrames.begin(), result->fFrames.end(),
                                       [&frame](const VersionFramePtr& each) { return SameFrame(*each, *frame); });
        if (same == result->fFrames.end()) {
            result->fFrames.push_back(frame);
        } else {
            // The new frame stands where the one it replaces stood.
            frame->fSpreadIndex = (*same)->fSpreadIndex;
            frame->fPosition = (*same)->fPosition;
            frame->fStackingIndex = (*same)->fStackingIndex;
            *same = frame;
        }
        // The caller gets the new frames in z-order, added to whatever the vector held before.
        stored.push_back(frame);
    }
    ReplaceOrAddOverrideAsset(slot, result);
    return result;
}

// Takes one frame out of the slot's overrides; a slot without overrides or without that frame is
// left as it is.
void VersionFrameCollectionBank::RemoveOverrideFrame(const VersionSlot& slot, const PMString& frameName, int32 position)
{
    const VersionFrameCollectionPtr collection = FindOverrideAsset(slot);
    if (!collection) return;
    const auto at =
        std::find_if(collection->fFrames.begin(), collection->fFrames.end(), [&](const VersionFramePtr& frame) {
            return frame->fName == frameName && frame->fPaginationPosition == position;
        });
    if (at == collection->fFrames.end()) return;
    // A bank copied for a command shares its collections with the document's: the slot gets
    // a collection of its own, so the document's stays as it was until the command is done
    // and comes back whole with its undo. The slot's entry stays, empty or not.
    VersionFrameCollectionPtr edited = collection->Clone();
    // The iterator belongs to the old collection, so its distance from the start is applied to the
    // clone. This relies on Clone keeping the order of the frames.
    edited->fFrames.erase(edited->fFrames.begin() + (at - collection->fFrames.begin()));
    ReplaceOrAddOverrideAsset(slot, edited);
}

// Clears both kinds of override for a slot and appends their identities to removed, which
// RemoveOverridesFromSelection uses to find the placed frames. Unlike RemoveOverrideFrame, it
// erases the slot's entry as well.
void VersionFrameCollectionBank::RemoveAllOverrides(const VersionSlot& slot, std::vector<VersionFrameID>& removed)
{
    const auto entry = fOverrides.find(slot);
    if (entry != fOverrides.end()) {
        if (entry->second)
            for (const VersionFramePtr& frame : entry->second->fFrames)
                removed.emplace_back(slot, frame->fName, frame->fPaginationPosition);
        fOverrides.erase(entry);
    }
    // Runs from the end because erasing shifts the later entries down: with entries 0, 1 and 2,
    // erasing 1 moves the old 2 to place 1, and that one has been looked at already.
    for (size_t i = fEmptyOverrides.size(); i-- > 0;) {
        if (fEmptyOverrides[i].GetSlot() != slot) continue;
        removed.push_back(fEmptyOverrides[i]);
        fEmptyOverrides.erase(fEmptyOverrides.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Erasing the first match is enough, since AddEmptyOverride lets an identity in once.
void VersionFrameCollectionBank::RemoveEmptyOverride(const VersionFrameID& id)
{
    const auto at = std::find(fEmptyOverrides.begin(), fEmptyOverrides.end(), id);
    if (at != fEmptyOverrides.end()) fEmptyOverrides.erase(at);
}

void VersionFrameCollectionBank::AddEmptyOverride(const VersionFrameID& id)
{
    // One entry per frame: a frame deleted again is deleted already.
    if (!IsEmptyOverride(id)) fEmptyOverrides.push_back(id);
}

// ---- TBVersionData: overrides

bool16 TBVersionData::ModifyUserAssetBank(const std::function<void(VersionFrameCollectionBank&)>& change)
{
    // The command owns a version data object of its own as payload. If either the command or a
    // payload of this class is missing, kFalse is returned before change has run.
    ITBVersionData* payload = nullptr;
    InterfacePtr<ICommand> command(NewModifyCommand(kModifyUserAssetBank, &payload));
    auto* carried = dynamic_cast<TBVersionData*>(payload);
    if (!command || !carried) return kFalse;
    // The payload starts from the current bank and change edits that copy; the document's bank is
    // replaced when the command is processed. Because change runs here and is not kept, callers
    // may capture locals by reference.
    carried->CopyUserAssetBank(this);
    change(carried->fAssetBank);
    return OverridesProcess(command) == kSuccess ? kTrue : kFalse;
}

bool16 TBVersionData::IsEmptyOverride(const VersionFrameID& id) const
{
    return fAssetBank.IsEmptyOverride(id);
}

VersionFrameReinstatorPtr TBVersionData::GetReinstator(const VersionFrameID& id) const
{
    PlaceHolderContainerData* placeholder = FindPlaceHolder(id);
    return placeholder ? placeholder->fReinstator : VersionFrameReinstatorPtr();
}

// Finds the placed frame for an identity. Placeholders are skipped although they can carry the
// same four parts, so the result has a real page item behind it.
TBContainerData* TBVersionData::FindContainerByID(const VersionFrameID& id) const
{
    for (TBContainerData* container : fContainers) {
        if (container->IsPlaceHolder()) continue;
        if (container->fFrameName == id.GetFrameName() && container->fLayerName == id.GetSlot().GetVersion() &&
            container->fSlotTag == id.GetSlot().GetSlot() && container->fPosition == id.GetPosition())
            return container;
    }
    return nullptr;
}

// A frame deleted in this version counts too, since GetSlotContainers raises the flag for deleted
// placeholders as well as for overrides.
bool16 TBVersionData::SlotHasOverrides(const VersionSlot& slot)
{
    K2Vector<TBContainerData*> ignored;
    bool16 hasOverrides = kFalse;
    GetSlotContainers(slot, ignored, &hasOverrides);
    return hasOverrides;
}

bool16 TBVersionData::SelectionHasOverrides()
{
    VersionSlotIterator pairs(fSelectedVersions, fSelectedSlots);
    while (const VersionSlot* slot = pairs.Next())
        if (SlotHasOverrides(*slot)) return kTrue;
    return kFalse;
}

bool16 TBVersionData::ExecuteRemoveOverrideCmd(TBContainerData* container)
{
    if (!container || !container->IsOverride(*this)) return kFalse;
    VersionFrameID id;
    container->MakeFrameID(id);
    const bool16 placed = !container->IsPlaceHolder();
    const UIDRef item = container->fFrame;
    // The bank, the placed frame and what the rebuild does are one undo step.
    TBAbortableCmdSequenceContext sequence(1);
    if (!ModifyUserAssetBank([&](VersionFrameCollectionBank& bank) {
            bank.RemoveOverrideFrame(id.GetSlot(), container->fFrameName, container->fPosition);
        }))
        return kFalse;
    if (placed) DeletePageItem(item);
    RefreshInternalData(kFalse, kTrue);
    sequence.SetState(kSuccess);
    return kTrue;
}

// Changes the bank and nothing else: containers show the new state once the caller has run
// RefreshInternalData.
bool16 TBVersionData::ExecuteAddEmptyOverrideCmd(const VersionFrameID& id)
{
    return ModifyUserAssetBank([&id](VersionFrameCollectionBank& bank) { bank.AddEmptyOverride(id); });
}

bool16 TBVersionData::ExecuteRemoveEmptyOverrideCmd(const VersionFrameID& id)
{
    return ModifyUserAssetBank([&id](VersionFrameCollectionBank& bank) { bank.RemoveEmptyOverride(id); });
}

// The result is an error code, kSuccess or kFailure, and not a truth value as in the methods
// around it.
int32 TBVersionData::RemoveOverridesFromSelection()
{
    // The slots are gathered before anything changes, because the test reads the containers that
    // the later rebuild renews.
    K2Vector<VersionSlot> overridden;
    VersionSlotIterator pairs(fSelectedVersions, fSelectedSlots);
    while (const VersionSlot* slot = pairs.Next())
        if (SlotHasOverrides(*slot)) overridden.push_back(*slot);
    const auto remove = [this, &overridden]() {
        std::vector<VersionFrameID> removed;
        if (!ModifyUserAssetBank([&](VersionFrameCollectionBank& bank) {
                for (const VersionSlot& slot : overridden) bank.RemoveAllOverrides(slot, removed);
            }))
            return false;
        // The lookup below reads the containers, so they must first match the bank without its
        // overrides.
        RefreshInternalData(kFalse, kTrue);
        UIDList placed(::GetDataBase(this));
        for (const VersionFrameID& id : removed) {
            TBContainerData* container = FindContainerByID(id);
            // A page item goes into the delete list once, even if several removed identities lead
            // to it.
            if (container && placed.Location(container->fFrame.GetUID()) < 0) placed.Append(container->fFrame.GetUID());
        }
        // Overrides that were not placed, and empty ones, have no page item; the change of the
        // bank is then all there is to do.
        if (placed.Length() == 0) return true;
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> deletion(commands ? commands->QueryDeleteCmd(placed) : nullptr);
        if (!deletion || OverridesProcess(deletion) != kSuccess) return false;
        RefreshInternalData(kFalse, kTrue);
        return true;
    };
    bool removed = false;
    {
        // The block ends the sequence before the result is used, so after a failure the rebuild
        // below sees the document already taken back.
        TBAbortableCmdSequenceContext sequence(1);
        removed = remove();
        if (removed) sequence.SetState(kSuccess);
    }
    if (removed) return kSuccess;
    // The model again as the document is after the step was taken back.
    RefreshInternalData(kFalse, kTrue);
    return kFailure;
}

// Nothing to reinstate counts as success. A failed placement is shown to the user and returned as
// kFalse, which makes the calling click undo its whole step.
bool16 TBVersionData::ReinstateAfterIcon(const VersionFrameID& id)
{
    PlaceHolderContainerData* placeholder = FindPlaceHolder(id);
    if (!placeholder || !placeholder->fReinstator) return kTrue;
    UIDRef placed;
    PMString errorText;
    // The reinstator may outlive the placeholder that its work replaces.
    const VersionFrameReinstatorPtr reinstator = placeholder->fReinstator;
    if (reinstator->Reinstate(*this, placeholder, id.GetSlot().GetVersion(), id.GetSlot().GetSlot(), placed,
                              errorText) == kSuccess)
        return kTrue;
    CAlert::ErrorAlert(errorText);
    return kFalse;
}

bool16 TBVersionData::HandleImagePreviewDeleteAddIcon(ContainerData* given)
{
    TBContainerData* container = Own(given);
    if (!container) return kFalse;
    // Handled outside the click's sequence, as ExecuteRemoveOverrideCmd brings its own sequence
    // and rebuild.
    if (container->IsPlaceHolder() && container->IsOverride(*this)) return ExecuteRemoveOverrideCmd(container);
    const auto click = [this, container]() -> bool16 {
        if (container->IsPlaceHolder()) {
            // Copied by value, because the rebuild below may replace the placeholder that holds
            // it.
            const VersionFrameID id = *static_cast<PlaceHolderContainerData*>(container)->GetFrameID();
            // On a placeholder the icon is a switch: the first click notes the frame as deleted,
            // the next one removes the note and places the frame.
            if (!IsEmptyOverride(id)) return ExecuteAddEmptyOverrideCmd(id);
            // Deleted: the frame is wanted again.
            if (!ExecuteRemoveEmptyOverrideCmd(id)) return kFalse;
            // ReinstateAfterIcon looks the placeholder up by identity, so the model must be
            // current before it is called.
            RefreshInternalData(kFalse, kTrue);
            return ReinstateAfterIcon(id);
        }
        VersionFrameID id;
        container->MakeFrameID(id);
        // The override has to be out of the bank and the model rebuilt before the lookup, so that
        // what is placed is the frame left for this identity and not the override again.
        if (container->IsOverride(*this)) return ExecuteRemoveOverrideCmd(container) && ReinstateAfterIcon(id);
        // The frame goes, and the bank notes it so that it is not placed again.
        const bool16 banked = DoesPlaceHolderExistHere(id);
        return DeletePageItem(container->fFrame) && (!banked || ExecuteAddEmptyOverrideCmd(id));
    };
    bool16 result = kFalse;
    {
        // One click is one undo step, the rebuild's own changes included; a failure takes it
        // all back.
        TBAbortableCmdSequenceContext sequence(1);
        result = click();
        if (result) {
            RefreshInternalData(kFalse, kTrue);
            sequence.SetState(kSuccess);
        }
    }
    // Stands after the block so that the model is rebuilt from the restored document.
    if (!result) RefreshInternalData(kFalse, kTrue);
    return result;
}
