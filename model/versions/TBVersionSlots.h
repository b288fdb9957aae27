#pragma once
// The slots of the loaded version data: the records of one slot and version
// (VersionSlotRecords), the walk over every pair of a version list and a slot-name list
// (VersionSlotIterator). Slot names sort by TBVersionData::SortSlots.

#include "ITBRecord.h"
#include "ITBVersionData.h"
#include "TBRefCountedList.h"
#include "TBVersionContainers.h"

class VersionSlotRecords : public VersionSlot, public TBVersionCounted {
public:
    VersionSlotRecords(const VersionSlot& slot, ITBRecord* record, int32 memberCount)
        : VersionSlot(slot), fMemberCount(memberCount)
    {
        fRecords.Append(record);
    }

    int32 fMemberCount;
    TBRefCountedList<ITBRecord> fRecords;
};

class VersionSlotIterator : public VersionSlot {
public:
    VersionSlotIterator(const K2Vector<PMString>& versions, const K2Vector<PMString>& slots)
        : fVersions(versions), fSlots(slots)
    {
    }
    // The next pair (slot names outer, versions inner), or nil when they are used up.
    const VersionSlot* Next();

private:
    K2Vector<PMString> fVersions;
    K2Vector<PMString> fSlots;
    size_t fNext = 0;
};

namespace TBVersionSlotNames {
constexpr const char* kSeparator = "::::";
// The key of one version and one slot in the refresh's indexes: case-blind, like the slot.
inline std::string EntryKey(const VersionSlot& slot)
{
    return slot.GetVersionKey() + '\0' + slot.GetSlotKey();
}
}  // namespace TBVersionSlotNames
