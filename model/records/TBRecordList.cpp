#include "TBRecordList.h"

#include "TBID.h"
#include "TBPrefetch.h"
#include "TBStringUtils.h"

#include "objectmodel/InterfaceFactory.h"

#include <algorithm>

REGISTER_IMPLEMENTATION(TBRecordList, kTBRecordListImpl)

namespace {

bool IndexBefore(void const* a, void const* b)
{
    return static_cast<const ITBRecord*>(a)->GetIndex() < static_cast<const ITBRecord*>(b)->GetIndex();
}

}  // namespace

void TBRecordList::Append(ITBRecord** first, ITBRecord** last)
{
    for (ITBRecord** record = first; record != last; ++record) fRecords.Append(*record);
}

void TBRecordList::AppendProductIfNotAlreadyInList(ITBRecord* record)
{
    if (IndexOf(record) < 0) fRecords.Append(record);
}

// Negative positions are out of range: they are compared as unsigned numbers.
ITBRecord* TBRecordList::QueryByIndex(int32 index) const
{
    return fRecords.QueryByIndex(static_cast<uint32>(index));
}

ITBRecord* TBRecordList::GetAt(int32 index) const
{
    return fRecords.GetAt(static_cast<uint32>(index));
}

ITBRecord* TBRecordList::GetByUniqueIdentifier(const PMString& key) const
{
    for (ITBRecord* record : *this)
        if (record && record->GetUniqueIdentifier() == key) return record;
    return nullptr;
}

ITBRecord* TBRecordList::GetByUniqueIdentifierIngoreCase(const PMString& key) const
{
    PMString lowered(key);
    lowered.ToLower();
    for (ITBRecord* record : *this)
        if (record && TBStringUtils::CompareFieldName_FirstIsLowerCase(lowered, record->GetUniqueIdentifier()))
            return record;
    return nullptr;
}

void TBRecordList::SetAllUnplaced()
{
    for (ITBRecord* record : *this)
        if (record) record->ResetAllFieldsPlacedStatus();
}


int32 TBRecordList::GetNumberOfColumns() const
{
    ITBRecord* first = GetAt(0);
    return first ? first->GetNumberOfFields() : 0;
}

void TBRecordList::Copy(TBRefCountedList<ITBRecord>& records)
{
    // The copy first: `records` may be this very list, or hold the only references.
    ++fReorders;
    TBRefCountedList<ITBRecord> copy(records);
    fRecords.EmptyList();
    fRecords.Reserve(copy.Length());
    fRecords.Append(copy);
}

void TBRecordList::Copy(ITBRecordList* other, int16 excludeDeleted)
{
    ++fReorders;
    if (!other) {
        fRecords.EmptyList();
        return;
    }
    // Kept aside first for the same reason as above: `other` may be this list.
    const auto* plain = dynamic_cast<const TBRecordList*>(other);
    TBRefCountedList<ITBRecord> copy(plain ? plain->Records() : other->GetList());
    fRecords.EmptyList();
    fRecords.Reserve(copy.Length());
    for (ITBRecord* record : copy) {
        if (excludeDeleted && record && record->GetSynchroniseStatus() == ITBRecord::kDeleted) continue;
        fRecords.Append(record);
    }
}

int32 TBRecordList::IndexOf(ITBRecord* record) const
{
    for (int32 i = 0; i < fRecords.Length(); ++i)
        if (fRecords.GetAt(static_cast<uint32>(i)) == record) return i;
    return -1;
}

uint32 TBRecordList::GetMaximumTimeStamp() const
{
    uint32 latest = 0;
    for (ITBRecord* record : *this)
        if (record && record->GetTimeStamp() > latest) latest = record->GetTimeStamp();
    return latest;
}

void TBRecordList::SortByIndex()
{
    // Records of one index (none numbered yet) stay in list order. After a synchronisation the
    // list is almost always in order already: one look along it costs far less than the
    // merge sort's passes and buffer over a large project.
    // The records lie anywhere in memory: the one a few places on is asked for meanwhile.
    constexpr ptrdiff_t kRecordsAhead = 16;
    ITBRecord* const* const first = fRecords.begin();
    ITBRecord* const* const last = fRecords.end();
    bool sorted = true;
    for (ITBRecord* const* at = first; sorted && last - at > 1; ++at) {
        if (last - at > kRecordsAhead) TBPrefetch(at[kRecordsAhead]);
        sorted = !IndexBefore(at[1], at[0]);
    }
    if (sorted) return;
    ++fReorders;
    fRecords.StableSort(IndexBefore);
}
