#include "TBRecordList.h"

#include "TBID.h"

#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBRecordList, kTBRecordListImpl)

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

void TBRecordList::Remove(int32 index)
{
    fRecords.Remove(static_cast<uint32>(index));
}

void TBRecordList::Copy(TBRefCountedList<ITBRecord>& records)
{
    // The copy first: `records` may be this very list, or hold the only references.
    TBRefCountedList<ITBRecord> copy(records);
    fRecords.EmptyList();
    fRecords.Append(copy);
}

int32 TBRecordList::IndexOf(ITBRecord* record) const
{
    for (int32 i = 0; i < fRecords.Length(); ++i)
        if (fRecords.GetAt(static_cast<uint32>(i)) == record) return i;
    return -1;
}
