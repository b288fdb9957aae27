#pragma once
// What one frame-based slot of a version holds before an exchange with another slot: its
// page and position, its master location, the items placed for it (also as banked frames)
// and its records.

#include "ITBRecord.h"
#include "ITBVersionData.h"
#include "TBRefCountedList.h"
#include "TBVersionFrameBank.h"

#include "base/PMRect.h"

class TBVersionData;
class VersionSlotFieldWrites;

class VersionSlotDescriptor {
public:
    VersionSlotDescriptor(TBVersionData& data, const VersionSlot& slot);

    bool IsValid() const { return fValid; }
    bool IsValidAndHasMasterLocation() const { return fValid && fHasMasterLocation; }
    const VersionFrameCollection& GetFrameCollection() const { return fCollection; }
    UID GetMasterSpread() const { return fMasterSpread; }
    PMPoint GetMasterTopLeft() const { return fMasterRect.GetPoint(PMRect::kTopLeft); }
    const PMString& GetPageText() const { return fPageText; }
    const PMString& GetPositionText() const { return fPositionText; }
    const UIDList& GetFrames() const { return fFrames; }
    const TBRefCountedList<ITBRecord>& GetRecords() const { return fRecords; }

    void SetSlotTag(const PMString& slotName) const { fCollection.SetSlotTag(slotName); }
    // The position text written into the position field of every record that has it,
    // through `writes` (which takes the values back unless the caller keeps them).
    void SetPositionField(const PMString& positionField, const PMString& positionText,
                          VersionSlotFieldWrites& writes) const;
    // The same for the page: a slot is named by both values, so records moved to a slot on
    // another page would otherwise name a third slot.
    void SetPageField(const PMString& pageField, const PMString& pageText, VersionSlotFieldWrites& writes) const;

private:
    bool fValid = false;
    int32 fPage = -1;
    int32 fPosition = -1;
    PMString fPageText;
    PMString fPositionText;
    bool fHasMasterLocation = false;
    PMRect fMasterRect;
    UID fMasterSpread = kInvalidUID;
    UIDList fFrames;
    VersionFrameCollection fCollection;
    TBRefCountedList<ITBRecord> fRecords;
};
