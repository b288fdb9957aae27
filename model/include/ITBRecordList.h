#pragma once
// A list of records held by a host object (a project, a command, a view), one reference
// per entry. Positions are 0-based; out of range is not an error (null, or nothing done).
//
// The operations that need more of a record than its counting (lookups by key, placed
// status, columns, time stamps, copying without deleted records, sorting by index) are
// added by the records subsystem.

#include "ITBRecord.h"
#include "TBID.h"
#include "TBRefCountedList.h"
#include "objectmodel/IPMUnknown.h"

class ITBRecordList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBRECORDLIST;

    virtual void Append(ITBRecord* record) = 0;
    virtual void Append(ITBRecord** first, ITBRecord** last) = 0;
    // Appends only when that very record is not in the list yet.
    virtual void AppendProductIfNotAlreadyInList(ITBRecord* record) = 0;
    // One reference for the caller.
    virtual ITBRecord* QueryByIndex(int32 index) const = 0;
    // Borrowed.
    virtual ITBRecord* GetAt(int32 index) const = 0;
    virtual void Remove(int32 index) = 0;
    virtual int32 Length() const = 0;
    virtual int32 size() const = 0;
    virtual void Reserve(int32 count) = 0;
    virtual void Sort(TBRefCountedList<ITBRecord>::CompareProc compare) = 0;
    virtual void EmptyList() = 0;
    virtual TBRefCountedList<ITBRecord>& GetList() = 0;
    virtual void Append(const TBRefCountedList<ITBRecord>& records) = 0;
    // Empties the list, then appends the given records in order.
    virtual void Copy(TBRefCountedList<ITBRecord>& records) = 0;
    // Position of the first entry that is that very record; -1 when absent.
    virtual int32 IndexOf(ITBRecord* record) const = 0;
};
