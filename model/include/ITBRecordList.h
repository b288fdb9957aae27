#pragma once
// A list of records held by a host object (a project, a command, a view, a snapshot), one
// reference per entry. Positions are 0-based and compared as unsigned numbers: a negative or
// too large position is out of range, which is not an error (nil, or nothing done).

#include "ITBRecord.h"
#include "TBID.h"
#include "TBRefCountedList.h"
#include "objectmodel/IPMUnknown.h"

class ITBDeliveredRowFilter;

class ITBRecordList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBRECORDLIST;

    using RecordIterator = ITBRecord* const*;

    virtual void Append(ITBRecord* record) = 0;
    virtual void Append(ITBRecord** first, ITBRecord** last) = 0;
    // Appends only when that very record is not in the list yet.
    virtual void AppendProductIfNotAlreadyInList(ITBRecord* record) = 0;
    // One reference for the caller.
    virtual ITBRecord* QueryByIndex(int32 index) const = 0;
    // Borrowed.
    virtual ITBRecord* GetAt(int32 index) const = 0;
    // The first record whose key is exactly `key`; borrowed.
    virtual ITBRecord* GetByUniqueIdentifier(const PMString& key) const = 0;
    // The first record whose key equals `key` ignoring case; borrowed.
    virtual ITBRecord* GetByUniqueIdentifierIngoreCase(const PMString& key) const = 0;
    // Every record's ResetAllFieldsPlacedStatus.
    virtual void SetAllUnplaced() = 0;
    virtual void Remove(int32 index) = 0;
    virtual int32 Length() const = 0;
    virtual int32 size() const = 0;
    // The first record's field count; 0 for an empty list.
    virtual int32 GetNumberOfColumns() const = 0;
    virtual void Reserve(int32 count) = 0;
    // `compare` answers whether the first record must come before the second.
    virtual void Sort(TBRefCountedList<ITBRecord>::CompareProc compare) = 0;
    virtual RecordIterator begin() const = 0;
    virtual RecordIterator end() const = 0;
    virtual void EmptyList() = 0;
    virtual TBRefCountedList<ITBRecord>& GetList() = 0;
    virtual void Append(const TBRefCountedList<ITBRecord>& records) = 0;
    // Empties the list, then appends the given records in order.
    virtual void Copy(TBRefCountedList<ITBRecord>& records) = 0;
    // Empties the list, then appends the other list's records in order, leaving out deleted
    // records when `excludeDeleted` is not 0.
    virtual void Copy(ITBRecordList* other, int16 excludeDeleted) = 0;
    // Position of the first entry that is that very record; -1 when absent.
    virtual int32 IndexOf(ITBRecord* record) const = 0;
    // The latest time stamp of the records; 0 for an empty list.
    virtual uint32 GetMaximumTimeStamp() const = 0;
    // Ascending record index; records with equal indices keep their order.
    virtual void SortByIndex() = 0;
    // What compares the rows a data source delivers into this list before it takes them; nil
    // unless a synchronisation set one. Not owned.
    virtual ITBDeliveredRowFilter* GetDeliveryFilter() const = 0;
    virtual void SetDeliveryFilter(ITBDeliveredRowFilter* filter) = 0;
};
