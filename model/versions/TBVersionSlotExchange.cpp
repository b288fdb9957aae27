// Exchanging two frame-based slots: the slot descriptor, the commands that move a slot's
// items from one master location to another (onto the target's spread) and the exchange of
// the two slots' entries in the bank.

#include "TBVersionData.h"
#include "TBVersionSlotDescriptor.h"
#include "TBVersionSlotFieldWrites.h"

#include "ITBLayoutUtils.h"
#include "TBError.h"

#include "database/IDataBase.h"
#include "layout/IHierarchy.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

// Takes a snapshot of the slot, so both descriptors of an exchange have to be made before anything
// moves. Frames and records are gathered even when the slot names no valid page and position. The
// collection is filled last because it is stored from fFrames.
VersionSlotDescriptor::VersionSlotDescriptor(TBVersionData& data, const VersionSlot& slot)
    : fFrames(::GetDataBase(&data))
{
    fValid = data.GetPageAndPositionIndexForSlot(slot.GetSlot(), fPage, fPosition, &fPageText, &fPositionText);
    if (fValid)
        fHasMasterLocation = data.GetSlotPositionPasteboardBoundsForPageOrSpread(slot, fMasterRect, fMasterSpread);
    data.GetFramesOccupyingSlot(slot, fFrames, kFalse);
    data.GetSlotRecords(slot, fRecords);
    fCollection.StoreUIDList(fFrames);
}

void VersionSlotDescriptor::SetPositionField(const PMString& positionField, const PMString& positionText,
                                             VersionSlotFieldWrites& writes) const
{
    // Records from a data source without this field are passed over. Each change goes through
    // writes, which remembers the old content.
    for (ITBRecord* record : fRecords)
        if (record->GetFieldByName(positionField)) writes.Write(record, positionField, positionText);
}

void VersionSlotDescriptor::SetPageField(const PMString& pageField, const PMString& pageText,
                                         VersionSlotFieldWrites& writes) const
{
    // An empty name means there is no page field to write, and the records stay as they are.
    if (pageField.empty()) return;
    for (ITBRecord* record : fRecords)
        if (record->GetFieldByName(pageField)) writes.Write(record, pageField, pageText);
}

// Returns 0 for success. An item without a hierarchy also gives 0, so the collection goes on with
// its other frames.
int32 VersionFrame::ExecuteMoveToCmds(UID spread, const PMPoint& target, PMString& errorText) const
{
    InterfacePtr<IHierarchy> hierarchy(fSourceItem, IID_IHIERARCHY);
    if (!hierarchy) return 0;
    // The change of spread comes first and the position is set afterwards, so that MoveTo decides
    // where the item finally lies.
    if (hierarchy->GetSpreadUID() != spread) {
        Utils<ITBLayoutUtils> layout;
        if (!layout) {
            errorText = TBError(__FILE__, __LINE__).GetErrorText();
            return 1;
        }
        try {
            const ErrorCode moved = layout->MoveToSpread(fSourceItem, spread, errorText);
            if (moved != 0) return moved;
        } catch (const TBError& failure) {
            errorText = failure.GetErrorText();
            // A caught error must not look like success: code 0 is returned as 1, while a code
            // such as 5 is passed on.
            return failure.GetErrorCode() != 0 ? failure.GetErrorCode() : 1;
        }
    }
    PMPoint where = target;
    return MoveTo(fSourceItem, &where, errorText);
}

int32 VersionFrameCollection::ExecuteMoveToCmds(UID spread, const PMPoint& newOrigin, const PMPoint& oldOrigin,
                                                PMString& errorText) const
{
    for (const VersionFramePtr& frame : fFrames) {
        // Keeps each frame's offset within the slot: with the old origin at (20, 10) and the new
        // one at (100, 50), a frame banked at (25, 30) goes to (105, 70). The loop ends at the
        // first failure, with earlier frames already moved.
        const PMPoint target = newOrigin + (frame->fPosition - oldOrigin);
        const int32 result = frame->ExecuteMoveToCmds(spread, target, errorText);
        if (result != 0) return result;
    }
    return 0;
}

bool16 VersionFrameCollectionBank::ExchangeSlots(const VersionSlot& a, const VersionSlot& b)
{
    bool16 moved = kFalse;
    for (SlotMap* map : {&fOverrides, &fBaseAssets}) {
        auto first = map->find(a);
        auto second = map->find(b);
        // Both collections are held here before any entry is erased, because erasing invalidates
        // the iterators. If only one slot has an entry, it moves across and its old key stays
        // absent.
        VersionFrameCollectionPtr ofA = first != map->end() ? first->second : nullptr;
        VersionFrameCollectionPtr ofB = second != map->end() ? second->second : nullptr;
        if (!ofA && !ofB) continue;
        moved = kTrue;
        map->erase(a);
        map->erase(b);
        if (ofA) (*map)[b] = ofA;
        if (ofB) (*map)[a] = ofB;
    }
    // A frame deleted from one slot stays deleted in the slot its frames went to.
    for (VersionFrameID& id : fEmptyOverrides) {
        if (id.GetSlot() == a) {
            id.SetSlot(b.GetSlot());
            moved = kTrue;
        } else if (id.GetSlot() == b) {
            id.SetSlot(a.GetSlot());
            moved = kTrue;
        }
    }
    return moved;
}
